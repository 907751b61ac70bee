#pragma once
// Reading and writing raster files of the common kinds. The kind of a file to read is told by its
// first bytes, not by its name: BMP, PNG, JPEG and GIF through Qt's readers, TIFF through libtiff,
// JPEG 2000 (JP2 files and bare code streams) through OpenJPEG, PCX by our own reader.

#include <QImage>
#include <QString>

namespace RasterFiles {

enum class Kind { Bmp, Png, Jpeg, Tiff, Pcx };

// The most pixels a picture read or made here may have: 256 MB at four bytes a pixel, the
// allocation limit of Qt's readers.
constexpr qint64 kMaxPixels = 1LL << 26;

// A null image when the file is missing, of an unknown kind or damaged.
QImage Read(const QString& path);
// The bytes of the image's file in the kind; empty when it cannot be encoded. quality is for JPEG
// (1 to 100; anything else takes 75).
QByteArray Encode(const QImage& image, Kind kind, int quality = 0);
// Writes the encoded image through the program's file writer (platform/FileReplace.h).
bool Write(const QImage& image, Kind kind, const QString& path, int quality = 0);
// The kind named by the file's extension; BMP for any other.
Kind KindOfPath(const QString& path);

}  // namespace RasterFiles
