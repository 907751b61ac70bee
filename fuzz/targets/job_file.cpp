// The bytes of one job file split into macro lines as a job run reads them, in any of its three
// encodings (the first bytes decide).
#include "core/JobFileReader.h"

#include <QBuffer>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  JobFileReader reader(device);
  QString line;
  int number = 0;
  qsizetype total = 0;
  while (reader.NextLine(line, number))
    total += line.size();
  (void)total;
  return 0;
}
