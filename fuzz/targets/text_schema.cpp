// The text-file wizard's schema as the wizard writes it after Finish and the database session reads
// it back for the data file: the wizard's answers come from the input (a flags byte: delimited,
// header row, the encoding; the separator and the qualifier as 16-bit characters; the start row;
// then up to 16 fields, each a position, a length, a skip byte and a name of up to 63 bytes in
// UTF-8). A schema the wizard wrote must read back with every imported field under its name, trimmed.
#include "harness/FuzzInput.h"
#include "outside/database/TextSchema.h"
#include "servers/textsource/SchemaFile.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxFields = 16;
constexpr int kMaxNameBytes = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const QString file = fuzz::WriteScratchFile("a,b\n1,2\n", QStringLiteral("data.txt"));
  QFile::remove(SchemaFileFor(file));
  TMorvaneProps props;
  if (!SchemaFile::PrepareSchema(props, file))
    std::abort();  // a plain file name is always prepared
  const uint8_t flags = input.Byte();
  props.delimited = flags & 1;
  props.useHeaderRow = flags & 2;
  props.encoding = static_cast<WizardEncoding>((flags >> 2) % 4);
  props.separator = QChar(input.Word());
  props.qualifier = QChar(input.Word());
  props.startRow = input.Word();
  for (int n = input.Byte() % kMaxFields; n > 0 && !input.AtEnd(); --n) {
    TDataField field;
    field.position = input.Word();
    field.length = input.Word();
    field.skip = input.Byte() & 1;
    field.name = QString::fromUtf8(input.Take(input.Byte() % kMaxNameBytes));
    props.fields.push_back(field);
  }
  QString error;
  if (!SchemaFile::WriteSchemaFile(props, QStringLiteral("Field"), error))
    return 0;
  QStringList written, read;
  for (const TDataField& field : props.fields)
    if (field.skip == 0)
      written << field.name.trimmed();  // as the writer writes and the session reads names
  const std::optional<TextSchema> schema = ReadTableSchema(file);
  if (!schema && written.isEmpty())
    return 0;  // a schema that imports no field describes no table the session could read
  if (!schema)
    std::abort();  // the session refuses what the wizard wrote
  for (const DatabaseField& field : schema->fields)
    read << field.name;
  if (read != written)
    std::abort();  // a field came back under another name, or not at all
  return 0;
}
