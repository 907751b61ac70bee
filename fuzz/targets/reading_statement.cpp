// A lookup's statement written by hand, checked as one that may go to an ODBC driver: a choice byte
// whose bit 0 picks the PostgreSQL dialect over the common rules, then the statement as UTF-8.
#include "harness/FuzzInput.h"
#include "outside/database/ReadingStatement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const SqlDialect dialect = input.Byte() & 1 ? SqlDialect::PostgreSql : SqlDialect::Generic;
  try {
    CheckReadingStatement(QString::fromUtf8(input.Rest()), dialect);
  } catch (const DatabaseFailure&) {
  }
  return 0;
}
