// An ODBC driver's library, whose SONAME tells whether it is the SQLite ODBC driver: the input is
// the library file, read through a buffer as the file would be.
#include "harness/FuzzInput.h"
#include "outside/database/ElfSoname.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer file(&bytes);
  file.open(QIODevice::ReadOnly);
  const QString soname = ElfSoname(file);
  (void)soname.size();
  return 0;
}
