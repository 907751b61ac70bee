#pragma once
// An enhanced metafile: a picture that plays back at any size. It is either a recording made with
// TMetaFileDC (kept as a Qt picture in the reference device's units) or an EMF file read for display,
// drawn through libemf2svg. The frame is the picture's size in 0.01 mm, as in an EMF header.

#include "platform/Geometry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QPainter;
class QPicture;
class QRectF;
class SvgPicture;
class TDC;
class TMetaFilePict;

class TEnhMetaFilePict {
public:
  static constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

  TEnhMetaFilePict() = default;
  // A recording whose drawing lies in bounds (device units of the reference); frame in 0.01 mm.
  static TEnhMetaFilePict FromRecording(const QPicture& picture, const TRect& bounds, const TRect& frame,
                                        const QString& description);
  // The contents of an .emf file; null when its header is damaged or the picture cannot be read.
  static TEnhMetaFilePict FromEmf(QByteArrayView emf);
  // A Windows metafile made enhanced (as SetWinMetaFileBits does), sized by its bounds or, without
  // them, by its own extent.
  static TEnhMetaFilePict FromWindowsMetaFile(const TMetaFilePict& wmf);

  bool IsNull() const { return !picture_ && !svg_; }
  const TRect& GetFrame() const { return frame_; }
  const TRect& GetBounds() const { return bounds_; }
  const QString& GetDescription() const { return description_; }
  // The EMF data it was read from; empty for a recording.
  const QByteArray& EmfBits() const { return emf_; }

  // Plays the picture stretched into the logical rectangle.
  bool PlayOnto(TDC& dc, const TRect& dest) const;
  // The same through an image of the rectangle's size in logical units (at most kLargestImage
  // pixels; a larger one is drawn at a lower resolution): for a printer's page, whose resolution is
  // not the recording's, a recording played straight onto it resizes the fonts it holds.
  bool PlayAsImageOnto(TDC& dc, const TRect& dest) const;
  static constexpr qint64 kLargestImage = 16 * 1024 * 1024;

private:
  void draw(QPainter& painter, const QRectF& target) const;

  std::shared_ptr<const QPicture> picture_;
  std::shared_ptr<SvgPicture> svg_;
  QByteArray emf_;
  TRect bounds_;
  TRect frame_;
  QString description_;
};
