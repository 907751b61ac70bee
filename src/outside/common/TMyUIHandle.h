#pragma once
// The selection-handle painter of the common library: a frame around an object with up to eight
// square handles at its corners and edge centres, and optionally a mark on the point that stays
// fixed. Style bits: 1 handles outside the frame (else inside), 2 solid frame, 4 dashed frame,
// 8 handles. The handle mask has one bit per handle in the order of the 3 x 3 grid without its
// centre (bit 0 top-left ... bit 7 bottom-right). Drawn in black on the context as it is.
//
// HitTest tells what a point touches: a handle (its grid index 0-8 but 4), the interior (4) or
// nothing (-1). Every handle is tested, whatever the mask: the caller decides with WhereToFlag
// whether the handle it hit is one the object allows.

#include "platform/Geometry.h"

class TDC;

class TMyUIHandle {
public:
  static constexpr int kHandlesOutside = 1;
  static constexpr int kFramed = 2;
  static constexpr int kDashFramed = 4;
  static constexpr int kGrapples = 8;
  static constexpr int kNoAnchor = -1;

  TMyUIHandle(const TRect& frame, int style, int thickness, unsigned char mask, int anchor = kNoAnchor)
      : Frame(frame), Style(style), Thickness(thickness), Mask(mask), Anchor(anchor) {}

  static constexpr int kOutside = -1;
  static constexpr int kInside = 4;

  void Paint(TDC& dc) const;
  int HitTest(const TPoint& point) const;
  // The mask bit of a grid index; 0 for the centre and for anything outside the grid.
  static unsigned char WhereToFlag(int where);

private:
  // The point of grid index i (0-8) on the frame.
  TPoint gridPoint(int index) const;
  // The square of the handle at grid index i (not 4), where Paint draws it.
  TRect handleSquare(int index) const;

  TRect Frame;
  int Style;
  int Thickness;
  unsigned char Mask;
  int Anchor;
};
