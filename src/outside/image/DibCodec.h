#pragma once
// Packed device-independent bitmaps (a BITMAPINFOHEADER, the colour table and the pixel rows, as
// Windows keeps them in memory) and BMP file images (the 14-byte file header followed by a packed
// DIB), to and from QImage.

#include <QByteArray>
#include <QImage>

namespace DibCodec {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;

// A packed DIB of the image: 1 bit per pixel for two-colour images, 8 bits with a colour table for
// indexed images, otherwise 24 bits; transparent pixels are laid on white. Bottom-up rows.
QByteArray ToPackedDib(const QImage& image);
// The BMP file image of a packed DIB: the file header with the offset of the bits, then the DIB.
QByteArray ToFileImage(const QByteArray& packedDib);
// The image of a BMP file image; a null image when the block is not a sound BMP.
QImage FromFileImage(const QByteArray& fileImage);
// The image of a packed DIB; a null image when the block is not a sound DIB.
QImage FromPackedDib(const QByteArray& packedDib);

}  // namespace DibCodec
