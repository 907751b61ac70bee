#include "core/PositionDisplay.h"

namespace {

constexpr double kCentimetresPerLabelUnit = 0.001;
constexpr double kInchesPerCentimetre = 0.3937007874015748;
constexpr double kMillimetresPerCentimetre = 10.0;
constexpr int kPositionUnitCount = 4;

}  // namespace

int RequestedPositionUnit(int request, int current, int labelUnit) {
  if (request == kLabelPositionUnit)
    return labelUnit;
  if (request == kNextPositionUnit)
    return (current + 1) % kPositionUnitCount;
  return request;
}

TShownPosition ShownPosition(const TLPoint& at, const std::optional<TLSize>& size, int unit, const TSize& dotsPerInch) {
  double factorX = kCentimetresPerLabelUnit;
  double factorY = kCentimetresPerLabelUnit;
  switch (unit) {
  case PositionInch:
    factorX *= kInchesPerCentimetre;
    factorY *= kInchesPerCentimetre;
    break;
  case PositionDot:
    factorX *= kInchesPerCentimetre * dotsPerInch.cx;
    factorY *= kInchesPerCentimetre * dotsPerInch.cy;
    break;
  case PositionMm:
    factorX *= kMillimetresPerCentimetre;
    factorY *= kMillimetresPerCentimetre;
    break;
  default: break;
  }
  TShownPosition shown{at.x * factorX, at.y * factorY};
  if (size) {
    shown.width = size->cx * factorX;
    shown.height = size->cy * factorY;
  }
  return shown;
}
