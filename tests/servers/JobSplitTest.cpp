// The exported printer job split into the terminal's fixed bytes and record list: count records,
// fields of variables, functions and the quantity, held-back ESC bytes, and damaged headers.

#include "servers/downloader/JobSplit.h"
#include "support/DownloaderExport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using DownloaderExport::Field;
using DownloaderExport::kEsc;

// The description of a function field for the generated variable 050 with the rest given.
QByteArray FunctionField(const QByteArray& rest) {
  // The three digits after the first seven bytes, here 050, are the variable's id, so an empty
  // rest gives the record f050. "abc" keeps the rest apart from the id.
  return Field(996, "1234567050abc" + rest);
}

// The two variables the jobs refer to: 5 is prompted, 50 is generated. An id in neither list, such
// as 123, is written to the records as 000.
DownloaderTables Tables() {
  DownloaderTables tables;
  TVarProperty prompted;
  prompted.ID = 5;
  tables.PromptVars.append(prompted);
  TVarProperty generated;
  generated.ID = 50;
  tables.GenVars.append(generated);
  return tables;
}

// One job with the record list and fixed bytes it must split into. For a refused job the fixed
// bytes are not compared.
struct SplitCase {
  const char* name;
  QByteArray job;
  // Nothing: the job is refused.
  std::optional<QByteArray> records;
  QByteArray fixed;
};

class JobSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(JobSplitTest, Split) {
  const SplitCase& c = GetParam();
  // Each case gets its own tables, because a build writes barcode facts into them and a later TXT
  // field depends on those facts.
  DownloaderTables tables = Tables();
  const std::optional<SplitJob> split = TJobSplit(tables).BuildDatAndCnt(c.job);
  // This must stop the test on a mismatch, because both optionals are dereferenced below.
  ASSERT_EQ(split.has_value(), c.records.has_value());
  if (!split)
    return;
  EXPECT_EQ(split->Records, *c.records);
  EXPECT_EQ(split->FixedBytes, c.fixed);
}

// A count before a field or after 990 bytes has three digits and a blank, while the closing count
// has neither padding nor blank: 2000 bytes give 990, 990 and 20. A "*" record holds the id in
// three digits, a 1 if the check digit is dropped, and the Unicode mode, so *00510 is variable 5
// without its check digit. An "s" record holds id, 002 and 003 from SUB002003, and an "l" record
// holds id, length and Unicode mode.
INSTANTIATE_TEST_SUITE_P(
    JobSplit, JobSplitTest,
    ::testing::Values(
        // Counting fixed bytes.
        SplitCase{"CountRecordEvery990Bytes", QByteArray(2000, 'a'), "990 \r\n990 \r\n20\r\n", QByteArray(2000, 'a')},
        SplitCase{"TwoFieldsInARowHaveAZeroCountBetween", "ab" + Field(5, "TXT") + Field(5, "TXT") + "c",
                  "002 \r\n*00500\r\n000 \r\n*00500\r\n1\r\n", "abc"},
        SplitCase{"NoFieldCodeLeavesTheRestFixed", "x" + Field(998, "abc"), "4\r\n", "xabc"},
        // Held-back ESC bytes.
        SplitCase{"EscEscOtherByteIsFixed", kEsc + kEsc + "X", "3\r\n", kEsc + kEsc + "X"},
        SplitCase{"ThreeEscapesKeepAllTheirBytes", kEsc + kEsc + kEsc + "X", "4\r\n", kEsc + kEsc + kEsc + "X"},
        SplitCase{"ThirdEscapeBeforeAFieldIsFixed", kEsc + Field(5, "TXT"), "001 \r\n*00500\r\n0\r\n", kEsc},
        SplitCase{"EscapeAtTheEndIsFixed", "a" + kEsc, "2\r\n", "a" + kEsc},
        // Variable fields.
        SplitCase{"FieldOfNoExportedVariable", Field(123, "TXTUNI2"), "000 \r\n*00002\r\n0\r\n", ""},
        SplitCase{"SubsetField", Field(5, "TXTxxSUB002003"), "000 \r\ns005002003\r\n0\r\n", ""},
        SplitCase{"LengthFieldWithUnicode", Field(5, "TXTUNI1FLN004abc"), "000 \r\nl0050041\r\n0\r\n", ""},
        SplitCase{"BarcodeFieldKeepsTheCheckDigit", Field(5, "BAR001abcdefg11"), "000 \r\n*00500\r\n0\r\n", ""},
        SplitCase{"TextOfACheckedBarcodeDropsIt", Field(5, "BAR001abcdefg11") + Field(5, "TXT"),
                  "000 \r\n*00500\r\n000 \r\n*00510\r\n0\r\n", ""},
        SplitCase{"TextOfAnUncheckedBarcodeKeepsIt", Field(5, "BAR001abcdefg01") + Field(5, "TXT"),
                  "000 \r\n*00500\r\n000 \r\n*00500\r\n0\r\n", ""},
        // Quantity and function fields.
        SplitCase{"QuantityWidth", Field(997, "xxFLN005"), "000 \r\nq005\r\n0\r\n", ""},
        SplitCase{"QuantityWidthAfterLen", Field(997, "LEN002yy"), "000 \r\nq002\r\n0\r\n", ""},
        SplitCase{"QuantityWithoutWidth", Field(997, "xx"), "000 \r\nq000\r\n0\r\n", ""},
        SplitCase{"FunctionValue", FunctionField(""), "000 \r\nf050\r\n0\r\n", ""},
        SplitCase{"FunctionSubset", FunctionField("xSUB002003"), "000 \r\ns050002003\r\n0\r\n", ""},
        SplitCase{"FunctionLengthCarriesAUnicodeDigit", FunctionField("xFLN004"), "000 \r\nl0500040\r\n0\r\n", ""},
        // Damaged headers.
        SplitCase{"HeaderCutShort", "a" + kEsc + kEsc + "#01", std::nullopt, ""},
        SplitCase{"LetterInTheLength", kEsc + kEsc + "#0x5005", std::nullopt, ""},
        SplitCase{"LengthBeyondTheJob", kEsc + kEsc + "#099005TXT", std::nullopt, ""},
        SplitCase{"LengthShorterThanTheCode", kEsc + kEsc + "#002005", std::nullopt, ""},
        SplitCase{"LetterInTheUnicodeMode", Field(5, "UNIx"), std::nullopt, ""},
        SplitCase{"LetterInTheSubset", Field(5, "TXTxxSUB0020x3"), std::nullopt, ""},
        SplitCase{"FunctionFieldWithoutItsId", Field(996, "1234"), std::nullopt, ""},
        SplitCase{"BarcodeFactsCutShort", Field(5, "BAR001"), std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The build reports in two places: facts about a variable go into the caller's tables, and what
// the job as a whole uses goes into the marks of the result.
TEST(JobSplitMarks, BarcodeFactsAndMarksComeFromTheFields) {
  DownloaderTables tables = Tables();
  const std::optional<SplitJob> split =
      TJobSplit(tables).BuildDatAndCnt(Field(5, "BAR002abcdefg10") + FunctionField("BAR006abcdefg01") +
                                       Field(5, "UNI3") + Field(997, "FLN005"));
  ASSERT_TRUE(split);
  // After BAR come the three digits of the kind, seven bytes that are not checked here, then the
  // digits for CheckBarcode and CalcCheckDigit. The endings 10 and 01 would show the two digits
  // being swapped.
  EXPECT_EQ(tables.PromptVars[0].BarcodeKind, "002");
  EXPECT_TRUE(tables.PromptVars[0].CheckBarcode);
  EXPECT_FALSE(tables.PromptVars[0].CalcCheckDigit);
  EXPECT_EQ(tables.GenVars[0].BarcodeKind, "006");
  EXPECT_TRUE(tables.GenVars[0].CalcCheckDigit);
  const DownloadMarks& marks = split->Marks;
  EXPECT_TRUE(marks.Ean8 && marks.Code39 && marks.Unicode && marks.QuantityWidth);
  // FLN005 in the quantity field counts as QuantityWidth only. Lengths stays false, as no variable
  // or function field has an FLN.
  EXPECT_FALSE(marks.Ean13 || marks.UpcA || marks.UpcE || marks.Subsets || marks.Lengths);

  // A field that names the variable without a barcode gives it the kind "000" on the next build.
  ASSERT_TRUE(TJobSplit(tables).BuildDatAndCnt(Field(5, "TXT")));
  EXPECT_EQ(tables.PromptVars[0].BarcodeKind, "000");
}

}  // namespace
