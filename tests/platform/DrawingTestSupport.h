#pragma once
// Helpers of the drawing tests: a white colour bitmap with a memory context on it, and questions
// about the pixels that ended up in it.

#include "platform/TMemoryDC.h"

#include <QImage>
#include <QRect>

#include <memory>

struct Canvas {
  TBitmap bitmap;
  std::unique_ptr<TMemoryDC> dc;

  // dpiY 0: as fine down as across.
  Canvas(int width, int height, int dpi = 96, int bits = 32, int dpiY = 0) : bitmap(width, height, bits) {
    dc = std::make_unique<TMemoryDC>(bitmap, dpi, dpiY == 0 ? dpi : dpiY);
    dc->FillRect(TRect(0, 0, width, height), TBrush(TColor::White));
  }
  QImage Image() const { return bitmap.ToImage(); }
  bool IsDark(int x, int y) const { return qGray(bitmap.Surface()->pixel(x, y)) < 128; }
  // The smallest rectangle holding every dark pixel; empty when there is none.
  QRect InkBox() const {
    QRect box;
    const QImage& image = *bitmap.Surface();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128)
          box |= QRect(x, y, 1, 1);
    return box;
  }
};
