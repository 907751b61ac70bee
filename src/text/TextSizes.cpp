// The font lookup of a text on the label's printer and the operations that keep the point sizes,
// the printer font's size steps and the object's rectangle consistent: SetupSizes, Scale, ResizeBy,
// Rotate and ChangePrinter.

#include "text/TText.h"

#include "text/TextConversions.h"

#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "platform/KeyState.h"
#include "printer/TSVisor.h"
#include "functions/TOperator.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <QStringList>

namespace {

// The sizes Scale steps through for scalable fonts, in whole points.
constexpr std::array<int, 19> kScaleSizes = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 36, 48, 72};
constexpr int kSmallestScale = 4;
constexpr int kLargestTableSize = 72;
constexpr int kFirstThreshold = 106;
// Driver font capabilities.
constexpr uint16_t kUnderlineCap = 0x0040;
constexpr uint16_t kInverseCap = 0x0008;
constexpr uint16_t kMirrorCap = 0x0100;
// Printer-clock record flags that keep a printer clock.
constexpr int kClockUsable = 0x01 | 0x02;

// Above 105 points each step grows by one more point every threshold passed (106, 117, 129, 142 ...).
int LargeStep(int c) {
  // The comparison is strict: 106 still steps by 10, 107 by 11 and 118 by 12. The gap itself grows
  // by one each round, which gives 117, 129 and 142 after 106.
  int k = 0;
  for (int threshold = kFirstThreshold, gap = 11; c > threshold; threshold += gap, ++gap)
    ++k;
  return 10 + k;
}

// Gives the next size in whole points. Up to 72 it follows the table, from there to 105 it moves
// by 8, and from 106 by LargeStep: 12 goes up to 14, 72 to 80 and 106 to 116. Size 4 does not
// shrink, and anything below 4 is returned unchanged.
int ScaledSize(int c, bool up) {
  if (c == kSmallestScale && !up)
    return c;
  if (c >= kSmallestScale && (up ? c < kLargestTableSize : c <= kLargestTableSize)) {
    // Finds the first table size that is not below c. Going down from 50 this is 72 at index 18,
    // and the entry before it gives 48.
    const auto found = std::lower_bound(kScaleSizes.begin(), kScaleSizes.end(), c);
    const int index = static_cast<int>(found - kScaleSizes.begin());
    if (up && index < 18)
      return kScaleSizes[index + 1];
    if (!up && c > kSmallestScale)
      return kScaleSizes[index - 1];
    // Reached going up from 49 to 71, where the entry found is already the last one: 50 becomes
    // 72.
    return kScaleSizes[std::min(index, 18)];
  }
  if ((up ? c >= kLargestTableSize : c > kLargestTableSize) && c < kFirstThreshold)
    return up ? c + 8 : c - 8;
  if (c >= kFirstThreshold)
    return up ? c + LargeStep(c) : c - LargeStep(c);
  return c;
}

}  // namespace

// Decodes contents loaded from the narrow form alone, once the font's character set is known. The
// flag makes it a single conversion, so contents changed later are not decoded again.
void TText::convertNarrowContents() {
  if (!bNarrowContentsLoaded)
    return;
  const QString wide = CodePages::toWide(Contents.GetNarrow(), textconv::CharSetCodePage(LogFont.lfCharSet));
  // An empty result keeps the contents as they were loaded instead of wiping them.
  if (!wide.isEmpty() && wide != Contents.GetWide())
    Contents = TVoraContents(wide);
  bNarrowContentsLoaded = false;
}

// Variables the printer cannot serve: printer clocks without a printer font or without a usable
// clock, clock pictures the printer lacks, and prompted printer variables feeding a concatenation the
// printer cannot take.
void TText::adaptVariable() {
  // Relies on Label being set, which GetLimits checks before it calls this. It also reads
  // bPrinterFont and FontCaps, so it must run after the font lookup has refreshed them.
  TVar* var = GetVariable();
  if (!var)
    return;
  TSVisor& visor = Label->GetSupervisor();
  const auto toComputerClock = [](TVar& v) {
    if (v.InputType == InputPrinterClock)
      v.InputType = InputComputerClock;
  };
  if (!bPrinterFont) {
    toComputerClock(*var);
    // A GS1 function builds its output from other variables, so a printer clock among its inputs
    // has to change as well, not just the variable of this text.
    TOperator* source = var->InputType == InputFunctionOutput ? var->FindParentOperator() : nullptr;
    if (source && source->IsGS1()) {
      for (TVar* input : source->Get_InputVars())
        toComputerClock(*input);
    }
  }
  if (var->InputType == InputPrompted && bPrinterVariable) {
    for (TOperator* function : Label->GetOperators()) {
      const TVars& inputs = function->Get_InputVars();
      const bool feeds = std::find(inputs.begin(), inputs.end(), var) != inputs.end();
      // The printer variable is given up only when all of this holds: the concatenation has more
      // than one input, this variable counts up or down, and neither the supervisor nor the font
      // offers concatenation.
      if (function->IsConcatenate() && feeds && var->IncrementType != 0 && !visor.IsConcatenateExportEnabled() &&
          !(FontCaps & kCapsConcatenate) && inputs.Get_Count() > 1)
        bPrinterVariable = false;
    }
  }
  // A printer clock that gets past this line is on a printer font, since the first step has turned
  // the others into computer clocks.
  if (var->InputType != InputPrinterClock)
    return;
  // Either of the two flags is enough to keep the printer clock.
  if ((visor.GetPrnClock().Flags & kClockUsable) == 0) {
    toComputerClock(*var);
    return;
  }
  TPicture* picture = var->OutputPicture.get();
  if (!picture || picture->IsHWPictureValid(picture->Picture, Label))
    return;
  // The first picture the printer offers replaces one it cannot print. When it offers none, the
  // variable falls back to the computer clock.
  QStringList printerPictures;
  if (picture->GetInternalPictures(printerPictures, Label) > 0)
    picture->Picture = printerPictures.first();
  else
    toComputerClock(*var);
}

// RotateFlag also fixes the unit of Rotation: a quarter count from 0 to 3 under kAllQuarters,
// degrees under kFreeAngle.
void TText::applyRotationMode() {
  const unsigned char before = RotateFlag;
  if (!turnsByQuarters()) {
    RotateFlag = kFreeAngle;
    ResizeFlag = 255;
  } else {
    RotateFlag = kAllQuarters;
    ResizeFlag = ResizeData.bProportional ? 0x55 : 255;
  }
  // Rotation is converted only when the mode changes. GetLimits runs this on each lookup, and
  // converting again would treat a quarter count as degrees.
  if (RotateFlag == before)
    return;
  if (RotateFlag == kAllQuarters) {
    // Brings negative angles into 0 to 359 before rounding to the nearest quarter: -90 becomes 270
    // and so 3, while 315 to 359 and 0 to 44 give 0.
    const int a = ((Rotation % 360) + 360) % 360;
    Rotation = a >= 45 && a <= 134 ? 1 : a >= 135 && a <= 224 ? 2 : a >= 225 && a <= 314 ? 3 : 0;
  } else if (Rotation < 4) {
    // A quarter count from a damaged record is taken modulo 4, as drawing takes it.
    Rotation = ((Rotation % 4) + 4) % 4 * 90;
  }
}

// Looks the font up on the label's printer and adjusts the text to what was found. The order
// matters: the lookup fills the axes and capabilities, the variable, spacing, scale and rotation
// are then fitted to them, and the steps are set up last. SetupSizes needs the axes from here, so
// callers run it afterwards.
void TText::GetLimits() {
  convertNarrowContents();
  if (!Label)
    return;
  ResizeData.AxisX.Reset();
  ResizeData.AxisY.Reset();
  TFontDimensions found;
  // Both flags go in as the present state and come back as the printer's answer, which is why they
  // are copied to the fields again after the call.
  found.bBitmap = ResizeData.bProportional;
  found.bResident = bPrinterFont;
  TSVisor& visor = Label->GetSupervisor();
  // A face the printer lacks may give way to one of its own of the kind and size last chosen.
  const TFontReplacement replacement{ChosenFontKind, ChosenSize};
  visor.GetFontDimensions(*Label, LogFont, ResizeData.AxisX, ResizeData.AxisY, found, &replacement);
  ResizeData.bProportional = found.bBitmap;
  bPrinterFont = found.bResident;
  FontKind = found.FontKind;
  FormatID = found.Identifier;
  MinSpacing = found.Extra1;
  MaxSpacing = found.Extra2;
  bSpacingScales = found.Extra3;
  ScreenFaceName = QString::fromLatin1(found.PrinterFontName);
  FontStepGap = found.InternalLeading;
  FontCaps = static_cast<uint16_t>(found.FeatureFlags);
  FontFlags = static_cast<uint16_t>(found.Style1);
  if (!bChosenFontTaken) {
    ChosenFontKind = FontKind;
    if (ResizeData.AxisY.nFactors > 0)
      ChosenSize = ResizeData.AxisY.pFactors[0];
    ChosenLogFont = LogFont;
    bChosenFontTaken = true;
  }
  adaptVariable();
  const TXY& tp = Label->GetPrinterXY();
  // The limits are in printer dots, so the spacing is compared in dots. It is written back only
  // when outside them, so a spacing within range suffers no rounding.
  const int spacing = tp.LPtoDP(static_cast<int32_t>(SpacingX), true);
  if (spacing < MinSpacing)
    SpacingX = tp.DPtoLP(MinSpacing, true);
  else if (spacing > MaxSpacing)
    SpacingX = tp.DPtoLP(MaxSpacing, true);
  // A font found as a bitmap is held at a scale of 100, and bApplyScale marks the changed scale.
  if (ResizeData.bProportional && ScaleFactor != 100) {
    ScaleFactor = 100;
    bApplyScale = true;
  }
  const uint16_t caps = visor.GetFontCaps();
  if (bPrinterFont && !(caps & kUnderlineCap))
    LogFont.lfUnderline = 0;
  if (FontKind != kTrueTypeFont) {
    if (!(caps & kInverseCap))
      bInverse = false;
    if (!(caps & kMirrorCap))
      bMirror = false;
  }
  // When the identifier leads to no format, the text falls back to format 0, so FormatID and the
  // format in use stay in step.
  SetFormatID(FormatID);
  if (!GetFormat()) {
    FormatID = 0;
    SetFormatID(0);
  }
  applyRotationMode();
  bNeedsUpdate = true;
  ResizeData.StepsX.Setup(ResizeData.AxisX, kAxisUnitPrinterDots);
  ResizeData.StepsY.Setup(ResizeData.AxisY, kAxisUnitPrinterDots);
}

// The first step at least target (the last when none is); the step below instead when it is strictly
// nearer.
int TText::stepIndexNearest(const TAxisData& axis, int target, int last) const {
  // Relies on steps in ascending order and on last being at least 0. With steps 20, 30 and 45,
  // target 36 first finds 45 but takes 30, which is 6 away instead of 9. Target 25 is equally far
  // from 20 and 30 and stays at 30.
  int index = last;
  for (int i = 0; i <= last; ++i) {
    if (axis.pFactors[i] >= target) {
      index = i;
      break;
    }
  }
  index = std::min(index, last);
  if (index > 0 && std::abs(target - axis.pFactors[index - 1]) < std::abs(axis.pFactors[index] - target))
    --index;
  return index;
}

// Works in two directions: with fromSteps the current steps become point sizes after a resize,
// otherwise the point sizes select the steps. PtSizeX and PtSizeY are in tenths of a point.
// Without a label there is no resolution to convert with, so nothing happens.
void TText::SetupSizes(bool fromSteps) {
  if (!Label)
    return;
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  const bool horizontal = HorizRotation();
  TResizeData& r = ResizeData;
  if (fromSteps) {
    // Only a resize that has set bSizingFont may change the point sizes, and only for a font with
    // width steps.
    if (!bSizingFont || r.AxisX.nFactors == 0)
      return;
    // The indexes are clamped because they may come from an axis with more steps than the present
    // one.
    const int yi = std::clamp(r.StepsY.nCurrent, 0, std::max(0, r.AxisY.nFactors - 1));
    const int xi = std::clamp(r.StepsX.nCurrent, 0, r.AxisX.nFactors - 1);
    if (r.AxisY.nFactors > 0)
      PtSizeY = t720.LPtoDP(tp.DPtoLP(r.AxisY.pFactors[yi], horizontal ? false : true), false);
    PtSizeX = t720.LPtoDP(tp.DPtoLP(r.AxisX.pFactors[xi], horizontal), true);
    bSizingFont = false;
    return;
  }
  // Without steps, nCurrent holds a size in logical units, not an index. The height covers all
  // lines and the gaps between them: 3 lines of 100 with a spacing of 10 give 320.
  if (r.AxisX.nFactors == 0) {
    r.StepsY.nCurrent = t720.DPtoLP(PtSizeY, !horizontal) * NumberOfLines +
                        static_cast<int32_t>((NumberOfLines - 1) * SpacingY);
    r.StepsX.nCurrent = t720.DPtoLP(PtSizeX, horizontal);
    return;
  }
  const bool heightOnX = !horizontal;
  int heightIndex = 0;
  int target = 0;
  if (r.AxisY.nFactors > 0) {
    target = tp.LPtoDP(t720.DPtoLP(PtSizeY, heightOnX), heightOnX) - 1;
    heightIndex = stepIndexNearest(r.AxisY, target, r.AxisY.nFactors - 1);
    r.StepsY.nCurrent = heightIndex;
  }
  const int lastWidth = r.AxisX.nFactors - 1;
  // With no width set, the width takes the step of the height, limited to the last width step. The
  // branch below moves it one step down when that lies strictly nearer to the height's target.
  int widthIndex = std::min(heightIndex, lastWidth);
  if (PtSizeX != 0) {
    target = tp.LPtoDP(t720.DPtoLP(PtSizeX, true), horizontal) - 1;
    widthIndex = stepIndexNearest(r.AxisX, target, lastWidth);
  } else if (widthIndex > 0 &&
             std::abs(target - r.AxisX.pFactors[widthIndex - 1]) < std::abs(r.AxisX.pFactors[widthIndex] - target)) {
    --widthIndex;
  }
  r.StepsX.nCurrent = widthIndex;
  // A width that was set is snapped to the step found. A zero width stays zero, so it goes on
  // following the height.
  if (PtSizeX != 0)
    PtSizeX = t720.LPtoDP(tp.DPtoLP(r.AxisX.pFactors[widthIndex], horizontal), true);
}

void TText::Scale(bool up) {
  // Rounds tenths to whole points, so 125 counts as 13.
  const int c = (PtSizeY + 5) / 10;
  int size = c;
  if (FontKind != kSteppedFont) {
    size = ScaledSize(c, up);
  } else if (Label && ResizeData.AxisY.nFactors > 0) {
    // A stepped font moves to the neighbouring printer step, compared in rounded points. The first
    // and last steps hold their size, and a size that matches no step is left unchanged.
    const TXY t720 = textconv::Make720();
    const TXY& tp = Label->GetPrinterXY();
    const TAxisData& steps = ResizeData.AxisY;
    const auto points = [&](int i) { return (t720.LPtoDP(tp.DPtoLP(steps.pFactors[i], false), false) + 5) / 10; };
    for (int i = 0; i < steps.nFactors; ++i) {
      if (points(i) == c) {
        size = points(up ? std::min(i + 1, steps.nFactors - 1) : std::max(i - 1, 0));
        break;
      }
    }
  }
  ResizeData.AxisX.Reset();
  ResizeData.AxisY.Reset();
  // The width is cleared so that SetupSizes pairs it with the new height. GetLimits has to come
  // first, because it refills the axes reset above.
  PtSizeX = 0;
  PtSizeY = size * 10;
  GetLimits();
  SetupSizes(false);
  bNeedsUpdate = true;
}

void TText::SavePosition() {
  TObject::SavePosition();
  // Kept as the base for ResizeBy, which adds the growth of the whole drag to it.
  SavedExtraSize = ExtraSize;
}

void TText::ResizeBy(const TLSize& offset) {
  TObject::ResizeBy(offset);
  // With Shift on an odd-numbered handle the drag changes the extra size and leaves the font
  // alone. Growth is measured from the saved rectangle, so repeated calls in one drag do not add
  // up.
  if (KeyState::IsShiftHeld() && ResizeHandle % 2 == 1) {
    TLSize grown(TrackRect.Width() - SavedRect.Width(), TrackRect.Height() - SavedRect.Height());
    // At an odd quarter turn the text's width runs down the label, so 30 more across counts as 30
    // more height. Neither extent goes below zero.
    if (GetRotation90() % 2 == 1)
      grown = TLSize(grown.cy, grown.cx);
    ExtraSize = TLSize(std::max(0, SavedExtraSize.cx + grown.cx), std::max(0, SavedExtraSize.cy + grown.cy));
    bNeedsUpdate = true;
    return;
  }
  // SetupSizes(true) returns at once without this flag, so it must be set before the call.
  bSizingFont = true;
  SetupSizes(true);
  bNeedsUpdate = true;
}

void TText::Rotate(const TLRect& area) {
  TObject::Rotate(area);
  // With different resolutions across and down, a turn changes the dots a length takes, so the
  // text is updated.
  if (Label && Label->GetResX() != Label->GetResY())
    Update();
}

void TText::ChangePrinter() {
  TObject::ChangePrinter();
  if (LogFont.FaceName() == ChosenLogFont.FaceName())
    return;
  LogFont = ChosenLogFont;
  FontKind = ChosenFontKind;
  GetLimits();
  SetupSizes(false);
}
