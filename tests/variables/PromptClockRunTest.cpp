// Prompted and clock variables at the start of a run and label by label: where a prompted
// variable's value comes from in every print type and in silent mode, and what the computer and
// printer clocks show over a stepped clock.
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedFormats.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SteppedClock.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include <gtest/gtest.h>

namespace {

// Adds no state of its own. The sandbox base is there for the tests that set bSilentError or count
// queued errors.
class PromptedRun : public ::testing::Test, protected ErrorServerSandbox {};

// One start of a prompted variable: the fields up to defaultType, and kept, are put into the
// variable, while result to queuedCannotAsk are what InitVariable has to leave behind.
struct PromptCase {
  const char* name;
  TPrintType printType;
  bool silent;
  bool valueRequired;
  int defaultType;
  int result;
  // Compared only when the start succeeds, so the text in a refused row has no effect.
  const char* value;
  bool setAtStart;
  // When true, exactly two errors must be queued, the refusal and its follow-up; when false, the
  // queue must be empty.
  bool queuedCannotAsk;
  // The default is the value kept from the last run.
  bool kept = false;
};

class PromptedStart : public ::testing::TestWithParam<PromptCase>, protected ErrorServerSandbox {};

TEST_P(PromptedStart, TakesItsValueOrRefusesTheRun) {
  const PromptCase& c = GetParam();
  bSilentError = c.silent;
  TPromptVar var(nullptr, 1);
  var.LongName = "Batch";
  var.Prompt = "Batch number?";
  var.bValueRequired = c.valueRequired;
  var.DefaultType = c.defaultType;
  // Set in every case, also in those with kNoDefault. An expected empty value therefore shows that
  // the default type, and not a lack of text, kept "B-7" out.
  var.DefaultValue = TVoraContents("B-7");
  var.bDynamicValue = c.kept;
  // Stands for a value left over from before the start. No row expects it, so each successful
  // start has to replace or empty it.
  var.CurrentValue = TVoraContents("typed");
  EXPECT_EQ(var.InitVariable(c.printType), c.result);
  if (c.result == 0) {
    EXPECT_EQ(var.CurrentValue.GetNarrow(), c.value);
  }
  EXPECT_EQ(var.bSetAtStart, c.setAtStart);
  int id = 0;
  TVoraContents detail;
  if (c.queuedCannotAsk) {
    // The count is asserted first because entries 0 and 1 are read below. Entry 0 carries the
    // variable's details, entry 1 is the follow-up without any.
    ASSERT_EQ(ExtVoraError.GetErrorCount(), 2);
    ExtVoraError.GetError(id, detail, 0);
    EXPECT_EQ(id, TPromptVar::kCannotAsk);
    // The variable's detail text.
    EXPECT_TRUE(detail.GetNarrow().contains("VarName=Batch\r\n"));
    EXPECT_TRUE(detail.GetNarrow().endsWith("VarPrompt=Batch number?\r\n"));
    ExtVoraError.GetError(id, detail, 1);
    EXPECT_EQ(id, TPromptVar::kCannotAskFollowUp);
    EXPECT_TRUE(detail.IsEmpty());
  } else {
    EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  }
}

// The silent rows are refused when a value is required, the print is not interactive and the
// default is neither fixed nor kept from the last run. bSetAtStart is expected in the rows that
// start without a question left for the operator: a fixed value, a kept one in a silent run, or a
// value that is not required. An interactive start without a fixed default leaves it false, even
// when it already shows "B-7".
INSTANTIATE_TEST_SUITE_P(
    TPromptVar, PromptedStart,
    ::testing::Values(
        PromptCase{"InteractiveWithoutDefaultWaitsForTheOperator", PrintInteractive, false, true,
                   TPromptVar::kNoDefault, 0, "", false, false},
        PromptCase{"InteractiveTakesTheDefault", PrintInteractive, false, true, TPromptVar::kDefaultValue, 0, "B-7",
                   false, false},
        PromptCase{"FixedValueIsSetAtStart", PrintInteractive, false, true, TPromptVar::kFixedDefault, 0, "B-7", true,
                   false},
        PromptCase{"AutomaticWithoutRequiredValueStartsEmpty", PrintAutomatic, false, false, TPromptVar::kNoDefault,
                   0, "", true, false},
        PromptCase{"SilentWithFixedValueStarts", PrintAutomatic, true, true, TPromptVar::kFixedDefault, 0, "B-7",
                   true, false},
        PromptCase{"SilentWithoutFixedValueRefuses", PrintAutomatic, true, true, TPromptVar::kDefaultValue,
                   VarCannotStart, "", false, true},
        PromptCase{"SilentWithAKeptValueStarts", PrintAutomatic, true, true, TPromptVar::kDefaultValue, 0, "B-7",
                   true, false, true},
        PromptCase{"SilentSimulationRefuses", PrintSimulation, true, true, TPromptVar::kNoDefault, VarCannotStart,
                   "", false, true},
        PromptCase{"SilentWithoutOutputRefuses", PrintAutomaticNoOutput, true, true, TPromptVar::kNoDefault,
                   VarCannotStart, "", false, true},
        PromptCase{"SilentValueNotRequiredStarts", PrintAutomatic, true, false, TPromptVar::kNoDefault, 0, "", true,
                   false},
        PromptCase{"SilentInteractivePrintIsNotRefusedHere", PrintInteractive, true, true, TPromptVar::kNoDefault, 0,
                   "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptedRun, AnAnswerTakenAtStartIsKeptWithItsCount) {
  for (bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "not dynamic");
    TPromptVar var(nullptr, 1);
    // InitVariable replaces this kind by StartInputType, so the variable goes on as a prompted one
    // and keeps the answer it already has.
    var.InputType = InputResolvedAtStart;
    var.StartInputType = InputPrompted;
    var.DefaultType = TPromptVar::kDefaultValue;
    var.bDynamicValue = dynamic;
    var.DynamicCount = 3;
    var.CurrentValue = TVoraContents("answer");
    // A silent run cannot ask, but the answer was taken before, so the start has to succeed
    // without queuing an error.
    bSilentError = true;
    ASSERT_EQ(var.InitVariable(PrintAutomatic), 0);
    EXPECT_EQ(var.InputType, InputPrompted);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "answer");
    EXPECT_TRUE(var.bSetAtStart);
    // A dynamic value goes on from DynamicCount, here 3; one that is not dynamic starts counting
    // at 0.
    EXPECT_EQ(var.CurrentCount, dynamic ? 3 : 0);
    EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  }
}

TEST_F(PromptedRun, AValueListIsSetAtStart) {
  TPromptVar var(nullptr, 1);
  // No job values are queued, so InitVariable has nothing to take from a list and the current
  // value must stay.
  var.InputType = InputOverloaded;
  var.CurrentValue = TVoraContents("listed");
  bSilentError = true;
  ASSERT_EQ(var.InitVariable(PrintAutomatic), 0);
  EXPECT_TRUE(var.bSetAtStart);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "listed");
}

TEST_F(PromptedRun, ADynamicValueGoesOnCounting) {
  TPromptVar var(nullptr, 1);
  var.DefaultType = TPromptVar::kDefaultValue;
  var.DefaultValue = TVoraContents("0100");
  var.bDynamicValue = true;
  var.DynamicCount = 2;
  ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "0100");
  // The count comes from DynamicCount and not from 0, while the text stays "0100": the start
  // itself makes no further step.
  EXPECT_EQ(var.CurrentCount, 2);
}

TEST_F(PromptedRun, ADefaultTheChecksRefuseStopsTheStart) {
  TPromptVar var(nullptr, 1);
  var.DefaultType = TPromptVar::kFixedDefault;
  var.FixedLength = true;
  var.Length = 2;
  var.DefaultValue = TVoraContents("abc");
  // "abc" has three characters against a fixed length of 2. The default goes through the same
  // length check as other values, and its error is what InitVariable returns.
  EXPECT_EQ(var.InitVariable(PrintInteractive), VarWrongLength);
}

TEST_F(PromptedRun, AFixedValueComesBackWhenItsLifetimeEnds) {
  struct Case {
    bool dynamic;
    int defaultType;
    const char* afterRenewal;
  };
  // Only a default that is fixed and not dynamic is put back at renewal. A dynamic value has
  // counted on, and a plain default serves the start alone, so both keep "stepped".
  const Case cases[] = {
      {false, TPromptVar::kFixedDefault, "fixed"},
      {true, TPromptVar::kFixedDefault, "stepped"},
      {false, TPromptVar::kDefaultValue, "stepped"},
  };
  for (const Case& c : cases) {
    TPromptVar var(nullptr, 1);
    var.DefaultType = c.defaultType;
    var.bDynamicValue = c.dynamic;
    var.DefaultValue = TVoraContents("fixed");
    // With a lifetime of 2 the first update of one label stays within it, and the second reaches
    // it and renews the value.
    var.Lifetime = 2;
    ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
    // Stands for a value that has moved on since the start, so a return to "fixed" can be seen.
    var.CurrentValue = TVoraContents("stepped");
    ASSERT_EQ(var.Update(1, 1), 0);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "stepped");
    ASSERT_EQ(var.Update(1, 1), 0);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), c.afterRenewal);
  }
}

TEST_F(PromptedRun, ADailyCounterStartsAgainOnANewDay) {
  // The clock is set to 10 March 2025, which makes the rollover dates below today and yesterday
  // whatever day the test runs.
  SteppedClock clock(QDateTime(QDate(2025, 3, 10), QTime(6, 0, 0)));
  // Declared outside the loop because each variable holds its address, so it has to outlive them.
  TFormat digits(1, TVoraContents("digits"));
  digits.bCanIncrement = true;
  // The set is emptied first, so that counting can use the ten digits and nothing else.
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  struct Case {
    QDate lastRollover;
    const char* value;
  };
  // A last rollover of today leaves the counter at "050". One of yesterday means a new day has
  // begun, so the counter starts again at MinValue, "001".
  for (const Case& c : {Case{QDate(2025, 3, 10), "050"}, Case{QDate(2025, 3, 9), "001"}}) {
    SCOPED_TRACE(c.lastRollover.toString(Qt::ISODate).toStdString());
    TPromptVar var(nullptr, 1);
    var.Format = &digits;
    var.IncrementType = 1;
    var.DefaultType = TPromptVar::kDefaultValue;
    var.DefaultValue = TVoraContents("050");
    var.MinValue = TVoraContents("001");
    var.bRollOver = true;
    var.MinMax = false;
    var.DataChange = true;
    var.DateRolloverType = 1;
    var.RolloverDate = c.lastRollover;
    ASSERT_EQ(var.InitVariable(PrintInteractive), 0);
    EXPECT_EQ(var.CurrentValue.GetNarrow(), c.value);
    // In both cases the date ends up as today. Without that, a further start on the same day would
    // reset the counter again.
    EXPECT_EQ(var.RolloverDate, QDate(2025, 3, 10));
  }
}

TEST_F(PromptedRun, PreInitForgetsTheLastAnswerOnlyWithADefault) {
  for (int defaultType : {TPromptVar::kNoDefault, TPromptVar::kDefaultValue, TPromptVar::kFixedDefault}) {
    TPromptVar var(nullptr, 1);
    var.DefaultType = defaultType;
    var.EnteredValue = TVoraContents("last");
    EXPECT_EQ(var.PreInit(), 0);
    // With a default to fall back on, the last answer is dropped; without one it is kept.
    EXPECT_EQ(var.EnteredValue.IsEmpty(), defaultType != TPromptVar::kNoDefault);
  }
}

TEST(PromptedDesignValue, ComesFromTheFixedDefaultOrCurrentValue) {
  struct Case {
    const char* name;
    int defaultType;
    int incrementType;
    int viewMode;
    bool takeFixed;
    bool shownValue;
    bool internal;
    int justification;
    bool multiLine;
    const char* current;
    const char* shown;
  };
  // Length is 6 and the padding is '0', so justification shows in where the zeros go: 2 gives
  // "000042", 3 gives "004200" and 1 gives "420000". The two-line row pads to four characters and
  // not six. The backslash in the sample row keeps the end of the text from being read as a
  // trigraph; the text is six question marks, one for each character of Length.
  const Case cases[] = {
      {"fixed value as it is", TPromptVar::kFixedDefault, 0, 0, false, false, false, 2, false, "", "<42>"},
      {"counting fixed value formatted", TPromptVar::kFixedDefault, 1, 0, true, false, false, 2, false, "",
       "<000042>"},
      {"default in the data view", TPromptVar::kDefaultValue, 0, 1, false, false, false, 3, false, "", "<004200>"},
      {"default as the shown value", TPromptVar::kDefaultValue, 0, 0, false, true, false, 1, false, "", "<420000>"},
      {"multi-line width", TPromptVar::kDefaultValue, 0, 1, false, false, false, 2, true, "", "<0042>"},
      {"no sample without the data view", TPromptVar::kDefaultValue, 0, 0, false, false, false, 0, false, "cur",
       "<?????\?>"},
      {"current value in the data view", TPromptVar::kNoDefault, 0, 1, false, false, false, 0, false, "cur",
       "<cur>"},
      {"internal variable shows its current value", TPromptVar::kDefaultValue, 0, 1, false, false, true, 0, false,
       "cur", "<cur>"},
  };
  // The view mode is shared by the whole program, so it is kept here and put back after the loop.
  // The loop uses EXPECT, which does not leave the test; an ASSERT in it could skip the restoring.
  const int keptViewMode = DeskTop.nVariableViewMode;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeskTop.nVariableViewMode = c.viewMode;
    TPromptVar var(nullptr, 1);
    var.Length = 6;
    var.PadCharacter = '0';
    var.bMultiLine = c.multiLine;
    var.nLines = 2;
    var.Prefix = TVoraContents("<");
    var.Suffix = TVoraContents(">");
    var.DefaultType = c.defaultType;
    var.DefaultValue = TVoraContents("42");
    var.IncrementType = c.incrementType;
    var.Justification = c.justification;
    var.bInternal = c.internal;
    var.CurrentValue = TVoraContents(c.current);
    TVoraContents out;
    // The value comes back with prefix and suffix, which is why each expected text stands between
    // angle brackets.
    var.GetUnknownValue(out, c.takeFixed, c.shownValue);
    EXPECT_EQ(out.GetNarrow(), c.shown);
  }
  DeskTop.nVariableViewMode = keptViewMode;
}

// A clock variable of the given format with date and time pictures.
std::unique_ptr<TClockVar> clockOf(int formatId, int inputType, TLabel* label = nullptr) {
  auto var = std::make_unique<TClockVar>(label, 1);
  var->InputType = inputType;
  var->FormatID = formatId;
  // Any other format number is treated as a date, such as the 6 used by the tests below.
  const bool time = formatId == TClockVar::kTimeFormat;
  var->Set_PictureType(time ? PictureTime : PictureDate);
  // The two pictures differ on purpose, so a result tells which one was used. CurrentValue is
  // written in the input picture, as "08:30:00", and the printed value in the output picture, as
  // "08:30".
  var->InputPicture->Picture = time ? QStringLiteral("HH:MM:SS") : QStringLiteral("DD.MM.YYYY");
  var->OutputPicture->Picture = time ? QStringLiteral("HH:MM") : QStringLiteral("YYYY-MM-DD");
  return var;
}

TEST(ClockVariables, TheComputerClockFollowsTheSteppedClock) {
  // Two seconds before midnight on 28 February of a leap year, so the first steps cross a day's
  // end and the leap day.
  SteppedClock clock(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 58)));
  struct Step {
    qint64 seconds;
    const char* time;
    const char* date;
  };
  // The seconds add up from row to row: 2 reach midnight on 29 February, 86400 more reach 1 March,
  // and 3661 are one hour, one minute and one second.
  const Step steps[] = {
      {0, "23:59:58", "28.02.2024"},
      {2, "00:00:00", "29.02.2024"},
      {86400, "00:00:00", "01.03.2024"},
      {3661, "01:01:01", "01.03.2024"},
  };
  auto timeVar = clockOf(TClockVar::kTimeFormat, InputComputerClock);
  auto dateVar = clockOf(6, InputComputerClock);
  for (const Step& step : steps) {
    clock.AdvanceSeconds(step.seconds);
    SCOPED_TRACE(clock.Time().toString(Qt::ISODate).toStdString());
    // InitVariable reads the clock afresh, so the same two variables can be started again after
    // every step.
    ASSERT_EQ(timeVar->InitVariable(PrintInteractive), 0);
    ASSERT_EQ(dateVar->InitVariable(PrintInteractive), 0);
    EXPECT_EQ(timeVar->CurrentValue.GetNarrow(), step.time);
    EXPECT_EQ(dateVar->CurrentValue.GetNarrow(), step.date);
    EXPECT_EQ(timeVar->ClockTime, clock.Time().time());
    EXPECT_EQ(dateVar->ClockDate, clock.Time().date());
    EXPECT_EQ(timeVar->SetClock(), 1);
  }
}

TEST(ClockVariables, APrinterClockShowsItsPictureUnlessSimulated) {
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 30, 0)));
  struct Case {
    TPrintType printType;
    const char* value;
  };
  // In the two real print types the value is the output picture's text, "HH:MM", and not a time.
  // The two simulation types use the computer's time, written in the input picture.
  const Case cases[] = {
      {PrintInteractive, "HH:MM"},
      {PrintAutomatic, "HH:MM"},
      {PrintSimulationStep, "08:30:00"},
      {PrintSimulation, "08:30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printType);
    auto var = clockOf(TClockVar::kTimeFormat, InputPrinterClock);
    ASSERT_EQ(var->InitVariable(c.printType), 0);
    EXPECT_EQ(var->CurrentValue.GetNarrow(), c.value);
  }
}

// A computer clock that the print run hands to the printer prints the printer's picture text when
// the driver lets the printer clock feed concatenated data (Thermal 300, which also prints text
// around its clock); otherwise it keeps the computer's time.
TEST(ClockVariables, AClockHandedToThePrinterPrintsThePicture) {
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 30, 0)));
  ShippedLabelPrinters printers;
  struct Case {
    const char* printer;
    // InputPrinterClock marks a computer clock that has been handed to the printer; 0 leaves it an
    // ordinary computer clock.
    int savedClockType;
    bool onScreen;
    const char* shown;
  };
  // The picture text appears only when the clock was handed over and the driver allows it. On the
  // printer it keeps its prefix and suffix, on the screen it stands without them. The other two
  // rows print the time in the output picture, "08:30".
  const Case cases[] = {
      {"Tandrel Thermal 300", InputPrinterClock, false, "<HH:MM>"},
      {"Tandrel Thermal 300", InputPrinterClock, true, "HH:MM"},
      {"Tandrel Thermal 300", 0, false, "<08:30>"},
      {"Tandrel Thermal 203", InputPrinterClock, false, "<08:30>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.printer << " saved kind " << c.savedClockType << " screen " << c.onScreen);
    TLabel label;
    printers.bind(label.GetSupervisor(), QString::fromLatin1(c.printer));
    // Which of the label's two coordinate systems is current decides whether the value is made for
    // the screen or for the printer.
    label.SetCurrentXY(c.onScreen ? label.GetScreenXY() : label.GetPrinterXY());
    auto var = clockOf(TClockVar::kTimeFormat, InputComputerClock, &label);
    var->SavedClockType = c.savedClockType;
    var->Prefix = TVoraContents("<");
    var->Suffix = TVoraContents(">");
    ASSERT_EQ(var->InitVariable(PrintInteractive), 0);
    TVoraContents out;
    ASSERT_EQ(var->GetCurrentValue(out, nullptr, false), 0);
    EXPECT_EQ(out.GetNarrow(), c.shown);
  }
}

TEST(ClockVariables, DesignTimeValues) {
  SteppedClock clock(QDateTime(QDate(2025, 12, 31), QTime(12, 0, 0)));
  // The view mode is shared by the whole program and changes what GetUnknownValue shows, so the
  // expected texts below depend on this setting.
  DeskTop.nVariableViewMode = 0;
  auto printerClock = clockOf(6, InputPrinterClock);
  TVoraContents out;
  printerClock->GetUnknownValue(out, false, false);
  EXPECT_EQ(out.GetNarrow(), "YYYY-MM-DD");

  auto computerClock = clockOf(6, InputComputerClock);
  computerClock->GetUnknownValue(out, false, false);
  EXPECT_EQ(out.GetNarrow(), "2025-12-31");
  // Counting by offset shows the clock one step on.
  computerClock->IncrementType = 3;
  // One day on from 31 December 2025 is 1 January 2026, so the step has to carry into the month
  // and the year.
  computerClock->IncStep.StepDay = 1;
  computerClock->GetUnknownValue(out, false, false);
  EXPECT_EQ(out.GetNarrow(), "2026-01-01");
}

}  // namespace

namespace {

// A clock outside its limits gives no value, as any variable outside its limits: its value is
// refused with the limit's detail, and the design view and the print show the sample of a variable
// without a value (a date's or a time's picture text). A clock within its limits gives its time.
struct ClockLimitCase {
  const char* name;
  int formatId;
  // Both limits are written in the input picture, DD.MM.YYYY or HH:MM:SS, while the value is
  // compared in the output picture.
  const char* minimum;
  const char* maximum;
  // What the clock gives now; empty when its value is refused.
  const char* value;
};

// The shipped formats, whose date and time formats compare dates and times.
class ClockLimits : public ::testing::TestWithParam<ClockLimitCase> {
protected:
  // The label needs its formats before the test body calls Set_FormatID, which the body then
  // checks by asserting that Format is not null.
  void SetUp() override { label.UpdateFormats(); }

  // Declared before the label, so the formats are set up before it and go away after it.
  ShippedFormats shipped;
  TLabel label;
};

TEST_P(ClockLimits, AClockOutsideThemGivesNoValue) {
  const ClockLimitCase& c = GetParam();
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(8, 30, 0)));
  auto var = clockOf(c.formatId, InputComputerClock, &label);
  // clockOf sets only the number. This call gives the variable its Format, through which dates and
  // times are compared as such and not as text.
  var->Set_FormatID(c.formatId);
  ASSERT_NE(var->Format, nullptr);
  var->Length = 10;
  // A limit is switched on by its text: one without characters leaves HasMinValue off. The maximum
  // works the same way.
  var->HasMinValue = *c.minimum != 0;
  var->MinValue = TVoraContents(c.minimum);
  var->HasMaxValue = *c.maximum != 0;
  var->MaxValue = TVoraContents(c.maximum);
  // The start succeeds even for a clock outside its limits; the refusal comes from
  // GetCurrentValue.
  ASSERT_EQ(var->InitVariable(PrintInteractive), 0);
  TVoraContents printed;
  const int result = var->GetCurrentValue(printed, nullptr, false);
  TVoraContents shown;
  var->GetUnknownValue(shown, false, false);
  if (*c.value) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed.GetNarrow(), c.value);
    EXPECT_EQ(shown.GetNarrow(), c.value);
    // Rows with a value end here. The expectations below are for refused clocks only.
    return;
  }
  // A date or time without a value shows its picture's text.
  EXPECT_EQ(result, VarOutOfLimits);
  EXPECT_EQ(printed.GetWide(), var->OutputPicture->Picture);
  EXPECT_EQ(shown.GetWide(), var->OutputPicture->Picture);
  int detail = 0;
  TVoraContents text;
  ASSERT_EQ(ExtVoraError.GetError(detail, text, 0), 0);
  // 15001 below the minimum, 15002 above the maximum.
  EXPECT_EQ(detail, *c.minimum && !*c.maximum ? 15001 : 15002);
}

// The clock stands at 08:30 on 1 June 2025 in every row. A maximum of 08:00:00 is therefore passed
// by half an hour, and a minimum of 01.01.2030 is not yet reached.
INSTANTIATE_TEST_SUITE_P(
    Limits, ClockLimits,
    ::testing::Values(ClockLimitCase{"DatePastItsMaximum", 6, "", "01.01.2020", ""},
                      ClockLimitCase{"DateBeforeItsMinimum", 6, "01.01.2030", "", ""},
                      ClockLimitCase{"DateWithinItsLimits", 6, "01.01.2020", "01.01.2030", "2025-06-01"},
                      ClockLimitCase{"TimePastItsMaximum", TClockVar::kTimeFormat, "", "08:00:00", ""},
                      ClockLimitCase{"TimeWithinItsLimits", TClockVar::kTimeFormat, "08:00:00", "09:00:00", "08:30"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
