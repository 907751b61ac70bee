// A module of the program's own, looked at before the loader maps it: the input is the module's
// file, read through a buffer as the file would be, for what its headers place in it.
#include "harness/FuzzInput.h"
#include "platform/ElfHeaders.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  const QString reason = ElfCutShort(file);
  (void)reason.size();
  return 0;
}
