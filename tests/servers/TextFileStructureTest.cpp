// The text-file wizard's reading of a data file: the encodings and bounds of its line reader, the
// detection of the file's type and separator, and the splitting of a delimited line.

#include "servers/textsource/FileStructure.h"
#include "servers/textsource/TextFileLines.h"
#include "support/TextDataFolder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first of the lines is also what ReadFirstLine has to give, so each row checks both readers.
struct EncodedLines {
  const char* name;
  QByteArray bytes;
  WizardEncoding encoding;
  QStringList lines;
};

class TextFileLinesTest : public ::testing::TestWithParam<EncodedLines> {};

TEST_P(TextFileLinesTest, ReadsTheLinesInTheEncoding) {
  TextDataFolder folder;
  const QString file = folder.Write("data.txt", GetParam().bytes);
  QString error;
  EXPECT_EQ(TextFileLines::Read(file, GetParam().encoding, error), GetParam().lines);
  // For the empty file value(0) gives an empty string instead of failing, and ReadFirstLine has to
  // match it.
  EXPECT_EQ(TextFileLines::ReadFirstLine(file, GetParam().encoding), GetParam().lines.value(0));
}

const QString kMuellerText = QStringLiteral("M\u00fcller");

// CR LF, a lone CR and a lone LF each end a line. A line end at the close of the file adds no
// empty line, but an empty line in the middle is kept. The byte-order mark never shows up in the
// first line.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFileLinesTest,
    ::testing::Values(
        // Without a byte-order mark automatic reads 8-bit text, code page 1252.
        EncodedLines{"AutomaticIs8Bit", "M\xfcller\r\nb\n", WizardEncoding::Automatic, {kMuellerText, "b"}},
        EncodedLines{"Ascii", "M\xfcller\rb", WizardEncoding::Ascii, {kMuellerText, "b"}},
        EncodedLines{"Utf8", "M\xc3\xbcller\n\nb\n", WizardEncoding::Utf8, {kMuellerText, "", "b"}},
        EncodedLines{"AutomaticUtf8Mark", "\xEF\xBB\xBFM\xc3\xbcller\n", WizardEncoding::Automatic, {kMuellerText}},
        EncodedLines{"Utf16", TextDataFolder::Utf16WithMark(kMuellerText + "\r\nb"), WizardEncoding::Utf16, {kMuellerText, "b"}},
        EncodedLines{"AutomaticUtf16Mark", TextDataFolder::Utf16WithMark(kMuellerText + "\r\nb"), WizardEncoding::Automatic, {kMuellerText, "b"}},
        EncodedLines{"Empty", "", WizardEncoding::Automatic, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFileLinesTest, AMissingOrOversizedFileIsRefusedWithAReason) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(TextFileLines::Read(dir.filePath("none.txt"), WizardEncoding::Automatic, error));
  EXPECT_FALSE(error.isEmpty());

  QFile big(dir.filePath("big.txt"));
  ASSERT_TRUE(big.open(QIODevice::WriteOnly));
  // Resizing makes the file one byte too long without writing its contents.
  ASSERT_TRUE(big.resize(TextFileLines::kMaxBytes + 1));
  big.close();
  // Emptied so that the text checked next can only come from this call.
  error.clear();
  EXPECT_FALSE(TextFileLines::Read(big.fileName(), WizardEncoding::Automatic, error));
  EXPECT_TRUE(error.contains(QString::number(TextFileLines::kMaxBytes))) << error.toStdString();

  error.clear();
  // One line end more than the limit gives one line too many, though the bytes themselves are few.
  // Split takes them directly, so no file is needed.
  EXPECT_FALSE(TextFileLines::Split(QByteArray(TextFileLines::kMaxLines + 1, '\n'), WizardEncoding::Ascii, error));
  EXPECT_FALSE(error.isEmpty());
}

struct Detection {
  const char* name;
  QStringList lines;
  bool delimited;
  QChar separator;  // when delimited
};

class DetectFileTypeTest : public ::testing::TestWithParam<Detection> {};

// Detection reads the lines already in props and stores its answer there. The separator is
// compared only for delimited files, as the rows for fixed widths leave it unset.
TEST_P(DetectFileTypeTest, ProposesTheTypeAndSeparator) {
  TMorvaneProps props;
  props.lines = GetParam().lines;
  DetectFileType(props);
  EXPECT_TRUE(props.detectionDone);
  EXPECT_EQ(props.delimited, GetParam().delimited);
  if (GetParam().delimited) {
    EXPECT_EQ(props.separator, GetParam().separator);
  }
}

// Equal line lengths decide for fixed width before any separator is looked at, so the delimited
// rows need lines of different lengths. In TabFirst the tab occurs once in each line and wins
// although the first line has two semicolons. With the empty first line the totals decide: three
// semicolons against one comma.
INSTANTIATE_TEST_SUITE_P(
    Files, DetectFileTypeTest,
    ::testing::Values(
        Detection{"EqualLengthsAreFixedEvenWithSeparators", {"a;b;c", "d;e;f", "g;h;i"}, false, {}},
        Detection{"OneLineIsFixed", {"a;b"}, false, {}},
        Detection{"NoLinesAreFixed", {}, false, {}},
        Detection{"SemicolonInEveryLine", {"a;b;c", "dd;e;f", "g;hhh;i"}, true, QLatin1Char(';')},
        // Semicolon and comma both occur once in each line: the semicolon is tried first.
        Detection{"SemicolonBeforeComma", {"a,b;c", "dd,e;f"}, true, QLatin1Char(';')},
        Detection{"TabFirst", {"a\tb;c;d", "dd\te;f"}, true, QLatin1Char('\t')},
        Detection{"EmptyLinesAreNotCounted", {"a,b", "", "ccc,d"}, true, QLatin1Char(',')},
        // An empty first line lets no candidate pass: the most frequent one is taken.
        Detection{"EmptyFirstLineTakesTheMostFrequent", {"", "a;b,c;d", "ee;f"}, true, QLatin1Char(';')},
        Detection{"NoCandidateIsComma", {"ab", "cde"}, true, QLatin1Char(',')}),
    [](const auto& info) { return std::string(info.param.name); });

struct Split {
  const char* name;
  QString line;
  QChar separator;
  QChar qualifier;
  QStringList items;
};

class SplitLineTest : public ::testing::TestWithParam<Split> {};

TEST_P(SplitLineTest, GivesTheItems) {
  EXPECT_EQ(SplitLine(GetParam().line, GetParam().separator, GetParam().qualifier), GetParam().items);
}

const QChar kComma = QLatin1Char(','), kQuote = QLatin1Char('"');

// A separator closes an item but doesn't open one at the end of the line, so x,,y, gives three
// items and not four. Inside qualifiers the separator is plain text and a doubled qualifier stands
// for one. A null qualifier switches quoting off, and the quote marks stay in the items.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitLineTest,
    ::testing::Values(
        Split{"QuotedSeparator", "\"x,y\",z", kComma, kQuote, {"x,y", "z"}},
        Split{"DoubledQualifierIsOne", "\"a\"\"b\"", kComma, kQuote, {"a\"b"}},
        Split{"EmptyItemAndNoneAfterTheLastSeparator", "x,,y,", kComma, kQuote, {"x", "", "y"}},
        Split{"EmptyLineHasNoItems", "", kComma, kQuote, {}},
        Split{"OpenQualifierRunsToTheEnd", "a,\"b,c", kComma, kQuote, {"a", "b,c"}},
        Split{"QuotedEmptyItem", "\"\",a", kComma, kQuote, {"", "a"}},
        Split{"NoQualifierQuotesNothing", "\"x,y\"", kComma, QChar(), {"\"x", "y\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same props goes through both calls, as the widths grow from line to line. The longest items
// have 2, 3 and 4 characters, and each width is one more: 3, 4 and 5. The third column first
// appears in the second line, so fields has to grow after the first.
TEST(SplitLineTest, WidthModeMeasuresEachColumnByItsLongestItem) {
  TMorvaneProps props;
  props.delimited = true;
  props.separator = QLatin1Char(';');
  for (const char* line : {"a;bbb", "cc;d;eeee"})
    SplitLine(props, SplitMode::Widths, QString::fromLatin1(line));
  EXPECT_EQ(props.fields.size(), 3u);
  EXPECT_EQ(props.widths, (std::vector<int>{3, 4, 5}));
}

}  // namespace
