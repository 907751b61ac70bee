/*
 * Turns the bytes of a text table into rows of string values, in the steps Read, Decode and Parse.
 * Parse first cuts off the lines before the start row, then either slices lines at fixed offsets
 * or walks the delimited text character by character. A delimited record that is too short leaves
 * the parser as a ShortRecord, which Read turns into the database error naming the file. Nothing
 * is kept between calls, so LongestValues reads and parses the whole file anew.
 */
#include "outside/database/TextTableReader.h"

#include "platform/CodePages.h"
#include "platform/ReadAtMost.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

bool IsUtf8(const QByteArray& charSet) {
  const QByteArray name = charSet.toUpper();
  return name == "UTF8" || name == "UTF-8";
}

// The text of bytes that read as UTF-8 without a fault; text in code page 1252 with letters beyond
// ASCII seldom does.
std::optional<QString> StrictUtf8(const QByteArray& bytes) {
  // Stateless makes a sequence cut off at the end of the bytes an error instead of a rest kept for
  // a next call. The error flag means something only after decode has run.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError())
    return std::nullopt;
  return text;
}

} // namespace

std::vector<std::vector<QVariant>> TextTableReader::Read(const QString& path, const TextSchema& schema) {
  const QString name = QFileInfo(path).fileName();
  QFile file(path);
  if (file.size() > kMaxBytes)
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, QStringLiteral("the file is too large")});
  if (!file.open(QIODevice::ReadOnly))
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, file.errorString()});
  // One byte more than the limit is asked for, so a file that grew after the size check still
  // shows up as too large, while one of exactly kMaxBytes passes.
  const QByteArray bytes = ReadAtMost(file, kMaxBytes + 1);
  if (bytes.size() > kMaxBytes)
    FailDatabase(DatabaseErrors::kTextUnreadable, {name, QStringLiteral("the file is too large")});
  try {
    return Parse(Decode(bytes, schema), schema);
  } catch (const ShortRecord& shortRecord) {
    FailDatabase(DatabaseErrors::kTextUnreadable,
                 {name, QStringLiteral("the record on line %1 has %2 of the %3 values its fields ask for")
                            .arg(shortRecord.line)
                            .arg(shortRecord.values)
                            .arg(schema.fields.size())});
  }
}

std::vector<int> TextTableReader::LongestValues(const QString& path, const TextSchema& schema) {
  // A table without records leaves 0 for its fields. Lengths count UTF-16 units, not the bytes in
  // the file.
  std::vector<int> longest(schema.fields.size(), 0);
  for (const std::vector<QVariant>& record : Read(path, schema))
    for (size_t i = 0; i < record.size() && i < longest.size(); ++i)
      longest[i] = std::max(longest[i], int(record[i].toString().size()));
  return longest;
}

QString TextTableReader::Decode(const QByteArray& bytes, const TextSchema& schema) {
  static const QByteArray kUtf8Mark("\xEF\xBB\xBF");
  static const QByteArray kUtf16Mark("\xFF\xFE");
  // The division drops an odd last byte: 5 bytes give 2 characters.
  const auto utf16 = [](QByteArrayView data) {
    return QString(reinterpret_cast<const QChar*>(data.data()), data.size() / 2);
  };
  switch (schema.encoding) {
  case TextEncoding::Ansi:
    return CodePages::toWide(bytes, 1252);
  case TextEncoding::Utf8:
    return QString::fromUtf8(bytes.startsWith(kUtf8Mark) ? bytes.mid(kUtf8Mark.size()) : bytes);
  case TextEncoding::Utf16:
    return utf16(bytes.startsWith(kUtf16Mark) ? QByteArrayView(bytes).sliced(kUtf16Mark.size()) : QByteArrayView(bytes));
  case TextEncoding::Automatic:
    break;
  }
  // A byte-order mark says how the file is encoded whatever the schema's character set; it is no value.
  if (bytes.startsWith(kUtf8Mark))
    return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
  if (bytes.startsWith(kUtf16Mark))
    return utf16(QByteArrayView(bytes).sliced(kUtf16Mark.size()));
  // A character set that says UTF-8 is taken at its word: faulty bytes become replacement
  // characters and do not send the file to code page 1252.
  if (IsUtf8(schema.charSet))
    return QString::fromUtf8(bytes);
  // One faulty sequence decides for the whole file: an 0xE9 followed by a comma is no UTF-8, so
  // all of it is read as 1252. Plain ASCII gives the same text either way.
  return StrictUtf8(bytes).value_or(CodePages::toWide(bytes, 1252));
}

std::vector<std::vector<QVariant>> TextTableReader::Parse(const QString& whole, const TextSchema& schema) {
  const QString text = FromStartRow(whole, schema.startRow);
  // A start row of 0 or less skips nothing, so line numbers then count from 1.
  if (schema.delimited)
    return DelimitedRecords(text, schema, std::max(schema.startRow, 1));
  std::vector<std::vector<QVariant>> records;
  qsizetype start = 0;
  while (start < text.size()) {
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
      ++end;
    const QStringView line = QStringView(text).mid(start, end - start);
    // Blank lines give no record. This also swallows the empty line seen between the CR and the LF
    // of a pair.
    if (!line.trimmed().isEmpty())
      records.push_back(FixedRecord(line, schema));
    start = end + 1;
  }
  return records;
}

// The lines before the start row are skipped whole, blank ones included; a CR LF is one line end.
QString TextTableReader::FromStartRow(const QString& text, int startRow) {
  qsizetype at = 0;
  // With start row 2, "h\r\nx" stops at the CR (1), steps over it (2) and over the LF (3), leaving
  // "x". A text that ends before the start row leaves nothing.
  for (int row = 1; row < startRow && at < text.size(); ++row) {
    while (at < text.size() && !IsLineEnd(text[at]))
      ++at;
    if (at + 1 < text.size() && text[at] == QLatin1Char('\r') && text[at + 1] == QLatin1Char('\n'))
      ++at;
    ++at;
  }
  return at == 0 ? text : text.mid(at);
}

std::vector<QVariant> TextTableReader::FixedRecord(QStringView line, const TextSchema& schema) {
  std::vector<QVariant> record;
  for (const DatabaseField& field : schema.fields) {
    // A line too short for a field gives what it has: offset 10 and length 5 on 12 characters take
    // the last two, and a field starting past the end is empty. So a fixed record has one value
    // per field and is not refused as short.
    const QStringView value = field.offset < line.size() ? line.mid(field.offset, field.length) : QStringView();
    record.push_back(value.trimmed().toString());
  }
  return record;
}

// Fields are separated by the separator; a field that starts with the delimiter runs to the next
// lone delimiter (a doubled one stands for one) and may hold separators and line breaks. firstLine
// is the file's line number of the text's first line.
std::vector<std::vector<QVariant>> TextTableReader::DelimitedRecords(const QString& text, const TextSchema& schema,
                                                                     int firstLine) {
  std::vector<std::vector<QVariant>> records;
  const size_t width = schema.fields.size();
  std::vector<QVariant> record;
  QString value;
  bool quoted = false, fieldStarted = false, lineHasText = false;
  int line = firstLine, recordLine = firstLine;
  // Counted apart from record.size(), which stops growing at width.
  size_t values = 0;
  auto endField = [&] {
    if (record.size() < width)
      record.push_back(value);
    ++values;
    value.clear();
    fieldStarted = false;
  };
  auto endRecord = [&] {
    // A line without any character gives no record. Otherwise the field still open at the line end
    // is closed here, which makes "a,b," three values.
    if (lineHasText) {
      endField();
      if (values < width)
        throw ShortRecord{recordLine, int(values)};
      records.push_back(std::move(record));
    }
    // The record may just have been moved from, so it is cleared before it is filled again.
    record.clear();
    value.clear();
    values = 0;
    fieldStarted = lineHasText = false;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A CR LF is one line end.
    if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
      ++line;
    if (!lineHasText)
      recordLine = line;
    if (quoted) {
      if (c == schema.delimiter && i + 1 < text.size() && text[i + 1] == schema.delimiter) {
        value += c;
        ++i;
      } else if (c == schema.delimiter) {
        // The field stays started, so text after the closing delimiter joins the value and a
        // further delimiter there is an ordinary character: "a"b gives ab.
        quoted = false;
      } else {
        value += c;
      }
    } else if (c == schema.separator) {
      lineHasText = true;
      endField();
    } else if (IsLineEnd(c)) {
      // The LF of a CR LF comes here a second time, finds no text and adds nothing.
      endRecord();
    } else if (c == schema.delimiter && !schema.delimiter.isNull() && !fieldStarted) {
      quoted = fieldStarted = lineHasText = true;
    } else {
      value += c;
      fieldStarted = lineHasText = true;
    }
  }
  // Closes a last record that has no line end, and one whose closing delimiter is missing.
  endRecord();
  return records;
}
