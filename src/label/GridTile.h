#pragma once
// The design view's dot grid at one zoom. The dots of a grid row lie at the same places in every
// row, so one row of them is drawn once into a strip a pixel high, and a paint repeats the strip
// for each row it shows instead of drawing dot by dot. The strip is drawn again only when the
// zoom, the grid or the label's size changes.

#include "core/LabelGeometry.h"
#include "core/TXY.h"
#include "platform/Geometry.h"

#include <QImage>

#include <vector>

class TDC;

class GridTile {
public:
  // The dots lie from offset on, step apart, inside the label's size, on the screen at that zoom.
  struct Layout {
    TXY zoom;
    TLPoint offset;
    TLSize step;
    TLSize label;
    bool operator==(const Layout& other) const;
  };

  // Makes the tile the layout's when it was drawn for another.
  void Fit(const Layout& layout);
  // Draws the dots of the columns from label x start.x and the rows from label y start.y on, up to
  // the clip's right and bottom, on the screen moved by scroll.
  void Paint(TDC& dc, const TLPoint& start, const TLRect& clip, const TSize& scroll) const;

private:
  Layout layout_{};
  bool drawn_ = false;
  // The label places of the columns and rows, and their device places.
  std::vector<int32_t> columns_, rows_;
  std::vector<int32_t> columnPixels_, rowPixels_;
  // One row's dots, from the first column's pixel to the last one's.
  QImage strip_;
};
