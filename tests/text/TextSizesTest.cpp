/*
 * Checks how a text settles its size, face and rotation, from stepping through point sizes to
 * replacing a face the printer lacks. The tests set fields by hand, run a single operation or a
 * layout, and read the fields it leaves behind. Where printer fonts matter, bindPrinter comes
 * before the layout, because the layout judges the face against the bound printer and captures the
 * user's choice. The shift key override and DeskTop's font conversion switch are global, so both
 * are put back after use.
 */
#include "core/TDeskTop.h"
#include "platform/KeyState.h"
#include "support/LabelLinks.h"
#include "support/TextFixture.h"

namespace {

// One step from a starting size, in whole points. The test multiplies by 10 because PtSizeY holds
// tenths of a point, so Up13 starts at 130 and expects 160.
struct ScaleCase {
  const char* name;
  int points;
  bool up;
  int result;
};

class TextScale : public TextFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TextScale, StepsThroughTheSizeTable) {
  const ScaleCase& c = GetParam();
  TText* text = addText(TVoraContents("Scale"));
  text->PtSizeY = c.points * 10;
  // A width of its own, set so that the check for 0 below shows that scaling drops it.
  text->PtSizeX = 50;
  text->Scale(c.up);
  EXPECT_EQ(text->PtSizeY, c.result * 10);
  EXPECT_EQ(text->PtSizeX, 0);
  EXPECT_TRUE(text->bNeedsUpdate);
}

// A size between two entries does not simply move to its neighbour: 12 goes up to 14, but 13 goes
// up to 16 and down to 12. The steps widen for large sizes, as 105 gains 8, 106 gains 10 and 107
// gains 11. At the small end nothing moves: 4 stays when scaled down, and 3 stays both ways.
INSTANTIATE_TEST_SUITE_P(Cases, TextScale,
                         ::testing::Values(ScaleCase{"Up12", 12, true, 14}, ScaleCase{"Up13", 13, true, 16},
                                           ScaleCase{"Down13", 13, false, 12}, ScaleCase{"Up26", 26, true, 36},
                                           ScaleCase{"Up72", 72, true, 80}, ScaleCase{"Up105", 105, true, 113},
                                           ScaleCase{"Up106", 106, true, 116}, ScaleCase{"Up107", 107, true, 118},
                                           ScaleCase{"Down73", 73, false, 65}, ScaleCase{"Down4", 4, false, 4},
                                           ScaleCase{"Up3", 3, true, 3}, ScaleCase{"Down3", 3, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

using TextSizes = TextFixture;

TEST_F(TextSizes, HeightStepsTakeTheNearestWithTiesGoingUp) {
  // At 720 dpi a point is 10 dots, so a tenth of a point is one dot and PtSizeY can be compared
  // with the heights directly.
  label.SetRes(720, 720);
  TText* text = addText(TVoraContents("Steps"));
  const int32_t heights[] = {20, 30, 40};
  const int32_t widths[] = {10, 15, 20};
  text->ResizeData.AxisY.SetFactors(heights, 3);
  text->ResizeData.AxisX.SetFactors(widths, 3);
  text->NumberOfLines = 1;
  // For 35 the target is 34 dots, which is 4 from 30 and 6 from 40, so index 1 wins. For 36 the
  // target is 35, which is 5 from both, and the tie goes up to index 2.
  for (auto [ptSizeY, index] : {std::pair{35, 1}, std::pair{36, 2}}) {
    text->PtSizeY = ptSizeY;  // 720 dpi: the target is the size less one dot
    text->SetupSizes(false);
    EXPECT_EQ(text->ResizeData.StepsY.nCurrent, index) << ptSizeY;
    EXPECT_EQ(text->ResizeData.StepsX.nCurrent, index) << "the width follows the height";
  }
}

TEST_F(TextSizes, APrinterChangeRestoresTheChosenFace) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents("Chosen"), QStringLiteral("TT Sans"));
  layOut(*text);
  // The restore below depends on this: the layout has captured TT Sans and its kind as the choice.
  ASSERT_TRUE(text->bChosenFontTaken);
  EXPECT_EQ(text->ChosenFontKind, TText::kSteppedFont);
  text->LogFont.SetFaceName(QStringLiteral("Arial"));  // what a printer without it made of it
  text->FontKind = TText::kTrueTypeFont;
  text->bPrinterFont = false;
  // The bound printer still has the chosen face, so the face, its kind and the printer font flag
  // must all come back together.
  text->ChangePrinter();
  EXPECT_EQ(text->LogFont.FaceName(), QStringLiteral("TT Sans"));
  EXPECT_TRUE(text->bPrinterFont);
  EXPECT_EQ(text->FontKind, TText::kSteppedFont);
}

TEST_F(TextSizes, RotationsTurnIntoQuartersAndBack) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents("Turn"));
  layOut(*text);
  // The unit of Rotation depends on RotateFlag: degrees for a free angle, a number of quarter
  // turns otherwise. A stepped printer font takes quarters only, so 100 degrees becomes the
  // nearest, 1.
  text->Rotation = 100;
  text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  text->GetLimits();
  EXPECT_EQ(text->RotateFlag, TObject::kAllQuarters);
  EXPECT_EQ(text->Rotation, 1);
  // A TrueType face allows free angles again, so 1 quarter turns into 90 degrees. The original 100
  // is not remembered.
  text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
  text->GetLimits();
  EXPECT_EQ(text->RotateFlag, TObject::kFreeAngle);
  EXPECT_EQ(text->Rotation, 90);
}

TEST_F(TextSizes, ShiftOnTheRightEdgeWidensTheExtraSizeAndKeepsThePointSize) {
  TText* text = addText(TVoraContents("Extra"));
  layOut(*text);
  text->ResizeHandle = 5;
  text->SavePosition();
  // The override is global and is lifted with nullopt straight after the one call that needs it,
  // so later code sees the real key again.
  KeyState::SetShiftHeld(true);
  text->ResizeBy(TLSize(300, 0));
  KeyState::SetShiftHeld(std::nullopt);
  EXPECT_EQ(text->ExtraSize.cx, 300);
  EXPECT_FALSE(text->bSizingFont);
  // The layout runs after the drag because a font size altered by the resize would show only then.
  // The size must still be the one the text had before.
  text->Update();
  EXPECT_EQ(text->PtSizeY, 100);
}

// GetLimits changes the linked variable itself and not just the way this text shows it.
TEST_F(TextSizes, APrinterClockOnATrueTypeTextBecomesTheComputersClock) {
  TVar* clock = links::AddVar(label, 3, InputPrinterClock);
  TText* text = addText(TVoraContents("12:00"));
  text->LinkVariable(clock);
  text->GetLimits();
  EXPECT_EQ(clock->InputType, InputComputerClock);
}

}  // namespace

namespace {

// The conversion switch and the chosen kind are inputs; the face, font kind and printer font flag
// are the results expected after the layout.
struct ReplacementCase {
  const char* name;
  bool conversion;
  int chosenKind;
  QString face;
  int fontKind;
  bool printerFont;
};

class FontReplacement : public TextFixture, public ::testing::WithParamInterface<ReplacementCase> {
protected:
  // Resetting the switch here instead of in the test body also covers a test that an assertion
  // ends early.
  void TearDown() override {
    DeskTop.bFontConversion = false;
    TextFixture::TearDown();
  }
};

// A face the printer lacks: with "FontConversion" the printer's nearest face of the kind last
// chosen stands in; without it the text falls back to "Arial".
TEST_P(FontReplacement, AMissingFaceTakesThePrintersFaceOfTheChosenKind) {
  const ReplacementCase& c = GetParam();
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  DeskTop.bFontConversion = c.conversion;
  TText* text = addText(TVoraContents("Replaced"), QStringLiteral("No Such Face"));
  // The choice is filled in by hand and marked as taken, so the layout works from the kind and
  // size given here instead of capturing its own.
  text->ChosenLogFont = text->LogFont;
  text->ChosenFontKind = c.chosenKind;
  // TT Sans and TT Mono both start at 4 points on this printer: the later face of the size wanted wins.
  text->ChosenSize = 4;
  text->bChosenFontTaken = true;
  layOut(*text);
  EXPECT_EQ(text->LogFont.FaceName(), c.face);
  EXPECT_EQ(text->FontKind, c.fontKind);
  EXPECT_EQ(text->bPrinterFont, c.printerFont);
  EXPECT_EQ(text->ChosenLogFont.FaceName(), QStringLiteral("No Such Face")) << "the choice stays for the next printer";
}

// Off and SizeSteps differ only in the switch, which alone decides between Arial and TT Mono.
// SizeSteps and DeviceFont differ only in the chosen kind, which alone decides which printer face
// stands in.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontReplacement,
    ::testing::Values(ReplacementCase{"Off", false, TText::kSteppedFont, QStringLiteral("Arial"), TText::kTrueTypeFont, false},
                      ReplacementCase{"SizeSteps", true, TText::kSteppedFont, QStringLiteral("TT Mono"), TText::kSteppedFont, true},
                      ReplacementCase{"DeviceFont", true, TText::kDeviceFont, QStringLiteral("TT Scalable"), TText::kDeviceFont, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
