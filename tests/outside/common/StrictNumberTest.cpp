// The strict number reader: a text is a number as a whole or no number at all.

#include "outside/common/StrictNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row for either reader: the name becomes the test's name, and an empty expected value means
// the text must be refused.
struct NumberCase {
  const char* name;
  const char16_t* text;
  char16_t decimal, grouping;  // 0: no grouping
  std::optional<double> expected;
};

// GoogleTest finds this by the argument's type and shows the case's name when a check fails.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// The ASSERT leaves this helper when only one side has a value, so neither optional is
// dereferenced while empty. EXPECT_DOUBLE_EQ allows the last few bits to differ.
void ExpectNumber(const std::optional<double>& read, const std::optional<double>& expected) {
  ASSERT_EQ(read.has_value(), expected.has_value());
  if (read) {
    EXPECT_DOUBLE_EQ(*read, *expected);
  }
}

class StrictNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StrictNumber, ReadsTheWholeTextOrNothing) {
  const NumberCase& c = GetParam();
  // A grouping of 0 is handed over as a null QChar, which tells the reader that no grouping
  // character is accepted.
  ExpectNumber(ReadNumberStrictly(QStringView(c.text), QChar(c.decimal), c.grouping ? QChar(c.grouping) : QChar()),
               c.expected);
}

// Grouping has to be exact: 1,234,567.5 is read, but 1,23 has a group of two digits, 1234,567
// starts with four, and 0.025 with a grouping point starts with a lone zero. 1e308 still fits a
// double, whose limit is about 1.8e308, while 1e400 is refused rather than read as infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrictNumber,
    ::testing::Values(
        // Numbers.
        NumberCase{"Whole", u"42", u'.', 0, 42.0}, NumberCase{"Negative", u"-12.5", u'.', 0, -12.5},
        NumberCase{"PlusSign", u"+3", u'.', 0, 3.0}, NumberCase{"BlanksAround", u" 7.25 ", u'.', 0, 7.25},
        NumberCase{"NoLeadingZero", u".5", u'.', 0, 0.5}, NumberCase{"Exponent", u"1e308", u'.', 0, 1e308},
        NumberCase{"NegativeExponent", u"2.5E-3", u'.', 0, 0.0025},
        NumberCase{"Grouped", u"1,234,567.5", u'.', u',', 1234567.5},
        NumberCase{"CommaDecimals", u"1.234,56", u',', u'.', 1234.56},
        // No numbers: never read in part.
        NumberCase{"Empty", u"", u'.', 0, std::nullopt}, NumberCase{"Letters", u"abc", u'.', 0, std::nullopt},
        NumberCase{"TrailingText", u"12abc", u'.', 0, std::nullopt},
        NumberCase{"SignAlone", u"-", u'.', 0, std::nullopt},
        NumberCase{"PointAlone", u".", u'.', 0, std::nullopt},
        NumberCase{"NoFractionDigits", u"1.", u'.', 0, std::nullopt},
        NumberCase{"ExponentWithoutDigits", u"1e", u'.', 0, std::nullopt},
        NumberCase{"BeyondADouble", u"1e400", u'.', 0, std::nullopt},
        NumberCase{"OtherConvention", u"1.234,56", u'.', u',', std::nullopt},
        NumberCase{"GroupingWithoutGrouping", u"1,234", u'.', 0, std::nullopt},
        NumberCase{"ShortGroup", u"1,23", u'.', u',', std::nullopt},
        NumberCase{"LongFirstGroup", u"1234,567", u'.', u',', std::nullopt},
        NumberCase{"GroupsLedByZero", u"0.025", u',', u'.', std::nullopt},
        NumberCase{"TwoPoints", u"1.2.3", u'.', 0, std::nullopt},
        NumberCase{"InnerBlank", u"1 000", u'.', 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A number typed in a box: the locale's form, or a point that cannot group where it stands read
// as the decimal point. German and Turkish write 1.234,5; English 1,234.5.
class TypedNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumber, ReadsThePointAsTheTyperMeantIt) {
  const NumberCase& c = GetParam();
  // Every row of this suite has a grouping character, so it is passed on without the check for 0.
  ExpectNumber(ReadTypedNumber(QStringView(c.text), QChar(c.decimal), QChar(c.grouping)), c.expected);
}

// The locale's own reading wins: with a grouping point, 12.345 is a well-formed group and means
// 12345. In 0.025 the group would be led by zero and in 1.2 it would be one digit long, so there
// the point is the decimal one. That second reading needs a single point and no locale decimal
// beside it, so 1.2.3 and 1.2,5 stay refused. It does not work the other way round: with point
// decimals, 1,2 is no number.
INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNumber,
    ::testing::Values(
        // Comma decimals.
        NumberCase{"LocaleDecimals", u"0,025", u',', u'.', 0.025},
        NumberCase{"LocaleGroups", u"1.234,5", u',', u'.', 1234.5},
        NumberCase{"AGroupingPointStaysAGroup", u"12.345", u',', u'.', 12345.0},
        NumberCase{"PointBeforeAZeroLedGroup", u"0.025", u',', u'.', 0.025},
        NumberCase{"PointBeforeAShortGroup", u"1.2", u',', u'.', 1.2},
        NumberCase{"PointBesideTheLocaleDecimal", u"1.2,5", u',', u'.', std::nullopt},
        NumberCase{"TwoPointsThatCannotGroup", u"1.2.3", u',', u'.', std::nullopt},
        // Point decimals: nothing else is read as the point.
        NumberCase{"PointDecimals", u"0.025", u'.', u',', 0.025},
        NumberCase{"ACommaThatCannotGroup", u"1,2", u'.', u',', std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
