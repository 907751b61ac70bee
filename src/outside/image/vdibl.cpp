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

// Stores the image as a packed DIB in out; the error when the image is null.
int DibResult(const QImage& image, QByteArray& out, int error) {
  out.clear();
  if (image.isNull())
    return error;
  out = DibCodec::ToPackedDib(image);
  return out.isEmpty() ? error : kVdiblOk;
}

QImage Turned(const QImage& image, int angle) {
  const int degrees = ((angle % 360) + 360) % 360;
  if (degrees == 0)
    return image;
  // QTransform turns clockwise on screen for a positive angle.
  const QTransform turn = QTransform().rotate(-degrees);
  if (degrees % 90 == 0)
    return image.transformed(turn);
  const QRect bounds = turn.mapRect(image.rect());
  QImage out(bounds.size(), QImage::Format_RGB888);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.translate(-bounds.topLeft());
  painter.setTransform(turn, true);
  painter.drawImage(0, 0, image);
  return out;
}

}  // namespace

int vdibl4Read(const QString& path, QByteArray& outDib) {
  return DibResult(RasterFiles::Read(path), outDib, kVdiblCannotRead);
}

int vdibl4AdjustBrightness(const QByteArray& bmpFileImage, QByteArray& outDib, int amount) {
  QImage image = DibCodec::FromFileImage(bmpFileImage);
  if (image.isNull())
    return DibResult(image, outDib, kVdiblBadImage);
  image = image.convertToFormat(QImage::Format_RGB888);
  const int delta = qBound(-255, amount, 255);
  for (int y = 0; y < image.height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int i = 0; i < image.width() * 3; ++i)
      line[i] = uchar(qBound(0, line[i] + delta, 255));
  }
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4Transform(const QByteArray& bmpFileImage, QByteArray& outDib, int angle, int mirrorHorizontal,
                    int mirrorVertical) {
  QImage image = DibCodec::FromFileImage(bmpFileImage);
  if (!image.isNull()) {
    image = Turned(image.mirrored(mirrorHorizontal != 0, mirrorVertical != 0), angle);
  }
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4Save(const QByteArray& bmpFileImage, const QString& path) {
  return vdibl4SaveEx(bmpFileImage, int(RasterFiles::KindOfPath(path)), path, 0);
}

int vdibl4SaveEx(const QByteArray& bmpFileImage, int format, const QString& path, int option) {
  if (format < kVdiblBmp || format > kVdiblPcx)
    return kVdiblBadFormat;
  const QImage image = DibCodec::FromFileImage(bmpFileImage);
  if (image.isNull())
    return kVdiblBadImage;
  static_assert(int(RasterFiles::Kind::Pcx) == kVdiblPcx && int(RasterFiles::Kind::Tiff) == kVdiblTiff);
  return RasterFiles::Write(image, RasterFiles::Kind(format), path, option) ? kVdiblOk : kVdiblCannotWrite;
}

int vdibl4Dib2PNG(const QByteArray& bmpFileImage, QByteArray& outPng) {
  outPng.clear();
  const QImage image = DibCodec::FromFileImage(bmpFileImage);
  if (image.isNull())
    return kVdiblBadImage;
  QBuffer buffer(&outPng);
  buffer.open(QIODevice::WriteOnly);
  if (!QImageWriter(&buffer, "PNG").write(image)) {
    outPng.clear();
    return kVdiblBadImage;
  }
  return kVdiblOk;
}

int vdibl4PNG2Dib(const QByteArray& png, QByteArray& outDib) {
  QBuffer buffer;
  buffer.setData(png);
  QImageReader reader(&buffer, "PNG");
  QImage image;
  reader.read(&image);
  return DibResult(image, outDib, kVdiblBadImage);
}

int vdibl4BmpTo24BitPCX(const QByteArray& bmpFileImage, QByteArray& outPcx) {
  outPcx = PcxCodec::Write24Bit(DibCodec::FromFileImage(bmpFileImage));
  return outPcx.isEmpty() ? kVdiblBadImage : kVdiblOk;
}
