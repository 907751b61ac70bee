// Drawing a picture object: the raster picture stretched into its rectangle (copying, masking or
// inverting as the printer's driver wants it), metafiles played turned by quarter turns, a
// variable-fed picture fitted (and cropped to its frame) in the design view, and the design marks.

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "printer/TSVisor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

enum class DrawMode { Mask, Invert, Copy };

constexpr int kCopyingDrawMode = 2;
// Device units by which the object's size may move before the caches are rebuilt.
constexpr int kRedrawSlack = 2;

// The driver's draw-mode word: 1 inverts, 2 copies, anything else masks.
DrawMode DrawModeOf(int word) {
  switch (word) {
  case 1: return DrawMode::Invert;
  case 2: return DrawMode::Copy;
  default: return DrawMode::Mask;
  }
}

uint32_t RopOf(DrawMode mode) {
  switch (mode) {
  case DrawMode::Invert: return Gdi::SRCINVERT;
  case DrawMode::Copy: return Gdi::SRCCOPY;
  default: return Gdi::SRCAND;
  }
}

// The transform that turns the plane by q quarter turns (counter-clockwise on the page) about centre.
XFORM QuarterTurn(int q, const TPoint& centre) {
  const double angle = q * 180 * 3.14 / 360;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  XFORM x{};
  x.eM11 = static_cast<float>(c);
  x.eM12 = static_cast<float>(s);
  x.eM21 = static_cast<float>(-s);
  x.eM22 = static_cast<float>(c);
  x.eDx = static_cast<float>(centre.x - c * centre.x + s * centre.y);
  x.eDy = static_cast<float>(centre.y - s * centre.x - c * centre.y);
  return x;
}

}  // namespace

void TGraphics::Show(TDC& dc, const TLRect& area) {
  if ((FileName.IsEmpty() && GetVariable()) || (bMemoryCard && DeskTop.bPrintingLabel))
    return;
  if (!Label) {
    TObject::Show(dc, area);
    return;
  }
  if (isRaster() && pDib) {
    const TRect device = Label->GetCurrentXY().LPtoDP(Rect);
    const bool moved = std::abs(std::abs(device.Width()) - DeviceSize.cx) > kRedrawSlack ||
                       std::abs(std::abs(device.Height()) - DeviceSize.cy) > kRedrawSlack;
    if (bNeedsUpdate || (moved && SelState <= Selected))
      Update();
  }
  const DrawMode mode = DrawModeOf(pictureDrawModeWord());
  const bool standIn = printDibStandsIn();
  const TSize transformedSize = TransformedSize;
  if (standIn) {
    std::swap(pTransformedDib, pPrintDib);
    TransformedSize = TSize(pTransformedDib->Width(), pTransformedDib->Height());
  }
  const TDib* shown = pTransformedDib ? pTransformedDib.get() : pDib.get();
  TLRect frame = Rect;
  TSize sourceSize = pTransformedDib ? TransformedSize : PixelSize;
  TRect source(0, 0, sourceSize.cx, sourceSize.cy);
  if (GetVariable() && !Label->IsPrinterTransformCurrent())
    fitForDesignView(frame, source);
  if (SelState < Moving) {
    const TRect dest = deviceRectOf(frame);
    if (isRaster()) {
      if (shown) {
        // Only what the picture holds: a size read from a damaged record may claim more.
        const int32_t left = std::clamp(source.left, 0, shown->Width());
        const int32_t top = std::clamp(source.top, 0, shown->Height());
        source = TRect(left, top, std::clamp(source.right, left, shown->Width()),
                       std::clamp(source.bottom, top, shown->Height()));
        const int oldMode = dc.SetStretchBltMode(pDib->BitsPixel() > 2 ? Gdi::COLORONCOLOR : Gdi::BLACKONWHITE);
        dc.StretchDIBits(dest, source, *shown, RopOf(mode));
        dc.SetStretchBltMode(oldMode);
      }
      if (mode == DrawMode::Invert)
        dc.PatBlt(dest, Gdi::DSTINVERT);
    } else if (isMetaFile()) {
      drawMetaFile(dc, dest);
    }
    if (!Label->GetPreviewFlag())
      showDesignMarks(dc);
  }
  if (standIn) {
    std::swap(pTransformedDib, pPrintDib);
    TransformedSize = transformedSize;
  }
  TObject::Show(dc, area);
}

int TGraphics::pictureDrawModeWord() const {
  if (!Label)
    return 0;
  const TSVisor& visor = Label->GetSupervisor();
  // A full-colour page printed as one picture is covered, never inverted.
  if (visor.FullColorGraphics() && Label->PrintsAsOnePicture())
    return kCopyingDrawMode;
  return visor.GetDrawMode();
}

// The one-bit rendering made for a label printer stands in for the picture while a simulation run
// or a page printed as one picture draws on such a printer in black and white.
bool TGraphics::printDibStandsIn() const {
  const TSVisor& visor = Label->GetSupervisor();
  if (!pPrintDib || !visor.IsVoraPrinter() || visor.FullColorGraphics() || !Label->IsPrinterTransformCurrent())
    return false;
  return Label->GetPrintState().IsSimulation() || visor.GetDrawMode() == TSVisor::kWholeLabelBitmap || Label->PrintsAsOnePicture();
}

// A variable-fed picture shows at the size its value would print at; where that passes the
// designed frame the picture is cut to the frame.
void TGraphics::fitForDesignView(TLRect& frame, TRect& source) {
  if (PixelSize.cx == 0 && PixelSize.cy == 0)
    PixelSize = toPrinterDots(TLSize(W(), H()));
  const TLRect designed = Rect;
  const int degrees = rotationDegrees();
  SetNewRect(ResizeGraphicsObject(ResizeMode, toLabelUnits(PixelSize), designed, degrees));
  frame = Rect;
  if (designed.Width() < frame.Width() || designed.Height() < frame.Height()) {
    const TLRect part(std::max(frame.left, designed.left), std::max(frame.top, designed.top),
                      std::min(frame.right, designed.right), std::min(frame.bottom, designed.bottom));
    const TSize offset = toPrinterDots(TLSize(part.left - frame.left, part.top - frame.top));
    const TSize size = toPrinterDots(TLSize(part.Width(), part.Height()));
    // DIB rows count from the bottom.
    source = TRect(offset.cx, source.Height() - offset.cy - size.cy, offset.cx + size.cx, source.Height() - offset.cy);
    frame = part;
  }
  Rect = designed;
}

// Played into the destination, turned by the object's quarter turns about its centre.
void TGraphics::drawMetaFile(TDC& dc, const TRect& dest) {
  int q = RotateFlag == kFreeAngle ? GetRotation90() : Rotation % 4;
  if (q > 0)
    q = 4 - q;
  const int saved = dc.SaveDC();
  const int oldRop = dc.SetROP2(Gdi::R2_COPYPEN);
  TRect play = dest;
  if (q != 0) {
    const TPoint centre((dest.left + dest.right) / 2, (dest.top + dest.bottom) / 2);
    if (q % 2 != 0) {
      const int32_t halfW = dest.Height() / 2;
      const int32_t halfH = dest.Width() / 2;
      play = TRect(centre.x - halfW, centre.y - halfH, centre.x - halfW + dest.Height(), centre.y - halfH + dest.Width());
    }
    dc.SetGraphicsMode(Gdi::GM_ADVANCED);
    dc.SetWorldTransform(QuarterTurn(q, centre));
  }
  if (pMetaFile)
    pMetaFile->PlayOnto(dc, play);
  else if (pEnhMetaFile)
    pEnhMetaFile->PlayOnto(dc, play);
  dc.SetROP2(oldRop);
  dc.RestoreDC(saved);
}

void TGraphics::showDesignMarks(TDC& dc) {
  const bool onScreen = !Label->IsPrinterTransformCurrent();
  const TRect frame = deviceRectOf(Rect);
  const TRect outside(frame.left - 1, frame.top - 1, frame.right + 1, frame.bottom + 1);
  if (GetVariable() && onScreen && !Label->GetProduction())
    dc.FrameRect(outside, TBrush(TColor(0, 255, 255)));
  if (bMemoryCard)
    dc.FrameRect(outside, TBrush(TColor(128, 128, 255)));
  if ((Status == kStatusInvalid || bPlaceholder) && onScreen)
    dc.FrameRect(outside, TBrush(TColor(255, 128, 128)));
}
