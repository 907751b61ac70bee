/*
 * Turns a picture file into a QImage, or into nothing. Load chooses the way by the file name: a
 * metafile is read into memory, converted to SVG, sized and drawn by Played, while other files go
 * to RasterFiles. The helpers answer a failure with a null image, which Load turns into an empty
 * result at the end.
 */
#include "servers/gallery/GalleryPicture.h"

#include "outside/image/RasterFiles.h"
#include "platform/MetaFileToSvg.h"
#include "platform/ReadAtMost.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFilePict.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr double kScreenDpi = 96.0;
// The largest side a metafile is played at: a bogus size in its header must not cost the memory of
// a huge image.
constexpr int kMaxMetafileSide = 4096;

// Empty for a picture of no width or no height.
QSize Bounded(const QSizeF& size) {
  // Written as a negated test so that a size that is not a number is rejected as well.
  if (!(size.width() >= 1 && size.height() >= 1))
    return QSize();
  return size.toSize().boundedTo(QSize(kMaxMetafileSide, kMaxMetafileSide));
}

QImage Played(const QByteArray& svg, const QSize& size) {
  QSvgRenderer renderer(svg);
  if (size.isEmpty() || svg.isEmpty() || !renderer.isValid())
    return QImage();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and a metafile need not paint its own background.
  image.fill(Qt::white);
  QPainter painter(&image);
  renderer.render(&painter);
  return image;
}

QImage PlayedWmf(const QByteArray& bytes) {
  const TMetaFilePict wmf = TMetaFilePict::FromFile(bytes);
  if (wmf.IsNull())
    return QImage();
  const QByteArray svg = wmf.ToSvg();
  // The SVG's own size serves unless a placeable header gives real units: bounds 1440 wide at 1440
  // units per inch make 96 pixels.
  QSizeF size = QSvgRenderer(svg).defaultSize();
  if (wmf.IsPlaceable())
    size = QSizeF(wmf.Bounds().Width(), wmf.Bounds().Height()) * kScreenDpi / wmf.UnitsPerInch();
  return Played(svg, Bounded(size));
}

QImage PlayedEmf(const QByteArray& bytes) {
  const TEnhMetaFilePict emf = TEnhMetaFilePict::FromEmf(bytes);
  if (emf.IsNull())
    return QImage();
  // The frame is in 0.01 mm.
  const QSize size = Bounded(QSizeF(emf.GetFrame().Width(), emf.GetFrame().Height()) * kScreenDpi / 2540.0);
  // 2540 hundredths of a millimetre are one inch, so a frame 5080 wide is played 192 pixels wide.
  return Played(MetaFileToSvg::FromEmf(bytes, QSizeF(size)), size);
}

}  // namespace

namespace GalleryPictures {

std::optional<GalleryPicture> Load(const QString& path) {
  if (QFileInfo(path).size() > kMaxFileSize)
    return std::nullopt;
  const QString upper = QFileInfo(path).fileName().toUpper();
  GalleryPicture picture;
  picture.metafile = upper.contains(QStringLiteral(".WMF")) || upper.contains(QStringLiteral(".EMF"));
  if (picture.metafile) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
      return std::nullopt;
    // The limit holds while reading too, since a file can grow after its size was checked.
    const QByteArray bytes = ReadAtMost(file, kMaxFileSize);
    picture.image = upper.contains(QStringLiteral(".WMF")) ? PlayedWmf(bytes) : PlayedEmf(bytes);
  } else {
    picture.image = RasterFiles::Read(path);
  }
  if (picture.image.isNull() || picture.image.width() <= 0 || picture.image.height() <= 0)
    return std::nullopt;
  return picture;
}

}  // namespace GalleryPictures
