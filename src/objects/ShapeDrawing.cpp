// How a shape draws itself on the design view, into drag bitmaps and into pictures. The graphics
// layer's Rectangle, Ellipse and RoundRect leave the last row and column of a filled area unpainted,
// so device rectangles grow by one unit on the right and bottom, and a strip thinner than two units
// grows one more towards the inside so that it never vanishes.

#include "objects/TRectangle.h"

#include "core/TDeskTop.h"
#include "core/TXY.h"
#include "label/TLabel.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"

#include <array>
#include <cmath>
#include <vector>
#include <numbers>

namespace {

// Puts the shape's fill colour back when drawing ends, on every way out.
class FillColorGuard {
public:
  // Holds a reference to the shape's own colour, so the shape must outlive the guard. While it
  // lives, the drawing methods read the replaced colour from FillColor.
  FillColorGuard(TColor& color, TColor drawn) : color_(color), saved_(color) { color_ = drawn; }
  ~FillColorGuard() { color_ = saved_; }
  FillColorGuard(const FillColorGuard&) = delete;
  FillColorGuard& operator=(const FillColorGuard&) = delete;

private:
  TColor& color_;
  TColor saved_;
};

// Right and bottom one unit further; a side thinner than two units one more, to the left or
// top when the strip lies at the right or bottom edge (towards the inside).
TRect Grown(TRect r, bool narrowGrowsLeft = false, bool lowGrowsUp = false) {
  // Both tests are made before the rectangle grows. A strip from 10 to 11 becomes 10 to 13, or 9
  // to 12 when it grows to the left.
  const bool narrow = r.right - r.left < 2;
  const bool low = r.bottom - r.top < 2;
  ++r.right;
  ++r.bottom;
  if (narrow)
    narrowGrowsLeft ? --r.left : ++r.right;
  if (low)
    lowGrowsUp ? --r.top : ++r.bottom;
  return r;
}

TRect Inflated(TRect r) { return TRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1); }

}  // namespace

// The strips meet without overlapping: left, right, top, bottom. ThicknessY is the width of the
// upright edges and ThicknessX the height of the level ones. For a 100 x 50 box at the origin with
// ThicknessX 5 and ThicknessY 10 they are (0,0,10,50), (90,5,100,50), (10,0,100,5) and
// (10,45,90,50). dv and dh widen them inwards.
std::array<TLRect, 4> TRectangle::edgeStrips(int32_t dv, int32_t dh) const {
  const int32_t x = Rect.left;
  const int32_t y = Rect.top;
  const int32_t r = Rect.right;
  const int32_t b = Rect.bottom;
  const auto tx = static_cast<int32_t>(ThicknessX);
  const auto ty = static_cast<int32_t>(ThicknessY);
  return {TLRect(x, y, x + ty + dv, b), TLRect(r - ty - dv, y + tx, r, b), TLRect(x + ty, y, r, y + tx + dh),
          TLRect(x + ty, b - tx - dh, r - ty, b)};
}

// The area the four strips leave free; for the same box it is (10,5,90,45).
TLRect TRectangle::innerRect() const {
  return TLRect(Rect.left + static_cast<int32_t>(ThicknessY), Rect.top + static_cast<int32_t>(ThicknessX),
                Rect.right - static_cast<int32_t>(ThicknessY), Rect.bottom - static_cast<int32_t>(ThicknessX));
}

int32_t TRectangle::deviceWidth(long length) const {
  return Label ? Label->GetCurrentXY().LPtoDP(static_cast<int32_t>(length), true) : static_cast<int32_t>(length);
}

// Inverse areas and unfilled rectangles and ellipses are drawn in full while they are moved or
// resized, so showDragged does not get them from Show.
int TRectangle::drawingMode() const {
  const bool drawnInFull = Kind == KindInverse || ((Kind == KindRectangle || Kind == KindEllipse) && FillStyle == kNoFill);
  if ((SelState == Moving || SelState == Resizing) && drawnInFull)
    return Selected;
  return SelState;
}

void TRectangle::Show(TDC& dc, const TLRect& area) {
  // During printing only shapes that print as pictures are drawn here.
  if (DeskTop.bPrintingLabel && GetPrintKind() != KindPicture)
    return;
  const int rop = dc.GetROP2();
  dc.SaveDC();
  {
    // The inner scope puts the fill colour back before TObject::Show and the marker run, and
    // RestoreDC and SetROP2 do the same for the caller's drawing state.
    FillColorGuard drawnFill(FillColor, GetFillColor(FillColor));
    const int mode = drawingMode();
    if (mode == NotSelected || mode == Selected)
      showNormal(dc, area);
    else if (mode == Moving || mode == Resizing)
      showDragged(dc, area, mode);
    else
      showOutline(dc, TPen(GetColor()));
  }
  dc.RestoreDC();
  dc.SetROP2(rop);
  TObject::Show(dc, area);
  showPrinterMarker(dc, drawingMode());
}

// Shapes the printer draws itself carry a mark on the design view: the printer cell of the mark
// strip in the bottom-right corner and, when not selected, a dotted green frame.
void TRectangle::showPrinterMarker(TDC& dc, int mode) {
  if (!Label || Label->GetPreviewFlag() || !DeskTop.bViewPrinterElements || Label->GetProduction() ||
      !Label->GetSupervisor().IsVoraPrinter() || printKind() == KindPicture || !printerSupportsKind() ||
      Label->IsPrinterTransformCurrent() || (mode != NotSelected && mode != Selected))
    return;
  const TRect r = Label->GetScreenXY().LPtoDP(Rect);
  // The mark is placed in window coordinates, so the scroll position is taken off the label's
  // screen position.
  const TSize scroll = Label->GetScrollerSize();
  showPrinterElementMark(dc, TRect(r.left - scroll.cx, r.top - scroll.cy, r.right - scroll.cx, r.bottom - scroll.cy));
}

namespace {
// Half the usual circle constant 0.5522847498, because it is multiplied by the full width or
// height and not by the radius. A box 200 wide gives control points 55 units from the centre line.
constexpr double kBezierKappa = 0.2761423749154;

void ClosedOutline(TDC& dc, const TRect& r) {
  dc.MoveTo(TPoint(r.left, r.top));
  dc.LineTo(TPoint(r.right, r.top));
  dc.LineTo(TPoint(r.right, r.bottom));
  dc.LineTo(TPoint(r.left, r.bottom));
  dc.LineTo(TPoint(r.left, r.top));
}

// The 13 points of an ellipse in the box as four Bézier curves, from the left centre round.
std::array<TPoint, 13> EllipseCurves(const TRect& box) {
  const int32_t l = box.left, t = box.top, r = box.right, b = box.bottom;
  const int32_t cx = (l + r) / 2, cy = (t + b) / 2;
  const auto kx = static_cast<int32_t>((r - l) * kBezierKappa);
  const auto ky = static_cast<int32_t>((b - t) * kBezierKappa);
  return {TPoint(l, cy),      TPoint(l, cy - ky), TPoint(cx - kx, t), TPoint(cx, t),      TPoint(cx + kx, t),
          TPoint(r, cy - ky), TPoint(r, cy),      TPoint(r, cy + ky), TPoint(cx + kx, b), TPoint(cx, b),
          TPoint(cx - kx, b), TPoint(l, cy + ky), TPoint(l, cy)};
}
}  // namespace

// Draws outlines in place of filled areas, and falls back to Show when the shape cannot be drawn
// that way.
void TRectangle::MaxCutOnlyShow(TDC& dc, const TLRect& area) {
  if (!CanPerformMaxCutOnlyShow()) {
    Show(dc, area);
    return;
  }
  // A thickness of 4 counts as thin and 6 does not. The two outlines of a thin edge would nearly
  // touch, so such shapes take the path route.
  const bool thin = ThicknessX / 2 <= 2 || ThicknessY / 2 <= 2;
  const TPen pen(Color, 2);
  dc.SaveDC();
  dc.SelectObject(pen);
  if (!thin && Kind == KindRectangle && !IsRounded) {
    ClosedOutline(dc, Grown(deviceRectOf(Rect)));
    ClosedOutline(dc, Grown(deviceRectOf(innerRect())));
  } else if (!thin && Kind == KindLine) {
    if (bDiagonalLine)
      DrawDiagonalLine(dc, area, true);
    else
      ClosedOutline(dc, Inflated(deviceRectOf(Rect)));
  } else {
    outlineByPath(dc, area, pen);
  }
  dc.RestoreDC();
}

// Ellipses and rounded rectangles are recorded as their two outlines; thin shapes and inverse
// areas as they draw themselves. The recording is replayed with the outline pen.
void TRectangle::outlineByPath(TDC& dc, const TLRect& area, const TPen& pen) {
  // The same test as in MaxCutOnlyShow; the two must agree, since that method sends thin shapes
  // here to be recorded through Show.
  const bool thin = ThicknessX / 2 <= 2 || ThicknessY / 2 <= 2;
  TMemoryDC recorder(&dc);
  if (!recorder.BeginPath())
    return;
  const int32_t m = deviceWidth(RoundThickness);
  if (!thin && Kind == KindEllipse) {
    const TRect outer = deviceRectOf(Rect);
    // The inner outline lies one device thickness inside the outer one on all four sides.
    const TRect inner(outer.left + m, outer.top + m, outer.right - m, outer.bottom - m);
    recorder.PolyBezier(EllipseCurves(outer).data(), 13);
    recorder.PolyBezier(EllipseCurves(inner).data(), 13);
  } else if (!thin && Kind == KindRectangle && IsRounded) {
    const TSize corner(deviceWidth(Radius), Label ? Label->GetCurrentXY().LPtoDP(static_cast<int32_t>(Radius), false)
                                                  : static_cast<int32_t>(Radius));
    const TRect outer = Grown(deviceRectOf(Rect));
    recorder.RoundRect(outer, corner);
    recorder.RoundRect(TRect(outer.left + m, outer.top + m, outer.right - (m - 1), outer.bottom - (m - 1)), corner);
  } else {
    Show(recorder, area);
  }
  if (!recorder.EndPath())
    return;
  // The first call, without buffers, asks for the number of points. The second must deliver just
  // as many, or nothing is drawn.
  const int count = recorder.GetPath(nullptr, nullptr, 0);
  if (count <= 0)
    return;
  std::vector<TPoint> points(static_cast<size_t>(count));
  std::vector<uint8_t> types(static_cast<size_t>(count));
  if (recorder.GetPath(points.data(), types.data(), count) != count)
    return;
  dc.SelectObject(pen);
  DrawMaxObject(dc, points.data(), types.data(), count);
}

void TRectangle::showNormal(TDC& dc, const TLRect& area) {
  // With no pen the brush alone makes the shape, so edges and lines are painted as filled
  // rectangles of their exact thickness.
  dc.SelectObject(TPen::Null());
  dc.SelectObject(TBrush(GetColor()));
  // Compares addresses, not values: it holds while the bitmap transform is the current one, as
  // CreateObjectBitmap makes it for screen bitmaps.
  if (Label && &Label->GetCurrentXY() == &Label->GetBitmapXY())
    dc.SetBkMode(Gdi::TRANSPARENT);
  switch (Kind) {
  case KindLine:
    if (bDiagonalLine) {
      DrawDiagonalLine(dc, area, false);
    } else {
      dc.SelectObject(FillBrush(GetColor(), LineStyle == kWhiteOutline ? kWhiteFill : kSolidFill));
      dc.Rectangle(Inflated(deviceRectOf(Rect)));
    }
    break;
  case KindInverse:
    if (bEraseArea)
      dc.SelectObject(FillBrush(FillColor, kWhiteFill));
    else if (Status != kStatusInvalid)
      dc.SetROP2(Gdi::R2_NOT);
    dc.Rectangle(Inflated(deviceRectOf(Rect)));
    break;
  case KindEllipse:
  case KindRectangle:
    if (Kind == KindEllipse || IsRounded)
      showRound(dc);
    else
      showEdges(dc);
    break;
  default: break;
  }
}

// An ellipse or a rounded rectangle: one outline of RoundThickness around the fill.
void TRectangle::showRound(TDC& dc) {
  dc.SelectObject(LineStylePen(GetColor(), deviceWidth(RoundThickness), static_cast<int>(LineStyle)));
  dc.SelectObject(FillBrush(FillColor, static_cast<int>(FillStyle)));
  TRect r = deviceRectOf(Rect);
  // Without an outline no pen covers the last row and column, so the box grows by one. After that
  // each side is brought up to 2 units if it is still shorter by one.
  if (LineStyle == kNoOutline) {
    ++r.right;
    ++r.bottom;
  }
  if (r.right - r.left < 2)
    ++r.right;
  if (r.bottom - r.top < 2)
    ++r.bottom;
  if (Kind == KindEllipse) {
    dc.Ellipse(r);
    return;
  }
  const TSize corner(deviceWidth(Radius), Label ? Label->GetCurrentXY().LPtoDP(static_cast<int32_t>(Radius), false)
                                                : static_cast<int32_t>(Radius));
  dc.RoundRect(r, corner);
}

// A square-cornered rectangle: four edge strips, then the fill inside them.
void TRectangle::showEdges(TDC& dc) {
  // Without an outline the fill covers the whole rectangle and not just the inner area.
  if (LineStyle == kNoOutline) {
    dc.SelectObject(FillBrush(FillColor, static_cast<int>(FillStyle)));
    dc.Rectangle(Grown(deviceRectOf(Rect)));
    return;
  }
  dc.SelectObject(FillBrush(GetColor(), LineStyle == kWhiteOutline ? kWhiteFill : kSolidFill));
  const std::array<TLRect, 4> strips = edgeStrips(0, 0);
  dc.Rectangle(Grown(deviceRectOf(strips[0])));
  // The right strip grows to the left and the bottom strip upwards when they are too thin, so the
  // extra unit falls inside the shape.
  dc.Rectangle(Grown(deviceRectOf(strips[1]), true));
  dc.Rectangle(Grown(deviceRectOf(strips[2])));
  dc.Rectangle(Grown(deviceRectOf(strips[3]), false, true));
  if (FillStyle != kNoFill) {
    dc.SelectObject(FillBrush(FillColor, static_cast<int>(FillStyle)));
    dc.Rectangle(Grown(deviceRectOf(innerRect())));
  }
}

// A line or a filled shape being moved or resized: inverted outlines over the drag bitmap.
void TRectangle::showDragged(TDC& dc, const TLRect& area, int mode) {
  // A grouped object draws no drag outline of its own.
  if (IsGrouped())
    return;
  // Inverting means that drawing the same outline a second time restores the pixels beneath it.
  dc.SetROP2(Gdi::R2_NOT);
  if (Kind == KindRectangle) {
    // While a thin-edged rectangle is moved, the null pen leaves its outline invisible. A straight
    // line has no branch here and draws nothing.
    const bool thin = mode == Moving && (ThicknessX <= 1 || ThicknessY <= 1);
    if (LineStyle != kNoOutline)
      showOutline(dc, thin ? TPen::Null() : TPen(GetColor()));
  } else if (Kind == KindEllipse) {
    dc.SelectObject(LineStylePen(GetColor(), deviceWidth(RoundThickness), static_cast<int>(LineStyle)));
    dc.SelectObject(TBrush::Null());
    dc.Ellipse(deviceRectOf(Rect));
  } else if (Kind == KindLine && bDiagonalLine) {
    DrawDiagonalLine(dc, area, false);
  }
}

void TRectangle::showOutline(TDC& dc, const TPen& pen) {
  dc.SelectObject(pen);
  dc.SelectObject(TBrush::Null());
  dc.Rectangle(deviceRectOf(innerRect()));
}

std::pair<TLPoint, TLPoint> TRectangle::diagonalEnds() const {
  const double t = static_cast<double>(ThicknessY);
  const int32_t l = Rect.left;
  const int32_t top = Rect.top;
  const int32_t w = Rect.Width();
  const int32_t h = Rect.Height();
  const auto half = static_cast<int32_t>(t / 2);
  TLPoint a;
  TLPoint b;
  if (Rotation == 0 || Rotation == 180) {
    a = TLPoint(l + half, top + h / 2);
    b = TLPoint(l + (w - half), top + h / 2);
  } else if (Rotation == 90 || Rotation == 270) {
    a = TLPoint(l + w / 2, top + half);
    b = TLPoint(l + w / 2, top + (h - half));
  } else {
    // The angle within the quarter: a rotation of 120 in quarter 1 leaves 30 degrees.
    const double radians = (Rotation - 90 * TargetQuarter) * std::numbers::pi * (1.0 / 180);
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    // The line runs from bottom left to top right. Each end moves in by half the thickness times
    // sine plus cosine, along both axes: about 7 units for a thickness of 10 at 45 degrees.
    a = TLPoint(static_cast<int32_t>(Rect.left + t * s / 2 + t / 2 * c),
                static_cast<int32_t>(Rect.bottom - t * c / 2 - t / 2 * s));
    b = TLPoint(static_cast<int32_t>(Rect.right - t * s / 2 - t / 2 * c),
                static_cast<int32_t>(Rect.top + t * c / 2 + t / 2 * s));
  }
  // Quarters 1 and 3 swap the y values of the ends, which mirrors the line to the other diagonal.
  // Quarter 2 keeps the line and reverses its direction.
  switch (TargetQuarter) {
  case 1: return {TLPoint(b.x, a.y), TLPoint(a.x, b.y)};
  case 2: return {b, a};
  case 3: return {TLPoint(a.x, b.y), TLPoint(b.x, a.y)};
  default: return {a, b};
  }
}

// Gives the corners of the slanted bar inside Rect. At a multiple of 90 degrees these are the
// corners of Rect itself.
std::array<TLPoint, 4> TRectangle::diagonalOutline() const {
  const int32_t l = Rect.left;
  const int32_t t = Rect.top;
  const int32_t r = Rect.right;
  const int32_t b = Rect.bottom;
  std::array<TLPoint, 4> points{TLPoint(l, b), TLPoint(l, t), TLPoint(r, t), TLPoint(r, b)};
  if (Rotation % 90 != 0) {
    int degrees = Rotation - 90 * TargetQuarter;
    // In odd quarters the bar is first worked out for the complementary angle and then flipped top
    // to bottom below.
    if (TargetQuarter % 2 == 1)
      degrees = 90 - degrees;
    const double radians = degrees * std::numbers::pi / 180;
    const double thickness = static_cast<double>(ThicknessY);
    const auto s = static_cast<int32_t>(thickness * std::sin(radians));
    const auto c = static_cast<int32_t>(thickness * std::cos(radians));
    // Each corner lies on one side of Rect. Thickness 10 at 45 degrees gives s = c = 7, so the
    // first two corners are 7 units right of and 7 units above the bottom-left corner.
    points = {TLPoint(l + s, b), TLPoint(l, b - c), TLPoint(r - s, t), TLPoint(r, t + c)};
  }
  if (TargetQuarter % 2 == 1)
    for (TLPoint& point : points)
      point.y = t + b - point.y;
  return points;
}

// Converts the point as an empty rectangle, so that it gets the same mapping as the shapes drawn
// through deviceRectOf.
TPoint TRectangle::devicePoint(const TLPoint& point) const {
  const TRect r = deviceRectOf(TLRect(point.x, point.y, point.x, point.y));
  return TPoint(r.left, r.top);
}

void TRectangle::DrawDiagonalLine(TDC& dc, const TLRect& /*area*/, bool outline) {
  // The square caps reach half the pen's width past each end, which diagonalEnds has already
  // allowed for.
  dc.SelectObject(TPen(GetColor(), deviceWidth(ThicknessY), Gdi::PS_GEOMETRIC | Gdi::PS_ENDCAP_SQUARE | Gdi::PS_SOLID));
  if (outline) {
    const std::array<TLPoint, 4> corners = diagonalOutline();
    dc.MoveTo(devicePoint(corners[0]));
    // Ends at corner 0 again, which closes the outline.
    for (int i : {1, 2, 3, 0})
      dc.LineTo(devicePoint(corners[i]));
  } else {
    const auto [from, to] = diagonalEnds();
    dc.MoveTo(devicePoint(from));
    dc.LineTo(devicePoint(to));
  }
  dc.RestorePen();
}
