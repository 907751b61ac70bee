/*
 * Moves the wizard's state into and out of one section of an INI-style schema file. PrepareSchema
 * resets the state, locates file and section and reads what is there; WriteSchemaFile first lets
 * CompleteFields fill in lengths and names, then checks every imported field and saves last, so a
 * refused field leaves the file on disk as it was. Skipped fields are not written: for fixed
 * width, reading rebuilds them from the gaps between positions.
 */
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
  // Empty text and numbers too large for an int clear ok as well. A number outside the range is
  // replaced by the fallback, not clamped to the nearer bound.
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok && number >= 0 && number <= limit ? number : fallback;
}

// The variable end is the first column after the last named field. In a fixed-width file, fields
// at 0 with length 5 and at 8 with length 4 give a skipped field at 5 of length 3 between them,
// and a skipped one at 12 of kTrailingLength after them. The column argument is 0 throughout, so
// AddField goes by position even when the file is delimited.
void ReadFields(TMorvaneProps& props, const IniFile& ini, const QByteArray& section) {
  int end = 0;
  for (int n = 1; n <= TextSchema::kMaxFields; ++n) {
    const QByteArray value = ini.value(section, "Field" + QByteArray::number(n));
    // The first number without a value ends the list, so fields numbered after a hole are not
    // read.
    if (value.isEmpty()) {
      props.AddField(end, kTrailingLength, QString(), 0, 1);
      return;
    }
    const QList<QByteArray> items = SchemaFieldItems(value);
    const QString name = QString::fromUtf8(items.value(0)).trimmed();
    // A nameless entry leaves end where it was, so in a fixed-width file its columns fall into the
    // gap before the next named field.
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

// The session refuses a field line whose length or position is out of its bounds as damaged (a
// negative length comes from fixed-width fields out of order, a long one from a typed length).
bool FitsTheSchema(const TDataField& field) {
  return field.length >= 0 && field.length <= TextSchema::kMaxFieldLength && field.position >= 0 &&
         field.position <= TextSchema::kMaxOffset;
}

bool NameTaken(const TMorvaneProps& props, const QString& name) {
  return std::any_of(props.fields.begin(), props.fields.end(),
                     [&](const TDataField& field) { return field.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The largest k of the names fieldPrefix + k (up to five characters after the prefix).
int LargestNumberAfter(const TMorvaneProps& props, const QString& fieldPrefix) {
  // With the prefix "Field", the names "field7", "Field 12" and "FieldX" give 12. No match gives
  // 0, so the caller's first number is 1.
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

// For fixed width the index must be below the number of fields. The text runs up to the next
// field's position; the last field passes -1, which QString::mid takes as the rest of the line. A
// delimited header with too few items gives an empty text.
QString HeaderText(const TMorvaneProps& props, size_t index, const QString& header) {
  if (props.delimited)
    return SplitLine(header, props.separator, props.qualifier).value(qsizetype(index));
  const int position = props.fields[index].position;
  const int length = index + 1 < props.fields.size() ? props.fields[index + 1].position - position : -1;
  return header.mid(position, length);
}

// The section of the schema that describes the table: the one the session looks up first, else
// one an older writer gave it (the data file's name with or without its extension).
QByteArray SectionOf(const IniFile& ini, const TMorvaneProps& props) {
  // The state's own section wins whenever it exists. WriteSchemaFile writes to that one even if
  // the values were read from an older section.
  const QFileInfo data(props.dataFile);
  for (const QString& older : {data.fileName(), data.completeBaseName()})
    if (!ini.hasSection(props.section.toUtf8()) && ini.hasSection(older.toUtf8()))
      return older.toUtf8();
  return props.section.toUtf8();
}

}  // namespace

bool PrepareSchema(TMorvaneProps& props, const QString& dataFile) {
  const QFileInfo data(dataFile);
  // A name such as ".txt" has an empty base name and is refused. The state is still untouched at
  // this point.
  if (dataFile.isEmpty() || data.fileName().isEmpty() || data.completeBaseName().isEmpty())
    return false;
  // Nothing of an earlier run may survive. As this also empties props.dataFile, the dataFile
  // argument must not be a reference to it.
  props = TMorvaneProps();
  props.dataFile = dataFile;
  // The schema is where the session looks for it: the file and the section of one rule.
  props.section = QString::fromUtf8(SchemaSection(dataFile));
  const QString found = SchemaFileOf(dataFile);
  props.schemaFile = found.isEmpty() ? data.dir().filePath(SchemaFileName(dataFile)) : found;
  ReadSchemaFile(props);
  return true;
}

void ReadSchemaFile(TMorvaneProps& props) {
  const QFileInfo schema(props.schemaFile);
  // Leaving early keeps the defaults and leaves detectionDone false, so the layout still counts as
  // undetected.
  if (!schema.isFile() || schema.size() > TextSchema::kMaxBytes)
    return;
  const IniFile ini(props.schemaFile);
  if (!ini.isRead())
    return;
  const QByteArray section = SectionOf(ini, props);
  // Only the exact text FIXED, which also stands in for a missing key, means fixed width. This has
  // to be set before ReadFields, which fills gaps by it.
  props.delimited = ini.value(section, "FileType", "FIXED") != "FIXED";
  props.encoding = EncodingOf(ini.value(section, "FileEncoding"));
  props.qualifier = SchemaDelimiter(ini.find(section, "Delimiter"));
  props.separator = SchemaSeparator(ini.value(section, "Separator", ","));
  // Zero, negative or unreadable rows become 1. The second copy is what EffectiveStartRow falls
  // back on while startRow is kNotChosen.
  props.startRow = props.schemaStartRow = std::max(1, NumberOr(ini.value(section, "StartAtRow"), INT_MAX, 1));
  props.useHeaderRow = ini.value(section, "UseHeaderRow").trimmed().toInt() != 0;
  ReadFields(props, ini, section);
  // The schema has settled the layout, so the state carries the same mark DetectFileType sets.
  props.detectionDone = true;
}

void CompleteFields(TMorvaneProps& props, const QString& fieldPrefix) {
  std::vector<TDataField>& fields = props.fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    TDataField& field = fields[i];
    const bool last = i + 1 == fields.size();
    // Fixed-width lengths are always derived again: positions 0 and 8 with a longest line of 20
    // give 8 and 12. A delimited field keeps any length other than 0.
    if (!props.delimited) {
      const int end = last ? props.longestLine : fields[i + 1].position;
      // Without the lines (Finish before they were read) the last field keeps the length it has.
      if (!last || end > field.position)
        field.length = end - field.position;
    } else if (field.length == 0) {
      // Starts at 0 and 11 give 10, one less than their distance. The lower bound stops equal or
      // descending starts from giving a negative length.
      field.length = last ? kDefaultLength : std::max(0, fields[i + 1].position - field.position - 1);
    }
  }
  // The header line is read once for all the fields it names.
  const QString header = props.useHeaderRow ? TextFileLines::ReadFirstLine(props.dataFile, props.encoding) : QString();
  // Names are stored one by one because each guess looks at the names already given; two unnamed
  // fields become Field1 and Field2.
  for (size_t i = 0; i < fields.size(); ++i)
    // A name of blanks alone would be written empty, as the session reads no field: it is unnamed.
    if (fields[i].skip == 0 && fields[i].name.trimmed().isEmpty())
      fields[i].name = GuessFieldName(props, i, fieldPrefix, header);
}

QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix) {
  const QString header = props.useHeaderRow ? TextFileLines::ReadFirstLine(props.dataFile, props.encoding) : QString();
  return GuessFieldName(props, index, fieldPrefix, header);
}

QString GuessFieldName(const TMorvaneProps& props, size_t index, const QString& fieldPrefix, const QString& header) {
  if (props.useHeaderRow && index < props.fields.size()) {
    // A comma, a quote or a control character would not come back from the schema's field line.
    const QString text = WritableName(HeaderText(props, index, header)).trimmed();
    if (!text.isEmpty())
      return text;
    // With a header row the number follows the largest in use, so Field2 and Field7 lead to
    // Field8. Without one, the loop below takes the first free number, here Field1.
    return fieldPrefix + QString::number(LargestNumberAfter(props, fieldPrefix) + 1);
  }
  for (int n = 1;; ++n)
    if (!NameTaken(props, fieldPrefix + QString::number(n)))
      return fieldPrefix + QString::number(n);
}

QString WritableName(QString name) {
  name.removeIf([](QChar c) {
    return c == QLatin1Char(',') || c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F;
  });
  return name;
}

QByteArray SeparatorForSchema(QChar separator) {
  if (separator == QLatin1Char(' '))
    return "\\s";
  return QString(separator).toUtf8();
}

// Without a qualifier the key is still written, with an empty value.
QByteArray QualifierForSchema(QChar qualifier) {
  return qualifier.isNull() ? QByteArray() : QString(qualifier).toUtf8();
}

bool WriteSchemaFile(TMorvaneProps& props, const QString& fieldPrefix, QString& error) {
  const bool exists = QFileInfo(props.schemaFile).isFile();
  // Starting from the existing file keeps the sections of other tables that share it, as ORDERS
  // and ORDERS.CSV do. One that exists but cannot be read stops the writing instead of being
  // replaced.
  IniFile ini = exists ? IniFile(props.schemaFile) : IniFile();
  if (exists && !ini.isRead()) {
    error = QStringLiteral("The schema file %1 cannot be read.").arg(props.schemaFile);
    return false;
  }
  const QByteArray section = props.section.toUtf8();
  // This changes the caller's state, and the changes stay even when writing fails later.
  CompleteFields(props, fieldPrefix);
  bool written = ini.setValue(section, "FileType", props.delimited ? "VARYING" : "FIXED") &&
                 ini.setValue(section, "FileEncoding", EncodingName(props.encoding)) &&
                 ini.setValue(section, "Delimiter", QualifierForSchema(props.qualifier)) &&
                 ini.setValue(section, "Separator", SeparatorForSchema(props.separator)) &&
                 ini.setValue(section, "StartAtRow", QByteArray::number(props.EffectiveStartRow())) &&
                 ini.setValue(section, "UseHeaderRow", props.useHeaderRow ? "1" : "0");
  // Counts only the fields written, so the numbers have no holes, at which ReadFields would stop.
  int n = 0;
  for (const TDataField& field : props.fields) {
    if (field.skip != 0)
      continue;
    if (const qint32 fault = SchemaFieldNameFault(field.name)) {
      error = fault == DatabaseErrors::kCommaInName
                  ? QStringLiteral("The field name \"%1\" holds a comma.").arg(field.name)
                  : QStringLiteral("The field name \"%1\" holds a double quote or a control character.").arg(field.name);
      return false;
    }
    // Fixed-width fields at 8 and then 3 give the first a length of -5, which is refused here.
    if (!FitsTheSchema(field)) {
      error = QStringLiteral("The field \"%1\" cannot be written with the length %2 at the position %3: a schema "
                             "holds lengths from 0 to %4 and positions from 0 to %5.")
                  .arg(field.name)
                  .arg(field.length)
                  .arg(field.position)
                  .arg(TextSchema::kMaxFieldLength)
                  .arg(TextSchema::kMaxOffset);
      return false;
    }
    const QByteArray line = SchemaFieldLine(field.name, field.length, field.position);
    // After a failed setValue neither the call nor ++n runs any more; that does no harm, since
    // nothing is saved then.
    written = written && ini.setValue(section, "Field" + QByteArray::number(++n), line);
  }
  // If 10 fields stood here and 4 are written now, Field5 to Field34 are removed; otherwise the
  // old Field5 would be read as a continuation of the new list.
  for (int stale = n + 1; stale <= n + kStaleFields; ++stale)
    ini.removeKey(section, "Field" + QByteArray::number(stale));
  if (!written || !ini.saveAs(props.schemaFile)) {
    error = QStringLiteral("The schema file %1 cannot be written.").arg(props.schemaFile);
    return false;
  }
  return true;
}

}  // namespace SchemaFile
