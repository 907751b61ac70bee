/*
 * Checks which characters a TFormat lets a value hold and how a counter steps through them.
 * FormatOf builds formats from a set of codes and Custom builds them from an ordered sequence, the
 * two bases on which stepping works. NextChar returns the new character and hands back the number
 * of wraps through its carry argument. Later tests read formats from enumeration records and find
 * them in lists by ID. GlobFormats is shared with the rest of the program, so the test that fills
 * it swaps the existing content out first.
 */
#include "variables/TFormat.h"

#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TBarServerBase.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Both ends of a range are included, and the set starts empty so that it holds nothing but the
// listed codes.
TFormat FormatOf(std::initializer_list<std::pair<int, int>> ranges, int id = 1) {
  TFormat format(id, TVoraContents("test"));
  format.CharSet = CharacterSet::None();
  for (auto [from, to] : ranges) {
    for (int code = from; code <= to; ++code)
      format.CharSet.Add(code);
  }
  return format;
}

// CharSet stays as the constructor made it, because for these formats the order of Sequence
// decides the steps.
TFormat Custom(const char* sequence) {
  TFormat format(500, TVoraContents("custom"));
  format.bCanIncrement = true;
  format.Sequence = sequence;
  return format;
}

struct FormatStepCase {
  char from;
  int steps;
  char result;
  // Signed number of wraps past the end of the set, negative when stepping back.
  int carry;
};

class NumericStepping : public ::testing::TestWithParam<FormatStepCase> {};

TEST_P(NumericStepping, StepsThroughTheDigits) {
  const FormatStepCase& c = GetParam();
  const TFormat digits = FormatOf({{'0', '9'}});
  // NextChar must overwrite this 99 even for zero steps, where the expected carry is 0.
  int carry = 99;
  EXPECT_EQ(digits.NextChar(c.from, c.steps, carry), c.result);
  EXPECT_EQ(carry, c.carry);
}

// The carry is the quotient rounded down: 5 - 27 is -22, which is -3 tens and 8 over, so the
// result is '8' with carry -3. A character outside the set counts by its code: ' ' lies below '0',
// so one step forward reaches '0' without a wrap, while 'A' lies above '9' and wraps with carry 1.
INSTANTIATE_TEST_SUITE_P(Digits, NumericStepping,
                         ::testing::Values(FormatStepCase{'9', 1, '0', 1}, FormatStepCase{'0', -1, '9', -1},
                                           FormatStepCase{'5', 12, '7', 1}, FormatStepCase{'5', -27, '8', -3},
                                           FormatStepCase{'3', 0, '3', 0}, FormatStepCase{'A', 1, '0', 1},
                                           FormatStepCase{' ', 1, '0', 0}, FormatStepCase{' ', -1, '9', -1},
                                           FormatStepCase{'4', 1000000000, '4', 100000000}),
                         [](const ::testing::TestParamInfo<FormatStepCase>& info) { return "case" + std::to_string(info.index); });

// The set must be the ten digits and nothing else, so one added letter or a missing 9 makes it
// non-numeric.
TEST(TFormat, FileFormatOfDigitsIsNumeric) {
  EXPECT_TRUE(FormatOf({{'0', '9'}}).IsNumeric());
  EXPECT_FALSE(FormatOf({{'0', '9'}, {'A', 'A'}}).IsNumeric());
  EXPECT_FALSE(FormatOf({{'0', '8'}}).IsNumeric());
}

TEST(TFormat, EmptyFormatAllowsEveryCode) {
  const TFormat empty;
  EXPECT_EQ(empty.ID, -1);
  EXPECT_EQ(empty.PadChar, ' ');
  EXPECT_EQ(empty.FirstChar(false), 0);
  // Codes 1 to 255 without carriage return and line feed make 253 characters; code 0 is left out.
  QByteArray preview;
  empty.GetFormatPreview(preview);
  // Every code but the line breaks, which no counter steps through.
  ASSERT_EQ(preview.size(), 253);
  // The casts keep code 255 from comparing as -1 where char is signed.
  EXPECT_EQ(static_cast<unsigned char>(preview.front()), 1);
  EXPECT_EQ(static_cast<unsigned char>(preview.back()), 255);
  EXPECT_FALSE(preview.contains('\r') || preview.contains('\n'));
}

// A printer's formats take carriage return and line feed for values of several lines; a counter
// never steps into them.
TEST(TFormat, LineBreaksAreNoSteps) {
  const TFormat numeric = FormatOf({{'\n', '\n'}, {'\r', '\r'}, {'0', '9'}}, 1002);
  int carry = 0;
  EXPECT_EQ(numeric.NextChar('9', 1, carry), '0');
  EXPECT_EQ(carry, 1);
  EXPECT_EQ(numeric.NextChar('0', -1, carry), '9');
  EXPECT_EQ(carry, -1);
  EXPECT_EQ(numeric.FirstChar(false), '0');
  // With true the second steppable character is wanted. The line breaks have lower codes than '0'
  // but do not count, so the answer is '1'.
  EXPECT_EQ(numeric.FirstChar(true), '1');
  QByteArray preview;
  numeric.GetFormatPreview(preview);
  EXPECT_EQ(preview, QByteArray("0123456789"));
}

TEST(TFormat, DigitsCarryInDecimalInASetThatHoldsThemAll) {
  EXPECT_TRUE(FormatOf({{'0', '9'}}).CarriesDigitsInDecimal());
  // Other characters beside the digits are allowed here, unlike for IsNumeric.
  EXPECT_TRUE(FormatOf({{' ', '~'}}, 1001).CarriesDigitsInDecimal());
  EXPECT_FALSE(FormatOf({{'0', '7'}}).CarriesDigitsInDecimal()) << "an octal set";
  EXPECT_FALSE(Custom("0123456789ABCDEF").CarriesDigitsInDecimal()) << "a custom sequence keeps its order";
}

TEST(TFormat, CustomSequenceStepsThroughItsCharacters) {
  const TFormat abc = Custom("ABC");
  int carry = 0;
  EXPECT_EQ(abc.NextChar('C', 1, carry), 'A');
  EXPECT_EQ(carry, 1);
  // 'X' is not in the sequence and acts as a place before 'A': one step forward gives 'A' without
  // a wrap, one step back gives 'C' with carry -1.
  EXPECT_EQ(abc.NextChar('X', 1, carry), 'A');
  EXPECT_EQ(carry, 0);
  EXPECT_EQ(abc.NextChar('X', -1, carry), 'C');
  EXPECT_EQ(carry, -1);
  // Place 0 less 4 is -4, which is -2 rounds of three and 2 over, hence 'C' with carry -2.
  EXPECT_EQ(abc.NextChar('A', -4, carry), 'C');
  EXPECT_EQ(carry, -2);
  // In a custom sequence true still gives the first character, while in a set of codes it gives
  // the second.
  EXPECT_EQ(abc.FirstChar(true), 'A');
  QByteArray preview;
  abc.GetFormatPreview(preview);
  EXPECT_EQ(preview, QByteArray("ABC"));

  carry = 5;
  // An empty sequence returns 0 and leaves the carry alone; an empty set, in the next test, resets
  // it to 0.
  EXPECT_EQ(Custom("").NextChar('A', 1, carry), 0);
  EXPECT_EQ(carry, 5);
}

// Formats without characters, and sequences that repeat a character, must not make the stepping
// loops run for ever.
TEST(TFormat, FormatsWithoutCharactersStillEndTheirLoops) {
  const TFormat none = FormatOf({});
  int carry = 3;
  EXPECT_EQ(none.NextChar('A', 1, carry), 0);
  EXPECT_EQ(carry, 0);
  EXPECT_EQ(none.FirstChar(false), 0);
  QByteArray preview;
  none.GetFormatPreview(preview);
  EXPECT_TRUE(preview.isEmpty());

  QByteArray repeated;
  // The second 'A' must not be taken for the return to the start, which would cut the preview to
  // "AB".
  Custom("ABA").GetFormatPreview(repeated);
  EXPECT_EQ(repeated, QByteArray("ABA"));

  const TFormat single = FormatOf({{'X', 'X'}});
  // With a single character each step is a wrap, so three steps give carry 3.
  EXPECT_EQ(single.NextChar('X', 3, carry), 'X');
  EXPECT_EQ(carry, 3);
}

TEST(TFormat, StringOKChecksEveryByte) {
  TPicture plain;
  const TFormat hex = FormatOf({{'0', '9'}, {'A', 'F'}});
  EXPECT_TRUE(hex.StringOK(TVoraContents("0A9F"), plain));
  EXPECT_FALSE(hex.StringOK(TVoraContents("0G"), plain));
  EXPECT_TRUE(hex.StringOK(TVoraContents(""), plain));
  // The set is empty here as well, so the text is accepted because of ID 0 alone.
  const TFormat all = FormatOf({}, 0);
  EXPECT_TRUE(all.StringOK(TVoraContents("anything"), plain)) << "format 0 accepts every text";
}

TEST(TFormat, CompareValuesSkipsLeadCharacters) {
  TPicture plain;
  const TFormat digits = FormatOf({{'0', '9'}});
  EXPECT_LT(digits.CompareValues(TVoraContents("0042"), TVoraContents("100"), plain), 0);
  // Leading zeros carry no weight, so "042" equals "42" although the texts differ in length.
  EXPECT_EQ(digits.CompareValues(TVoraContents("42"), TVoraContents("042"), plain), 0);
  EXPECT_GT(digits.CompareValues(TVoraContents("43"), TVoraContents("042"), plain), 0);
}

TEST(TFormat, PictureTypesAndInputTypes) {
  TFormat date = FormatOf({{32, 126}}, TFormat::kDateFormat);
  EXPECT_TRUE(date.SupportPictureType(PictureDate));
  EXPECT_FALSE(date.SupportPictureType(PictureTime));
  EXPECT_TRUE(date.IsSupportedBy(2));
  const TFormat digits = FormatOf({{'0', '9'}});
  EXPECT_FALSE(digits.SupportPictureType(PictureFloat)) << "no separators or minus";
  EXPECT_TRUE(digits.SupportPictureType(PictureList));
  // The range from ',' to '.' covers codes 44 to 46 and so brings in the minus sign between them.
  EXPECT_TRUE(FormatOf({{'0', '9'}, {',', '.'}}).SupportPictureType(PictureMoney));
  EXPECT_FALSE(digits.IsSupportedBy(3));
  EXPECT_TRUE(digits.IsSupportedBy(1));
}

TEST(TFormat, SubsetOfAnotherFormat) {
  EXPECT_TRUE(FormatOf({{'0', '9'}}).IsSubsetOf(FormatOf({{'0', '9'}, {'A', 'Z'}})));
  EXPECT_FALSE(FormatOf({{'0', 'Z'}}).IsSubsetOf(FormatOf({{'0', '9'}})));
}

TEST(TFormat, FromEnumerationRecord) {
  QByteArray record(TFormat::kEnumRecordSize, '\0');
  record.replace(2, 6, "DIGITS");
  qToLittleEndian<std::int16_t>(1234, record.data() + 18);
  // The set starts at byte 20 with one bit for each code, the lowest code in the top bit. Byte 6
  // therefore holds codes 48 to 55, and 0xC0 in byte 7 sets only its first two.
  record[20 + 6] = static_cast<char>(0xFF);  // codes 48 to 55
  record[20 + 7] = static_cast<char>(0xC0);  // codes 56 and 57
  const TFormat format{QByteArrayView(record)};
  EXPECT_EQ(format.ID, 1234);
  EXPECT_EQ(format.Name.GetNarrow(), QByteArray("DIGITS"));
  EXPECT_TRUE(format.IsNumeric());
  EXPECT_TRUE(format.bCanIncrement);
  EXPECT_EQ(format.PadChar, '1') << "no blank: the second allowed character";

  // Nineteen bytes end after the low byte of the ID: 1234 is 0x04D2, so the ID reads as 0xD2,
  // which is 210, and no set follows.
  const TFormat shortRecord{QByteArrayView(record).first(19)};
  EXPECT_TRUE(shortRecord.CharSet.IsEmpty());
  EXPECT_EQ(shortRecord.ID, static_cast<std::int16_t>(1234 & 0xFF));
}

// The barcode engine's character sets, read as the program reads any format record, allow exactly
// the codes of their symbologies: the digits 8 and 9 of the numeric set, FNC1 (188) of GS1-128 data.
TEST(TFormats, EngineFormatsReadBackWithTheirCharacters) {
  TFormats saved;
  // GlobFormats is empty after this swap, so the size check counts only what AddPrinterFormats
  // adds.
  saved.swap(GlobFormats);
  TBarServerBase engine(1, QString(), true, nullptr, false, 12);
  AddPrinterFormats(engine);
  ASSERT_EQ(GlobFormats.size(), size_t(Symbologies::kCharacterSetCount));
  for (int set = 0; set < Symbologies::kCharacterSetCount; ++set) {
    const TFormat* format = FindFormat(GlobFormats, Symbologies::FormatID(SymbolCharacters(set)));
    ASSERT_NE(format, nullptr) << set;
    for (int code = 0; code < 256; ++code)
      EXPECT_EQ(format->CharSet.Contains(code), Symbologies::Allows(SymbolCharacters(set), unsigned(code)))
          << "set " << set << ", code " << code;
  }
  EXPECT_TRUE(FindFormat(GlobFormats, Symbologies::FormatID(SymbolCharacters::Digits))->IsNumeric());
  EXPECT_TRUE(FindFormat(GlobFormats, Symbologies::kGs1DataFormatID)->CharSet.Contains(188));
  saved.swap(GlobFormats);
}

TEST(TFormats, KeptSortedByIdAndFound) {
  TFormats list;
  AddFormat(list, std::make_unique<TFormat>(7, TVoraContents("seven")));
  AddFormat(list, std::make_unique<TFormat>(2, TVoraContents("two")));
  AddFormat(list, std::make_unique<TFormat>(7, TVoraContents("seven again")));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->ID, 2);
  // Both formats with ID 7 stay in the list, and the search gives the one added first.
  EXPECT_EQ(FindFormat(list, 7)->Name.GetNarrow(), QByteArray("seven"));
  EXPECT_EQ(FindFormat(list, 3), nullptr);
}

}  // namespace
