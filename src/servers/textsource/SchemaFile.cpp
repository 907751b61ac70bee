#include "servers/textsource/SchemaFile.h"

#include "outside/database/TextSchema.h"
#include "platform/IniFile.h"
#include "servers/textsource/FileStructure.h"
#include "servers/textsource/TextFileLines.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace SchemaFile {

namespace {

WizardEncoding EncodingOf(const QByteArray& value) {
  switch (SchemaEncoding(value)) {
  case TextEncoding::Ansi:
    return WizardEncoding::Ascii;
  case TextEncoding::Utf8:
    return WizardEncoding::Utf8;
  case TextEncoding::Utf16:
    return WizardEncoding::Utf16;
  case TextEncoding::Automatic:
    break;
  }
  return WizardEncoding::Automatic;
}

QByteArray EncodingName(WizardEncoding encoding) {
  switch (encoding) {
  case WizardEncoding::Ascii:
    return "ASCII";
  case WizardEncoding::Utf8:
    return "UTF-8";
  case WizardEncoding::Utf16:
    return "UTF-16";
  case WizardEncoding::Automatic:
    break;
  }
  return "AUTO";
}

// A number within 0 and limit, else the fallback.
int NumberOr(const QByteArray& text, int limit, int fallback) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok && number >= 0 && number <= limit ? number : fallback;
}

void ReadFields(TMorvaneProps& props, const IniFile& ini) {
  const QByteArray section = props.section.toUtf8();
  int end = 0;
  for (int n = 1; n <= TextSchema::kMaxFields; ++n) {
    const QByteArray value = ini.value(section, "Field" + QByteArray::number(n));
    if (value.isEmpty()) {
      props.AddField(end, kTrailingLength, QString(), 0, 1);
      return;
    }
    const QList<QByteArray> items = value.split(',');
    const QString name = QString::fromUtf8(items.value(0)).trimmed();
    if (name.isEmpty())
      continue;
    const int length = NumberOr(items.value(2), TextSchema::kMaxFieldLength, kDefaultLength);
    const int position = NumberOr(items.value(4), TextSchema::kMaxOffset, 0);
    if (!props.delimited && position > end)
      props.AddField(end, position - end, QString(), 0, 1);
    props.AddField(position, length, name, 0, 0);
    end = position + length;
  }
}

bool NameTaken(const TMorvaneProps& props, const QString& name) {
  return std::any_of(props.fields.begin(), props.fields.end(),
                     [&](const TDataField& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The largest k of the names fieldPrefix + k (up to five characters after the prefix).
int LargestNumberAfter(const TMorvaneProps& props, const QString& fieldPrefix) {
  int largest = 0;
  for (const TDataField& field : props.fields) {
    if (!field.name.startsWith(fieldPrefix, Qt::CaseInsensitive) || field.name.size() > fieldPrefix.size() + 5)
      continue;
    bool ok = false;
    const int k = field.name.mid(fieldPrefix.size()).trimmed().toInt(&ok);
    if (ok)
      largest = std::max(largest, k);
  }
  return largest;
}

QString HeaderText(const TMorvaneProps& props, size_t index, const QString& header) {
  if (props.delimited)
    return SplitLine(header, props.separator, props.qualifier).value(qsizetype(index));
  const int position = props.fields[index].position;
  const int length = index + 1 < props.fields.size() ? props.fields[index + 1].position - position : -1;
  return header.mid(position, length);
}

// The schema file beside the data file under any letter case (the designer writes "ORDERS.SCH"), so
// that one file describes the table; else the name given.
QString SchemaBeside(const QFileInfo& data, const QString& name) {
  const QStringList files = data.dir().entryList(QDir::Files, QDir::Name);
  for (const QString& file : files)
    if (file.compare(name, Qt::CaseInsensitive) == 0)
      return data.dir().filePath(file);
  return data.dir().filePath(name);
}

}  // namespace

bool PrepareSchema(TMorvaneProps& props, const QString& dataFile) {
  const QFileInfo data(dataFile);
  if (dataFile.isEmpty() || data.fileName().isEmpty() || data.completeBaseName().isEmpty())
    return false;
  props = TMorvaneProps();
  props.dataFile = dataFile;
  props.section = data.completeBaseName();
  props.schemaFile = SchemaBeside(data, props.section + QStringLiteral(".SCH"));
  ReadSchemaFile(props);
  return true;
}

void ReadSchemaFile(TMorvaneProps& props) {
  const QFileInfo schema(props.schemaFile);
  if (!schema.isFile() || schema.size() > TextSchema::kMaxBytes)
    return;
  const IniFile ini(props.schemaFile);
  const QByteArray section = props.section.toUtf8();
  if (!ini.isRead())
    return;
  props.delimited = ini.value(section, "FileType", "FIXED") != "FIXED";
  props.encoding = EncodingOf(ini.value(section, "FileEncoding"));
  props.qualifier = SchemaDelimiter(ini.find(section, "Delimiter"));
  props.separator = SchemaSeparator(ini.value(section, "Separator", ","));
  props.startRow = props.schemaStartRow = std::max(1, NumberOr(ini.value(section, "StartAtRow"), INT_MAX, 1));
  props.useHeaderRow = ini.value(section, "UseHeaderRow").trimmed().toInt() != 0;
  ReadFields(props, ini);
  props.detectionDone = true;
}

void CompleteFields(TMorvaneProps& props, const QString& fieldPrefix) {
  std::vector<TDataField>& fields = props.fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    TDataField& field = fields[i];
    const bool last = i + 1 == fields.size();
    if (!props.delimited) {
      const int end = last ? props.longestLine : fields[i + 1].position;
      // Without the lines (Finish before they were read) the last field keeps the length it has.
      if (!last || end > field.position)
        field.length = end - field.position;
    } else if (field.length == 0) {
      field.length = last ? kDefaultLength : std::max(0, fields[i + 1].position - field.position - 1);
    }
  }
  // The header line is read once for all the fields it names.
  const QString header = props.useHeaderRow ? TextFileLines::ReadFirstLine(props.dataFile, props.encoding) : QString();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i].skip == 0 && fields[i].name.isEmpty())
      fields[i].name = GuessFieldName(props, i, fieldPrefix, header);
}

QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix) {
  const QString header = props.useHeaderRow ? TextFileLines::ReadFirstLine(props.dataFile, props.encoding) : QString();
  return GuessFieldName(props, index, fieldPrefix, header);
}

QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix, const QString& header) {
  if (props.useHeaderRow && index < props.fields.size()) {
    // A comma would end the name in the schema's field line.
    const QString text = HeaderText(props, index, header).remove(QLatin1Char(',')).trimmed();
    if (!text.isEmpty())
      return text;
    return fieldPrefix + QString::number(LargestNumberAfter(props, fieldPrefix) + 1);
  }
  for (int n = 1;; ++n)
    if (!NameTaken(props, fieldPrefix + QString::number(n)))
      return fieldPrefix + QString::number(n);
}

QByteArray SeparatorForSchema(QChar separator) {
  if (separator == QLatin1Char(' '))
    return "\\s";
  return QString(separator).toUtf8();
}

QByteArray QualifierForSchema(QChar qualifier) {
  return qualifier.isNull() ? QByteArray() : QString(qualifier).toUtf8();
}

bool WriteSchemaFile(TMorvaneProps& props, const QString& fieldPrefix, QString& error) {
  const bool exists = QFileInfo(props.schemaFile).isFile();
  IniFile ini = exists ? IniFile(props.schemaFile) : IniFile();
  if (exists && !ini.isRead()) {
    error = QStringLiteral("The schema file %1 cannot be read.").arg(props.schemaFile);
    return false;
  }
  const QByteArray section = props.section.toUtf8();
  CompleteFields(props, fieldPrefix);
  bool written = ini.setValue(section, "FileType", props.delimited ? "VARYING" : "FIXED") &&
                 ini.setValue(section, "FileEncoding", EncodingName(props.encoding)) &&
                 ini.setValue(section, "Delimiter", QualifierForSchema(props.qualifier)) &&
                 ini.setValue(section, "Separator", SeparatorForSchema(props.separator)) &&
                 ini.setValue(section, "StartAtRow", QByteArray::number(props.EffectiveStartRow())) &&
                 ini.setValue(section, "UseHeaderRow", props.useHeaderRow ? "1" : "0");
  int n = 0;
  for (const TDataField& field : props.fields) {
    if (field.skip != 0)
      continue;
    if (field.name.contains(QLatin1Char(','))) {
      error = QStringLiteral("The field name \"%1\" holds a comma.").arg(field.name);
      return false;
    }
    const QByteArray line = field.name.toUtf8() + ",CHAR," + QByteArray::number(field.length) + ",0," +
                            QByteArray::number(field.position);
    written = written && ini.setValue(section, "Field" + QByteArray::number(++n), line);
  }
  for (int stale = n + 1; stale <= n + kStaleFields; ++stale)
    ini.removeKey(section, "Field" + QByteArray::number(stale));
  if (!written || !ini.saveAs(props.schemaFile)) {
    error = QStringLiteral("The schema file %1 cannot be written.").arg(props.schemaFile);
    return false;
  }
  return true;
}

}  // namespace SchemaFile
