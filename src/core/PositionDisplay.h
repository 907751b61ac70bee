#pragma once
// The position display of the label views: a point (and a size) in label units, shown in the view's
// unit. Label units are hundredths of a millimetre; the display works in centimetres and converts
// to inches (1 / 2.54), dots (inches times the resolution of each axis) or millimetres.

#include "core/LabelGeometry.h"

#include <optional>

// Display units of positions.
enum PositionUnit : int { PositionCm = 0, PositionInch = 1, PositionDot = 2, PositionMm = 3 };

// What a view's SetUnit asks for besides a unit: the label's own unit, or the next unit in the
// order cm, in, dot, mm (and round to cm).
inline constexpr int kLabelPositionUnit = -2;
inline constexpr int kNextPositionUnit = -1;
// The unit a view shows after the request, from the one it showed and the label's.
int RequestedPositionUnit(int request, int current, int labelUnit);

struct TShownPosition {
  // Width and height are -1 when no size is shown.
  static constexpr double kNoSize = -1.0;
  double x = 0;
  double y = 0;
  double width = kNoSize;
  double height = kNoSize;
};

// The point, and the size when one is given, in the unit; dotsPerInch is the resolution the dots
// count in. A unit outside 0 to 3 shows centimetres.
TShownPosition ShownPosition(const TLPoint& at, const std::optional<TLSize>& size, int unit, const TSize& dotsPerInch);
