/*
 * Derives the frame's nine grid points, the handle squares and the anchor mark from one index,
 * column index % 3 and row index / 3. Painting and hit testing share the same square computation,
 * so a handle is hit exactly where it is drawn.
 */
#include "outside/common/TMyUIHandle.h"

#include "platform/GdiObjects.h"
#include "platform/TDC.h"

TPoint TMyUIHandle::gridPoint(int index) const {
  // Right and bottom are exclusive, so the last pixel inside is one less.
  const int32_t xs[3] = {Frame.left, (Frame.left + Frame.right) / 2, Frame.right - 1};
  const int32_t ys[3] = {Frame.top, (Frame.top + Frame.bottom) / 2, Frame.bottom - 1};
  return TPoint(xs[index % 3], ys[index / 3]);
}

TRect TMyUIHandle::handleSquare(int index) const {
  const int half = Thickness / 2;
  const int shift = (Style & kHandlesOutside) ? half : -half;
  // With Thickness 5 and left 10, the square spans 6 to 11 outside, 10 to 15 inside.
  TPoint p = gridPoint(index);
  // Outside handles sit beyond the frame, inside ones within it.
  p.x += index % 3 == 0 ? -shift : index % 3 == 2 ? shift : 0;
  p.y += index / 3 == 0 ? -shift : index / 3 == 2 ? shift : 0;
  return TRect(p.x - half, p.y - half, p.x - half + Thickness, p.y - half + Thickness);
}

int TMyUIHandle::HitTest(const TPoint& point) const {
  const auto inside = [&point](const TRect& r) {
    return r.left <= point.x && point.x < r.right && r.top <= point.y && point.y < r.bottom;
  };
  // Handles go first because inside ones overlap the interior; where squares overlap, the lowest
  // index wins.
  if (Style & kGrapples)
    for (int index = 0; index < 9; ++index)
      if (index != kInside && inside(handleSquare(index)))
        return index;
  return inside(Frame) ? kInside : kOutside;
}

unsigned char TMyUIHandle::WhereToFlag(int where) {
  if (where < 0 || where > 8 || where == kInside)
    return 0;
  // Indices past the centre move down one: 5 gives bit 4, 8 gives bit 7.
  return static_cast<unsigned char>(1u << (where < kInside ? where : where - 1));
}

void TMyUIHandle::Paint(TDC& dc) const {
  dc.SaveDC();
  // The null brush keeps Rectangle from filling over the object.
  dc.SelectObject(TBrush::Null());
  if (Style & (kFramed | kDashFramed)) {
    dc.SelectObject(TPen(TColor::Black, 1, (Style & kDashFramed) ? Gdi::PS_DOT : Gdi::PS_SOLID));
    dc.Rectangle(Frame);
  }
  if (Style & kGrapples) {
    for (int index = 0; index < 9; ++index)
      if (Mask & WhereToFlag(index))
        dc.FillRect(handleSquare(index), TBrush(TColor::Black));
  }
  if (Anchor >= 0 && Anchor <= 8) {
    const TPoint p = gridPoint(Anchor);
    dc.SelectObject(TPen(TColor(255, 0, 0)));
    dc.SelectObject(TBrush(TColor(255, 0, 0)));
    dc.Ellipse(TRect(p.x - 3, p.y - 3, p.x + 4, p.y + 4));
  }
  dc.RestoreDC();
}
