#pragma once
// Reading one picture file of the gallery: a Windows metafile (a name with ".WMF" or ".EMF" in it,
// in any case) is played into an image of its own size at 96 dots per inch; anything else goes
// through the image library (RasterFiles), which knows a file by its first bytes. A file larger
// than kMaxFileSize, damaged, or of zero width or height gives nothing.

#include <QImage>
#include <QString>

#include <optional>

struct GalleryPicture {
  QImage image;
  bool metafile = false;
};

namespace GalleryPictures {

inline constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

std::optional<GalleryPicture> Load(const QString& path);

}  // namespace GalleryPictures
