#pragma once
// The scroller of a window in the manner of the window class library: the window scrolls in steps
// of XUnit by YUnit pixels, XPos and YPos count the steps scrolled, and XRange and YRange the steps
// there are room for. Positions stay within 0 to the range; a range below 0 counts as 0. The window
// that owns the scroller shows its new range or position in Applied, which the user interface
// overrides; the scroller alone only keeps the numbers.

#include "platform/Geometry.h"

#include <cstdint>

class TScroller {
public:
  TScroller(int xUnit, int yUnit, int32_t xRange = 0, int32_t yRange = 0);
  virtual ~TScroller() = default;

  void SetUnits(int xUnit, int yUnit);
  // The new range; a position beyond it comes back to its end.
  void SetRange(int32_t xRange, int32_t yRange);
  void ScrollTo(int32_t x, int32_t y);
  // The scrolled distance in pixels: the position times the units.
  TPoint PixelPosition() const { return TPoint(XPos * XUnit, YPos * YUnit); }

  int XUnit;
  int YUnit;
  int32_t XPos = 0;
  int32_t YPos = 0;
  int32_t XRange = 0;
  int32_t YRange = 0;

protected:
  // The range or the position changed: the window scrolls its contents and its bars to them.
  virtual void Applied() {}
};
