/*
 * Turns the bytes of a data file into a list of lines, or into a reason for refusing it. Read
 * bounds the size and passes the bytes to Split, which turns away big-endian text, decodes the
 * rest, rejects NUL characters and cuts at line ends. ReadFirstLine goes through the same path, so
 * it reads the whole file and drops the reason.
 */
#include "servers/textsource/TextFileLines.h"

#include "outside/database/TextTableReader.h"
#include "platform/ReadAtMost.h"

#include <QFile>

#include <algorithm>

namespace {

TextEncoding SessionEncoding(WizardEncoding encoding) {
  switch (encoding) {
  case WizardEncoding::Ascii:
    return TextEncoding::Ansi;
  case WizardEncoding::Utf8:
    return TextEncoding::Utf8;
  case WizardEncoding::Utf16:
    return TextEncoding::Utf16;
  case WizardEncoding::Automatic:
    break;
  }
  return TextEncoding::Automatic;
}

bool IsLineEnd(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// UTF-16 big-endian text: its byte-order mark, or a zero byte before the first character's.
bool LooksBigEndian(const QByteArray& bytes) {
  // Without a mark, the bytes 00 41 count as big-endian and 41 00 do not. Two leading zero bytes
  // pass here and are left to the NUL check.
  return bytes.startsWith("\xFE\xFF") || (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0');
}

}  // namespace

std::optional<QStringList> TextFileLines::Read(const QString& path, WizardEncoding encoding, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return std::nullopt;
  }
  // One byte beyond the limit is enough to tell a file of exactly kMaxBytes from a larger one,
  // without loading the rest.
  const QByteArray bytes = ReadAtMost(file, kMaxBytes + 1);
  if (bytes.size() > kMaxBytes) {
    error = QStringLiteral("The file is larger than %1 bytes.").arg(kMaxBytes);
    return std::nullopt;
  }
  return Split(bytes, encoding, error);
}

std::optional<QStringList> TextFileLines::Split(const QByteArray& bytes, WizardEncoding encoding, QString& error) {
  // What the session cannot read as a table is answered here, before a schema is made for it.
  if (LooksBigEndian(bytes)) {
    error = QStringLiteral("The file is UTF-16 big-endian text, which cannot be read as a table; save it as UTF-8 "
                           "or UTF-16 little-endian.");
    return std::nullopt;
  }
  TextSchema schema;
  schema.encoding = SessionEncoding(encoding);
  const QString text = TextTableReader::Decode(bytes, schema);
  // This also catches UTF-16 little-endian text without a mark under the automatic choice: read as
  // 8-bit text, its Latin letters are each followed by a NUL.
  if (text.contains(QChar(0))) {
    error = QStringLiteral("The file holds binary data, not text in the chosen encoding.");
    return std::nullopt;
  }
  QStringList lines;
  qsizetype start = 0;
  while (start < text.size()) {
    if (lines.size() == kMaxLines) {
      error = QStringLiteral("The file has more than %1 lines.").arg(kMaxLines);
      return std::nullopt;
    }
    qsizetype end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
      ++end;
    lines.append(text.mid(start, end - start));
    // CR LF is one line end. In "a\r\nb" end moves from 1 to 2 and the next line starts at 3;
    // "a\n\nb" still gives an empty line in the middle.
    if (end + 1 < text.size() && text[end] == QLatin1Char('\r') && text[end + 1] == QLatin1Char('\n'))
      ++end;
    start = end + 1;
  }
  return lines;
}

QString TextFileLines::ReadFirstLine(const QString& path, WizardEncoding encoding) {
  QString error;
  const std::optional<QStringList> lines = Read(path, encoding, error);
  return lines && !lines->isEmpty() ? lines->front() : QString();
}

int TextFileLines::LongestLineLength(const QStringList& lines) {
  qsizetype longest = 0;
  for (const QString& line : lines)
    longest = std::max(longest, line.size());
  return int(longest);
}
