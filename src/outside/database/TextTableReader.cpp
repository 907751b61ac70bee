#include "outside/database/TextTableReader.h"

#include "platform/CodePages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

bool IsUtf8(const QByteArray& charSet) {
  const QByteArray name = charSet.toUpper();
  return name == "UTF8" || name == "UTF-8";
}

} // namespace

std::vector<std::vector<QVariant>> TextTableReader::Read(const QString& path, const TextSchema& schema) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (file.size() > kMaxBytes)
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, QStringLiteral("the file is too large")});
  if (!file.open(QIODevice::ReadOnly))
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, file.errorString()});
  // Asking for the bound itself would allocate (and clear) all of it for every table read.
  const QByteArray bytes = file.read(std::min(file.size(), kMaxBytes) + 1);
  if (bytes.size() > kMaxBytes)
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, QStringLiteral("the file is too large")});
  // A byte-order mark says the file is UTF-8 whatever the schema's character set; it is no value.
  static const QByteArray kByteOrderMark("\xEF\xBB\xBF");
  if (bytes.startsWith(kByteOrderMark))
    return Parse(QString::fromUtf8(bytes.mid(kByteOrderMark.size())), schema);
  const QString text = IsUtf8(schema.charSet) ? QString::fromUtf8(bytes) : CodePages::toWide(bytes, 1252);
  return Parse(text, schema);
}

std::vector<std::vector<QVariant>> TextTableReader::Parse(const QString& text, const TextSchema& schema) {
  if (schema.delimited)
    return DelimitedRecords(text, schema);
  std::vector<std::vector<QVariant>> records;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
      ++end;
    const QStringView line = QStringView(text).mid(start, end - start);
    if (!line.trimmed().isEmpty())
      records.push_back(FixedRecord(line, schema));
    start = end + 1;
  }
  return records;
}

std::vector<QVariant> TextTableReader::FixedRecord(QStringView line, const TextSchema& schema) {
  std::vector<QVariant> record;
  for (const DatabaseField& field : schema.fields) {
    const QStringView value = field.offset < line.size() ? line.mid(field.offset, field.length) : QStringView();
    record.push_back(value.trimmed().toString());
  }
  return record;
}

// Fields are separated by the separator; a field that starts with the delimiter runs to the next
// lone delimiter (a doubled one stands for one) and may hold separators and line breaks.
std::vector<std::vector<QVariant>> TextTableReader::DelimitedRecords(const QString& text, const TextSchema& schema) {
  std::vector<std::vector<QVariant>> records;
  const size_t width = schema.fields.size();
  std::vector<QVariant> record;
  QString value;
  bool quoted = false, fieldStarted = false, lineHasText = false;
  auto endField = [&] {
    if (record.size() < width)
      record.push_back(value);
    value.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    if (lineHasText) {
      endField();
      record.resize(width, QString());
      records.push_back(std::move(record));
    }
    record.clear();
    value.clear();
    fieldStarted = lineHasText = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == schema.delimiter && i + 1 < text.size() && text[i + 1] == schema.delimiter) {
        value += c;
        ++i;
      } else if (c == schema.delimiter) {
        quoted = false;
      } else {
        value += c;
      }
    } else if (c == schema.separator) {
      lineHasText = true;
      endField();
    } else if (IsLineEnd(c)) {
      endRecord();
    } else if (c == schema.delimiter && !fieldStarted) {
      quoted = fieldStarted = lineHasText = true;
    } else {
      value += c;
      fieldStarted = lineHasText = true;
    }
  }
  endRecord();
  return records;
}
