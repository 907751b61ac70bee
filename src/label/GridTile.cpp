/*
 * Caches the grid's dot places in label units and in pixels, with one row of dots as an image that
 * Paint repeats. Fit has to run before Paint, which draws the layout last fitted. Place and pixel
 * vectors run in parallel, so one index serves both.
 */
#include "label/GridTile.h"

#include "platform/TDC.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kDotWidth = 2;
}  // namespace

bool GridTile::Layout::operator==(const Layout& other) const {
  // Of the zoom only these three members count; a change in another one keeps the old strip.
  return zoom.nZoom == other.zoom.nZoom && zoom.dDotsPerMmX == other.zoom.dDotsPerMmX &&
         zoom.dDotsPerMmY == other.zoom.dDotsPerMmY && offset == other.offset && step == other.step &&
         label == other.label;
}

void GridTile::Fit(const Layout& layout) {
  if (drawn_ && layout == layout_)
    return;
  layout_ = layout;
  drawn_ = true;
  columns_.clear(), rows_.clear(), columnPixels_.clear(), rowPixels_.clear();
  // Both steps must be above zero or the loops never end. Offset 5, step 10 and width 30 give 5,
  // 15, 25; a dot on the far edge is left out.
  for (int32_t x = layout.offset.x; x < layout.label.cx; x += layout.step.cx) {
    columns_.push_back(x);
    columnPixels_.push_back(layout.zoom.LPtoDP(x, true));
  }
  for (int32_t y = layout.offset.y; y < layout.label.cy; y += layout.step.cy) {
    rows_.push_back(y);
    rowPixels_.push_back(layout.zoom.LPtoDP(y, false));
  }
  strip_ = QImage();
  if (columnPixels_.empty())
    return;
  // A dot is a line to the pixel on its right, both ends inked.
  const int32_t first = columnPixels_.front();
  strip_ = QImage(columnPixels_.back() - first + kDotWidth, 1, QImage::Format_ARGB32_Premultiplied);
  strip_.fill(Qt::transparent);
  auto* pixels = reinterpret_cast<QRgb*>(strip_.scanLine(0));
  for (int32_t x : columnPixels_)
    std::fill_n(pixels + (x - first), kDotWidth, qRgb(0, 0, 0));
}

void GridTile::Paint(TDC& dc, const TLPoint& start, const TLRect& clip, const TSize& scroll) const {
  const auto from = [](const std::vector<int32_t>& places, int32_t value) {
    return std::lower_bound(places.begin(), places.end(), value) - places.begin();
  };
  // The start is included, the clip's edge is not: with columns 5, 15, 25, a start of 10 and a
  // right of 25 draw only 15.
  const auto firstColumn = from(columns_, start.x), endColumn = from(columns_, clip.right);
  const auto firstRow = from(rows_, start.y), endRow = from(rows_, clip.bottom);
  if (firstColumn >= endColumn || firstRow >= endRow)
    return;
  const int32_t left = columnPixels_[firstColumn], right = columnPixels_[endColumn - 1];
  // The strip begins at the first column's pixel, so the part is counted from there, without
  // scroll.
  const QRect part(left - columnPixels_.front(), 0, right - left + kDotWidth, 1);
  const TRect area(left - scroll.cx, rowPixels_[firstRow] - scroll.cy, right + kDotWidth - scroll.cx,
                   rowPixels_[endRow - 1] + 1 - scroll.cy);
  dc.RenderInto(area, [&](QPainter& painter, const QRectF&) {
    for (auto row = firstRow; row < endRow; ++row)
      painter.drawImage(QPoint(left - scroll.cx, rowPixels_[row] - scroll.cy), strip_, part);
  });
}
