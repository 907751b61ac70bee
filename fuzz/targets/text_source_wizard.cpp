// The text-file wizard over a data file and its schema file: the input's first byte chooses the
// encoding, the next two give the schema's length, the schema's bytes follow, then the data file's.
// The schema is read as the wizard prepares a run; the file is read, detected, measured as the
// delimited page does and its fields completed and named as Finish does; the schema Finish writes
// is read back by the database session, which must find every field under the name written.
#include "harness/FuzzInput.h"
#include "outside/database/TextSchema.h"
#include "servers/textsource/FileStructure.h"
#include "servers/textsource/SchemaFile.h"
#include "servers/textsource/TextFileLines.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const auto encoding = static_cast<WizardEncoding>(input.Byte() % 4);
  fuzz::WriteScratchFile(input.Take(input.Word()), QStringLiteral("data.SCH"));
  const QString file = fuzz::WriteScratchFile(input.Rest(), QStringLiteral("data.txt"));
  TMorvaneProps props;
  if (!SchemaFile::PrepareSchema(props, file))
    std::abort();  // a plain file name is always prepared
  props.encoding = encoding;
  QString error;
  if (std::optional<QStringList> lines = TextFileLines::Read(file, encoding, error))
    props.lines = *lines;
  props.longestLine = TextFileLines::LongestLineLength(props.lines);
  DetectFileType(props);
  if (props.delimited)
    for (const QString& line : props.lines)
      SplitLine(props, SplitMode::Widths, line);
  props.useHeaderRow = !props.lines.isEmpty();
  error.clear();
  if (!SchemaFile::WriteSchemaFile(props, QStringLiteral("Field"), error))
    return 0;
  QStringList written;
  for (const TDataField& field : props.fields)
    if (field.skip == 0)
      written << field.name.trimmed();
  try {
    const std::optional<TextSchema> read = ReadTableSchema(file);
    QStringList names;
    for (const DatabaseField& field : read ? read->fields : std::vector<DatabaseField>())
      names << field.name;
    if (read && names != written)
      std::abort();  // the session would list other fields than the wizard wrote
  } catch (const DatabaseFailure&) {
  }
  return 0;
}
