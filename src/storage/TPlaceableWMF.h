#pragma once
// A placeable Windows metafile read from a .wmf file: the metafile and the size of the placeable
// header's bounding box in its own units. Anything wrong with the file (no placeable key, a
// metafile shorter than its header says, records that cannot be played) leaves a null metafile and
// the size (0, 0); callers test the handle.

#include "platform/Geometry.h"
#include "platform/TMetaFilePict.h"

#include <QString>

class TPlaceableWMF {
public:
  explicit TPlaceableWMF(const QString& path);
  virtual ~TPlaceableWMF() = default;

  // Null (IsNull) when nothing was read.
  const TMetaFilePict& GetHandle() const { return MetaFile; }
  // right - left and bottom - top of the bounding box, as stored (a box stored reversed gives a
  // negative size).
  TSize GetSize() const { return Size; }

private:
  TMetaFilePict MetaFile;
  TSize Size;
};
