// The check of multi-line values: characters, line count and line length, with over-long lines
// broken onto the next one.

#include "variables/TVarValidator.h"

#include "support/ErrorServerSandbox.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace {

// A table of cases drives one parameterised test: each text goes by reference into a validator
// built from the case's limits, and both the verdict and the text left behind are compared.
// Separate tests then cover wide text, the table of lines that the validator computes, and what
// stays behind after a refusal.
struct LinesCase {
  const char* name;
  int maxLines;
  int lineLength;
  // True breaks after the last blank that fits. A blank at the very start does not count, so "
  // abcdefgh" with length 8 is still cut at the limit.
  bool wrap;
  QByteArray input;
  bool valid;
  QByteArray output;  // the text afterwards (the input when refused)
};

class VarValidatorLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(VarValidatorLines, BreakOrRefuse) {
  const LinesCase& c = GetParam();
  CharacterSet allowed;
  // The default set loses code 0 and 'x', so "abx" is refused for its last character alone.
  allowed.Remove(0);
  allowed.Remove('x');
  const TVarValidator validator(c.maxLines, c.lineLength, c.wrap, allowed);
  QByteArray text = c.input;
  EXPECT_EQ(validator.IsValidInput(text), c.valid);
  // The text is compared for refusals too: a refused text must not come back partly broken.
  EXPECT_EQ(text, c.output);
}

QByteArray Lines(int count, const QByteArray& line) {
  QByteArrayList lines;
  for (int i = 0; i < count; ++i)
    lines << line;
  return lines.join("\r\n");
}

// Whether a line is too long is counted in characters, but the cut counts the bytes of the
// notation: <FNC1> and seven digits make 8 and fit, while <FNC1> and eight digits make 9 and are
// cut after 8 bytes, at <FNC1>12.
INSTANTIATE_TEST_SUITE_P(
    Cases, VarValidatorLines,
    ::testing::Values(
        // Breaking at the limit.
        LinesCase{"CutAtTheLineLength", 2, 8, false, "123456789", true, "12345678\r\n9"},
        LinesCase{"MovedPartGoesInFrontOfTheNextLine", 3, 8, false, "123456789\r\nab", true, "12345678\r\n9ab"},
        LinesCase{"OverflowCascades", 3, 4, false, "abcdefghij", true, "abcd\r\nefgh\r\nij"},
        // Breaking at a blank.
        LinesCase{"WrapAfterTheLastBlank", 2, 8, true, "abc defgh", true, "abc \r\ndefgh"},
        LinesCase{"ABlankAtTheStartIsNotUsed", 2, 8, true, " abcdefgh", true, " abcdefg\r\nh"},
        // The notation of a control character.
        LinesCase{"NotationCountsAsOneCharacter", 1, 8, false, "<FNC1>1234567", true, "<FNC1>1234567"},
        LinesCase{"CutCountsTheNotationsCharacters", 2, 8, false, "<FNC1>12345678", true, "<FNC1>12\r\n345678"},
        // Refusals.
        LinesCase{"OverflowOnTheLastLine", 1, 8, false, "123456789", false, "123456789"},
        LinesCase{"TooManyLines", 2, 8, false, "a\r\nb\r\nc", false, "a\r\nb\r\nc"},
        LinesCase{"ACharacterOutsideTheSet", 2, 8, false, "abx", false, "abx"},
        LinesCase{"MoreLinesThanTheTableHolds", 200, 1, false, QByteArray(101, 'a'), false, QByteArray(101, 'a')},
        // However much the breaks add, the whole text comes back.
        LinesCase{"TheBrokenTextComesBackWhole", 30, 1, false, QByteArray(30, 'a'), true, Lines(30, "a")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VarValidator, WideTextStaysWide) {
  const TVarValidator validator(2, 4, false, CharacterSet());
  QString text = QString::fromUtf8("日本語日本");
  EXPECT_TRUE(validator.IsValidInput(text));
  EXPECT_EQ(text, QString::fromUtf8("日本語日\r\n本"));
}

// The first line and its CRLF take bytes 0 to 3, so the second starts at 4. There <FNC1>c is 7
// bytes but 2 characters, and the closing CRLF opens an empty third line.
TEST(VarValidator, LineTableCountsEveryCrLf) {
  const auto lines = TVarValidator::GetTextParameters(QByteArray("ab\r\n<FNC1>c\r\n"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].start, 4);
  EXPECT_EQ(lines[1].rawLength, 7);
  EXPECT_EQ(lines[1].encodedLength, 2);
  EXPECT_EQ(lines[2].rawLength, 0);
}

}  // namespace

namespace {

class VarValidatorReports : public ::testing::Test, protected ErrorServerSandbox {};

TEST_F(VarValidatorReports, LastTextKeepsTheAcceptedTextAndErrorReportsTheRefusal) {
  const TVarValidator validator(2, 4, false, CharacterSet());
  QString text = "abcdef";
  ASSERT_TRUE(validator.IsValidInput(text));
  EXPECT_EQ(validator.GetLastText(), "abcd\r\nef");
  // Eleven characters need lines of 4, 4 and 3, one line more than allowed, so the text accepted
  // before must remain the last text.
  QString tooMany = "abcdefghijk";
  EXPECT_FALSE(validator.IsValidInput(tooMany));
  EXPECT_EQ(validator.GetLastText(), "abcd\r\nef");
  validator.Error(0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TVarValidator::kErrorMessage);
}

}  // namespace
