// Editing the layout of a stock's label material by dragging its lines and handles.
#include "label/LabelStockLayout.h"

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "platform/GdiObjects.h"
#include "platform/TDC.h"
#include "label/TLabelViewData.h"
#include "label/ViewChildFrame.h"

#include <algorithm>
#include <array>

namespace {

// Layout lines run this far (10 mm) beyond the paper.
constexpr int32_t kBeyondPaper = 1000;
// A label is at least 10 mm long and wide.
constexpr int32_t kSmallestLabel = 1000;
constexpr int kStockHandleSize = 5;
// With a size of 5, a half of 2 puts the point on the middle pixel: a centred handle at x = 100
// runs from 98 to 103.
constexpr int kHandleHalf = 2;

// Where a handle hangs off its point: centred, below the end of a vertical line, or beyond the end
// of a horizontal one.
enum class HandlePlace { Centred, BelowEnd, BeyondEnd };

void DrawHandle(TDC& dc, const TPoint& at, HandlePlace place) {
  const int left = place == HandlePlace::BeyondEnd ? at.x : at.x - kHandleHalf;
  const int top = place == HandlePlace::BelowEnd ? at.y : at.y - kHandleHalf;
  dc.Rectangle(TRect(left, top, left + kStockHandleSize, top + kStockHandleSize));
}

}  // namespace

void LabelStockLayout::stockLine(TDC& dc, const TLPoint& from, const TLPoint& to) const {
  dc.MoveTo(Label.d->screenPoint(from));
  dc.LineTo(Label.d->screenPoint(to));
}

// The vertical line at x and the horizontal line at y over the paper and 10 mm beyond.
TLPoint LabelStockLayout::verticalEnd(int32_t x, bool top) const {
  // Coordinates start at the label's corner, so the paper's top edge lies at minus LabelOffsetY.
  // With an offset of 200 and a paper height of 5000 the line runs from -1200 to 5800.
  return TLPoint(x, top ? -kBeyondPaper - Label.GetSettings().LabelOffsetY
                        : Label.GetSettings().PhysPageSizeY - Label.GetSettings().LabelOffsetY + kBeyondPaper);
}

TLPoint LabelStockLayout::horizontalEnd(int32_t y, bool left) const {
  return TLPoint(left ? -kBeyondPaper - Label.GetSettings().LabelOffsetX
                      : Label.GetSettings().PhysPageSizeX - Label.GetSettings().LabelOffsetX + kBeyondPaper, y);
}

void LabelStockLayout::verticalHandles(TDC& dc, int32_t x) const {
  DrawHandle(dc, Label.d->screenPoint(verticalEnd(x, true)), HandlePlace::Centred);
  DrawHandle(dc, Label.d->screenPoint(verticalEnd(x, false)), HandlePlace::BelowEnd);
}

void LabelStockLayout::horizontalHandles(TDC& dc, int32_t y) const {
  DrawHandle(dc, Label.d->screenPoint(horizontalEnd(y, true)), HandlePlace::Centred);
  DrawHandle(dc, Label.d->screenPoint(horizontalEnd(y, false)), HandlePlace::BeyondEnd);
}

// At a zero gap the label's edge line and the gap line fall on the same place, so bZeroGapToggle
// picks which of the two is drawn. With a gap above zero both are drawn.
bool LabelStockLayout::showsEdgeLine(int32_t gap) const { return gap > 0 || !bZeroGapToggle; }

bool LabelStockLayout::showsGapLine(int32_t gap) const { return gap > 0 || bZeroGapToggle; }

// Draws the lines in the normal mode first and the handles over them in XOR mode: green for the
// label's origin, black for its far edges, blue for the end of the gap.
void LabelStockLayout::PaintStockLines(TDC& dc) {
  const TLabelSettings& s = Label.GetSettings();
  const auto both = [&](int32_t x, int32_t y) {
    stockLine(dc, verticalEnd(x, true), verticalEnd(x, false));
    stockLine(dc, horizontalEnd(y, true), horizontalEnd(y, false));
  };
  dc.SelectObject(TPen(TColor(0, 255, 0)));
  both(0, 0);
  dc.SelectObject(TPen(TColor::Black));
  if (showsEdgeLine(s.GapX))
    stockLine(dc, verticalEnd(s.LabelSizeX, true), verticalEnd(s.LabelSizeX, false));
  if (showsEdgeLine(s.GapY))
    stockLine(dc, horizontalEnd(s.LabelSizeY, true), horizontalEnd(s.LabelSizeY, false));
  dc.SelectObject(TPen(TColor(0, 0, 255)));
  if (showsGapLine(s.GapX))
    stockLine(dc, verticalEnd(s.LabelSizeX + s.GapX, true), verticalEnd(s.LabelSizeX + s.GapX, false));
  if (showsGapLine(s.GapY))
    stockLine(dc, horizontalEnd(s.LabelSizeY + s.GapY, true), horizontalEnd(s.LabelSizeY + s.GapY, false));

  // In XOR mode a second drawing of the same handle restores what was beneath it. It also means
  // that two handles on the same spot cancel each other, which the size checks below prevent.
  const int mode = dc.SetROP2(Gdi::R2_XORPEN);
  dc.SelectObject(TPen(TColor::White));
  dc.SelectObject(TBrush(TColor::White));
  verticalHandles(dc, 0);
  horizontalHandles(dc, 0);
  verticalHandles(dc, s.LabelSizeX);
  horizontalHandles(dc, s.LabelSizeY);
  // One screen pixel in label units. A gap no wider than this would put its handle on top of the
  // size handle and wipe it out.
  const TLSize pixel = Label.GetScreenXY().DPtoLP(TSize(1, 1));
  if (s.GapX > pixel.cx)
    verticalHandles(dc, s.LabelSizeX + s.GapX);
  if (s.GapY > pixel.cy)
    horizontalHandles(dc, s.LabelSizeY + s.GapY);
  DrawHandle(dc, Label.d->screenPoint(TLPoint(s.RadiusX / 2, 0)), HandlePlace::Centred);
  // With both radii within a pixel, the two radius handles would meet at the label's corner and
  // cancel out, so only the X handle is drawn.
  if (s.RadiusX > pixel.cx || s.RadiusY > pixel.cy)
    DrawHandle(dc, Label.d->screenPoint(TLPoint(0, s.RadiusY / 2)), HandlePlace::Centred);
  dc.SetROP2(mode);
  dc.RestoreObjects();
  PaintStockInfo();
}

void LabelStockLayout::PaintStockInfo() {
  if (!Label.GetViewData())
    return;
  if (ViewChildFrame* child = Label.GetViewData()->GetChild())
    child->UpdateDimDialog();
}

// The pointer leads straight into the label's settings, so writing through it changes them. An
// unknown code gives null.
int32_t* LabelStockLayout::stockValue(int code) {
  TLabelSettings& s = Label.GetSettings();
  switch (code) {
  case StockOffsetX: return &s.LabelOffsetX;
  case StockOffsetY: return &s.LabelOffsetY;
  case StockSizeX: return &s.LabelSizeX;
  case StockSizeY: return &s.LabelSizeY;
  case StockGapX: return &s.GapX;
  case StockGapY: return &s.GapY;
  case StockRadiusX: return &s.RadiusX;
  case StockRadiusY: return &s.RadiusY;
  default: return nullptr;
  }
}

// Keeps the value a drag starts from. It has to run before UpdateStock and PaintLine for the same
// code, as both measure from SavedStockValue; an unknown code leaves the former value in place.
void LabelStockLayout::SaveStock(int code) {
  if (const int32_t* value = stockValue(code))
    SavedStockValue = *value;
}

void LabelStockLayout::PrepareForStocking() {
  bStocking = true;
  TPoint least, largest(TLabelSettings::kDefaultMaxExtent, TLabelSettings::kDefaultMaxExtent);
  // When the printer gives no extents, largest is set to the default again, so nothing the failed
  // call may have written is used.
  if (!Label.GetSettings().printerExtents(least, largest))
    largest = TPoint(TLabelSettings::kDefaultMaxExtent, TLabelSettings::kDefaultMaxExtent);
  // Printer extents are in tenths of a millimetre and label sizes in hundredths, so an extent of
  // 2100 becomes 21000, or 210 mm.
  MaxPaperSize = TLSize(largest.x * 10, largest.y * 10);
  // EndStocking compares the paper with this size to decide whether the view must be arranged
  // again.
  StartPaperSize = TLSize(Label.GetSettings().PhysPageSizeX, Label.GetSettings().PhysPageSizeY);
  if (!Label.GetSettings().bSheetLayout)
    bZeroGapToggle = false;
}

// Draws the handles of the dragged value and the outlines of the labels with the pens and drawing
// mode already set in dc.
void LabelStockLayout::PaintLine(TDC& dc, int code) {
  const TLabelSettings& s = Label.GetSettings();
  // How far the offset has moved since SaveStock: 300 dragged to 500 gives 200. Each difference
  // has a meaning only for its own offset code, because SavedStockValue holds just the one value
  // being dragged.
  const int32_t movedX = s.LabelOffsetX - SavedStockValue;
  const int32_t movedY = s.LabelOffsetY - SavedStockValue;
  switch (code) {
  case StockOffsetX: verticalHandles(dc, movedX); break;
  case StockOffsetY: horizontalHandles(dc, movedY); break;
  case StockSizeX: verticalHandles(dc, s.LabelSizeX); break;
  case StockSizeY: horizontalHandles(dc, s.LabelSizeY); break;
  case StockGapX: verticalHandles(dc, s.LabelSizeX + s.GapX); break;
  case StockGapY: horizontalHandles(dc, s.LabelSizeY + s.GapY); break;
  case StockRadiusX: DrawHandle(dc, Label.d->screenPoint(TLPoint(s.RadiusX / 2, 0)), HandlePlace::Centred); break;
  case StockRadiusY: DrawHandle(dc, Label.d->screenPoint(TLPoint(0, s.RadiusY / 2)), HandlePlace::Centred); break;
  default: return;
  }
  const TLPoint start(code == StockOffsetX ? movedX : 0, code == StockOffsetY ? movedY : 0);
  // The radius settings are passed as the full width and height of the corner's ellipse, so the
  // curve ends at half of them. That is why the radius handles sit at RadiusX / 2 and RadiusY / 2.
  const TSize corner = Label.GetScreenXY().LPtoDP(TLSize(s.RadiusX, s.RadiusY));
  Label.d->walkPaintedLabels(dc, start, s.WebX, s.WebY, [&](int64_t, const TLRect& cell) {
    dc.RoundRect(Label.d->screenRect(cell), corner);
    return true;
  });
  PaintStockInfo();
}

// Each new value is the saved one plus the movement, so movement must be the whole distance since
// SaveStock, not the step since the last call. Repeated calls then do not add up, and a value held
// at a limit follows the pointer back.
void LabelStockLayout::UpdateStock(int code, const TSize& movement) {
  TLabelSettings& s = Label.GetSettings();
  const TLSize moved = Label.GetScreenXY().DPtoLP(movement);
  const int32_t dx = moved.cx;
  const int32_t dy = moved.cy;
  const int32_t saved = SavedStockValue;
  const bool sheet = s.bSheetLayout;
  switch (code) {
  case StockOffsetX:
    s.LabelOffsetX = std::max(saved + dx, 0);
    fitOnPaper(true, false);
    break;
  case StockOffsetY:
    s.LabelOffsetY = std::max(saved + dy, 0);
    fitOnPaper(false, false);
    break;
  case StockSizeX:
    s.LabelSizeX = std::max(saved + dx, kSmallestLabel);
    fitOnPaper(true, true);
    // The radius is limited after fitOnPaper, which may have shortened the label further.
    s.RadiusX = std::min(s.RadiusX, s.LabelSizeX);
    break;
  case StockSizeY:
    s.LabelSizeY = std::max(saved + dy, kSmallestLabel);
    fitOnPaper(false, true);
    s.RadiusY = std::min(s.RadiusY, s.LabelSizeY);
    break;
  case StockGapX:
    // Only sheets have a gap that can be dragged; on a roll the value stays as it was.
    if (sheet) {
      s.GapX = std::max(saved + dx, 0);
      fitGap(true);
    }
    break;
  case StockGapY:
    if (sheet) {
      s.GapY = std::max(saved + dy, 0);
      fitGap(false);
    }
    break;
  // The handle sits at half the radius, so the radius changes by twice the movement to keep it
  // under the pointer: 200 moved by 50 becomes 300, and the handle goes from 100 to 150.
  case StockRadiusX: s.RadiusX = std::clamp(saved + 2 * dx, 0, s.LabelSizeX); break;
  case StockRadiusY: s.RadiusY = std::clamp(saved + 2 * dy, 0, s.LabelSizeY); break;
  default: return;
  }
  if (sheet)
    s.FitLabelsOnPage();
  s.SetUnits(&Label);
}

// The offset and size along one axis stay within the paper: a roll's paper grows with them up to
// the printer's largest and takes their sum; a sheet keeps its paper and its gap shrinks to fit.
// The value that was dragged (the size, or the offset) gives way.
void LabelStockLayout::fitOnPaper(bool alongX, bool sizeGivesWay) {
  // With a limit of 21000, an offset of 2000 and a size of 20000, a dragged size is cut to 19000,
  // while a dragged offset is cut to 1000.
  TLabelSettings& s = Label.GetSettings();
  int32_t& offset = alongX ? s.LabelOffsetX : s.LabelOffsetY;
  int32_t& size = alongX ? s.LabelSizeX : s.LabelSizeY;
  const int32_t limit = s.bSheetLayout ? (alongX ? s.PhysPageSizeX : s.PhysPageSizeY)
                                       : (alongX ? MaxPaperSize.cx : MaxPaperSize.cy);
  if (offset + size > limit) {
    if (sizeGivesWay)
      size = limit - offset;
    else
      offset = limit - size;
  }
  if (s.bSheetLayout) {
    // The paper is now known to hold offset and size, so the gap can take what is left. Returning
    // here keeps a sheet's paper size untouched.
    fitGap(alongX);
    return;
  }
  // A roll's three paper sizes are set together to the same sum, so they agree along this axis.
  for (int32_t* paper : alongX ? std::array{&s.PhysPageSizeX, &s.PageSizeX, &s.PaperSizeX}
                               : std::array{&s.PhysPageSizeY, &s.PageSizeY, &s.PaperSizeY})
    *paper = offset + size;
}

// Needs offset and size to fit on the paper already, or the gap would turn negative; fitOnPaper
// sees to that before calling it. With 21000 of paper and 20000 used, a gap of 1500 becomes 1000.
void LabelStockLayout::fitGap(bool alongX) {
  TLabelSettings& s = Label.GetSettings();
  const int32_t paper = alongX ? s.PhysPageSizeX : s.PhysPageSizeY;
  const int32_t used = alongX ? s.LabelOffsetX + s.LabelSizeX : s.LabelOffsetY + s.LabelSizeY;
  int32_t& gap = alongX ? s.GapX : s.GapY;
  if (used + gap > paper)
    gap = paper - used;
}

void LabelStockLayout::EndStocking() {
  bStocking = false;
  if (TLSize(Label.GetSettings().PhysPageSizeX, Label.GetSettings().PhysPageSizeY) == StartPaperSize)
    return;
  // A roll's new length and width also go into the printer's settings, before the view is arranged
  // for the changed paper.
  if (!Label.GetSettings().bSheetLayout)
    Label.d->writePaperIntoDevMode(Label.GetSettings().PageSizeX, Label.GetSettings().PageSizeY);
  Label.ArrangeWorkPlace(TLabel::FitPage);
}
