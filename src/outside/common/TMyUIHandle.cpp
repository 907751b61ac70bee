#include "outside/common/TMyUIHandle.h"

#include "platform/GdiObjects.h"
#include "platform/TDC.h"

TPoint TMyUIHandle::gridPoint(int index) const {
  const int32_t xs[3] = {Frame.left, (Frame.left + Frame.right) / 2, Frame.right - 1};
  const int32_t ys[3] = {Frame.top, (Frame.top + Frame.bottom) / 2, Frame.bottom - 1};
  return TPoint(xs[index % 3], ys[index / 3]);
}

void TMyUIHandle::Paint(TDC& dc) const {
  dc.SaveDC();
  dc.SelectObject(TBrush::Null());
  if (Style & (kFramed | kDashFramed)) {
    dc.SelectObject(TPen(TColor::Black, 1, (Style & kDashFramed) ? Gdi::PS_DOT : Gdi::PS_SOLID));
    dc.Rectangle(Frame);
  }
  if (Style & kGrapples) {
    const int half = Thickness / 2;
    const int shift = (Style & kHandlesOutside) ? half : -half;
    int bit = 0;
    for (int index = 0; index < 9; ++index) {
      if (index == 4)
        continue;
      if (Mask & (1 << bit++)) {
        TPoint p = gridPoint(index);
        // Outside handles sit beyond the frame, inside ones within it.
        p.x += index % 3 == 0 ? -shift : index % 3 == 2 ? shift : 0;
        p.y += index / 3 == 0 ? -shift : index / 3 == 2 ? shift : 0;
        dc.FillRect(TRect(p.x - half, p.y - half, p.x - half + Thickness, p.y - half + Thickness),
                    TBrush(TColor::Black));
      }
    }
  }
  if (Anchor >= 0 && Anchor <= 8) {
    const TPoint p = gridPoint(Anchor);
    dc.SelectObject(TPen(TColor(255, 0, 0)));
    dc.SelectObject(TBrush(TColor(255, 0, 0)));
    dc.Ellipse(TRect(p.x - 3, p.y - 3, p.x + 4, p.y + 4));
  }
  dc.RestoreDC();
}
