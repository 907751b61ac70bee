#pragma once
// What the drawing layer asks of device rectangles beyond their members: corners, the normalized
// form (left <= right, top <= bottom), emptiness, and Qt's rectangle with the same pixels.

#include "platform/Geometry.h"

#include <QRect>

#include <algorithm>

inline TPoint TopLeft(const TRect& r) { return {r.left, r.top}; }
inline TPoint BottomRight(const TRect& r) { return {r.right, r.bottom}; }
inline TSize SizeOf(const TRect& r) { return {r.Width(), r.Height()}; }
inline TRect RectAt(const TPoint& origin, const TSize& size) {
  return {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}
inline bool IsEmpty(const TRect& r) { return r.right <= r.left || r.bottom <= r.top; }
inline TRect Normalized(const TRect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}
// The smallest rectangle around both (normalized ones); an empty one adds nothing.
inline TRect United(const TRect& a, const TRect& b) {
  if (IsEmpty(a))
    return b;
  if (IsEmpty(b))
    return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
inline TRect Intersected(const TRect& a, const TRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
// Qt's right and bottom are inclusive; the pixels are the same.
inline QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
