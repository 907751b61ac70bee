// The text a Concatenate prints around the printer's clock: a candidate fixed value is measured in
// place of the fixed value without changing it or the settings the measuring lends, and a value
// around no clock always fits.
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "support/LabelLinks.h"
#include "variables/TClockVar.h"

#include <gtest/gtest.h>

using namespace links;

namespace {

// Fixed value + printer clock -> Concatenate -> stamp, shown on the label.
class ClockText : public ::testing::Test {
protected:
  ClockText() {
    fixed = AddFixedPrompt(label, 1);
    clock = AddVar(label, 2, InputPrinterClock, "Clock");
    clock->Set_PictureType(PictureTime);
    clock->Set_FormatID(7);
    clock->Set_OutputPicture(QStringLiteral("HH:MM"));
    stamp = AddVar(label, 3, InputFunctionOutput, "Stamp");
    stamp->Length = 100;
    auto* concat = new TConcOperator(&label, 1, label.GetVariables(), false);
    label.GetOperators().Add(concat);
    EXPECT_EQ(concat->AddOutputVar(stamp), 0);
    EXPECT_EQ(concat->AppendVar(fixed), 0);
    EXPECT_EQ(concat->AppendVar(clock), 0);
    AddObject(label, stamp, true);
  }
  void fix(int length) {
    fixed->DefaultValue = fixed->CurrentValue = TVoraContents(QByteArray(length, 'x'));
    fixed->Length = length;
  }

  TLabel label;
  TPromptVar* fixed;
  TVar* clock;
  TVar* stamp;
};

TEST_F(ClockText, ACandidateFixedValueLeavesTheFixedValueAsItWas) {
  fix(3);
  const int viewMode = DeskTop.nVariableViewMode;
  EXPECT_TRUE(fixed->IsFixedLinkedRTCLengthOK(TVoraContents(QByteArray(31, 'y'))));
  EXPECT_EQ(DeskTop.nVariableViewMode, viewMode) << "the view mode comes back";
  EXPECT_FALSE(label.GetUpdateFlag());
  EXPECT_EQ(fixed->DefaultValue.GetNarrow(), QByteArray("xxx"));
  EXPECT_EQ(fixed->Length, 3);

  // Only a fixed value that does not count is measured so.
  fixed->IncrementType = 1;
  EXPECT_FALSE(fixed->IsFixedLinkedRTCLengthOK(TVoraContents(QByteArray("y"))));
}

TEST_F(ClockText, TextNotAroundAClockAlwaysFits) {
  TVar* lone = AddVar(label, 10, InputPrompted, "Lone");
  lone->CurrentValue = TVoraContents(QByteArray(80, 'z'));
  EXPECT_TRUE(lone->IsLinkedRTCLengthOK());
}

}  // namespace
