// How a shape keeps its derived fields right while it is edited: the update after a change, selection
// by the edges of a hollow rectangle, interactive resizing (a straight line turning between
// horizontal and vertical, squares kept square, overlapping edges refused), quarter turns, and the
// geometry of diagonal lines, whose angle and length follow from the box and the thickness.

#include "objects/TRectangle.h"

#include "core/TXY.h"
#include "label/TLabel.h"
#include "platform/KeyState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <tuple>
#include <utility>

namespace {

// The screen allowance around the edges of a hollow rectangle when it is clicked.
constexpr int kSelectPixels = 3;

// One side of a dragged box: the edge at fixed stays, the other is dragged to moved, which lay on the
// side of fixed that highSide says. The side is at least least long; across tells whether the
// dragged edge passed the fixed one. Returns the low and high edge.
std::pair<int32_t, int32_t> DraggedSide(int32_t fixed, int32_t moved, bool highSide, int32_t least, bool& across) {
  const int32_t length = std::max(std::abs(moved - fixed), least);
  const bool high = moved == fixed ? highSide : moved > fixed;
  across = high != highSide;
  return high ? std::pair{fixed, fixed + length} : std::pair{fixed - length, fixed};
}

// The quarter of a diagonal line mirrored across a vertical axis (acrossX) and a horizontal one
// (acrossY): quarters 0 and 2 run from bottom-left to top-right, 1 and 3 from top-left to
// bottom-right.
int MirroredQuarter(int quarter, bool acrossX, bool acrossY) {
  if (acrossX)
    quarter ^= 1;
  if (acrossY)
    quarter = 3 - quarter;
  return quarter;
}

}  // namespace

// Sizes count in printer dots and the shape keeps no proportions. The printer's smallest element
// sizes come with its capability records; until the supervisor reads them there is no minimum but a
// diagonal line's thickness.
void TRectangle::GetLimits() {
  ResizeData.nAxisUnit = kAxisUnitPrinterDots;
  ResizeData.bCornerProportional = false;
  ResizeData.bTurnsContents = false;
  const int32_t least = Kind == KindLine && bDiagonalLine && Label
                            ? Label->GetPrinterXY().LPtoDP(static_cast<int32_t>(ThicknessY), true)
                            : 0;
  for (TAxisData* axis : {&ResizeData.AxisX, &ResizeData.AxisY}) {
    axis->nMin = least;
    axis->nMax = 0;
  }
}

void TRectangle::Update() {
  if (Kind == KindLine && !bDiagonalLine) {
    restoreLineOrientation();
    TargetQuarter = Rotation;
  }
  GetLimits();
  TObject::Update();
  if ((Kind == KindLine && !bDiagonalLine) || Kind == KindInverse) {
    ThicknessX = W() / 2;
    ThicknessY = H() / 2;
  }
  if (Kind == KindLine && bDiagonalLine && SelState == Resizing) {
    const long length = GetDiagonalLineLength(Rect, Rotation);
    if (length > 0)
      ThicknessX = length;
  }
}

bool TRectangle::WantSelect(const TLRect& area) {
  if (IsGrouped())
    return false;
  if (Kind != KindRectangle || FillStyle != kNoFill)
    return true;
  const int32_t dv = Label ? Label->GetScreenXY().DPtoLP(kSelectPixels, false) : kSelectPixels;
  const int32_t dh = Label ? Label->GetScreenXY().DPtoLP(kSelectPixels, true) : kSelectPixels;
  for (const TLRect& strip : edgeStrips(dv, dh))
    if (strip.Touches(area))
      return true;
  return false;
}

void TRectangle::SavePosition() {
  TObject::SavePosition();
  SavedQuarter = TargetQuarter;
}

void TRectangle::ResizeBy(const TLSize& offset) {
  const TLRect start = Rect;
  if (Kind == KindLine && bDiagonalLine) {
    resizeDiagonalLine(offset);
    keepValidGeometry(start);
    PrintAsGraphics = true;
    return;
  }
  if (Kind == KindLine)
    turnLineIfDraggedAcross(offset);
  TLSize d = offset;
  if ((Kind == KindRectangle || Kind == KindEllipse || Kind == KindInverse) && KeyState::IsShiftHeld() &&
      ResizeHandle % 2 == 0)
    d = squared(d);
  TLSize flipShift;
  if (bFlipped)
    flipShift = SavedRect.Size() - FlipRect.Size();
  TObject::ResizeBy(d - flipShift);
  keepValidGeometry(start);
}

// The edges the handle drags move by d from where the drag began, each side at least the line's
// thickness; dragged across the edge opposite, the box turns over that side and the line into the
// box's other diagonal. The angle and length follow from the box (Update).
void TRectangle::resizeDiagonalLine(const TLSize& d) {
  const int h = IsAnchorIndex(ResizeHandle) ? ResizeHandle : 8;
  const int32_t least = std::max<int32_t>(1, static_cast<int32_t>(ThicknessY));
  TLRect box = SavedRect;
  bool acrossX = false, acrossY = false;
  if (h % 3 == 0)
    std::tie(box.left, box.right) = DraggedSide(SavedRect.right, SavedRect.left + d.cx, false, least, acrossX);
  else if (h % 3 == 2)
    std::tie(box.left, box.right) = DraggedSide(SavedRect.left, SavedRect.right + d.cx, true, least, acrossX);
  if (h / 3 == 0)
    std::tie(box.top, box.bottom) = DraggedSide(SavedRect.bottom, SavedRect.top + d.cy, false, least, acrossY);
  else if (h / 3 == 2)
    std::tie(box.top, box.bottom) = DraggedSide(SavedRect.top, SavedRect.bottom + d.cy, true, least, acrossY);
  Rect = box;
  TargetQuarter = MirroredQuarter(SavedQuarter, acrossX, acrossY);
}

// Dragging a straight line's end handle across its length turns the line a quarter.
void TRectangle::turnLineIfDraggedAcross(const TLSize& d) {
  if (ResizeHandle % 2 == 0)
    return;
  TLRect n = SavedRect;
  n.right += d.cx;
  n.bottom += d.cy;
  const bool even = Rotation % 2 == 0;
  const bool across = even ? (n.Height() > n.Width() && n.Height() > SavedRect.Height())
                           : (n.Width() > n.Height() && n.Width() > SavedRect.Width());
  const bool endHandle = ResizeHandle == (even ? 5 : 7);
  if (!across || !endHandle)
    return;
  if (bFlipped) {
    bFlipped = false;
  } else {
    FlipRect = SavedRect;
    bFlipped = true;
  }
  Rect = SavedRect;
  Rotate(Rect);
  SavedRect = Rect;
  ResizeHandle = ResizeHandle == 5 ? 7 : 5;
}

// The drag of a corner handle that keeps the shape square.
TLSize TRectangle::squared(const TLSize& d) const {
  const int32_t w0 = SavedRect.Width();
  const int32_t h0 = SavedRect.Height();
  switch (ResizeHandle) {
  case 8: return TLSize(d.cx, d.cx + w0 - h0);
  case 0: return TLSize(d.cx, d.cx + h0 - w0);
  case 6: return TLSize(d.cx, w0 - d.cx - h0);
  case 2: return TLSize(d.cx, h0 - w0 - d.cx);
  case 4: return TLSize(0, w0 - h0);
  default: return d;
  }
}

// Undoes a drag step that leaves no valid geometry: a diagonal line goes back to its last good box,
// a rectangle or ellipse whose edges would overlap to the box at the start of the step.
void TRectangle::keepValidGeometry(const TLRect& start) {
  if (Kind == KindLine && bDiagonalLine) {
    int angle = Rotation;
    if (GetDiagonalLineLength(Rect, angle) < 0) {
      Rect = LastGoodRect;
      TargetQuarter = LastGoodQuarter;
    } else {
      LastGoodRect = Rect;
      LastGoodQuarter = TargetQuarter;
      Update();
    }
    return;
  }
  const bool overlaps = (Kind == KindEllipse && (W() < 2 * RoundThickness || H() < 2 * RoundThickness)) ||
                        (Kind == KindRectangle && (W() < 2 * ThicknessY || H() < 2 * ThicknessX));
  if (overlaps)
    Rect = start;
  else
    Update();
}

void TRectangle::Rotate(const TLRect& area) {
  TObject::Rotate(area);
  if (!bDiagonalLine) {
    std::swap(ThicknessX, ThicknessY);
    std::swap(UnitThicknessX, UnitThicknessY);
    switch (FillStyle) {
    case 4: FillStyle = 8; break;
    case 8: FillStyle = 4; break;
    case 16: FillStyle = 32; break;
    case 32: FillStyle = 16; break;
    default: break;
    }
  }
  Update();
}

// The closed solution of the angle between a line of thickness t and the longer side of its box.
long double TRectangle::GetLineAngle(const TLRect& box) const {
  const long double t = ThicknessY;
  const long double w = box.Width();
  const long double h = box.Height();
  if (t < 1 || w < 1 || h < 1)
    return -1;
  const bool swapped = w < h;
  const long double b = swapped ? h : w;
  const long double c = swapped ? w : h;
  const long double b2 = b * b;
  const long double b4 = b2 * b2;
  const long double d = 162 * b2 * c * t * t * t - 162 * b2 * t * t * t * t + 36 * b4 * c * c - 180 * b4 * c * t +
                        117 * b4 * t * t + 16 * b4 * b2;
  if (d < 0)
    return -1;
  const bool evenQuarter = TargetQuarter % 2 == 0;
  const long double halfPi = std::numbers::pi_v<long double> / 2;
  if (t >= w)
    return evenQuarter ? halfPi : 0;
  if (t >= h)
    return evenQuarter ? 0 : halfPi;
  if (w == h)
    return std::numbers::pi_v<long double> / 4;
  const long double big = 2 * std::sqrt(d) - 27 * t * t * t - 12 * b2 * c + 30 * b2 * t;
  const long double e = std::pow(big, 1.0L / 3);
  const long double x = -(9 * t * t - 4 * b2 - 3 * t * e + e * e) / (2 * b * e);
  return swapped == evenQuarter ? halfPi - x : x;
}

long TRectangle::GetDiagonalLineLength(const TLRect& box, int& angle) const {
  if (box.Width() < 1 || box.Height() < 1)
    return ThicknessX;
  const long double a = GetLineAngle(box);
  // A NaN angle (no real root) is as invalid as a negative one.
  if (!(a >= 0))
    return -1;
  angle = static_cast<int>(std::floor(a * 180 / std::numbers::pi_v<long double> + 0.5L));
  angle += 90 * TargetQuarter;
  const long side = TargetQuarter % 2 == 0 ? box.Width() : box.Height();
  if (angle == 0 || angle == 180 || angle == 360)
    return box.Width();
  if (angle == 90 || angle == 270)
    return box.Height();
  return static_cast<long>((side - ThicknessY * std::sin(a)) / std::cos(a));
}
