#pragma once
// The numbers the status bar shows for a point (and a size) on the label, in the view's display
// unit: 0 centimetres, 1 inches, 2 printer dots, 3 millimetres. The values come in centimetres;
// dots take the label's resolution in dots per inch on each axis. A size of -1 on either axis is
// no size and stays -1.

#include "platform/Geometry.h"

struct ShownPosition {
  double x = 0;
  double y = 0;
  double width = -1;
  double height = -1;
};

enum DisplayUnit : int { UnitCentimetre = 0, UnitInch = 1, UnitDot = 2, UnitMillimetre = 3 };
constexpr int kDisplayUnitCount = 4;
// Label units are hundredths of a millimetre.
constexpr double kCentimetresPerLabelUnit = 0.001;
constexpr double kInchesPerCentimetre = 0.3937007874015748;

ShownPosition InDisplayUnit(const ShownPosition& centimetres, int unit, const TSize& dotsPerInch);
