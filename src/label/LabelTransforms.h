#pragma once
// The transforms a label is drawn through: from label units to the screen (with the zoom), to the
// printer (zoom 100) and to the bitmaps objects render into, the one in use, and the offsets drawing
// subtracts. The label is built on them; the zoom, the printer binding and the print path set them.

#include "core/TXY.h"
#include "platform/Geometry.h"

class LabelTransforms {
public:
  LabelTransforms() = default;
  // The current transform points at one of this object's own.
  LabelTransforms(const LabelTransforms&) = delete;
  LabelTransforms& operator=(const LabelTransforms&) = delete;

  // The transforms, and the one in use, which the device drawing the label picks.
  TXY& GetScreenXY() { return ScreenXY; }
  TXY& GetPrinterXY() { return PrinterXY; }
  TXY& GetBitmapXY() { return BitmapXY; }
  TXY& GetCurrentXY() const { return *CurrentXY; }
  void SetCurrentXY(TXY& xy) { CurrentXY = &xy; }
  bool IsScreenTransformCurrent() const { return CurrentXY == &ScreenXY; }
  bool IsPrinterTransformCurrent() const { return CurrentXY == &PrinterXY; }
  bool IsBitmapTransformCurrent() const { return CurrentXY == &BitmapXY; }
  // The label offset (none while the printer transform is current), the printer offsets of both
  // sides, and the device offset that drawing subtracts under the current transform.
  TPoint GetOffset() const { return IsPrinterTransformCurrent() ? TPoint() : Offset; }
  void SetOffset(const TPoint& offset) { Offset = offset; }
  TPoint GetPureOffset() const { return Offset; }
  TPoint GetPrnOffset() const { return PrnOffset; }
  void SetPrnOffset(const TPoint& offset) { PrnOffset = offset; }
  TPoint GetBackPrnOffset() const { return BackPrnOffset; }
  void SetBackPrnOffset(const TPoint& offset) { BackPrnOffset = offset; }

protected:
  // The label's drawing, zoom and printer binding use them in place.
  TXY ScreenXY;
  TXY PrinterXY;
  TXY BitmapXY;
  TXY* CurrentXY = &ScreenXY;
  TPoint Offset;
  TPoint PrnOffset;
  TPoint BackPrnOffset;
};
