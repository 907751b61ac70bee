#include "outside/database/TextSchema.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The name of a table without the ".txt" or ".csv" that the schema file leaves out.
QString BaseName(const QString& table) {
  for (const char* extension : {".txt", ".csv"})
    if (table.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
      return table.left(table.size() - 4);
  return table;
}

// A value as UTF-8, keeping a leading U+FEFF: it is the character written (a separator or a
// qualifier), not a byte order mark, which QString::fromUtf8 would drop.
QString Utf8Value(const QByteArray& value) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(value);
}

// The one character a value holds in UTF-8, or nothing.
std::optional<QChar> OneCharacter(const QByteArray& value) {
  const QString text = Utf8Value(value);
  if (text.size() != 1)
    return std::nullopt;
  return text[0];
}

} // namespace

QList<QByteArray> SchemaFieldItems(const QByteArray& value) {
  QList<QByteArray> items(1);
  bool quoted = false;
  for (qsizetype i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '"' && quoted && i + 1 < value.size() && value[i + 1] == '"') {
      items.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      items.append(QByteArray());
    } else {
      items.back() += c;
    }
  }
  return items;
}

namespace {

[[noreturn]] void Unreadable(const QString& name, const QString& why) {
  FailDatabase(DatabaseErrors::kTextUnreadable, {name, why});
}

std::optional<TextSchema> SchemaOf(const IniFile& ini, const QByteArray& section, const QString& name) {
  if (!ini.hasSection(section))
    return std::nullopt;
  TextSchema schema;
  const QHash<QByteArray, QByteArray> values = ini.sectionValues(section);
  qint32 running = 0;
  for (int i = 1;; ++i) {
    const QByteArray value = values.value("field" + QByteArray::number(i));
    if (value.isEmpty())
      break;
    if (i > TextSchema::kMaxFields)
      Unreadable(name, QStringLiteral("too many fields"));
    const QList<QByteArray> items = SchemaFieldItems(value);
    DatabaseField field;
    field.name = QString::fromUtf8(items.value(0)).trimmed();
    if (std::any_of(field.name.begin(), field.name.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }))
      Unreadable(name, QStringLiteral("the name of field %1 holds a control character").arg(i));
    bool lengthOk = true, offsetOk = true;
    field.length = items.value(2).trimmed().toInt(&lengthOk);
    const QByteArray offsetText = items.value(4).trimmed();
    field.offset = offsetText.isEmpty() ? 0 : offsetText.toInt(&offsetOk);
    if (field.name.isEmpty() || !lengthOk || !offsetOk || field.length < 0 ||
        field.length > TextSchema::kMaxFieldLength || field.offset < 0 || field.offset > TextSchema::kMaxOffset)
      Unreadable(name, QStringLiteral("field %1 is damaged").arg(i));
    if (field.length == 0)
      field.length = 32;
    // As the field lists read them: an offset of 0 follows the field before.
    if (field.offset == 0)
      field.offset = running;
    running = field.offset + field.length;
    schema.fields.push_back(field);
  }
  if (schema.fields.empty())
    return std::nullopt;
  schema.delimited = ini.value(section, "FileType", "VARYING").toUpper() != "FIXED";
  schema.delimiter = SchemaDelimiter(ini.find(section, "Delimiter"));
  schema.separator = SchemaSeparator(ini.value(section, "Separator", ","));
  schema.charSet = ini.value(section, "CharSet", "DBWINUS0");
  schema.encoding = SchemaEncoding(ini.value(section, "FileEncoding"));
  bool startOk = false;
  const int startRow = ini.value(section, "StartAtRow").trimmed().toInt(&startOk);
  schema.useHeaderRow = ini.value(section, "UseHeaderRow").trimmed().toInt() != 0;
  // A header row is never a record, whatever the start row says.
  schema.startRow = std::max(startOk ? startRow : 1, schema.useHeaderRow ? 2 : 1);
  return schema;
}

} // namespace

// Empty is TAB: the profile functions trim the TAB character that a writer may have written.
QChar SchemaSeparator(const QByteArray& value) {
  if (value.isEmpty() || value == "\\t")
    return QLatin1Char('\t');
  if (value == "\\s")
    return QLatin1Char(' ');
  return OneCharacter(value).value_or(QLatin1Char(','));
}

// Missing is the double quote; present but empty, or no more than an unfinished character, is no
// qualifier.
QChar SchemaDelimiter(const std::optional<QByteArray>& value) {
  if (!value)
    return QLatin1Char('"');
  const QString text = Utf8Value(*value);
  return text.isEmpty() ? QChar() : text.front();
}

// An exact match, as written; anything else is automatic.
TextEncoding SchemaEncoding(const QByteArray& value) {
  if (value == "ASCII")
    return TextEncoding::Ansi;
  if (value == "UTF-8")
    return TextEncoding::Utf8;
  if (value == "UTF-16")
    return TextEncoding::Utf16;
  return TextEncoding::Automatic;
}

QString SchemaFileName(const QString& tablePath) {
  return BaseName(QFileInfo(tablePath).fileName()) + QStringLiteral(".SCH");
}

QString SchemaFileOf(const QString& tablePath) {
  const QFileInfo table(tablePath);
  const QString wanted = SchemaFileName(tablePath);
  const QStringList names = table.dir().entryList(QDir::Files);
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0)
      return table.dir().filePath(name);
  return QString();
}

std::optional<TextSchema> ReadTableSchema(const QString& tablePath) {
  const QString path = SchemaFileOf(tablePath);
  if (path.isEmpty())
    return std::nullopt;
  const QFileInfo info(path);
  if (info.size() > TextSchema::kMaxBytes)
    Unreadable(info.fileName(), QStringLiteral("the schema file is too large"));
  const IniFile ini(path);
  if (!ini.isRead())
    Unreadable(info.fileName(), QStringLiteral("the schema file cannot be read"));
  const QFileInfo table(tablePath);
  // The rule's section first, then those that older writers gave the table: its whole name, its
  // name without ".txt" or ".csv", its name without any extension.
  for (const QByteArray& section : {SchemaSection(tablePath), table.fileName().toUtf8(),
                                     BaseName(table.fileName()).toUtf8(), table.completeBaseName().toUtf8()})
    if (std::optional<TextSchema> schema = SchemaOf(ini, section, info.fileName()))
      return schema;
  return std::nullopt;
}

std::optional<TextSchema> ParseFieldDefinitions(const QByteArray& text, const QString& table) {
  if (text.size() > TextSchema::kMaxBytes)
    Unreadable(table, QStringLiteral("the field definitions are too large"));
  return SchemaOf(IniFile::fromText("[Definitions]\r\n" + text), "Definitions", table);
}

QString SchemaFileFor(const QString& tablePath) {
  const QString found = SchemaFileOf(tablePath);
  const QFileInfo table(tablePath);
  return found.isEmpty() ? table.dir().filePath(SchemaFileName(tablePath).toUpper()) : found;
}

QByteArray SchemaSection(const QString& tablePath) {
  QString name = QFileInfo(tablePath).fileName().toUpper();
  if (name.endsWith(QLatin1String(".TXT")))
    name.chop(4);
  return name.toUtf8();
}

qint32 SchemaFieldNameFault(const QString& name) {
  if (name.contains(QLatin1Char(',')))
    return DatabaseErrors::kCommaInName;
  const QString kept = name.trimmed();
  const bool unwritable = std::any_of(kept.begin(), kept.end(), [](QChar c) {
    return c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F;
  });
  return unwritable ? DatabaseErrors::kQuoteInName : 0;
}

QByteArray SchemaFieldLine(const QString& name, int length, int position) {
  return name.trimmed().toUtf8() + ",CHAR," + QByteArray::number(length) + ",0," + QByteArray::number(position);
}

bool WriteTableSchema(const QString& tablePath, const QByteArray& definitions) {
  const std::optional<TextSchema> parsed = ParseFieldDefinitions(definitions, QFileInfo(tablePath).fileName());
  if (!parsed)
    return false;
  for (const DatabaseField& field : parsed->fields)
    if (const qint32 fault = SchemaFieldNameFault(field.name))
      FailDatabase(fault, {field.name});
  const QString path = SchemaFileFor(tablePath);
  IniFile schema = QFileInfo::exists(path) ? IniFile(path) : IniFile();
  if (QFileInfo::exists(path) && !schema.isRead())
    return false;
  const QByteArray section = SchemaSection(tablePath);
  const IniFile given = IniFile::fromText("[Definitions]\r\n" + definitions);
  // The new definitions replace the table's old ones whole; other tables' sections stay.
  schema.removeSection(section);
  for (const QByteArray& key : given.keys("Definitions"))
    schema.setValue(section, key, given.value("Definitions", key));
  if (!schema.find(section, "CharSet"))
    schema.setValue(section, "CharSet", "DBWINUS0");
  return schema.saveAs(path);
}
