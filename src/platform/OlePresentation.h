#pragma once
// The presentation picture an OLE container caches in an embedded object's storage (the streams
// "\2OlePres000" to "\2OlePres999"): the clipboard format, the picture's extent in 0.01 mm and the
// picture's bytes (a Windows metafile, a packed DIB or an enhanced metafile). docs/ole-parts.md lists
// the stream's layout.
//
// The bytes come from label files, so the reader trusts no length: every length must fit in the
// bytes present, a stream larger than kMaxStream is not read, and a damaged stream reads as none.

#include "platform/Geometry.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

class TDC;

struct OlePresentation {
  // Clipboard formats of the pictures drawn.
  static constexpr uint32_t kMetaFilePict = 3;
  static constexpr uint32_t kDib = 8;
  static constexpr uint32_t kEnhMetaFile = 14;
  static constexpr qsizetype kMaxStream = 64 * 1024 * 1024;

  uint32_t format = 0;
  TSize extent;  // 0.01 mm
  QByteArray data;

  // The presentation of one stream; none when it is damaged or holds a format not drawn.
  static std::optional<OlePresentation> Read(QByteArrayView stream);
  // Draws the picture stretched into the logical rectangle; false when its bytes cannot be drawn.
  bool Draw(TDC& dc, const TRect& dest) const;
};
