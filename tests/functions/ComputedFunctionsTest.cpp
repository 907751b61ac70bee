// The linear, check-digit, date-addition and currency functions: their results as tables, and the
// failures that leave their outputs alone.
#include "FunctionTestLabel.h"
#include "QueuedErrors.h"

#include "core/Globals.h"
#include "core/TDeskTop.h"
#include "functions/TAlgoOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TLinFuncOperator.h"
#include "outside/checkdigit/TAlgo.h"
#include "variables/TFormat.h"
#include "variables/NewPicture.h"

#include <array>

namespace {

// Fills the set with the characters from first to last, both included: '0' to '9' gives the ten
// digits, ' ' to '~' the 95 printable ASCII characters. The loop ends only once c has passed last,
// so last must lie below the largest char value.
TFormat FormatOf(int id, char first, char last) {
  TFormat format(id, TVoraContents("test"));
  format.CharSet = CharacterSet::None();
  for (char c = first; c <= last; ++c)
    format.CharSet.Add(c);
  return format;
}

// x, a and b stay text because reading them as numbers is part of what is tested. With divide the
// line is x / a + b, otherwise x * a + b. The expected text is "before" in the rows where F fails.
struct LinearCase {
  const char* name;
  const char* x;
  const char* a;
  const char* b;
  bool divide;
  bool wholeNumbers;
  int result;
  const char* expected;
};

// An output of format 1 takes the whole number; any other takes the number with eight decimals,
// which its plain picture writes with two.
class LinearFunction : public FunctionTestLabel, public ::testing::WithParamInterface<LinearCase> {
protected:
  TFormat whole = FormatOf(1, '0', '9');
  TFormat any = FormatOf(2, ' ', '~');
};

// One run per row: the operator is wired by hand, F is called once, and its return value, the
// output's text and, for a value that is no number, the queued detail are compared.
TEST_P(LinearFunction, ComputesTheLine) {
  const LinearCase& c = GetParam();
  auto* op = link(new TLinFuncOperator(&label, 1, label.GetVariables(), true), {addValue("X", c.x)});
  // Linking a variable as an input does not choose it as x; F reads it through InVar, which has to
  // be set separately.
  op->InVar.Var = op->InputVars[0];
  op->AConst = c.a;
  op->BConst = c.b;
  op->bDivide = c.divide;
  TVar* out = op->OutputVars[0];
  out->Length = 20;
  out->Format = c.wholeNumbers ? &whole : &any;
  // A marker none of the calculations can produce, so a failing F that still wrote to the output
  // would show.
  out->CurrentValue = TVoraContents("before");
  // The queue is shared between tests. It is emptied first so that the IDs checked below come from
  // this call of F alone.
  ExtVoraError.Done();
  EXPECT_EQ(op->F(), c.result);
  EXPECT_EQ(out->CurrentValue.GetNarrow(), c.expected);
  // Division by zero has a return value of its own, 1262, and its row checks no queued detail.
  if (c.result == TOperator::kNotANumber) {
    EXPECT_EQ(QueuedErrorIDs(), std::vector<int>{TOperator::kNotANumberDetail});
  }
  ExtVoraError.Done();
}

// Worked rows: 12.5 * 2 + 1 = 26, 12.5 / 2 + 1 = 7.25, and 99 * 0 + 3 = 3 for the empty A. 1e308 *
// 10 overflows a double, so each part is a valid number and still the result is none. The row
// names become part of the test names and must be unique, with letters, digits and underscores
// only.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinearFunction,
    ::testing::Values(LinearCase{"Times", "12.5", "2", "1", false, true, 0, "26"},
                      LinearCase{"Divided", "12.5", "2", "1", true, false, 0, "7.25"},
                      LinearCase{"DivisionByZero", "12.5", "0", "1", true, false, 1262, "before"},
                      LinearCase{"WholeNumbers", "25.4", "1", "0", false, true, 0, "25"},
                      LinearCase{"Decimals", "25.4", "1", "0", false, false, 0, "25.40"},
                      LinearCase{"EmptyAIsZero", "99", "", "3", false, true, 0, "3"},
                      // x, A and B are read whole, or the function reports that one is no number.
                      LinearCase{"GroupedX", "1,234.5", "2", "0", false, false, 0, "2469.00"},
                      LinearCase{"ExponentIsPartOfTheNumber", "1e3", "1", "0", false, true, 0, "1000"},
                      LinearCase{"TextIsNoNumber", "abc", "1", "0", false, true, TOperator::kNotANumber, "before"},
                      LinearCase{"NumberFollowedByText", "12abc", "1", "0", false, true, TOperator::kNotANumber, "before"},
                      LinearCase{"CommaDecimalsOnAPointSystem", "1.234,56", "1", "0", false, false, TOperator::kNotANumber,
                                 "before"},
                      LinearCase{"ConstantIsNoNumber", "3", "2x", "0", false, true, TOperator::kNotANumber, "before"},
                      LinearCase{"ResultBeyondAnyNumber", "1e308", "10", "0", false, true, TOperator::kNotANumber, "before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FunctionTestLabel, LinearFunctionTakesAFromItsVariable) {
  TVar* x = addValue("X", "3");
  TVar* a = addValue("A", "4");
  auto* op = link(new TLinFuncOperator(&label, 1, label.GetVariables(), true), {x, a});
  op->InVar.Var = x;
  // With the flag set A comes from the variable: 3 * 4 + 1 = 13. Had the constant 100 been used,
  // the result would be 301.
  op->bVarA = true;
  op->VarA.Var = a;
  op->AConst = "100";
  op->BConst = "1";
  ASSERT_EQ(op->F(), 0);
  EXPECT_DOUBLE_EQ(op->OutputVars[0]->GetFPValue(), 13);
  // x is still among the input variables here; the empty InVar alone makes F fail.
  op->InVar.Var = nullptr;
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
}

// After a paste the references are found again by name among the pasted inputs; a variable that
// did not come along leaves its reference empty, and the constant counts.
TEST_F(FunctionTestLabel, LinearFunctionRebindsByNameAfterAPaste) {
  TVar* x = addValue("X", "3");
  TVar* a = addValue("A", "4");
  auto* op = link(new TLinFuncOperator(&label, 1, label.GetVariables(), true), {x, a});
  op->InVar.Var = x;
  op->bVarA = true;
  op->VarA.Var = a;
  op->AConst = "2";
  // Has to run while the old inputs are still linked, since clearing them below takes away what
  // the references could be matched with.
  op->PrepareForPaste();
  // Holds 5 where the original holds 3, so the result also tells which of the two F has read.
  TVar* pastedX = addValue("X", "5");
  op->ClearInputVars();
  ASSERT_EQ(op->AddInputVar(pastedX), 0);
  op->AfterPaste();
  EXPECT_EQ(op->InVar.Var, pastedX);
  EXPECT_EQ(op->VarA.Var, nullptr);
  // The flag survives the paste, so it is the empty VarA that sends F to the constant: 5 * 2 = 10.
  // An empty InVar, in contrast, is an error.
  EXPECT_TRUE(op->bVarA);
  ASSERT_EQ(op->F(), 0);
  EXPECT_DOUBLE_EQ(op->OutputVars[0]->GetFPValue(), 10);
}

// Algo is a global that the check-digit operator works through. The fixture creates and sets it up
// before each test and releases it afterwards, so no test inherits the state of another.
class CheckDigit : public FunctionTestLabel {
protected:
  CheckDigit() {
    Algo = std::make_unique<TAlgo>();
    Algo->Setup(QString());
  }
  ~CheckDigit() override { Algo.reset(); }
};

TEST_F(CheckDigit, AppendsTheLibrarysCheckCharacters) {
  struct Case {
    const char* algorithm;
    const char* value;
    const char* expected;
  };
  // For 400638133393 the digits weighted 3 and 1 in turn from the right add up to 89, and 1
  // completes the next ten. For 7992739871 the Luhn sum is 67, which needs a 3.
  for (const Case& c : {Case{"Modulo 10", "400638133393", "4006381333931"}, Case{"Luhn", "7992739871", "79927398713"}}) {
    TVar* in = addValue("In", c.value, 20);
    // Both rounds add their operator to the same label, hence a fresh ID for each.
    auto* op = link(new TAlgoOperator(&label, nextID(), label.GetVariables(), true), {in});
    op->AlgoName = c.algorithm;
    ASSERT_EQ(op->F(), 0) << c.algorithm;
    EXPECT_EQ(op->OutputVars[0]->CurrentValue.GetNarrow(), c.expected);
    // The output's length follows the input's length of 20 plus one check character, not the 12 or
    // 10 digits of the value.
    EXPECT_EQ(op->OutputVars[0]->Length, 21);
  }
}

// F fails on the name only after it has sized the output, so the length is 8 + 1 = 9 even though
// nothing was calculated.
TEST_F(CheckDigit, UnknownAlgorithmIsReportedAfterTheLengthIsSet) {
  TVar* in = addValue("In", "123", 8);
  auto* op = link(new TAlgoOperator(&label, 1, label.GetVariables(), true), {in});
  op->AlgoName = "No such check";
  EXPECT_EQ(op->F(), TAlgoOperator::kUnknownAlgorithm);
  EXPECT_EQ(op->OutputVars[0]->Length, 9);
  // The detail names the algorithm that was not found, and FuncName stays empty because the test
  // gives the operator no name.
  std::array<char, 64> detail{};
  ASSERT_EQ(op->PrepareParams(detail.data(), 64, false), 0);
  EXPECT_STREQ(detail.data(), "FuncName=\r\nFuncAlgoName=No such check\r\n");
}

class DateAddition : public FunctionTestLabel {
protected:
  // Makes an input the date addition accepts: it needs a format with ID 6, and the picture tells
  // how the text is read, day first. The picture object has to be assigned before its text can be
  // set.
  TVar* addDate(const char* value) {
    TVar* var = addValue("Date", value);
    var->Format = &dates;
    var->InputPicture = NewPicture(PictureDate);
    var->InputPicture->Picture = QStringLiteral("DD.MM.YYYY");
    return var;
  }
  TFormat dates = FormatOf(6, ' ', '~');
};

// The three amounts are added together in one call of F; each row uses just one of them, so a
// wrong result points to its unit.
struct DateCase {
  const char* name;
  const char* date;
  int days;
  int months;
  int years;
  const char* expected;
};

class DateSteps : public DateAddition, public ::testing::WithParamInterface<DateCase> {};

// Only the constants are set, so no amount comes from a variable. The result is written in the
// same DD.MM.YYYY form as the input.
TEST_P(DateSteps, MovesTheDate) {
  const DateCase& c = GetParam();
  auto* op = link(new TDateAddOperator(&label, 1, label.GetVariables(), true), {addDate(c.date)});
  op->InVar.Var = op->InputVars[0];
  op->Days.Constant = c.days;
  op->Months.Constant = c.months;
  op->Years.Constant = c.years;
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(op->OutputVars[0]->CurrentValue.GetNarrow(), c.expected);
}

// 30.12.2024 plus 5 days passes the 31st and ends on 04.01.2025. Where a month or year step meets
// a day the target month lacks, the last day of that month counts: 31.01.2024 plus a month gives
// 29.02.2024, and 29.02.2024 plus a year gives 28.02.2025. The first and the last supported year
// are covered from inside the range.
INSTANTIATE_TEST_SUITE_P(Cases, DateSteps,
                         ::testing::Values(DateCase{"AcrossTheYear", "30.12.2024", 5, 0, 0, "04.01.2025"},
                                           DateCase{"InTheFirstYear", "01.01.0001", 1, 0, 0, "02.01.0001"},
                                           DateCase{"ToTheLastDay", "30.12.9999", 1, 0, 0, "31.12.9999"},
                                           DateCase{"MonthEndIntoLeapFebruary", "31.01.2024", 0, 1, 0, "29.02.2024"},
                                           DateCase{"LeapDayPlusAYear", "29.02.2024", 0, 0, 1, "28.02.2025"},
                                           DateCase{"IntoMarch", "28.02.2023", 1, 0, 0, "01.03.2023"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A date beyond the years 1 to 9999 and an amount below 0 are refused; the output keeps its value.
struct RefusedDateCase {
  const char* name;
  const char* date;
  int days, months, years;
  // Null means that the constant in days counts.
  const char* dayText;  // the days from a variable, when given
  int result;
};

class RefusedDates : public DateAddition, public ::testing::WithParamInterface<RefusedDateCase> {};

TEST_P(RefusedDates, LeaveTheOutputAlone) {
  const RefusedDateCase& c = GetParam();
  // Linked in every row to keep the setup the same; the rows without dayText never refer to it.
  TVar* days = addValue("Days", c.dayText ? c.dayText : "0");
  auto* op = link(new TDateAddOperator(&label, 1, label.GetVariables(), true), {addDate(c.date), days});
  op->InVar.Var = op->InputVars[0];
  // The parts are the constant, the flag that selects the variable, and the reference to it. A
  // null dayText gives a cleared flag and an empty reference.
  op->Days = {c.days, c.dayText != nullptr, {c.dayText ? days : nullptr, {}}};
  op->Months.Constant = c.months;
  op->Years.Constant = c.years;
  op->OutputVars[0]->CurrentValue = TVoraContents("before");
  EXPECT_EQ(op->F(), c.result);
  EXPECT_EQ(op->OutputVars[0]->CurrentValue.GetNarrow(), "before");
}

// The first three rows leave the range by one day, one month and one year; 15.12.9999 plus a month
// would be in the year 10000. The negative rows start from 10.05.2024, where going back would
// still give a valid date, so the sign alone is the reason for refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDates,
    ::testing::Values(
        RefusedDateCase{"DayAfterTheLastYear", "31.12.9999", 1, 0, 0, nullptr, TDateAddOperator::kDateOutOfRange},
        RefusedDateCase{"MonthAfterTheLastYear", "15.12.9999", 0, 1, 0, nullptr, TDateAddOperator::kDateOutOfRange},
        RefusedDateCase{"YearAfterTheLastYear", "01.01.9999", 0, 0, 1, nullptr, TDateAddOperator::kDateOutOfRange},
        RefusedDateCase{"NegativeConstant", "10.05.2024", -1, 0, 0, nullptr, TDateAddOperator::kNegativeAmount},
        RefusedDateCase{"NegativeYears", "10.05.2024", 0, 0, -2, nullptr, TDateAddOperator::kNegativeAmount},
        RefusedDateCase{"NegativeFromAVariable", "10.05.2024", 0, 0, 0, "-3", TDateAddOperator::kNegativeAmount}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DateAddition, AmountsFromVariablesAndMissingInputs) {
  TVar* date = addDate("10.05.2024");
  // An amount of days is read from the front of the text, so "3 days" counts as 3 and gives
  // 13.05.2024. The linear function refuses such a text.
  TVar* days = addValue("Days", "3 days");
  auto* op = link(new TDateAddOperator(&label, 1, label.GetVariables(), true), {date, days});
  op->InVar.Var = date;
  op->Days = {0, true, {days, {}}};
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(op->OutputVars[0]->CurrentValue.GetNarrow(), "13.05.2024");
  // With the flag set there is no way back to the constant: an empty reference is an error, unlike
  // A in the linear function.
  op->Days.Var.Var = nullptr;
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
  TFormat other = FormatOf(2, ' ', '~');
  date->Format = &other;
  // The days are restored first, so that the wrong format of the date is the only cause left for
  // the second failure.
  op->Days.Var.Var = days;
  EXPECT_EQ(op->F(), TOperator::kMissingVariable) << "the input must be a date of format 6";
}

// Supplies the global currency table for each test and empties it afterwards. A test may therefore
// change rates in place without putting them back.
class CurrencyConversion : public FunctionTestLabel {
protected:
  CurrencyConversion() {
    // A rate is the number of units per euro, so an amount is divided by the source's rate and
    // multiplied by the target's.
    EuroCurrencies = {TEuroCurrency{"EUR", "E", 1.0}, TEuroCurrency{"Two", "T", 2.0}, TEuroCurrency{"Three", "3", 3.0}};
  }
  ~CurrencyConversion() override { EuroCurrencies.clear(); }
  // Builds a ready conversion with one output of length 20 per target. Each output has to be known
  // twice, as an output variable of the operator and as the Var of its target. Currency names are
  // not checked here, so a test can pass one the table lacks and see F fail.
  TEuroOperator* convert(const char* amount, const char* from, std::initializer_list<const char*> targets) {
    auto* op = link(new TEuroOperator(&label, nextID()), {addValue("Amount", amount)});
    op->InCurrency = from;
    for (const char* currency : targets) {
      TVar* out = addOutput(currency, 20);
      EXPECT_EQ(op->AddOutputVar(out), 0);
      TEuroVar target;
      target.CurrencyName = currency;
      target.Var = out;
      op->Targets.push_back(target);
    }
    return op;
  }
};

// 100 / 2 = 50 euros, and 50 * 3 = 150.
TEST_F(CurrencyConversion, ConvertsThroughTheEuro) {
  TEuroOperator* op = convert("100", "Two", {"Three"});
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(op->Targets[0].Var->CurrentValue.GetNarrow(), "150.00");
  EXPECT_TRUE(op->Targets[0].Var->bChanged);
}

// The amount is read whole in the user's number format ("." decimals here); anything else is
// reported, never converted in part.
TEST_F(CurrencyConversion, AnAmountThatIsNoNumberIsReported) {
  struct Case {
    const char* amount;
    int result;
    const char* expected;
  };
  // 1234.56 / 2 * 3 = 1851.84. An empty amount is an error here, while an empty A of the linear
  // function counts as 0.
  for (const Case& c : {Case{"1,234.56", 0, "1851.84"}, Case{"1.234,56", TOperator::kNotANumber, ""},
                        Case{"abc", TOperator::kNotANumber, ""}, Case{"", TOperator::kNotANumber, ""}}) {
    ExtVoraError.Done();
    // A new operator in every round gives a new, empty output, so an empty text after a failure
    // proves that nothing was written.
    TEuroOperator* op = convert(c.amount, "Two", {"Three"});
    EXPECT_EQ(op->F(), c.result) << c.amount;
    EXPECT_EQ(op->Targets[0].Var->CurrentValue.GetNarrow(), c.expected) << c.amount;
    if (c.result != 0) {
      // The detail quotes the whole refused text, not just the part that could not be read.
      EXPECT_EQ(QueuedErrorText(0), "Value='" + QByteArray(c.amount) + "'");
    }
  }
  ExtVoraError.Done();
}

// While the label is exported to a printer form or a terminal, a prompted value is the printer's to
// ask: a linear function or a currency conversion that reads it names the variable whose value it
// lacks, not the text standing for the value; outside an export the text is named.
TEST_F(CurrencyConversion, AnExportNamesTheVariableWhoseValueThePrinterAsks) {
  TEuroOperator* euro = convert("V ariabl e", "Two", {"Three"});
  TVar* amount = euro->InputVars[0];
  amount->InputType = InputPrompted;
  // Both operators read the same prompted variable, so any difference in what they report comes
  // from the operators.
  auto* linear = link(new TLinFuncOperator(&label, nextID(), label.GetVariables(), true), {amount});
  linear->InVar.Var = amount;
  linear->AConst = "2";
  // The flag is global and would change the following tests. It is kept as a byte, not a bool, so
  // that its exact value can be put back.
  const std::uint8_t wasExporting = DeskTop.bExportingToForm;
  for (const bool exporting : {true, false}) {
    DeskTop.bExportingToForm = exporting;
    // The list type is spelled out because the two pointers have different types and the element
    // type could not be deduced.
    for (TOperator* op : std::initializer_list<TOperator*>{euro, linear}) {
      SCOPED_TRACE(testing::Message() << op->Name.constData() << (exporting ? " exported" : " printed"));
      ExtVoraError.Done();
      EXPECT_EQ(op->F(), TOperator::kNotANumber);
      // F returns the same code in both modes; only the queued detail tells them apart.
      EXPECT_EQ(QueuedErrorIDs(), std::vector<int>{exporting ? TOperator::kAskedAtPrinterDetail
                                                              : TOperator::kNotANumberDetail});
      EXPECT_EQ(QueuedErrorText(0), exporting ? QByteArray("VarName=Amount") : QByteArray("Value='V ariabl e'"));
    }
  }
  // The checks in the loop are EXPECTs, which carry on after a failure, so this line is reached
  // and the flag restored.
  DeskTop.bExportingToForm = wasExporting;
  ExtVoraError.Done();
}

// Targets are converted in order and F stops at the first one it cannot find. Results already
// written are not taken back.
TEST_F(CurrencyConversion, StopsAtATargetOutsideTheTable) {
  TEuroOperator* op = convert("100", "Two", {"Three", "Unknown"});
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
  EXPECT_EQ(op->Targets[0].Var->CurrentValue.GetNarrow(), "150.00") << "the first target has its value";
  EXPECT_TRUE(op->Targets[1].Var->CurrentValue.IsEmpty());
}

// A rate of 0 or less cannot convert.
TEST_F(CurrencyConversion, RateOfZeroIsRefused) {
  // Entry 1 is the source currency, whose rate F would divide by.
  EuroCurrencies[1].Rate = 0;
  EXPECT_EQ(convert("100", "Two", {"Three"})->F(), TOperator::kMissingVariable);
  // The source is valid again, so the second refusal is due to the target's rate, entry 2.
  EuroCurrencies[1].Rate = 2;
  EuroCurrencies[2].Rate = -1;
  EXPECT_EQ(convert("100", "Two", {"Three"})->F(), TOperator::kMissingVariable);
}

// The code selects the rounding step, and with it whether the text has decimals.
struct RoundingCase {
  int code;
  double amount;
  const char* expected;
};

// Needs no label, since RoundedText is called without an operator.
class CurrencyRounding : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(CurrencyRounding, RoundsHalfAwayFromZero) {
  EXPECT_EQ(TEuroOperator::RoundedText(GetParam().amount, GetParam().code), GetParam().expected);
}

// Code 1 rounds to 0.05: 1.23 is 24.6 steps, so 25 steps or 1.25, while 1.22 is 24.4 steps and
// gives 1.20. Code 4 rounds to 0.50, and 1.75 is exactly 3.5 steps, which goes up to 2.00.
// Negative amounts mirror the positive ones. Codes 6 and 9 write whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyRounding,
    ::testing::Values(RoundingCase{0, 150, "150.00"}, RoundingCase{1, 1.23, "1.25"}, RoundingCase{1, 1.22, "1.20"},
                      RoundingCase{3, 1.13, "1.25"}, RoundingCase{3, 1.12, "1.00"}, RoundingCase{6, 12.4, "10"},
                      RoundingCase{6, 12.6, "15"}, RoundingCase{9, 149.9, "100"}, RoundingCase{9, 151, "200"},
                      RoundingCase{2, 1.26, "1.30"}, RoundingCase{4, 1.74, "1.50"}, RoundingCase{4, 1.75, "2.00"},
                      RoundingCase{12, 2.5, "2.50"}, RoundingCase{1, -1.23, "-1.25"}, RoundingCase{1, -1.22, "-1.20"},
                      RoundingCase{6, -12.6, "-15"}, RoundingCase{9, -149.9, "-100"}));

TEST_F(CurrencyConversion, RoundingStepTexts) {
  TEuroOperator op(&label, 1);
  QByteArray step;
  // The first entry names std::pair, which fixes the type for the braced entries after it. Code 12
  // has the same step as code 0.
  for (auto [code, text] : {std::pair{0, "0.01"}, {1, "0.05"}, {4, "0.50"}, {9, "100"}, {12, "0.01"}}) {
    op.Rounding = code;
    op.GimmeRoundingString(step);
    EXPECT_EQ(step, text) << code;
  }
}

// An assigned copy writes to variables of its own, not to the source's.
TEST_F(CurrencyConversion, AssignedCopyWritesToItsOwnVariables) {
  TEuroOperator* source = convert("100", "Two", {"Three"});
  TEuroOperator copy(&label, 9);
  // The assignment creates a new output for the target; the checks below need it both in Targets
  // and as the only entry of OutputVars.
  copy = *source;
  ASSERT_EQ(copy.Targets.size(), 1u);
  TVar* own = copy.Targets[0].Var;
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, source->Targets[0].Var);
  EXPECT_EQ(own->LongName, "Three1");
  EXPECT_TRUE(copy.OutputVars.GetItemsInContainer() == 1 && copy.OutputVars[0] == own);
  // F runs on the copy alone, so the source's output must still be empty afterwards. A shared
  // variable would hold 150.00 there.
  ASSERT_EQ(copy.F(), 0);
  EXPECT_EQ(own->CurrentValue.GetNarrow(), "150.00");
  EXPECT_TRUE(source->Targets[0].Var->CurrentValue.IsEmpty());
}

}  // namespace
