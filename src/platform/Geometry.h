#pragma once
// Points, sizes and rectangles of device and logical coordinates, with the members and the
// half-open rectangle convention of Windows (right and bottom lie outside the rectangle).

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>

struct TPoint {
  int32_t x = 0;
  int32_t y = 0;

  constexpr TPoint() = default;
  constexpr TPoint(int32_t px, int32_t py) : x(px), y(py) {}
  constexpr bool operator==(const TPoint&) const = default;
  constexpr TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
  constexpr TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
  QPoint ToQPoint() const { return {x, y}; }
};

struct TSize {
  int32_t cx = 0;
  int32_t cy = 0;

  constexpr TSize() = default;
  constexpr TSize(int32_t w, int32_t h) : cx(w), cy(h) {}
  constexpr bool operator==(const TSize&) const = default;
  QSize ToQSize() const { return {cx, cy}; }
};

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  constexpr TRect() = default;
  constexpr TRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}
  constexpr TRect(const TPoint& origin, const TSize& size)
      : left(origin.x), top(origin.y), right(origin.x + size.cx), bottom(origin.y + size.cy) {}
  constexpr bool operator==(const TRect&) const = default;

  constexpr int32_t Width() const { return right - left; }
  constexpr int32_t Height() const { return bottom - top; }
  constexpr TSize Size() const { return {Width(), Height()}; }
  constexpr TPoint TopLeft() const { return {left, top}; }
  constexpr TPoint BottomRight() const { return {right, bottom}; }
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(const TPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  constexpr TRect Normalized() const {
    return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
            top < bottom ? bottom : top};
  }
  constexpr TRect& Inflate(int32_t dx, int32_t dy) {
    left -= dx, top -= dy, right += dx, bottom += dy;
    return *this;
  }
  constexpr TRect& Offset(int32_t dx, int32_t dy) {
    left += dx, top += dy, right += dx, bottom += dy;
    return *this;
  }
  // Qt's rectangle with the same pixels (Qt's right and bottom are inclusive).
  QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
};
