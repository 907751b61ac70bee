/*
 * Scales a point and an optional size by one factor per axis; the factors can differ only for
 * dots. An unknown unit leaves the numbers in centimetres.
 */
#include "core/PositionDisplay.h"

namespace {

constexpr double kMillimetresPerCentimetre = 10.0;

}  // namespace

ShownPosition InDisplayUnit(const ShownPosition& centimetres, int unit, const TSize& dotsPerInch) {
  double across = 1.0;
  double down = 1.0;
  switch (unit) {
  case UnitInch: across = down = kInchesPerCentimetre; break;
  case UnitDot:
    // At 300 dots per inch, 2.54 cm gives 2.54 * 0.3937 * 300, about 300 dots; nothing is rounded
    // here.
    across = kInchesPerCentimetre * dotsPerInch.cx;
    down = kInchesPerCentimetre * dotsPerInch.cy;
    break;
  case UnitMillimetre: across = down = kMillimetresPerCentimetre; break;
  default: break;
  }
  ShownPosition shown = centimetres;
  shown.x *= across;
  shown.y *= down;
  // One -1 keeps both numbers unscaled; in millimetres the mark would otherwise become -10.
  if (shown.width != -1 && shown.height != -1) {
    shown.width *= across;
    shown.height *= down;
  }
  return shown;
}
