// A lookup's statement written by hand, checked as one that may go to an ODBC driver: the input's
// bytes as UTF-8.
#include "harness/FuzzInput.h"
#include "outside/database/ReadingStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    CheckReadingStatement(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
  } catch (const DatabaseFailure&) {
  }
  return 0;
}
