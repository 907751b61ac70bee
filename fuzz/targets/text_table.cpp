// A text table with its schema file: the input's first two bytes give the schema's length, the
// schema's bytes follow, then the table's. The schema is read from beside the table as the text
// database does, and also as field definitions handed to a session; the table is read with each.
#include "harness/FuzzInput.h"
#include "outside/database/DatabaseBackend.h"
#include "outside/database/TextSchema.h"
#include "outside/database/TextTableReader.h"

#include <optional>

namespace {

void ReadTable(const QString& path, const std::optional<TextSchema>& schema) {
  if (!schema)
    return;
  (void)TextTableReader::Read(path, *schema);
  // As the Define Fields dialog measures the values of a table.
  (void)TextTableReader::LongestValues(path, *schema);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const QByteArray schema = input.Take(input.Word());
  fuzz::WriteScratchFile(schema, QStringLiteral("TABLE.SCH"));
  const QString table = fuzz::WriteScratchFile(input.Rest(), QStringLiteral("table.txt"));
  try {
    ReadTable(table, ReadTableSchema(table));
  } catch (const DatabaseFailure&) {
  }
  try {
    ReadTable(table, ParseFieldDefinitions(schema, QStringLiteral("table.txt")));
  } catch (const DatabaseFailure&) {
  }
  return 0;
}
