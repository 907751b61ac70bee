#include "platform/TScroller.h"

#include <algorithm>

TScroller::TScroller(int xUnit, int yUnit, int32_t xRange, int32_t yRange)
    : XUnit(std::max(1, xUnit)), YUnit(std::max(1, yUnit)), XRange(std::max(0, xRange)), YRange(std::max(0, yRange)) {}

void TScroller::SetUnits(int xUnit, int yUnit) {
  // A unit of 0 would leave nothing to scroll by and divide by zero where positions are computed.
  XUnit = std::max(1, xUnit);
  YUnit = std::max(1, yUnit);
  Applied();
}

void TScroller::SetRange(int32_t xRange, int32_t yRange) {
  XRange = std::max(0, xRange);
  YRange = std::max(0, yRange);
  XPos = std::min(XPos, XRange);
  YPos = std::min(YPos, YRange);
  Applied();
}

void TScroller::ScrollTo(int32_t x, int32_t y) {
  XPos = std::clamp(x, 0, XRange);
  YPos = std::clamp(y, 0, YRange);
  Applied();
}
