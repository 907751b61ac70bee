// The rich text's layout at the printer's resolution, its drawing (the picture of the last layout
// turned by the object's quarter turns, with the design frames) and its printing as a bitmap.

#include "text/TRTFText.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DeviceCaps.h"
#include "platform/TColor.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "text/RTFBestFit.h"
#include "text/RTFVariableHeight.h"
#include "text/TVoraRichEdit.h"
#include "text/TextConversions.h"

#include <algorithm>
#include <memory>

namespace {
// Drivers from this version on take the object as a bitmap; older ones get it drawn.
constexpr int kFirstRtfBitmapVersion = 3;
const TColor kInvalidFrame(255, 128, 128);

// The world transform of a quarter turn q (0 to 3) with its origin at (dx, dy).
XFORM QuarterTurnBy(int q, int dx, int dy) {
  static constexpr float kCos[] = {1, 0, -1, 0};
  static constexpr float kSin[] = {0, -1, 0, 1};
  return XFORM{kCos[q], kSin[q], -kSin[q], kCos[q], static_cast<float>(dx), static_cast<float>(dy)};
}
}  // namespace

void TRTFText::GetLimits() {
  // The document follows the box, which takes any proportions, as a paragraph's does.
  ResizeData.bCornerProportional = false;
  TText::GetLimits();
  FitAxisX = ResizeData.StepsX;
  FitAxisY = ResizeData.StepsY;
  RotateFlag = kAllQuarters;
  bNeedsUpdate = true;
}

// The text's size expressed on the font-limit axes: its height and width in label units, or the
// nearest of the printer font's steps.
void TRTFText::SetupSizes(bool keep) {
  if (keep || !Label)
    return;
  const TXY grid = textconv::Make720();
  if (!FitAxisX.HasSizes() || !FitAxisY.HasSizes()) {
    const int lines = std::max(1, NumberOfLines);
    FitAxisY.nCurrent = grid.DPtoLP(PtSizeY, false) * lines;
    FitAxisX.nCurrent = grid.DPtoLP(PtSizeX, true);
    return;
  }
  auto nearest = [](const std::vector<int32_t>& sizes, int32_t target) {
    int index = 0;
    while (index + 1 < static_cast<int>(sizes.size()) && sizes[index] < target)
      ++index;
    if (index > 0 && target - sizes[index - 1] < sizes[index] - target)
      --index;
    return index;
  };
  const TXY& printer = Label->GetPrinterXY();
  const int target = printer.LPtoDP(grid.DPtoLP(PtSizeY, false), false) - 1;
  FitAxisY.nCurrent = nearest(FitAxisY.pSizes, target);
  const int width = FitAxisX.pSizes[FitAxisY.nCurrent < FitAxisX.nSizes() ? FitAxisY.nCurrent : 0] * ScaleFactor / 100;
  FitAxisX.nCurrent = nearest(FitAxisX.pSizes, width);
  PtSizeX = grid.LPtoDP(printer.DPtoLP(FitAxisX.pSizes[FitAxisX.nCurrent], true), true);
}

void TRTFText::Update() {
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  // No size limits of its own: the document follows the box.
  ResizeData.AxisX.Reset();
  ResizeData.AxisY.Reset();
  ResizeData.StepsX.Setup(ResizeData.AxisX, ResizeData.nAxisUnit);
  ResizeData.StepsY.Setup(ResizeData.AxisY, ResizeData.nAxisUnit);
  auto clamp = [](int32_t size, const TWAxisData& axis) {
    size = std::max(size, axis.nMin);
    return axis.nMax > 0 ? std::min(size, axis.nMax) : size;
  };
  Rect.right = Rect.left + clamp(W(), ResizeData.StepsX);
  Rect.bottom = Rect.top + clamp(H(), ResizeData.StepsY);
  bNeedsUpdate = false;
  if (layOut() && !bFits && Status != kStatusNotShowing) {
    Status = kStatusInvalid;
    ErrorText = ResourceText(kDoesNotFit).toLocal8Bit();
  }
  bNeedsUpdate = false;
  updateGroup();
}

bool TRTFText::layOut() {
  if (!Label)
    return false;
  TDC* reference = Label->GetPrnDC();
  std::unique_ptr<TPrintDC> temporary;
  if (!reference)
    if (TVoraBasePrinter* printer = Label->GetSupervisor().GetPrinter())
      reference = (temporary = TVoraBasePrinter::CreatePrintDC(printer->GetSetup())).get();
  if (!reference)
    return false;
  const TRect device = Label->GetPrinterXY().LPtoDP(Rect);
  TRect box(0, 0, std::abs(device.Width()), std::abs(device.Height()));
  if (GetRotation90() % 2)
    box = TRect(0, 0, box.bottom, box.right);
  TVoraRichEdit edit(box, this, reference);
  edit.SetContents(Contents);
  edit.UpdateContents();
  RTFBestFit fit(&edit);
  fit.SetContents(Contents);
  if (bBestFit) {
    fit.Fit(nMinFitSize, nMaxFitSize);
  } else if (bVariableHeight) {
    RTFVariableHeight height(&edit, this);
    height.SetContents(Contents);
    height.Resize(box);
    edit.UpdateContents();
  }
  bFits = fit.CheckFitSize();
  return true;
}

void TRTFText::Show(TDC& dc, const TLRect& area) {
  if ((SelState == NotSelected || SelState == Selected || SelState == EditedInPlace) && !hPicture.IsNull() && Label) {
    const int q = GetRotation90() & 3;
    const TRect device = deviceRectOf(Rect);
    TLRect turned = Rect;
    if (q % 2)
      turned = TLRect(Rect.left, Rect.top, Rect.left + H(), Rect.top + W());
    const TRect target = deviceRectOf(turned);
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(device);
    // The picture's top-left corner goes where the turn puts it.
    const TPoint origins[] = {{target.left, target.top},
                              {target.left, target.top + target.Width()},
                              {target.right, target.bottom},
                              {target.left + target.Height(), target.top}};
    dc.SetGraphicsMode(Gdi::GM_ADVANCED);
    dc.SetWorldTransform(QuarterTurnBy(q, origins[q].x, origins[q].y));
    const TRect picture(0, 0, target.Width(), target.Height());
    // A printer's page (an office printer's, or an older label printer's that takes no bitmap of the
    // text) is not of the picture's resolution: the picture goes onto it as an image.
    if (dc.GetDeviceCaps(DeviceCaps::TECHNOLOGY) == DeviceCaps::DT_RASPRINTER)
      hPicture.PlayAsImageOnto(dc, picture);
    else
      hPicture.PlayOnto(dc, picture);
    dc.RestoreDC(saved);
  }
  TObject::Show(dc, area);
  if (!designMarksWanted())
    return;
  drawPrinterElementMark(dc, false);
  const TRect device = deviceRectOf(Rect);
  dc.SelectStockObject(Gdi::NULL_BRUSH);
  if (DeskTop.bViewParagraphs && SelState == NotSelected) {
    dc.SelectObject(TPen(TColor::Black, 1, Gdi::PS_DASH));
    dc.Rectangle(device);
    dc.RestorePen();
  }
  if (Status == kStatusInvalid) {
    dc.SelectObject(TPen(kInvalidFrame));
    dc.Rectangle(device);
    dc.RestorePen();
  }
  dc.RestoreBrush();
}

int TRTFText::Print(TVoraPrintDC& dc, const TRect& area, int) {
  if (Label && Label->GetSupervisor().GetVersion() >= kFirstRtfBitmapVersion)
    return PrintAsGraphics(dc, area);
  Show(dc, Rect);
  return 0;
}
