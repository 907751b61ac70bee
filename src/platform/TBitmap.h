#pragma once
// A device-dependent bitmap: a picture a memory device context draws into, in one bit per pixel
// (monochrome, as for label printers) or 24 or 32 bits of colour. Copies share the same pixels, as
// handles of one bitmap do.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <memory>

class TDC;

class TBitmap {
public:
  TBitmap() = default;
  // A bitmap of 1, 24 or 32 bits per pixel, all black (cleared memory) as a new bitmap is.
  TBitmap(int width, int height, int bitsPerPixel);
  // A bitmap compatible with the context: monochrome for a monochrome device, 32 bits otherwise.
  TBitmap(const TDC& dc, int width, int height);
  // A bitmap of 24 or 32 bits per pixel holding the picture (converted to 32 bits); nothing is
  // painted into it first.
  static TBitmap FromImage(const QImage& image, int bitsPerPixel = 32);

  bool IsNull() const { return !data_; }
  int Width() const;
  int Height() const;
  int BitsPixel() const;
  // Bytes per row of GetBitmapBits: rows padded to a 16-bit boundary.
  int WidthBytes() const;

  // The bits as the system hands them out: rows top to bottom, padded to 16 bits; 1 bit per pixel with
  // the leftmost pixel in the high bit (1 = white), or blue, green, red (and one unused byte) per pixel.
  QByteArray GetBitmapBits() const;
  // Replaces the pixels from bits in the layout above; returns the bytes used (0 when too few are given).
  int SetBitmapBits(QByteArrayView bits);

  // The picture in colour (a monochrome bitmap gives pure black and white).
  QImage ToImage() const;
  // The surface a memory device context draws on (32 bits per pixel); null for a null bitmap.
  QImage* Surface() const;
  bool IsMonochrome() const { return BitsPixel() == 1; }

private:
  struct Data {
    QImage image;
    int bitsPerPixel = 32;
  };
  std::shared_ptr<Data> data_;
};
