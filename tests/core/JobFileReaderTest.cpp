// Job files split into macro lines: the three encodings give the same lines (an unmarked file is
// UTF-8 when all of it is, else in code page 1252), comments and blank lines are passed over (a
// line of tabs and an indented ";" are not), long lines are cut at 4299 characters and go on as
// the next line, and line numbers count the file's own lines.

#include "core/JobFileReader.h"
#include "../../fuzz/harness/PipeDevice.h"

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
    return text.toUtf8();
  }
}

// The lines read, each as "number:text", from a file or from a pipe.
QStringList ReadLines(const QByteArray& bytes, Encoding* encoding = nullptr, bool pipe = false) {
  QByteArray data = bytes;
  PipeDevice piped(data);
  QBuffer file(&data);
  QIODevice& device = pipe ? static_cast<QIODevice&>(piped) : file;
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

// An unmarked file is UTF-8 only when all of it is; otherwise all of it is in code page 1252 (the
// test programs run under the C locale or a UTF-8 one, which have no 8-bit character set).
struct UnmarkedCase {
  const char* name;
  QByteArray bytes;
  QStringList lines;
};

class UnmarkedJobFile : public ::testing::TestWithParam<UnmarkedCase> {};

TEST_P(UnmarkedJobFile, IsUtf8OnlyWhenAllOfItIs) { EXPECT_EQ(ReadLines(GetParam().bytes), GetParam().lines); }

const QString kEuros(4299, QChar(0x20AC));

INSTANTIATE_TEST_SUITE_P(
    Bytes, UnmarkedJobFile,
    ::testing::Values(
        UnmarkedCase{"ValidUtf8", "SET A=\"Gr\xC3\xB6\xC3\x9F\x65\"", {QString::fromUtf16(u"1:SET A=\"Größe\"")}},
        UnmarkedCase{"Windows1252", "SET A=\"Gr\xF6\xDF\x65 \x80\"", {QString::fromUtf16(u"1:SET A=\"Größe €\"")}},
        // One line that is no UTF-8 decides for the lines before it that would be.
        UnmarkedCase{"OneBadLineDecidesForAll", "SET A=\"\xC3\xBC\"\nSET B=\"\xFC\"",
                     {QString::fromUtf16(u"1:SET A=\"Ã¼\""), QString::fromUtf16(u"2:SET B=\"ü\"")}},
        // UTF-8's rules are kept: no overlong form, no surrogate, no character cut short.
        UnmarkedCase{"OverlongIsNoUtf8", "A\xC0\xAF", {QString::fromUtf16(u"1:AÀ¯")}},
        UnmarkedCase{"SurrogateIsNoUtf8", "A\xED\xA0\x80", {QString::fromUtf16(u"1:Aí\u00A0€")}},
        UnmarkedCase{"CutCharacterIsNoUtf8", "A\xC3\nB", {QString::fromUtf16(u"1:AÃ"), "2:B"}},
        // Bytes that continue no character are characters of their own: the line is cut at 4299.
        UnmarkedCase{"StrayContinuationBytesCut", QByteArray(4300, '\x80'), {"1:" + kEuros, QString::fromUtf16(u"1:€")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe cannot be read twice: its lines are UTF-8 until a byte that is not, and in code page 1252
// from that line on.
TEST(JobFileReader, APipeTurnsTo1252AtItsFirstLineThatIsNoUtf8) {
  EXPECT_EQ(ReadLines("SET A=\"\xC3\xBC\"\nSET B=\"\xFC\"\nSET C=\"\xC3\xBC\"", nullptr, true),
            (QStringList{QString::fromUtf16(u"1:SET A=\"ü\""), QString::fromUtf16(u"2:SET B=\"ü\""),
                         QString::fromUtf16(u"3:SET C=\"Ã¼\"")}));
  // A marked file keeps to UTF-8 whatever it holds, each bad byte a character of its own.
  EXPECT_EQ(ReadLines("\xEF\xBB\xBF" + QByteArray(4300, '\x80'), nullptr, true),
            (QStringList{"1:" + QString(4299, QChar(0xFFFD)), "1:" + QString(1, QChar(0xFFFD))}));
}

} // namespace
