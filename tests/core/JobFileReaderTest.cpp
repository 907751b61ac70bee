// Job files split into macro lines: the three encodings give the same lines (an unmarked file in
// the locale's character set), comments and blank
// lines are passed over (a line of tabs and an indented ";" are not), long lines are cut at 4299
// characters and go on as the next line, and line numbers count the file's own lines.

#include "core/JobFileReader.h"

#include <QBuffer>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Encoding = JobFileReader::Encoding;

QByteArray Encode(const QString& text, Encoding encoding) {
  switch (encoding) {
  case Encoding::Utf16: {
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text)
      bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
  }
  case Encoding::Utf8:
    return "\xEF\xBB\xBF" + text.toUtf8();
  default:
    // Unmarked text is in the system's code page, the character set of the locale: the test
    // programs run in UTF-8 locales.
    return text.toUtf8();
  }
}

// The lines read, each as "number:text".
QStringList ReadLines(const QByteArray& bytes, Encoding* encoding = nullptr) {
  QByteArray data = bytes;
  QBuffer device(&data);
  device.open(QIODevice::ReadOnly);
  JobFileReader reader(device);
  if (encoding)
    *encoding = reader.GetEncoding();
  QStringList lines;
  QString line;
  int number = 0;
  while (reader.NextLine(line, number))
    lines << QStringLiteral("%1:%2").arg(number).arg(line);
  return lines;
}

struct LinesCase {
  const char* name;
  QString text;
  QStringList lines;
};

class JobFileLines : public ::testing::TestWithParam<LinesCase> {};

// Every case reads the same in all three encodings.
TEST_P(JobFileLines, ReadTheSameInEveryEncoding) {
  for (const Encoding encoding : {Encoding::EightBit, Encoding::Utf8, Encoding::Utf16}) {
    SCOPED_TRACE(int(encoding));
    Encoding detected{};
    EXPECT_EQ(ReadLines(Encode(GetParam().text, encoding), &detected), GetParam().lines);
    EXPECT_EQ(detected, encoding);
  }
}

const QString kLong = QString(4299, QLatin1Char('a')) + QString(701, QLatin1Char('b'));

INSTANTIATE_TEST_SUITE_P(
    Lines, JobFileLines,
    ::testing::Values(
        // Line ends: a carriage return before the feed is dropped; the last line needs no feed.
        LinesCase{"CarriageReturnsDropped", "LABEL a\r\nPRINT 1\r\n", {"1:LABEL a", "2:PRINT 1"}},
        LinesCase{"LastLineWithoutFeed", "LABEL a\nPRINT 1", {"1:LABEL a", "2:PRINT 1"}},
        // Skipped: a comment in the first column, empty lines and lines of blanks only.
        LinesCase{"CommentsAndBlanksSkipped", "; note\n\n   \nPRINT 1\n", {"4:PRINT 1"}},
        // Run: an indented semicolon and a line of tabs (the parser finds them malformed).
        LinesCase{"IndentedSemicolonIsALine", "   ;x\n", {"1:   ;x"}},
        LinesCase{"TabsAreALine", "\t\t\n", {"1:\t\t"}},
        // A line holds 4299 characters; the rest is read as the next line of the same number.
        LinesCase{"LongLineGoesOn", kLong + "\nPRINT 1", {"1:" + kLong.left(4299), "1:" + kLong.mid(4299), "2:PRINT 1"}},
        LinesCase{"FullLineThenFeed", QString(4299, QLatin1Char('c')) + "\nX", {"1:" + QString(4299, QLatin1Char('c')), "2:X"}},
        // Characters whose code holds a byte FF or a byte 0A do not end a line.
        LinesCase{"HighCharactersKept", QString::fromUtf16(u"SET A=\"\u00FF\"\nSET B=\"x\""),
                  {QString::fromUtf16(u"1:SET A=\"\u00FF\""), "2:SET B=\"x\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// Beyond Latin-1, the two Unicode forms agree; bytes that are no UTF-8 become U+FFFD.
TEST(JobFileReader, UnicodeFormsAgreeAndBadBytesAreReplaced) {
  const QString text = QString::fromUtf16(u"SET N=\"\u01FF\u0A0A\u20AC\"\n");
  EXPECT_EQ(ReadLines(Encode(text, Encoding::Utf8)), ReadLines(Encode(text, Encoding::Utf16)));
  EXPECT_EQ(ReadLines("\xEF\xBB\xBFSET N=\"\xC3\"\n"), QStringList{QString::fromUtf16(u"1:SET N=\"\uFFFD\"")});
  // A UTF-8 line is cut by characters, never inside one.
  const QString wide(4300, QChar(0x20AC));
  const QStringList lines = ReadLines(Encode(wide, Encoding::Utf8));
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "1:" + wide.left(4299));
  EXPECT_EQ(lines[1], "1:" + wide.right(1));
}

} // namespace
