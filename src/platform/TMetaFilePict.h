#pragma once
// A Windows metafile (WMF): its records, and for a placeable metafile the bounding box in metafile
// units with the units per inch. Read from and written to .wmf files (placeable files begin with a
// 22-byte header keyed 0x9AC6CDD7 and closed by a checksum), and drawn through libwmf.

#include "platform/Geometry.h"

#include <QByteArray>
#include <QByteArrayView>

class TDC;

class TMetaFilePict {
public:
  static constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  static constexpr int kPlaceableHeaderSize = 22;

  TMetaFilePict() = default;
  // Metafile records starting with the standard header; null when they are damaged.
  static TMetaFilePict FromBits(QByteArrayView bits, const TRect& bounds = {}, int unitsPerInch = 0);
  // The contents of a .wmf file, placeable or not; null when damaged.
  static TMetaFilePict FromFile(QByteArrayView file);

  bool IsNull() const { return bits_.isEmpty(); }
  bool IsPlaceable() const { return unitsPerInch_ > 0; }
  const QByteArray& Bits() const { return bits_; }
  const TRect& Bounds() const { return bounds_; }
  int UnitsPerInch() const { return unitsPerInch_; }

  // A placeable file: header with checksum and the records; empty for a metafile without bounds.
  QByteArray ToPlaceableFile() const;

  // The size to play the metafile at on the device: its bounds at the device's resolution, or the
  // default for a metafile that does not know its size.
  TSize CalcPlaySize(const TDC& dc, const TSize& defaultSize) const;

  // Draws the metafile stretched into the logical rectangle.
  bool PlayOnto(TDC& dc, const TRect& dest) const;
  // The picture as SVG (what PlayOnto draws); empty when libwmf cannot read it.
  QByteArray ToSvg() const;

private:
  QByteArray bits_;
  TRect bounds_;
  int unitsPerInch_ = 0;
};
