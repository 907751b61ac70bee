#include "database/TVoraCursor.h"

#include "core/RunLog.h"
#include "database/TVoraDatabase.h"
#include "outside/database/TextSchema.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A table name that names a file of the folder itself.
bool IsBareFileName(const QByteArray& table) {
  return !table.isEmpty() && !table.contains('/') && !table.contains('\\') && table != "." && table != ".." &&
         !table.contains('\0');
}

QByteArray SeparatorValue(char separator, const QByteArray& driverType) {
  if (driverType == "TEXT" && separator == '\t')
    return "\\t";
  if (driverType == "TEXT" && separator == ' ')
    return "\\s";
  return QByteArray(1, separator);
}

} // namespace

// The file is the table's schema file as the text source finds it (SchemaFileFor), in the alias
// folder as it is, and the section the one the text source looks up (SchemaSection). A field name
// with a comma, a quote or a control character is refused: the key lines cannot carry it.
bool TVoraCursor::SaveSchemaFile(const QByteArray& table, const TFieldArray* fields, bool always) {
  if (!fields || !IsBareFileName(table) || Database->Alias.isEmpty())
    return false;
  for (const TVoraField& field : *fields) {
    if (SchemaFieldNameFault(CodePages::toWide(field.name)) != 0) {
      WriteLog("Text table %s: the field name %s holds a comma, a quote or a control character, which a schema file cannot "
               "hold; no schema file is written\r\n", table.constData(), field.name.constData());
      return false;
    }
  }
  const QByteArray section = SchemaSection(CodePages::toWide(table));
  const QString folder = QFileInfo(CodePages::toWide(Database->Alias)).canonicalFilePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    return false;
  const QString path = SchemaFileFor(QDir(folder).filePath(CodePages::toWide(table)));
  if (!always && QFileInfo::exists(path))
    return false;

  const bool exists = QFileInfo::exists(path);
  IniFile schema = exists ? IniFile(path) : IniFile();
  if (exists && !schema.isRead())
    return false;
  int running = 0;
  for (int i = 1; i <= fields->Get_Count(); ++i) {
    for (const TVoraField& field : *fields) {
      if (field.Number != i)
        continue;
      const int offset = Database->bDelimited ? running : field.Offset;
      schema.setValue(section, "Field" + QByteArray::number(i), SchemaFieldLine(CodePages::toWide(field.name), field.Length, offset));
      running += field.Length + 1;
      break;
    }
  }
  schema.setValue(section, "FileType", Database->bDelimited ? "VARYING" : "FIXED");
  schema.setValue(section, "Delimiter", QByteArray(1, Database->Delimiter));
  schema.setValue(section, "Separator", SeparatorValue(Database->Separator, Database->DriverType));
  if (!schema.find(section, "CharSet"))
    schema.setValue(section, "CharSet", "DBWINUS0");
  return schema.saveAs(path);
}
