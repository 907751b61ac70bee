/*
 * Checks how numeric and money pictures turn doubles into text and text back into doubles. The
 * picture text decides which separator groups thousands and which marks decimals, and rendering,
 * validation, reading, comparing and incrementing must agree on that choice. Reading leaves its
 * result in the picture's Value field, which the tests then inspect. Money pictures build on the
 * numeric ones by adding a currency symbol at a numbered placement, and they can save and load
 * those two settings through a stream.
 */
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"
#include "variables/TMoneyPicture.h"

#include <gtest/gtest.h>

namespace {

TFPPicture Number(const QString& text) {
  TFPPicture picture;
  picture.Picture = text;
  return picture;
}

TMoneyPicture Money(const QString& text, const QString& symbol, int placement) {
  TMoneyPicture picture;
  picture.Picture = text;
  picture.CurrencySymbol = symbol;
  picture.Placement = placement;
  return picture;
}

// The starting text makes a MakeValue that reports success without writing anything show up as a
// mismatch. Taking the base class by reference lets the money tests use this helper too, with the
// symbol added by the derived picture.
QString Rendered(TFPPicture& picture, double value) {
  TVoraContents out("unchanged");
  EXPECT_EQ(picture.MakeValue(out, value), 0);
  return out.GetWide();
}

struct RenderCase {
  const char* picture;
  double value;
  const char* expected;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct; without it a failing case is printed as raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.picture << " " << c.value; }

class NumberRendering : public ::testing::TestWithParam<RenderCase> {};

TEST_P(NumberRendering, FollowsTheSeparatorRolesOfThePicture) {
  TFPPicture picture = Number(GetParam().picture);
  EXPECT_EQ(Rendered(picture, GetParam().value), GetParam().expected) << GetParam().picture;
}

// A separator that appears once, or that differs from the ones before it, marks decimals; one that
// repeats alone groups thousands. So "###.###" gives 1234.500, while "#.###.###" has no decimals
// and rounds 1234567.8 to 1.234.568. A # drops a leading zero (-.50) where 9 keeps it (-0.50), but
// a picture without decimals still shows 0. Extra integer digits are printed rather than cut, and
// a negative value that rounds to zero loses its minus.
INSTANTIATE_TEST_SUITE_P(
    Pictures, NumberRendering,
    ::testing::Values(RenderCase{"###,###.##", 1234567.891, "1,234,567.89"}, RenderCase{"###,###.##", -0.5, "-.50"},
                      RenderCase{"999,999.99", -0.5, "-0.50"}, RenderCase{"#.###,##", 1234.5, "1.234,50"},
                      RenderCase{"###.###", 1234.5, "1234.500"}, RenderCase{"#.###.###", 1234567.8, "1.234.568"},
                      RenderCase{"#,###,###", 1234567.8, "1,234,568"}, RenderCase{"###,##", 1234.5, "1234,50"},
                      RenderCase{"###", 0.4, "0"}, RenderCase{"###", -0.4, "0"}, RenderCase{"###", 0.6, "1"},
                      RenderCase{"###", 12, "12"}, RenderCase{"#.##", 0.999, "1.00"}, RenderCase{"#.##", 0.004, ".00"}, RenderCase{"#.##", -0.004, ".00"},
                      RenderCase{"", 3.25, "3"}));

struct CheckCase {
  // Becomes part of the generated test name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* picture;
  const char* value;
  bool valid;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.picture << " " << c.value; }

class NumberValueCheck : public ::testing::TestWithParam<CheckCase> {};

// A value is refused when dropping its thousands separators would change the number meant: with
// point decimals "1,5" would turn into 15 and "0,025" into 25. Grouping is optional, so "1234.5"
// passes as well as "-1,234,567.5". The picture's decimal places set no limit here: "12.5" is
// valid for "###", whose decimal separator defaults to the point.
TEST_P(NumberValueCheck, TakesOnlyValuesThePictureReadsAsWritten) {
  TFPPicture picture = Number(GetParam().picture);
  EXPECT_EQ(picture.StringOK(TVoraContents(GetParam().value)), GetParam().valid)
      << GetParam().picture << " " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberValueCheck,
    ::testing::Values(
        // The decimal separator stands after every thousands separator.
        CheckCase{"PointDecimalsGrouped", "###.##", "1,234.56", true},
        CheckCase{"PointPictureCommaDecimals", "###.##", "1.234,56", false},
        CheckCase{"CommaDecimalsGrouped", "###,##", "1.234,56", true},
        CheckCase{"CommaPicturePointDecimals", "###,##", "1,234.56", false},
        CheckCase{"GroupedPicturePointDecimals", "###,###.##", "1,234.56", true},
        CheckCase{"GroupedPictureCommaDecimals", "###,###.##", "1.234,56", false},
        CheckCase{"GroupedCommaPicture", "#.###,##", "1.234,56", true},
        CheckCase{"GroupedCommaPicturePointDecimals", "#.###,##", "1,234.56", false},
        CheckCase{"GroupsOnly", "#.###.###", "1.234.567", true},
        // Digits, separators and the minus sign only.
        CheckCase{"NoSeparatorsInThePicture", "###", "12.5", true},
        CheckCase{"Negative", "###.##", "-12.5", true}, CheckCase{"Letter", "###.##", "12a", false},
        CheckCase{"Blank", "###.##", "1 234", false}, CheckCase{"Empty", "###,###.##", "", true},
        // Point decimals: a comma groups three digits, after a first group of one to three.
        CheckCase{"PointUngrouped", "999,999,999.99", "1234.5", true},
        CheckCase{"PointGroupedNegative", "999,999,999.99", "-1,234,567.5", true},
        CheckCase{"CommaTypedAsTheDecimal", "999,999,999.99", "1,5", false},
        CheckCase{"GroupOfFour", "999,999,999.99", "1,2345", false},
        CheckCase{"GroupLedByZero", "999,999,999.99", "0,025", false},
        CheckCase{"TwoDecimalPoints", "999,999,999.99", "1.2.3", false},
        CheckCase{"CommaWithoutADecimalRole", "###", "1,5", false},
        // Comma decimals: a point groups three digits, after a first group of one to three.
        CheckCase{"CommaUngrouped", "999.999.999,99", "1234,5", true},
        CheckCase{"CommaGrouped", "999.999.999,99", "12.345", true},
        CheckCase{"PointTypedAsTheDecimal", "999.999.999,99", "1234.5", false},
        CheckCase{"PointBeforeAZeroLedGroup", "999.999.999,99", "0.025", false},
        CheckCase{"TwoDecimalCommas", "999.999.999,99", "1,2,3", false},
        CheckCase{"PointWithoutADecimalRole", "#.###.###", "1.5", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Parentheses mean a negative amount, so "(12.5)" reads as -12.5, and text without a number reads
// as 0 instead of failing.
TEST(NumberPicture, ReadsValuesWithThePicturesDecimalSeparator) {
  struct {
    const char* picture;
    const char* value;
    double number;
  } const cases[] = {{"###.##", "1,234.56", 1234.56}, {"#.###,##", "1.234,56", 1234.56},
                     {"###,##", "12,5", 12.5},          {"###.##", "(12.5)", -12.5},
                     {"###.##", "abc", 0.0},           {"#.###.###", "1.234.567", 1234567.0}};
  for (const auto& c : cases) {
    TFPPicture picture = Number(c.picture);
    picture.GetInternalValue(TVoraContents(c.value));
    EXPECT_DOUBLE_EQ(picture.Value, c.number) << c.picture << " " << c.value;
  }
}

// One separator may repeat, as in "##.##.##", but once a second kind appears no further separator
// may follow, which rules out "9,999.9.9". Group lengths aren't checked, digits other than 9 are
// refused, and an empty picture passes even when strict.
TEST(NumberPicture, PictureSyntax) {
  TFPPicture picture;
  for (const char* good : {"##.##.##", "###,###.99", "#.###,##", "999", ""}) {
    QString text = good;
    EXPECT_TRUE(picture.PictureOK(text, true)) << good;
  }
  for (const char* bad : {"9,999.9.9", "12.5", "##x", "#,###.##,#,"}) {
    QString text = bad;
    EXPECT_FALSE(picture.PictureOK(text, true)) << bad;
  }
}

// As plain text "10,5" would sort before "9,75", and "10,5" would differ from "10,50". Value is
// set to 7 first to show that comparing doesn't overwrite the picture's current number.
TEST(NumberPicture, ComparesNumericallyAndLeavesTextsAndValue) {
  TFPPicture picture = Number("###,##");
  picture.Value = 7;
  TVoraContents a("10,5"), b("9,75");
  EXPECT_EQ(picture.CompareValues(a, b), 1);
  EXPECT_EQ(picture.CompareValues(b, a), -1);
  EXPECT_EQ(picture.CompareValues(a, TVoraContents("10,50")), 0);
  EXPECT_EQ(a.GetWide(), "10,5");
  EXPECT_EQ(b.GetWide(), "9,75");
  EXPECT_EQ(picture.Value, 7);
}

// Direction 1 adds StepInt, 2 subtracts it and 0 changes nothing: 1.50 + 2 = 3.50, then two steps
// down give 1.50 and -.50.
TEST(NumberPicture, IncrementsByWholeStepsInTheGivenDirection) {
  TFPPicture picture = Number("###.##");
  TIncStep step;
  step.StepInt = 2;
  TVoraContents value("1.50");
  picture.Increment(value, step, 1);
  EXPECT_EQ(value.GetWide(), "3.50");
  picture.Increment(value, step, 2);
  picture.Increment(value, step, 2);
  EXPECT_EQ(value.GetWide(), "-.50");
  picture.Increment(value, step, 0);
  EXPECT_EQ(value.GetWide(), "-.50");
}

TEST(NumberPicture, OutputTakesTheInputsNumber) {
  TFPPicture input = Number("#.###,##");
  TFPPicture output = Number("###,###.##");
  TVoraContents out;
  // The input picture reads the text with its own separators, giving 1234.5; the output picture
  // would take the point in "1.234,5" for decimals. The number also stays in the output's Value.
  EXPECT_EQ(output.SetOutputValue(TVoraContents("1.234,5"), out, &input), 0);
  EXPECT_EQ(out.GetWide(), "1,234.50");
  EXPECT_DOUBLE_EQ(output.Value, 1234.5);
}

TEST(NumberPicture, DesignTimeShowsThePictureOrASample) {
  TFPPicture picture = Number("###,###.##");
  TVoraContents out;
  picture.GetUnknownValue(out, false);
  EXPECT_EQ(out.GetWide(), "###,###.##");
  picture.GetUnknownValue(out, true);
  EXPECT_EQ(out.GetWide(), "12,345.67");
}

// Even placements put the symbol in front and odd ones behind; 2 and 3 add a space between. The
// minus stays with the digits, giving "$-12.50", and a placement outside 0 to 3 shows the bare
// number.
TEST(MoneyPicture, AttachesTheSymbolByPlacement) {
  struct {
    int placement;
    double amount;
    const char* expected;
  } const cases[] = {{0, 12.5, "$12.50"},   {1, 12.5, "12.50$"},    {2, 12.5, "$ 12.50"},
                     {3, 12.5, "12.50 $"},  {0, -12.5, "$-12.50"},  {3, -1234.5, "-1,234.50 $"},
                     {7, 12.5, "12.50"}};
  for (const auto& c : cases) {
    TMoneyPicture picture = Money("###,###.##", "$", c.placement);
    EXPECT_EQ(Rendered(picture, c.amount), c.expected) << c.placement;
  }
}

TEST(MoneyPicture, ReadsAmountsWithTheirSymbol) {
  TMoneyPicture euro = Money("###.##", "EUR", 3);
  EXPECT_EQ(Rendered(euro, 12.5), "12.50 EUR");
  euro.GetInternalValue(TVoraContents("12.50 EUR"));
  EXPECT_DOUBLE_EQ(euro.Value, 12.5);
  euro.GetInternalValue(TVoraContents("-7.25 EUR"));
  EXPECT_DOUBLE_EQ(euro.Value, -7.25);

  TMoneyPicture comma = Money("#.###,##", QString::fromUtf8("\u20ac"), 2);
  EXPECT_EQ(Rendered(comma, -1234.5), QString::fromUtf8("\u20ac -1.234,50"));
  comma.GetInternalValue(TVoraContents(QString::fromUtf8("\u20ac 1.234,50")));
  EXPECT_DOUBLE_EQ(comma.Value, 1234.5);
}

// The permitted characters follow from the settings: the letters of the symbol itself pass, and a
// space is accepted only where the placement writes one.
TEST(MoneyPicture, ValuesHoldOnlyDigitsSeparatorsAndTheSymbol) {
  TMoneyPicture spaced = Money("###.##", "EUR", 3);
  EXPECT_TRUE(spaced.StringOK(TVoraContents("12.50 EUR")));
  EXPECT_FALSE(spaced.StringOK(TVoraContents("12.50 USD")));
  TMoneyPicture tight = Money("###.##", "$", 0);
  EXPECT_TRUE(tight.StringOK(TVoraContents("$-12.50")));
  EXPECT_FALSE(tight.StringOK(TVoraContents("$ 12.50"))) << "no space without a spaced placement";
  EXPECT_FALSE(tight.StringOK(TVoraContents("$1.234,50"))) << "decimal separator before a thousands separator";
}

// A German price picture opened where the user types a point for the decimals.
TEST(MoneyPicture, AnAmountThePictureWouldMisreadIsRefused) {
  TMoneyPicture euro = Money("999.999.999,99", QString::fromUtf8("\u20ac"), 3);
  EXPECT_FALSE(euro.StringOK(TVoraContents("1234.5"))) << "read as 12.345,00";
  EXPECT_FALSE(euro.StringOK(TVoraContents(QString::fromUtf8("1234.5 \u20ac"))));
  EXPECT_TRUE(euro.StringOK(TVoraContents(QString::fromUtf8("1.234,50 \u20ac"))));
  // The symbol may be left out, even though rendering would add it.
  EXPECT_TRUE(euro.StringOK(TVoraContents("1234,5")));
}

TEST(MoneyPicture, ComparesAndIncrementsAmounts) {
  TMoneyPicture picture = Money("###.##", "EUR", 3);
  EXPECT_EQ(picture.CompareValues(TVoraContents("10.50 EUR"), TVoraContents("9.75 EUR")), 1);
  TIncStep step;
  step.StepInt = 1;
  TVoraContents value("9.75 EUR");
  // The amount is read without its symbol, lowered by 1 and rendered again, so the symbol returns
  // with the new text.
  picture.Increment(value, step, 2);
  EXPECT_EQ(value.GetWide(), "8.75 EUR");
}

TEST(MoneyPicture, DesignTimeShowsThePictureWithTheSymbol) {
  TVoraContents out("kept");
  Money("###.##", "$", 0).GetUnknownValue(out, false);
  EXPECT_EQ(out.GetWide(), "$###.##");
  Money("###.##", "$", 3).GetUnknownValue(out, false);
  EXPECT_EQ(out.GetWide(), "###.## $");
  // The variable is reused, so it is reset to prove that an unknown placement leaves the text
  // untouched here, whereas rendering an amount still writes the number.
  out = TVoraContents("kept");
  Money("###.##", "$", 9).GetUnknownValue(out, false);
  EXPECT_EQ(out.GetWide(), "kept");
  Money("###.##", "$", 0).GetUnknownValue(out, true);
  EXPECT_EQ(out.GetWide(), "$12345.50");
}

TEST(MoneyPicture, SymbolAndPlacementRoundTripThroughAStream) {
  MemoryByteOutput written;
  {
    // The inner scope destroys the writer before its bytes are read back.
    TIO writer(nullptr, &written);
    Money("###.##", "CHF", 2).SaveMoneyFields(writer);
  }
  MemoryByteInput input(written.data());
  TIO reader(&input, nullptr);
  // Starts with a different symbol and placement, so the expected values can only come from the
  // stream.
  TMoneyPicture loaded = Money("###.##", "$", 0);
  loaded.LoadMoneyFields(reader);
  EXPECT_EQ(loaded.CurrencySymbol, "CHF");
  EXPECT_EQ(loaded.Placement, 2);
}

TEST(MoneyPicture, ALongSymbolLoadsCutToFourCharacters) {
  MemoryByteOutput written;
  {
    TIO writer(nullptr, &written);
    // Writes the fields by hand, in the order LoadMoneyFields reads them, to get a symbol longer
    // than four characters into the stream.
    writer.Write("POUNDS", "InSymbol", 1);
    writer.Write(1, "InPlacement");
  }
  MemoryByteInput input(written.data());
  TIO reader(&input, nullptr);
  TMoneyPicture loaded;
  loaded.LoadMoneyFields(reader);
  EXPECT_EQ(loaded.CurrencySymbol, "POUN");
  // A correct placement after the cut symbol shows that the load consumed all of "POUNDS";
  // stopping after four characters would leave the next field misaligned.
  EXPECT_EQ(loaded.Placement, 1);
}

}  // namespace
