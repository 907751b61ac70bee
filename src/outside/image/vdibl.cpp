/*
 * Decodes a picture block into a QImage, works on it there and packs the result into a new block
 * or a file. ImageOf() is the way in for BMP file images, and DibResult() and BlockResult() are
 * the way out to memory. A null image or empty byte array given to those two becomes an error code
 * and a null out handle, so a failed step can simply hand on a null image.
 */
#include "outside/image/vdibl.h"

#include "outside/image/DibCodec.h"
#include "outside/image/PcxCodec.h"
#include "outside/image/RasterFiles.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTransform>

namespace {

QByteArray BytesOf(const MemoryHandle& block) { return block ? block->bytes() : QByteArray(); }

QImage ImageOf(const MemoryHandle& bmpFileImage) { return DibCodec::FromFileImage(BytesOf(bmpFileImage)); }

// A new block with the bytes in out; the error when there are none.
int BlockResult(const QByteArray& bytes, MemoryHandle& out, int error) {
  // Empty bytes reset out to null, so a block the handle held before does not outlive a failure.
  out = bytes.isEmpty() ? nullptr : MemoryBlock::fromBytes(bytes);
  return out ? kVdiblOk : error;
}

// The image as a packed DIB in out; the error when the image is null.
int DibResult(const QImage& image, MemoryHandle& out, int error) {
  return BlockResult(image.isNull() ? QByteArray() : DibCodec::ToPackedDib(image), out, error);
}

// The picture turned counter-clockwise; null when the turned picture would be too large.
QImage Turned(const QImage& image, int angle) {
  // The remainder of a negative angle is negative in C++, hence the second step: -90 becomes 270,
  // and 450 becomes 90.
  const int degrees = ((angle % 360) + 360) % 360;
  if (degrees == 0)
    return image;
  // QTransform turns clockwise on screen for a positive angle.
  const QTransform turn = QTransform().rotate(-degrees);
  if (degrees % 90 == 0)
    return image.transformed(turn);
  // A 10000 x 10 picture turned by 45 degrees needs about 7078 x 7078 pixels, 50 million instead
  // of 100,000, so the size is checked before the image is allocated.
  const QRect bounds = turn.mapRect(image.rect());
  // A long, thin picture turned near 45 degrees needs a square of its length.
  if (qint64(bounds.width()) * bounds.height() > RasterFiles::kMaxPixels)
    return {};
  QImage out(bounds.size(), QImage::Format_RGB888);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Turning about the origin moves part of the picture to negative coordinates. The shift is set
  // first and the turn combined into it, so that points are turned first and then shifted into the
  // image.
  painter.translate(-bounds.topLeft());
  painter.setTransform(turn, true);
  painter.drawImage(0, 0, image);
  return out;
}

}  // namespace

int vdibl4Read(const QString& path, MemoryHandle& outDib) {
  return DibResult(RasterFiles::Read(path), outDib, kVdiblCannotRead);
}

int vdibl4AdjustBrightness(const MemoryHandle& bmpFileImage, MemoryHandle& outDib, int amount) {
  QImage image = ImageOf(bmpFileImage);
  if (image.isNull())
    return DibResult(image, outDib, kVdiblBadImage);
  // Three bytes a pixel without alpha let the loop treat each byte as a colour channel; it stops
  // at width * 3 and leaves the row padding alone.
  image = image.convertToFormat(QImage::Format_RGB888);
  // Bounding the amount first keeps the sum below from overflowing; a channel of 200 with an
  // amount of 100 then stops at 255.
  const int delta = qBound(-255, amount, 255);
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int i = 0; i < image.width() * 3; ++i)
      line[i] = uchar(qBound(0, line[i] + delta, 255));
  }
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4Transform(const MemoryHandle& bmpFileImage, MemoryHandle& outDib, int angle, int mirrorHorizontal,
                    int mirrorVertical) {
  QImage image = ImageOf(bmpFileImage);
  if (!image.isNull()) {
    image = Turned(image.mirrored(mirrorHorizontal != 0, mirrorVertical != 0), angle);
  }
  // A turn refused for its size arrives here as a null image too, and gives the same error as a
  // bad input block.
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4Save(const MemoryHandle& bmpFileImage, const QString& path) {
  return vdibl4SaveEx(bmpFileImage, vdibl4FormatOfPath(path), path, 0);
}

int vdibl4FormatOfPath(const QString& path) { return int(RasterFiles::KindOfPath(path)); }

int vdibl4SaveEx(const MemoryHandle& bmpFileImage, int format, const QString& path, int option) {
  if (format < kVdiblBmp || format > kVdiblPcx)
    return kVdiblBadFormat;
  const QImage image = ImageOf(bmpFileImage);
  if (image.isNull())
    return kVdiblBadImage;
  // The cast below needs Kind and the format codes to be numbered alike.
  static_assert(int(RasterFiles::Kind::Pcx) == kVdiblPcx && int(RasterFiles::Kind::Tiff) == kVdiblTiff);
  return RasterFiles::Write(image, RasterFiles::Kind(format), path, option) ? kVdiblOk : kVdiblCannotWrite;
}

int vdibl4Encode(const MemoryHandle& bmpFileImage, int format, MemoryHandle& outFile, int option) {
  if (format < kVdiblBmp || format > kVdiblPcx)
    return kVdiblBadFormat;
  const QImage image = ImageOf(bmpFileImage);
  if (image.isNull())
    return kVdiblBadImage;
  return BlockResult(RasterFiles::Encode(image, RasterFiles::Kind(format), option), outFile, kVdiblBadImage);
}

int vdibl4Dib2PNG(const MemoryHandle& bmpFileImage, MemoryHandle& outPng) {
  const QImage image = ImageOf(bmpFileImage);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !QImageWriter(&buffer, "PNG").write(image))
    png.clear();
  return BlockResult(png, outPng, kVdiblBadImage);
}

int vdibl4PNG2Dib(const MemoryHandle& png, MemoryHandle& outDib) {
  QBuffer buffer;
  buffer.setData(BytesOf(png));
  QImageReader reader(&buffer, "PNG");
  QImage image;
  reader.read(&image);
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4BmpTo24BitPCX(const MemoryHandle& bmpFileImage, MemoryHandle& outPcx) {
  return BlockResult(PcxCodec::Write24Bit(ImageOf(bmpFileImage)), outPcx, kVdiblBadImage);
}
