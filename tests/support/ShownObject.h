#pragma once
// An object drawn as a view draws it, on a white 200 x 200 image of a 254-dpi device (the tests set the
// label's screen transform to 254 dpi too, so that one device unit is ten label units).

#include "objects/TObject.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"

#include <QImage>

inline QImage ShowOnWhite(TObject& object) {
  TBitmap bitmap(200, 200, 32);
  TMemoryDC dc(bitmap, 254, 254);
  dc.FillRect(TRect(0, 0, 200, 200), TBrush(TColor::White));
  object.Show(dc, object.Rect);
  return dc.RasterImage()->copy();
}
