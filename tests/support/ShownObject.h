#pragma once
// An object drawn as a view draws it, on a white image (200 x 200 unless given) of a 254-dpi device (the
// tests set the label's screen transform to 254 dpi too, so that one device unit is ten label units).

#include "objects/TObject.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

#include <QImage>

inline QImage ShowOnWhite(TObject& object, int width = 200, int height = 200) {
  TBitmap bitmap(width, height, 32);
  TMemoryDC dc(bitmap, 254, 254);
  dc.FillRect(TRect(0, 0, width, height), TBrush(TColor::White));
  object.Show(dc, object.Rect);
  return dc.RasterImage()->copy();
}
