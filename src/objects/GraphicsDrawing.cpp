// The picture object's size limits and steps, its drawing caches (the turned picture and the 1-bit
// rendering for the maker's drivers) and its drawing on the screen, in previews and into a page.

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"
#include "core/PictureWrappers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kSmallestDots = 5;
constexpr int kCardGraphicMissing = 15022;
// The 1-bit rendering goes through bands of about this many pixels.
constexpr int kBandPixels = 512000;
// A 1-bit rendering above this many pixels is not made (as the image library refuses pictures).
constexpr int64_t kMaxPrintPixels = int64_t{1} << 26;

// A rotation of the free angle in degrees as quarter turns.
int QuarterOf(int degrees) {
  // Each quarter covers the 90 degrees around it: 134 gives 1, 314 gives 3 and 315 gives 0. Angles
  // outside 0 to 359 are not normalized and give 0.
  if (degrees >= 45 && degrees < 135)
    return 1;
  if (degrees >= 135 && degrees < 225)
    return 2;
  return degrees >= 225 && degrees < 315 ? 3 : 0;
}

// The allowed size closest to the extent; a tie takes the larger one.
int32_t StepIndex(const TWAxisData& steps, int32_t extent) {
  // Needs ascending sizes. The scan stops at the first size not below the extent, or at the last
  // one, and then weighs it against its lower neighbour. With 100, 200 and 300, an extent of 140
  // gives index 0 (40 against 60), 150 gives 1 and 900 gives 2.
  int i = 0;
  const int last = steps.nSizes() - 1;
  while (i < last && extent > steps.pSizes[static_cast<size_t>(i)])
    ++i;
  if (i > 0 && extent - steps.pSizes[static_cast<size_t>(i - 1)] < steps.pSizes[static_cast<size_t>(i)] - extent)
    --i;
  return i;
}

}  // namespace

TLSize ResizeGraphicsObject(int mode, TLSize natural, const TLRect& frame, int rotation) {
  const TLSize frameSize(frame.Width(), frame.Height());
  if (mode != TGraphics::NaturalSize && mode != TGraphics::FitInside)
    return frameSize;
  // The second remainder brings negative angles into 0 to 359: -90 becomes 270, which leaves a at
  // 0 and swaps the sides below as an odd quarter.
  const int t = ((rotation % 360) + 360) % 360;
  const double a = (t % 90) * 3.1415 / 180.0;
  // The sides of the upright box around the turned picture; a stays below 90 degrees, so both
  // terms add up without sign handling.
  double w = natural.cx * std::cos(a) + natural.cy * std::sin(a);
  double h = natural.cx * std::sin(a) + natural.cy * std::cos(a);
  if ((t / 90) % 2 != 0)
    std::swap(w, h);
  if (mode == TGraphics::NaturalSize)
    return TLSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  if (w <= 0.0 || h <= 0.0)
    return frameSize;
  // The height that the full frame width would need. A 200 x 100 picture in a 400 x 100 frame
  // needs 200, more than there is, so the height decides and the result is 200 x 100; in a 400 x
  // 300 frame it is 400 x 200.
  const double fitted = std::trunc(frameSize.cx * h / w);
  if (frameSize.cy < fitted)
    return TLSize(static_cast<int32_t>(frameSize.cy * w / h), frameSize.cy);
  return TLSize(frameSize.cx, static_cast<int32_t>(fitted));
}

void TGraphics::GetLimits() {
  // RotateFlag also tells the unit of Rotation, degrees for kFreeAngle and quarter turns
  // otherwise, so the old flag is kept to see whether Rotation must be converted at the end.
  const unsigned char before = RotateFlag;
  ResizeData.nAxisUnit = kAxisUnitPrinterDots;
  if (!bMemoryCard || GetVariable()) {
    ResizeData.AxisX.Reset();
    ResizeData.AxisY.Reset();
    ResizeData.AxisX.nMin = kSmallestDots;
    ResizeData.AxisY.nMin = kSmallestDots;
    RotateFlag = bMemoryCard ? kAllQuarters : kFreeAngle;
    ResizeFlag = 255;
    ResizeData.bTurnsContents = true;
    ResizeData.bCornerProportional = true;
    const TLSize natural = toLabelUnits(PixelSize);
    if (ResizeData.StepsX.HasSizes())
      ResizeData.StepsX.nCurrent = natural.cx;
    if (ResizeData.StepsY.HasSizes())
      ResizeData.StepsY.nCurrent = natural.cy;
  } else {
    const QString download = DeskTop.SystemFile(QStringLiteral("download.bmp"));
    // The download placeholder is no name the card knows, so the lookup then uses the original
    // file name.
    const TVoraContents name =
        FileName.IsEmpty() || FileName.GetWide() == download ? OrigFileName : FileName;
    if (!Label || !Label->GetSupervisor().GetMCInfo(name.GetNarrow(), MCGraphic)) {
      ExtVoraError.AddError(kCardGraphicMissing, TVoraContents("FileName=") + FileName);
      // Leaves early with the rotation and the axis limits untouched; the failure shows in Status
      // and the error list.
      Status = kStatusCardGraphicMissing;
      return;
    }
    ResizeData.AxisX.nMin = MCGraphic.Width();
    ResizeData.AxisY.nMin = MCGraphic.Height();
    int rotateFlag = RotateFlag;
    Label->GetSupervisor().GetMCGraphicsDimensions(ResizeData.AxisX, ResizeData.AxisY, rotateFlag, bMCOption1,
                                                   bMCOption2);
    RotateFlag = static_cast<unsigned char>(rotateFlag);
    ResizeData.bTurnsContents = true;
    ResizeData.bCornerProportional = false;
    if (!ResizeData.StepsX.HasSizes())
      ResizeData.StepsX.nCurrent = 0;
    if (!ResizeData.StepsY.HasSizes())
      ResizeData.StepsY.nCurrent = 0;
  }
  if (isMetaFile()) {
    RotateFlag = kAllQuarters;
    return;
  }
  if (RotateFlag == before)
    return;
  if (RotateFlag == kFreeAngle) {
    // Values 0 to 3 are taken as quarter turns, so 3 becomes 270; larger ones already count as
    // degrees and stay.
    if (Rotation >= 0 && Rotation <= 3)
      Rotation *= 90;
  } else {
    Rotation = QuarterOf(Rotation);
  }
}

void TGraphics::SetupSizes() {
  const bool odd = GetRotation90() % 2 != 0;
  const int32_t width = odd ? H() : W();
  const int32_t height = odd ? W() : H();
  auto pick = [](const TAxisData& axis, TWAxisData& steps, int32_t extent) {
    // nCurrent has two meanings: the extent itself when the axis has no factors or sizes,
    // otherwise an index into the sizes. CardGraphicPayload uses that index to pick the
    // magnification factor.
    steps.nCurrent = axis.nFactors == 0 || !steps.HasSizes() ? extent : StepIndex(steps, extent);
  };
  pick(ResizeData.AxisX, ResizeData.StepsX, width);
  pick(ResizeData.AxisY, ResizeData.StepsY, height);
}

void TGraphics::Update() {
  // The steps must be set up first, because SetupSizes searches their sizes.
  ResizeData.StepsX.Setup(ResizeData.AxisX, ResizeData.nAxisUnit);
  ResizeData.StepsY.Setup(ResizeData.AxisY, ResizeData.nAxisUnit);
  SetupSizes();
  bNeedsUpdate = false;
  if (isRaster() && pDib) {
    // Both caches are dropped before rebuilding, so a failed or skipped step leaves null and not a
    // picture of the former size or angle.
    pTransformedDib.reset();
    pPrintDib.reset();
    if (NeedExtraDisplay()) {
      const int degrees = rotationDegrees();
      pTransformedDib = dibTransform(*pDib, degrees, bHorzMirror, bVertMirror);
      if (pTransformedDib)
        TransformedSize = TSize(pTransformedDib->Width(), pTransformedDib->Height());
    }
  }
  if (Label) {
    TLRect rect = Rect;
    TRect device = Label->GetCurrentXY().LPtoDP(rect);
    // A rectangle that maps to less than one device pixel is widened by one label unit on each
    // side and mapped again. The result can still be zero, which buildPrintDib checks for.
    if (std::abs(device.Width()) < 1 || std::abs(device.Height()) < 1) {
      rect = TLRect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
      device = Label->GetCurrentXY().LPtoDP(rect);
    }
    DeviceSize = TSize(std::abs(device.Width()), std::abs(device.Height()));
    if (isRaster() && pDib && Label->GetSupervisor().IsVoraPrinter())
      buildPrintDib(pTransformedDib ? *pTransformedDib : *pDib);
  }
  followGroupAfterLayout();
}

// The picture in black and white at the device size, stretched band by band so that no band grows
// beyond about 512,000 pixels; a band has at least one row however wide the picture is.
void TGraphics::buildPrintDib(const TDib& source) {
  const int w = DeviceSize.cx;
  const int h = DeviceSize.cy;
  // The product is taken in 64 bits because two int sides could overflow. On return pPrintDib
  // stays null, as Update has reset it.
  if (w < 1 || h < 1 || int64_t{w} * h > kMaxPrintPixels)
    return;
  const int dpiX = Label->GetPrinterXY().logPixels.cx > 0 ? Label->GetPrinterXY().logPixels.cx : 300;
  const int dpiY = Label->GetPrinterXY().logPixels.cy > 0 ? Label->GetPrinterXY().logPixels.cy : 300;
  const TBitmap mono(w, h, 1);
  TMemoryDC out(mono, dpiX, dpiY);
  out.PatBlt(TRect(0, 0, w, h), Gdi::WHITENESS);
  // A width of 2000 gives bands of 256 rows; above 512000 the division gives 0 and the maximum
  // keeps the loop advancing.
  const int rows = std::max(1, kBandPixels / w);
  const int sourceHeight = source.Height();
  for (int sum = 0; sum < h; sum += rows) {
    const int n = std::min(rows, h - sum);
    // Source rows from the bottom, as the band's rows from the bottom of the picture.
    const int first = static_cast<int>(int64_t{sum} * sourceHeight / h);
    // When the picture is enlarged so far that a band covers less than one source row, it still
    // gets one. With 100 source rows, h 1000 and bands of 256, the second band takes rows 25 up to
    // 51.
    const int last = std::max(first + 1, static_cast<int>(int64_t{sum + n} * sourceHeight / h));
    // A bottom-up source stores its lowest row first, so first serves as it is; otherwise the
    // range is counted from the other end, and 25 to 51 of 100 starts at 49.
    const int top = source.IsBottomUp() ? first : sourceHeight - last;
    const TBitmap band(w, n, 24);
    TMemoryDC bandDC(band, dpiX, dpiY);
    bandDC.PatBlt(TRect(0, 0, w, n), Gdi::WHITENESS);
    // This mode combines dropped pixels with the kept ones by AND, so thin dark lines survive
    // shrinking. The band is in colour; the reduction to 1 bit happens in the BitBlt to out.
    bandDC.SetStretchBltMode(Gdi::BLACKONWHITE);
    bandDC.StretchDIBits(TRect(0, 0, w, n), TRect(0, top, source.Width(), top + (last - first)), source, Gdi::SRCCOPY);
    out.BitBlt(TRect(0, h - sum - n, w, h - sum), bandDC, TPoint(0, 0), Gdi::SRCCOPY);
  }
  pPrintDib = std::make_unique<TDib>(out.GetBitmap());
}

void TGraphics::Rotate(const TLRect& area) {
  TObject::Rotate(area);
  // Only marks the cached pictures as stale; Update rebuilds them and clears the flag.
  bNeedsUpdate = true;
}

void TGraphics::ResizeBy(const TLSize& offset) {
  bNeedsUpdate = true;
  TObject::ResizeBy(offset);
}
