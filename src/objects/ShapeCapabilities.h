#pragma once
// A driver's capability record of a shape kind (box, line, ellipse, inverse area) read in label
// units through the printer transform. The records are signed 16-bit words of printer dots (style
// masks are 32-bit) at the byte offsets the kind's record gives: offset 2 is the kind's level of
// support, offsets 4 to 10 the smallest and largest width and height. Printing and the shape
// wizards decide with the same reader whether the printer draws a shape itself.

#include "core/TXY.h"
#include "platform/ByteRecord.h"

#include <QByteArray>

#include <cstdint>
#include <utility>

class ShapeCapabilities {
public:
  ShapeCapabilities(QByteArray record, const TXY& printer) : record_(std::move(record)), printer_(printer) {}

  int Support() const { return Read().i16(2); }
  uint32_t Styles(int offset) const { return static_cast<uint32_t>(Read().i32(offset)); }
  int Word(int offset) const { return Read().i16(offset); }
  // A limit in label units along x (widths, horizontal measures) or y.
  long Across(int offset) const { return printer_.DPtoLP(Read().i16(offset), true); }
  long Down(int offset) const { return printer_.DPtoLP(Read().i16(offset), false); }
  // Width and height within the smallest and largest sizes at offsets 4 to 10.
  bool FitsWidth(long width) const { return Across(4) <= width && width <= Across(6); }
  bool FitsHeight(long height) const { return Down(8) <= height && height <= Down(10); }
  bool Fits(long width, long height) const { return FitsWidth(width) && FitsHeight(height); }
  // Every bit of the style is among those the driver draws.
  bool Takes(int offset, unsigned long style) const { return (style & Styles(offset)) == style; }

private:
  ByteRecord Read() const { return ByteRecord(record_); }

  mutable QByteArray record_;
  const TXY& printer_;
};
