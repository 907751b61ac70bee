#pragma once
// A device-independent bitmap: a BITMAPINFOHEADER, a colour table for 1, 4 and 8 bits per pixel,
// and rows padded to 32 bits, stored bottom-up (or top-down for a negative height), as in a BMP file.

#include "platform/GdiTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QList>

class TBitmap;

class TDib {
public:
  TDib() = default;
  // A white DIB of 1, 4, 8, 24 or 32 bits per pixel; the colour table runs from black to white.
  TDib(int width, int height, int bitsPerPixel);
  // The bitmap's pixels (GetDIBits): monochrome bitmaps give 1 bit per pixel, colour ones 24.
  explicit TDib(const TBitmap& bitmap);
  static TDib FromImage(const QImage& image, int bitsPerPixel = 24);
  // The image with the colour table given (at most 256 colours), each pixel the nearest colour, at
  // the fewest bits per pixel that hold the table.
  static TDib FromImage(const QImage& image, const QList<QRgb>& palette);
  // A packed DIB (header, colour table, bits) or a BMP file image; a null DIB when the data are damaged.
  static TDib FromPacked(QByteArrayView packed);
  static TDib FromBmpFile(QByteArrayView file);

  bool IsNull() const { return header_.biBitCount == 0; }
  const BITMAPINFOHEADER& Info() const { return header_; }
  int Width() const { return header_.biWidth; }
  int Height() const { return header_.biHeight < 0 ? -header_.biHeight : header_.biHeight; }
  int BitsPixel() const { return header_.biBitCount; }
  bool IsBottomUp() const { return header_.biHeight > 0; }
  int WidthBytes() const { return static_cast<int>((int64_t{BitsPixel()} * Width() + 31) / 32 * 4); }
  const QList<QRgb>& Colors() const { return colors_; }

  // The bits in file order (the first row is the bottom one for a bottom-up DIB).
  const QByteArray& Bits() const { return bits_; }
  uint8_t* Bits() { return reinterpret_cast<uint8_t*>(bits_.data()); }
  // Row y counted from the top of the picture.
  uint8_t* ScanLine(int y);

  QImage ToImage() const;
  QByteArray ToPacked() const;
  QByteArray ToBmpFile() const;

private:
  // Writes the image's pixels, nearest colours of the table for the indexed depths.
  void takePixels(const QImage& image);

  BITMAPINFOHEADER header_{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  QList<QRgb> colors_;
  QByteArray bits_;
};
