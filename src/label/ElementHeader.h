#pragma once
// The element header (escape 6095) that announces one print part of an object to the maker's
// label-printer driver before the object prints: a 110-byte block, of which the driver reads as
// much as the size at offset 0 says for its version (18, 28 or 110 bytes) and into which it writes
// its answer and, from version 3 on, the band to print. docs/objects.md gives the layout.

#include "platform/Geometry.h"

#include <QByteArray>

#include <cstdint>

class TLabel;
class TObject;

class ElementHeader {
public:
  static constexpr int kSize = 110;
  static constexpr int kEscape = 6095;
  // Offsets of the fields read back or changed after it was built.
  static constexpr int kRect = 8;
  static constexpr int kKind = 16;
  static constexpr int kBand = 28;

  // Label pictures are numbered from here: 990 + side (+ band).
  static constexpr int kFirstPictureNumber = 990;

  // The header of the object's print part with its device rectangle, for the label's position
  // labelIndex on the page.
  ElementHeader(TLabel& label, TObject& object, const TRect& rect, int labelIndex);
  // The header of a label picture (kind 303, black, changed) of that number for one side.
  ElementHeader(TLabel& label, int pictureNumber, int side, const TRect& rect, int labelIndex);

  // Every number and coordinate fits its 16-bit field; a header that does not is not sent.
  bool Fits() const { return fits_; }

  // The size the driver of that version reads.
  static int SizeFor(int driverVersion);
  // The variable number of the object (0 none, 0xFFFF not sent).
  static int VariableNumber(TLabel& label, TObject& object);

  QByteArray& Bytes() { return bytes_; }
  // The band the driver answered; the element's bottom when it gave no height.
  TRect Band() const;

private:
  void WriteValueKind(TLabel& label, TObject& object);
  // The fields every header has: size, changed, numbers, rectangle, kind, side.
  void WriteCommon(TLabel& label, int changed, int number, int variable, const TRect& rect, int kind, int side,
                   int labelIndex);
  // Writes a 16-bit field; a value outside it marks the header as not fitting.
  void setField(int offset, int value, int lowest = INT16_MIN, int highest = INT16_MAX);

  QByteArray bytes_;
  bool fits_ = true;
};
