// Counters: values stepping label by label through their pictures or their characters, with
// carries, borrows and leading zeros, and rolling over at their limits or when a stepped clock
// enters a new period.

#include "support/ErrorServerSandbox.h"
#include "support/SteppedClock.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <QTimeZone>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

// Builds a format that may count and whose set holds just the given ranges, both ends included.
// The set is emptied first, so nothing from the constructor is left in it.
TFormat Counting(int id, std::initializer_list<std::pair<int, int>> ranges) {
  TFormat format(id, TVoraContents("counting"));
  format.bCanIncrement = true;
  format.CharSet = CharacterSet::None();
  for (auto [from, to] : ranges) {
    for (int code = from; code <= to; ++code)
      format.CharSet.Add(code);
  }
  return format;
}

// The formats the cases name by ID: 0 every character, 1 the digits, 2 a printer's numeric format
// (digits, blank, + , - . and the line breaks a printer's formats take), 3 the letters, 4 the
// printable ASCII characters, 5 a format that does not count, 6 the date format, 500 the custom
// sequence ABC.
const TFormat& FormatWithId(int id) {
  // Built once, at the first call, and kept to the end of the program. Map nodes don't move, so
  // the addresses MakeCounter puts into variables stay valid.
  static const std::map<int, TFormat> formats = [] {
    std::map<int, TFormat> made;
    made.emplace(0, Counting(0, {{1, 255}}));
    made.emplace(1, Counting(1, {{'0', '9'}}));
    made.emplace(2, Counting(2, {{'\n', '\n'}, {'\r', '\r'}, {' ', ' '}, {'+', '.'}, {'0', '9'}}));
    made.emplace(3, Counting(3, {{'A', 'Z'}, {'a', 'z'}}));
    made.emplace(4, Counting(4, {{32, 126}}));
    TFormat fixed = Counting(5, {{'0', '9'}});
    fixed.bCanIncrement = false;
    made.emplace(5, fixed);
    made.emplace(6, Counting(6, {{32, 126}}));
    TFormat custom(500, TVoraContents("custom"));
    custom.bCanIncrement = true;
    // This format counts in the order of its sequence text; its character set is left as
    // constructed.
    custom.Sequence = "ABC";
    made.emplace(500, custom);
    return made;
  }();
  // An ID that isn't in the map makes at() throw, so a mistyped case fails instead of adding an
  // empty format.
  return formats.at(id);
}

// A counter of the format counting up (1) or down (2) by one.
void MakeCounter(TVar& var, int formatId, int incType, const QByteArray& value, int length = 10) {
  // The variable wants a pointer to a non-const format, hence the cast. The format behind it is a
  // const object shared by the tests, so nothing may write through this pointer.
  var.Format = const_cast<TFormat*>(&FormatWithId(formatId));
  var.FormatID = formatId;
  var.IncrementType = incType;
  var.Length = length;
  // Count, CurrentCount, IncStep and the limits aren't touched here. A test that calls this again
  // on the same variable carries them over and has to set them itself.
  var.CurrentValue = TVoraContents(value);
}

// Counts one label of one copy, which is enough for a step with the Count a new variable has, and
// returns the new value.
QByteArray Stepped(TVar& var) {
  EXPECT_EQ(var.Increment(1, 1), 0);
  return var.CurrentValue.GetNarrow();
}

struct StepCase {
  const char* name;
  // The format and the value together decide how characters step. In format 0, a9 keeps its
  // classes and becomes b0. The hyphen in A-9 moves the whole value into format mode: 9 goes to 0
  // with a carry in decimal, and the carry takes the hyphen to the next code, the point, giving
  // A.0.
  int formatId;
  const char* value;
  int incType;
  // A step may be larger than one turn of a position. Adding 676, which is 26 times 26, to the
  // letter a turns it 26 times and leaves it at a. The carry of 26 becomes a new letter in front,
  // counted from a as 1, so it is z: the result is za.
  int stepInt;
  // The room a value may grow into, and the width it wraps within. Counting 0 down at length 3
  // gives 999, and 5 less 115 gives 890, which is -110 taken modulo 1000.
  int length;
  // With a fixed length, 10 counts down to 09; without it, the leading zero goes and 9 is left.
  bool fixedLength;
  const char* result;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class CharacterStepping : public ::testing::TestWithParam<StepCase> {};

TEST_P(CharacterStepping, GivesTheNextValue) {
  const StepCase& c = GetParam();
  // The variable has no label; stepping has to manage without one.
  TVar var(nullptr, 1);
  MakeCounter(var, c.formatId, c.incType, c.value, c.length);
  var.IncStep.StepInt = c.stepInt;
  var.FixedLength = c.fixedLength;
  EXPECT_EQ(Stepped(var), QByteArray(c.result));
  // A step that was due marks the variable as changed, even for the empty value, which stays
  // empty.
  EXPECT_TRUE(var.bChanged);
}

constexpr int Up = 1;
constexpr int Down = 2;

// Carries run from right to left. Zz9 going up turns 9 into 0, z into a and Z into A, and the last
// carry puts another A in front: AAa0. A letter that can take the carry ends it, so az becomes ba.
// In the printer's numeric format 0998 plus 3 gives 1001, because digits carry in decimal even
// though signs lie between them in the set. In the sequence ABC, BC goes to CA: C returns to A,
// and B moves on to C.
INSTANTIATE_TEST_SUITE_P(
    Counters, CharacterStepping,
    ::testing::Values(
        // Alphanumeric: each character keeps its class; carries put characters in front.
        StepCase{"DigitCarries", 0, "9", Up, 1, 10, false, "10"},
        StepCase{"LetterCarriesToTwoLetters", 0, "z", Up, 1, 10, false, "aa"},
        StepCase{"MixedClassesCarry", 0, "Zz9", Up, 1, 10, false, "AAa0"},
        StepCase{"CapitalAndDigitCarry", 0, "Z9", Up, 1, 10, false, "AA0"},
        StepCase{"CarryStopsAtALetter", 0, "a9", Up, 1, 10, false, "b0"},
        StepCase{"LetterCarryStopsAtALetter", 0, "az", Up, 1, 10, false, "ba"},
        StepCase{"EmptyStaysEmpty", 0, "", Up, 1, 10, false, ""},
        StepCase{"NumberLosesItsLeadingZero", 0, "10", Down, 1, 10, false, "9"},
        StepCase{"LetterBorrows", 0, "b0", Down, 1, 10, false, "a9"},
        StepCase{"MixedValueKeepsItsZero", 0, "1a", Down, 1, 10, false, "0z"},
        StepCase{"OneLetterWrapsInItsLength", 0, "a", Down, 1, 1, false, "z"},
        // Numeric format: the leading zero goes unless the length is fixed.
        StepCase{"NumericLosesItsLeadingZero", 1, "10", Down, 1, 10, false, "9"},
        StepCase{"NumericHundredDown", 1, "100", Down, 1, 10, false, "99"},
        StepCase{"FixedLengthKeepsTheZero", 1, "10", Down, 1, 2, true, "09"},
        StepCase{"NumericCarriesThroughTheFormat", 1, "19", Up, 1, 10, false, "20"},
        StepCase{"NumericGrowsThroughTheFormat", 1, "9", Up, 1, 10, false, "10"},
        // Counters wrap within their length, up and down.
        StepCase{"AllZerosDownWrap", 0, "000", Down, 1, 3, false, "999"},
        StepCase{"AllNinesUpWrap", 0, "999", Up, 1, 3, false, "000"},
        StepCase{"ZeroDownFillsTheLength", 0, "0", Down, 1, 3, false, "999"},
        StepCase{"NumericAllZerosDownWrap", 1, "000", Down, 1, 3, false, "999"},
        StepCase{"NumericAllNinesUpWrap", 1, "999", Up, 1, 3, false, "000"},
        StepCase{"NumericZeroDownFillsTheLength", 1, "0", Down, 1, 3, false, "999"},
        // Steps of more than one unit: each position takes the carry of the one to its right.
        StepCase{"FifteenUp", 0, "8", Up, 15, 10, false, "23"},
        StepCase{"FifteenDown", 0, "23", Down, 15, 10, false, "8"},
        StepCase{"HundredUpCarriesTwice", 0, "5", Up, 100, 10, false, "105"},
        StepCase{"BorrowBeyondTheDigits", 0, "5", Down, 115, 3, false, "890"},
        StepCase{"LetterCarryOfAWholeAlphabet", 0, "a", Up, 676, 10, false, "za"},
        // Format mode: every position steps through the format's own characters, but a digit
        // carries in decimal when the format holds all ten digits.
        StepCase{"HyphenStepsInFormatMode", 0, "A-9", Up, 1, 10, false, "A.0"},
        StepCase{"PrinterNumericCarriesInDecimal", 2, "0009", Up, 1, 4, false, "0010"},
        StepCase{"PrinterNumericBorrowsInDecimal", 2, "0010", Down, 1, 4, false, "0009"},
        StepCase{"PrinterNumericGrowsByADigit", 2, "99", Up, 1, 4, false, "100"},
        StepCase{"PrinterNumericWrapsToNines", 2, "0", Down, 1, 3, false, "999"},
        StepCase{"PrinterNumericStepsOverItsSigns", 2, "0998", Up, 3, 4, false, "1001"},
        StepCase{"WideFormatDigitsCarryInDecimal", 4, "AB-099", Up, 1, 10, false, "AB-100"},
        StepCase{"WideFormatLettersStepThroughTheFormat", 4, "A-Z", Up, 1, 10, false, "A-["},
        StepCase{"FormatModeCarries", 0, "A-\xff", Up, 1, 10, false, "A.\x01"},
        StepCase{"CustomSequenceCarries", 500, "BC", Up, 1, 10, false, "CA"},
        StepCase{"CustomSequenceGrows", 500, "C", Up, 1, 10, false, "AA"}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST(Counting, StepsWhenTheLabelsOfAllCopiesAreCounted) {
  TVar var(nullptr, 1);
  MakeCounter(var, 1, Up, "1");
  // A step is due after Count times copies labels: 3 times 2 is 6.
  var.Count = 3;
  for (int label = 1; label <= 12; ++label) {
    var.Increment(1, 2);
    // The value changes with the sixth and the twelfth call, so the text read after label 6 is
    // already the next one.
    const QByteArray expected = label < 6 ? "1" : label < 12 ? "2" : "3";
    EXPECT_EQ(var.CurrentValue.GetNarrow(), expected) << "after label " << label;
  }
  // The twelfth label completed a group, so no labels are carried over into the next one.
  EXPECT_EQ(var.CurrentCount, 0);
  // Six labels reported in one call count like six single ones and bring one step.
  var.Increment(6, 2);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "4");
}

TEST(Counting, ACountOfZeroOrACodeStepsEveryCall) {
  // None of these counts makes the variable wait: two calls bring two steps, from 1 to 3, although
  // three copies are named.
  for (int count : {0, -1, -10}) {
    TVar var(nullptr, 1);
    MakeCounter(var, 1, Up, "1");
    var.Count = count;
    var.Increment(1, 3);
    var.Increment(1, 3);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "3") << "count " << count;
  }
}

TEST(Counting, NothingChangesWithoutACountingKindOrFormat) {
  struct Case {
    int formatId;
    int incType;
  };
  // The first three cases have a format that counts but a kind that is neither up nor down. The
  // last has a kind that counts and a format that doesn't.
  for (Case c : {Case{1, 0}, Case{1, 3}, Case{1, 7}, Case{5, Up}}) {
    TVar var(nullptr, 1);
    MakeCounter(var, c.formatId, c.incType, "41");
    // A step would be due at every call, so an unchanged value must be owed to the kind or the
    // format and not to waiting labels.
    var.Count = 0;
    var.Increment(1, 1);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "41") << "format " << c.formatId << ", kind " << c.incType;
    EXPECT_FALSE(var.bChanged);
  }
  // This variable is never given a format; stepping must leave its value alone.
  TVar formatless(nullptr, 1);
  formatless.IncrementType = Up;
  formatless.CurrentValue = TVoraContents("41");
  formatless.Increment(1, 1);
  EXPECT_EQ(formatless.CurrentValue.GetNarrow(), "41");
}

TEST(Counting, SettingsFromADamagedFileStayBounded) {
  TVar var(nullptr, 1);
  // Counting 0 down fills the length with nines, as 999 does at length 3. With a length of INT_MAX
  // the text has to stop at 65535 characters.
  MakeCounter(var, 0, Down, "0", INT_MAX);
  var.Increment(1, 1);
  EXPECT_EQ(var.CurrentValue.Length(), 65535);

  MakeCounter(var, 0, Up, "5");
  // The magnitude of INT_MIN doesn't fit in an int, so it can't simply be negated. The check asks
  // for a result no longer than the variable and leaves its digits open.
  var.IncStep.StepInt = INT_MIN;
  var.Increment(1, 1);
  EXPECT_EQ(var.CurrentValue.Length(), 10);

  MakeCounter(var, 1, Up, "5");
  // MakeCounter leaves the step alone, so the extreme one has to be taken out here before labels
  // are counted.
  var.IncStep.StepInt = 1;
  var.Count = INT_MAX;
  var.CurrentCount = INT_MAX - 1;
  // Adding these labels to CurrentCount would overflow, so the sum must stop at INT_MAX. The group
  // size, INT_MAX times INT_MAX, is far from reached, and the value stays 5.
  var.Increment(INT_MAX, INT_MAX);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "5");
  EXPECT_EQ(var.CurrentCount, INT_MAX);
}

TEST(Counting, WideValuesKeepTheirWidth) {
  TVar var(nullptr, 1);
  MakeCounter(var, 0, Up, "");
  // Built from a QString, the value is wide, and the step has to return it wide.
  var.CurrentValue = TVoraContents(QStringLiteral("a9"));
  var.Increment(1, 1);
  EXPECT_TRUE(var.CurrentValue.IsWide());
  EXPECT_EQ(var.CurrentValue.GetWide(), QStringLiteral("b0"));
  // A character the code page cannot hold is not lost to a step.
  var.CurrentValue = TVoraContents(QStringLiteral("\u4e00" "9"));
  var.Increment(1, 1);
  // The whole value stays as it was: the 9 isn't stepped either, as that would mean rewriting a
  // text whose first character can't be held.
  EXPECT_EQ(var.CurrentValue.GetWide(), QStringLiteral("\u4e00" "9"));
}

TEST(Counting, TheOffsetStepMovesOnceAndPutsTheSettingsBack) {
  TVar var(nullptr, 1);
  MakeCounter(var, 1, 3, "41");
  var.Count = 5;
  var.Increment(1, 1);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "41");
  // The plain Increment above did nothing for kind 3. This call makes one step at once, though
  // Count is 5, and afterwards kind and count read as before.
  var.ApplyOffsetStep();
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "42");
  EXPECT_EQ(var.IncrementType, 3);
  EXPECT_EQ(var.Count, 5);
}

// Pictures that know their values step them before any character is stepped.
struct PictureCase {
  const char* name;
  int pictureType;
  const char* picture;
  TIncStep step;
  int incType;
  const char* value;
  const char* result;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Years aren't among the arguments and keep the default of a new step. The kind given to the
// constructor marks it as a date step.
TIncStep DateStep(int days, int months) {
  TIncStep step(TIncStep::DateStep);
  step.StepDay = days;
  step.StepMon = months;
  return step;
}

TIncStep TimeStep(int hours, int minutes) {
  TIncStep step(TIncStep::TimeStep);
  // The clock fields take eight bits, so an hour or minute count above 255 would be cut to its low
  // byte.
  step.StepHour = static_cast<std::uint8_t>(hours);
  step.StepMin = static_cast<std::uint8_t>(minutes);
  return step;
}

// Uses the default kind of step and sets the whole units; the decimals of a value aren't part of
// it.
TIncStep NumberStep(int units) {
  TIncStep step;
  step.StepInt = units;
  return step;
}

class PictureStepping : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureStepping, StepsTheValueTheWayThePictureReadsIt) {
  const PictureCase& c = GetParam();
  TVar var(nullptr, 1);
  // The format can count and holds the digits and separators of these values. If the picture
  // didn't step them, the characters would be stepped and give other results.
  MakeCounter(var, 6, c.incType, c.value);
  // The type comes first, so that the pattern goes into the input picture the variable holds
  // afterwards.
  var.Set_PictureType(c.pictureType);
  var.InputPicture->Picture = c.picture;
  var.IncStep = c.step;
  EXPECT_EQ(Stepped(var), QByteArray(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Counters, PictureStepping,
    ::testing::Values(PictureCase{"DayIntoLeapDay", PictureDate, "DD.MM.YYYY", DateStep(1, 0), Up, "28.02.2024", "29.02.2024"},
                      PictureCase{"DayBackOverMonthEnd", PictureDate, "DD.MM.YYYY", DateStep(1, 0), Down, "01.03.2024", "29.02.2024"},
                      PictureCase{"MonthFromAMonthEnd", PictureDate, "DD.MM.YYYY", DateStep(0, 1), Up, "31.01.2023", "28.02.2023"},
                      PictureCase{"TimePastMidnight", PictureTime, "HH:mm:ss", TimeStep(0, 30), Up, "23:45:00", "00:15:00"},
                      PictureCase{"TimeBackPastMidnight", PictureTime, "HH:mm:ss", TimeStep(1, 30), Down, "00:15:00", "22:45:00"},
                      PictureCase{"Number", PictureFloat, "###.##", NumberStep(2), Up, "1.50", "3.50"},
                      PictureCase{"NumberDown", PictureFloat, "###.##", NumberStep(2), Down, "9.75", "7.75"},
                      PictureCase{"BinaryStaysAsItIs", PictureBinary, "", NumberStep(1), Up, "1,9", "1,9"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

// An offset prints the value one step on; the stored value stays, so every print shows the same.
TEST(Counting, AnOffsetPrintsTheNextValueAndKeepsTheStoredOne) {
  TVar var(nullptr, 1);
  MakeCounter(var, 6, 3, "31.01.2024");
  var.Set_PictureType(PictureDate);
  var.InputPicture->Picture = "DD.MM.YYYY";
  var.OutputPicture->Picture = "DD.MM.YYYY";
  var.IncStep = DateStep(1, 0);
  // Two of four labels are already counted. The offset neither waits for the others nor uses any
  // up.
  var.Count = 4;
  var.CurrentCount = 2;
  // The second round shows that nothing builds up: a step left in the stored value would print
  // 02.02.2024.
  for (int print = 0; print < 2; ++print) {
    TVoraContents printed;
    ASSERT_EQ(var.GetCurrentValue(printed, nullptr, false), 0);
    EXPECT_EQ(printed.GetNarrow(), "01.02.2024");
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "31.01.2024");
    EXPECT_EQ(var.IncrementType, 3);
    EXPECT_EQ(var.Count, 4);
    EXPECT_EQ(var.CurrentCount, 2);
  }
}

class PictureParse : public ::testing::Test, protected ErrorServerSandbox {};

TEST_F(PictureParse, TheStepStartsFromTheValueNotFromARefusedOne) {
  TVar var(nullptr, 1);
  MakeCounter(var, 6, Up, "01.01.2024");
  var.Set_PictureType(PictureDate);
  var.InputPicture->Picture = "DD.MM.YYYY";
  var.IncStep = DateStep(1, 0);
  var.HasMaxValue = true;
  var.MaxValue = TVoraContents("31.12.2029");
  TVoraContents refused("31.12.2030");
  // The refused text goes through the same input picture and can leave 31 December 2030 in its
  // date fields.
  ASSERT_NE(var.CheckValue(refused), 0);
  // The step has to read the current value again; from the refused date it would arrive in 2031.
  EXPECT_EQ(Stepped(var), "02.01.2024");
}

struct LimitCase {
  const char* name;
  int formatId;
  int incType;
  const char* minValue;
  const char* maxValue;
  const char* value;
  const char* result;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LimitRollover : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitRollover, WrapsToTheOtherLimit) {
  const LimitCase& c = GetParam();
  TVar var(nullptr, 1);
  MakeCounter(var, c.formatId, c.incType, c.value);
  // Rolling over and the limits are separate switches, and this kind of rollover is tested with
  // both on.
  var.bRollOver = true;
  var.MinMax = true;
  var.MinValue = TVoraContents(c.minValue);
  var.MaxValue = TVoraContents(c.maxValue);
  EXPECT_EQ(Stepped(var), QByteArray(c.result));
}

// Limits belong to the range: 9 may go up to 10, and the next step, 11, returns to 5. A value
// outside is brought in as well: 3 goes up to 4, still below 5, and takes the minimum. An empty
// maximum reads as 0, so 4 is already past it and the minimum 7 follows. In format 0 a downward
// step isn't held against the maximum: 9 becomes 8 although the limit is 7.
INSTANTIATE_TEST_SUITE_P(
    Counters, LimitRollover,
    ::testing::Values(LimitCase{"UpToTheMaximum", 1, Up, "5", "10", "9", "10"},
                      LimitCase{"UpPastTheMaximum", 1, Up, "5", "10", "10", "5"},
                      LimitCase{"UpBelowTheMinimum", 1, Up, "5", "10", "3", "5"},
                      LimitCase{"DownPastTheMinimum", 1, Down, "5", "10", "5", "10"},
                      LimitCase{"DownAboveTheMaximum", 1, Down, "5", "10", "12", "10"},
                      LimitCase{"DownInside", 1, Down, "5", "10", "7", "6"},
                      LimitCase{"EmptyMaximumReadsAsZero", 1, Up, "7", "", "3", "7"},
                      LimitCase{"LettersPastTheMaximum", 0, Up, "a", "e", "e", "a"},
                      LimitCase{"LettersInside", 0, Up, "a", "e", "c", "d"},
                      LimitCase{"DigitsPastTheMinimum", 0, Down, "3", "7", "3", "7"},
                      LimitCase{"OnlyNumbersDownCheckTheMaximum", 0, Down, "3", "7", "9", "8"},
                      LimitCase{"EmptyValueTakesTheFirstCharacter", 3, Up, "", "", "", "A"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

struct StartCase {
  int formatId;
  int incType;
  const char* minValue;
  const char* maxValue;
  const char* start;
};

TEST(StartValue, IsTheLimitCountedFromElseTheFormatsFirstValue) {
  // Counting up starts at the minimum and counting down at the maximum. Where that limit is empty
  // the format decides: a character set gives its second member, 1 for the digits and B for the
  // letters, while the custom sequence gives its first, A.
  const StartCase cases[] = {
      {1, Up, "7", "90", "7"}, {1, Down, "7", "90", "90"}, {1, Up, "", "90", "1"},
      {500, Down, "", "", "A"}, {3, Down, "", "", "B"},
  };
  for (const StartCase& c : cases) {
    TVar var(nullptr, 1);
    // The value 33 is among none of the expected starts, so it must have been replaced.
    MakeCounter(var, c.formatId, c.incType, "33");
    var.MinValue = TVoraContents(c.minValue);
    var.MaxValue = TVoraContents(c.maxValue);
    var.TakeStartValue();
    EXPECT_EQ(var.CurrentValue.GetNarrow(), c.start) << "format " << c.formatId << ", kind " << c.incType;
  }
  // A set of one character has no second member to start with, so the start value is empty.
  TFormat single = Counting(2, {{'x', 'x'}});
  TVar var(nullptr, 1);
  var.Format = &single;
  var.CurrentValue = TVoraContents("x");
  var.TakeStartValue();
  EXPECT_TRUE(var.CurrentValue.IsEmpty());
}

// Moments in a zone with daylight saving; the offsets in the texts tell the two 02:30 of an autumn
// night apart.
QDateTime Berlin(const char* isoWithOffset) {
  // The offset in the text fixes the instant, and the conversion keeps it while adding the zone's
  // rules. On 25 October 2026, 02:30+02:00 and 02:30+01:00 show the same time but lie an hour
  // apart.
  return QDateTime::fromString(QString::fromLatin1(isoWithOffset), Qt::ISODate)
      .toTimeZone(QTimeZone(QByteArrayLiteral("Europe/Berlin")));
}

struct PeriodCase {
  const char* name;
  // As the cases show, 0 rolls over with the second, 1 with the day, 2 with the hour, 3 with the
  // minute, 4 with the day of the year, 5 and 6 with the month, 7 on the chosen weekday of a new
  // week and 8 at the time of day. The value 9 never rolls over here.
  int kind;
  const char* lastRollover;
  const char* now;
  bool rolls;
  // The clock is behind the kept period: the counter goes on, and the run is told so.
  bool behind = false;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

// A counter at 5 counting up from 1, rolling over on new periods, which last rolled over at the
// case's moment; the daily rollover is at 06:00 and the weekly one on Monday.
class PeriodRollover : public ::testing::TestWithParam<PeriodCase> {
protected:
  PeriodRollover() : clock(Berlin(GetParam().lastRollover)) {
    MakeCounter(var, 1, Up, "5");
    var.bRollOver = true;
    // With the limits off and DataChange on, the rollover depends on the clock and not on the
    // value.
    var.MinMax = false;
    var.DataChange = true;
    var.MinValue = TVoraContents("1");
    var.DateRolloverType = GetParam().kind;
    var.WeekRoloverType = 0;
    var.RolloverTimeOfDay = QTime(6, 0);
  }

  // The clock has to be declared before the variable. Members are built in this order, and the
  // variable takes its first rollover moment from the clock while it is constructed.
  SteppedClock clock;
  TVar var{nullptr, 1};
};

TEST_P(PeriodRollover, TakesTheStartValueInANewPeriod) {
  const QDateTime last = clock.Time();
  // These checks make sure the variable really started from the case's moment; without that, the
  // comparison with the new time would mean nothing.
  ASSERT_EQ(var.RolloverTime, last);
  ASSERT_EQ(var.RolloverDate, last.date());
  clock.Set(Berlin(GetParam().now));
  const QDateTime now = clock.Time();
  ::testing::internal::CaptureStderr();
  // Asked once here and again inside Stepped. A clock that is behind is therefore noticed twice
  // but may be reported once.
  EXPECT_EQ(var.NeedPeriodRollover(), GetParam().rolls);
  // On a rollover the start value itself is the result, 1 and not 2. Otherwise the counter goes
  // from 5 to 6.
  EXPECT_EQ(Stepped(var), GetParam().rolls ? "1" : "6");
  const std::string told = ::testing::internal::GetCapturedStderr();
  if (GetParam().behind) {
    EXPECT_THAT(told, ::testing::HasSubstr("is behind the period in which the counter"));
    EXPECT_THAT(told, ::testing::HasSubstr("it goes on counting"));
    // Once while the clock stays behind.
    EXPECT_EQ(told.find("behind"), told.rfind("behind")) << told;
  } else {
    EXPECT_EQ(told, "");
  }

  // Kinds 0, 2 and 3 compare moments and renew RolloverTime; the others compare days and renew
  // RolloverDate. Kind 8 also keeps the time of day at which it rolled over.
  const bool timeKind = GetParam().kind == 0 || GetParam().kind == 2 || GetParam().kind == 3;
  const bool renewed = GetParam().rolls;
  // Without a rollover nothing may move, also when the clock is behind; otherwise the counter
  // would accept the earlier period as its own.
  EXPECT_EQ(var.RolloverTime, renewed && timeKind ? now : last);
  EXPECT_EQ(var.RolloverDate, renewed && !timeKind ? now.date() : last.date());
  EXPECT_EQ(var.LastRolloverTime, renewed && GetParam().kind == 8 ? now.time() : last.time());
}

// Equal numbers don't mean equal periods. 1 March 2024 and 2 March 2025 are both day 61 (31 + 29 +
// 1 and 31 + 28 + 2), and 4 March 2024 and 3 March 2025 are both Mondays of week 10, yet the year
// makes each pair two periods. The weekly kind acts on the chosen day itself: after a Friday, the
// Tuesday of the next week doesn't roll over. Going back from 11:35 to 11:05 stays in the same
// hour and isn't reported, while 11:05 to 10:55 is.
INSTANTIATE_TEST_SUITE_P(
    Counters, PeriodRollover,
    ::testing::Values(
        PeriodCase{"SameSecond", 0, "2026-05-04T10:05:07+02:00", "2026-05-04T10:05:07+02:00", false},
        PeriodCase{"NextSecond", 0, "2026-05-04T10:05:07+02:00", "2026-05-04T10:05:08+02:00", true},
        PeriodCase{"SameSecondNextDay", 0, "2026-05-04T10:05:07+02:00", "2026-05-05T10:05:07+02:00", true},
        PeriodCase{"SameDay", 1, "2026-05-04T00:00:00+02:00", "2026-05-04T23:59:59+02:00", false},
        PeriodCase{"Midnight", 1, "2026-05-04T23:59:59+02:00", "2026-05-05T00:00:00+02:00", true},
        PeriodCase{"SameHour", 2, "2026-05-04T10:05:00+02:00", "2026-05-04T10:59:59+02:00", false},
        PeriodCase{"NextHour", 2, "2026-05-04T10:59:59+02:00", "2026-05-04T11:00:00+02:00", true},
        PeriodCase{"SameHourNextDay", 2, "2026-05-04T10:05:00+02:00", "2026-05-05T10:30:00+02:00", true},
        // The hour a daylight-saving change repeats is one hour of the clock the labels print.
        PeriodCase{"HourThatComesTwice", 2, "2026-10-25T02:30:00+02:00", "2026-10-25T02:30:00+01:00", false},
        PeriodCase{"HourAfterTheRepeatedHour", 2, "2026-10-25T02:30:00+02:00", "2026-10-25T03:00:00+01:00", true},
        PeriodCase{"HourOverTheSkippedHour", 2, "2026-03-29T01:30:00+01:00", "2026-03-29T03:10:00+02:00", true},
        PeriodCase{"SameMinute", 3, "2026-05-04T10:05:10+02:00", "2026-05-04T10:05:59+02:00", false},
        PeriodCase{"NextMinute", 3, "2026-05-04T10:05:59+02:00", "2026-05-04T10:06:00+02:00", true},
        PeriodCase{"SameMinuteNextDay", 3, "2026-05-04T10:05:10+02:00", "2026-05-05T10:05:30+02:00", true},
        PeriodCase{"DayOfTheYearAtNewYear", 4, "2024-12-31T12:00:00+01:00", "2025-01-01T08:00:00+01:00", true},
        PeriodCase{"SameDayOfTheYearNextYear", 4, "2024-03-01T12:00:00+01:00", "2025-03-02T12:00:00+01:00", true},
        PeriodCase{"SameDayOfTheYear", 4, "2024-03-01T08:00:00+01:00", "2024-03-01T18:00:00+01:00", false},
        PeriodCase{"LeapDayIsTheSameMonth", 5, "2024-02-01T08:00:00+01:00", "2024-02-29T18:00:00+01:00", false},
        PeriodCase{"MonthEnd", 5, "2024-01-31T23:59:59+01:00", "2024-02-01T00:00:00+01:00", true},
        PeriodCase{"SameMonthNextYear", 5, "2024-03-10T08:00:00+01:00", "2025-03-10T08:00:00+01:00", true},
        PeriodCase{"SixthKindTestsTheMonth", 6, "2024-02-29T08:00:00+01:00", "2024-03-01T08:00:00+01:00", true},
        PeriodCase{"SixthKindSameMonth", 6, "2024-03-01T08:00:00+01:00", "2024-03-31T08:00:00+02:00", false},
        PeriodCase{"NextMonday", 7, "2026-05-04T09:00:00+02:00", "2026-05-11T09:00:00+02:00", true},
        PeriodCase{"SameMondayLater", 7, "2026-05-04T09:00:00+02:00", "2026-05-04T17:00:00+02:00", false},
        PeriodCase{"MondayAfterSunday", 7, "2026-05-10T09:00:00+02:00", "2026-05-11T09:00:00+02:00", true},
        PeriodCase{"TuesdayAfterAMondayWithoutPrinting", 7, "2026-05-08T09:00:00+02:00", "2026-05-12T09:00:00+02:00", false},
        PeriodCase{"MondayOfTheSameWeekNumberAYearOn", 7, "2024-03-04T09:00:00+01:00", "2025-03-03T09:00:00+01:00", true},
        PeriodCase{"MondayAfterNewYear", 7, "2024-12-30T09:00:00+01:00", "2025-01-06T09:00:00+01:00", true},
        PeriodCase{"BeforeTheTimeOfDay", 8, "2026-05-04T05:00:00+02:00", "2026-05-04T05:59:59+02:00", false},
        PeriodCase{"AtTheTimeOfDay", 8, "2026-05-04T05:00:00+02:00", "2026-05-04T06:00:00+02:00", true},
        PeriodCase{"AfterTheTimeOfDayRolledOver", 8, "2026-05-04T06:00:00+02:00", "2026-05-04T07:00:00+02:00", false},
        PeriodCase{"NextDayBeforeTheTimeOfDay", 8, "2026-05-04T06:00:00+02:00", "2026-05-05T05:00:00+02:00", false},
        PeriodCase{"NextDayAfterTheTimeOfDay", 8, "2026-05-04T06:00:00+02:00", "2026-05-05T06:30:00+02:00", true},
        PeriodCase{"NoOtherKind", 9, "2024-03-01T08:00:00+01:00", "2025-07-09T18:00:00+02:00", false},
        // A clock set back goes on counting in the kept period until it has passed it.
        PeriodCase{"SecondBack", 0, "2026-05-04T10:05:07+02:00", "2026-05-04T10:05:06+02:00", false, true},
        PeriodCase{"SecondInTheRepeatedHour", 0, "2026-10-25T02:59:59+02:00", "2026-10-25T02:00:00+01:00", false, true},
        PeriodCase{"DayBackOverMidnight", 1, "2026-05-05T00:10:00+02:00", "2026-05-04T23:10:00+02:00", false, true},
        PeriodCase{"HourBack", 2, "2026-05-04T11:05:00+02:00", "2026-05-04T10:55:00+02:00", false, true},
        PeriodCase{"HourBackWithinTheHour", 2, "2026-05-04T11:35:00+02:00", "2026-05-04T11:05:00+02:00", false},
        PeriodCase{"HourBackADay", 2, "2026-05-05T10:05:00+02:00", "2026-05-04T10:30:00+02:00", false, true},
        PeriodCase{"MinuteBack", 3, "2026-05-04T10:06:00+02:00", "2026-05-04T10:05:59+02:00", false, true},
        PeriodCase{"DayOfTheYearBackOverNewYear", 4, "2025-01-01T08:00:00+01:00", "2024-12-31T12:00:00+01:00", false, true},
        PeriodCase{"MonthBack", 5, "2024-02-01T00:00:00+01:00", "2024-01-31T23:59:59+01:00", false, true},
        PeriodCase{"MondayAWeekBack", 7, "2026-05-11T09:00:00+02:00", "2026-05-04T09:00:00+02:00", false, true},
        PeriodCase{"TimeOfDayBackBeforeIt", 8, "2026-05-04T06:30:00+02:00", "2026-05-04T05:50:00+02:00", false, true},
        PeriodCase{"TimeOfDayBackADay", 8, "2026-05-05T06:30:00+02:00", "2026-05-04T07:00:00+02:00", false, true}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(TimeOfDayRollover, FollowsTheClockAcrossDaylightSavingChanges) {
  // Spring: 02:30 does not exist; the first step after the clock jumps rolls over.
  SteppedClock clock(Berlin("2026-03-28T02:30:00+01:00"));
  TVar var(nullptr, 1);
  MakeCounter(var, 1, Up, "5");
  var.bRollOver = true;
  var.MinMax = false;
  var.DataChange = true;
  var.MinValue = TVoraContents("1");
  var.DateRolloverType = 8;
  var.RolloverTimeOfDay = QTime(2, 30);
  // A new day, but one second before two o'clock and so still short of 02:30: the counter goes on
  // to 6.
  clock.Set(Berlin("2026-03-29T01:59:59+01:00"));
  EXPECT_EQ(Stepped(var), "6");
  // One second later the clock reads 03:00, because the hour from two to three is left out. That
  // is past 02:30, so the counter starts again at 1.
  clock.AdvanceSeconds(1);
  EXPECT_EQ(clock.Time().time(), QTime(3, 0));
  EXPECT_EQ(Stepped(var), "1");

  // Autumn: 02:30 comes twice; the counter rolls over at the first only.
  clock.Set(Berlin("2026-10-25T02:30:00+02:00"));
  // The first 02:30 of the night, exactly at the time of day and months after the last rollover.
  EXPECT_EQ(Stepped(var), "1");
  // The clock hasn't moved, and the rollover just made has already served this day.
  EXPECT_EQ(Stepped(var), "2");
  // An hour of real time leads to 02:30 again, now with the winter offset. The date and time of
  // day equal those of the last rollover, so the counter goes on to 3.
  clock.AdvanceSeconds(3600);
  EXPECT_EQ(clock.Time().time(), QTime(2, 30));
  EXPECT_EQ(Stepped(var), "3");
}

TEST(TimeOfDayRollover, ComparesTimesOfDayAgainstTheDayOfTheLastRollover) {
  TVar var(nullptr, 1);
  const QDate today(2024, 2, 29);
  const QTime six(6, 0);
  // The arguments below are the day of the last rollover, today, the time of day to roll over at
  // and the time now. The time of the last rollover isn't passed but read from this field.
  var.LastRolloverTime = QTime(5, 0);
  EXPECT_FALSE(var.NeedTimeofDayRollover(today, today, six, QTime(5, 59, 59)));
  // The exact time already counts. The last rollover today was at five, before the mark, so this
  // one is still due.
  EXPECT_TRUE(var.NeedTimeofDayRollover(today, today, six, QTime(6, 0)));
  EXPECT_TRUE(var.NeedTimeofDayRollover(today.addDays(-1), today, six, QTime(6, 0, 1)));
  // The last rollover lies on a later day than today, as after a clock set back; then no time of
  // day brings another.
  EXPECT_FALSE(var.NeedTimeofDayRollover(today.addDays(1), today, six, QTime(23, 0)));
  var.LastRolloverTime = QTime(6, 0);
  // A rollover at six sharp has done its work for the day, up to the last second.
  EXPECT_FALSE(var.NeedTimeofDayRollover(today, today, six, QTime(23, 59, 59)));
}

TEST(WeekNumber, CountsMondayWeeksFromTheFirstFullWeek) {
  struct Case {
    QDate date;
    int week;
  };
  // 2024 begins on a Monday, so its weeks start on days 1, 8, 15 and so on. 31 December is day
  // 366, and 365 divided by 7 gives 52 whole weeks before it: week 53. An invalid date gives 0,
  // the same number as the days before week 1.
  const Case cases[] = {
      {QDate(2024, 1, 1), 1},   // 1 January on a Monday
      {QDate(2024, 1, 7), 1},   {QDate(2024, 1, 8), 2},   {QDate(2024, 12, 31), 53},
      {QDate(2026, 1, 1), 1},   // on a Thursday: still week 1
      {QDate(2026, 12, 31), 53},
      {QDate(2027, 1, 1), 0},   // on a Friday: the days before the first Monday
      {QDate(2027, 1, 3), 0},   {QDate(2027, 1, 4), 1},   {QDate(), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TVar::WeekNumber(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
}

}  // namespace
