// The bytes of one job file split into macro lines as a job run reads them, in any of its three
// encodings (the first bytes decide), once from a file and once from a pipe, which the reader
// cannot read twice to decide whether the whole is UTF-8.
#include "core/JobFileReader.h"
#include "harness/PipeDevice.h"

#include <QBuffer>

#include <cstdint>

namespace {

qsizetype ReadAll(QIODevice& device) {
  device.open(QIODevice::ReadOnly);
  JobFileReader reader(device);
  QString line;
  int number = 0;
  qsizetype total = 0;
  while (reader.NextLine(line, number))
    total += line.size();
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer file(&bytes);
  PipeDevice pipe(bytes);
  return ReadAll(file) + ReadAll(pipe) < 0 ? 1 : 0;
}
