// The variable dialog's check of a clock's limits before the record is taken: limits a clock can
// never meet again are refused (a date clock past its maximum, any clock whose minimum lies above
// its maximum); limits it meets now or will meet are taken. A clock only runs forward, and a time
// of day comes round again tomorrow. And what the dialog makes of a fixed value typed.
#include "dialogs/TVarDialog.h"
#include "label/TLabel.h"
#include "support/ShippedFormats.h"
#include "support/SteppedClock.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

struct ClockLimitsCase {
  const char* name;
  int formatId;
  const char* minimum;  // empty: none
  const char* maximum;  // empty: none
  bool refused;
};

// On a label of the shipped formats, whose date and time formats compare dates and times.
class VarDialogClockLimits : public ::testing::TestWithParam<ClockLimitsCase> {
protected:
  void SetUp() override { label.UpdateFormats(); }

  ShippedFormats shipped;
  TLabel label;
};

TEST_P(VarDialogClockLimits, RefusesOnlyLimitsTheClockCannotMeet) {
  const ClockLimitsCase& c = GetParam();
  SteppedClock clock(QDateTime(QDate(2025, 6, 1), QTime(12, 0, 0)));
  auto* var = new TClockVar(&label, NewVarID(label.GetVariables(), 0));
  var->InputType = InputComputerClock;
  var->SetNames("Stamp");
  var->Set_FormatID(c.formatId);
  var->TakeNewPictures();
  label.GetVariables().Add(var);
  TVarDialog dialog(0, label, *var);
  dialog.Transfer.HasMinimumBox = *c.minimum ? 1 : 0;
  dialog.Transfer.MinimumText = TVoraContents(c.minimum);
  dialog.Transfer.HasMaximumBox = *c.maximum ? 1 : 0;
  dialog.Transfer.MaximumText = TVoraContents(c.maximum);
  EXPECT_EQ(dialog.Check(), c.refused ? TVarDialog::kClockLimitsText : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, VarDialogClockLimits,
    ::testing::Values(
        ClockLimitsCase{"DateMaximumPast", TFormat::kDateFormat, "", "31.05.2025", true},
        ClockLimitsCase{"DateMaximumToday", TFormat::kDateFormat, "", "01.06.2025", false},
        ClockLimitsCase{"DateMinimumAboveMaximum", TFormat::kDateFormat, "01.01.2031", "01.01.2030", true},
        ClockLimitsCase{"DateMinimumAhead", TFormat::kDateFormat, "01.01.2030", "", false},
        ClockLimitsCase{"TimeMaximumPastToday", TFormat::kTimeFormat, "", "11:00:00", false},
        ClockLimitsCase{"TimeMinimumAboveMaximum", TFormat::kTimeFormat, "14:00:00", "13:00:00", true}),
    [](const auto& info) { return std::string(info.param.name); });

// "Fixed value" with its value typed: a variable of another kind becomes a prompted variable whose
// value is fixed, never asked (what the label file keeps), and prints the value; a held value from
// a label made elsewhere stays one and takes the value.
struct FixedValueCase {
  const char* name;
  int kind;
  int keptKind;
};

class VarDialogFixedValue : public ::testing::TestWithParam<FixedValueCase> {
protected:
  void TearDown() override { TVarDialog::SetRun({}); }
  TLabel label;
};

TEST_P(VarDialogFixedValue, PrintsTheValueTyped) {
  TVar* var = GetParam().kind == InputPrompted ? label.GetVariables().CreatePrompted("Maker")
                                                : label.GetVariables().Create("Maker");
  var->InputType = GetParam().kind;
  var->Length = 10;
  TVarDialog::SetRun([](TVarDialog& dialog) {
    dialog.Transfer.InputTypes.SelectItemData(InputHeldValue);
    dialog.Transfer.ValueText = TVoraContents("ACME");
    return dialog.Check() == 0 ? TVarDialog::kOk : TVarDialog::kCancel;
  });
  TVarDialog dialog(0, label, *var);
  ASSERT_TRUE(dialog.Execute());
  TVar& taken = dialog.GetVariable();
  EXPECT_EQ(taken.InputType, GetParam().keptKind);
  if (auto* prompted = dynamic_cast<TPromptVar*>(&taken)) {
    EXPECT_EQ(prompted->DefaultType, TPromptVar::kFixedDefault);
    EXPECT_EQ(prompted->DefaultValue.GetNarrow(), "ACME");
  }
  ASSERT_EQ(taken.InitVariable(PrintInteractive), 0);
  TVoraContents printed;
  EXPECT_EQ(taken.GetCurrentValue(printed, nullptr, false), 0);
  EXPECT_EQ(printed.GetNarrow(), "ACME");
}

INSTANTIATE_TEST_SUITE_P(Kinds, VarDialogFixedValue,
                         ::testing::Values(FixedValueCase{"Prompted", InputPrompted, InputPrompted},
                                           FixedValueCase{"HeldValue", InputHeldValue, InputHeldValue}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
