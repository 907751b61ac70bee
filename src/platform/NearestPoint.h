#pragma once
// Rounding of the points a device context computes: logical points mapped to the device and back,
// and the points of its figures (ellipses, arcs, flattened curves).

#include "platform/Geometry.h"

#include <QPointF>

#include <cmath>

// The device point nearest to p, halves rounded up: a figure moved by whole units rounds alike
// wherever it lies, where std::lround would round negative halves the other way.
inline TPoint NearestPoint(const QPointF& p) {
  return {static_cast<int32_t>(std::floor(p.x() + 0.5)), static_cast<int32_t>(std::floor(p.y() + 0.5))};
}
