/*
 * Keeps the pixels in a 32-bit QImage whatever the bitmap's nominal depth, so that drawing works
 * on one format. The depth counts when pixels leave or enter as packed bits, and in ToImage, where
 * one-bit bitmaps are reduced to black and white. Copies share one Data, so a change through one
 * shows in the others.
 */
#include "platform/TBitmap.h"

#include "platform/DeviceCaps.h"
#include "platform/TDC.h"

#include <algorithm>

namespace {

// Splits at the middle of Qt's weighted grey: yellow (grey 215) counts as white, but pure green
// (grey 127) and pure red (grey 87) as black.
bool IsWhite(QRgb pixel) { return qGray(pixel) >= 128; }

int BitsForDevice(const TDC& dc) { return dc.GetDeviceCaps(DeviceCaps::BITSPIXEL) == 1 ? 1 : 32; }

}  // namespace

TBitmap::TBitmap(int width, int height, int bitsPerPixel) : data_(std::make_shared<Data>()) {
  // Depths other than 1 and 24 become 32, and a width or height below 1 becomes 1, so the image is
  // never empty.
  data_->bitsPerPixel = bitsPerPixel == 1 ? 1 : (bitsPerPixel == 24 ? 24 : 32);
  data_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  data_->image.fill(Qt::black);
}

TBitmap::TBitmap(const TDC& dc, int width, int height) : TBitmap(width, height, BitsForDevice(dc)) {}

TBitmap TBitmap::FromImage(const QImage& image, int bitsPerPixel) {
  TBitmap bitmap;
  bitmap.data_ = std::make_shared<Data>();
  // Monochrome is not offered here: a depth of 1 becomes 32 as well.
  bitmap.data_->bitsPerPixel = bitsPerPixel == 24 ? 24 : 32;
  bitmap.data_->image = image.convertToFormat(QImage::Format_RGB32);
  return bitmap;
}

int TBitmap::Width() const { return data_ ? data_->image.width() : 0; }
int TBitmap::Height() const { return data_ ? data_->image.height() : 0; }
int TBitmap::BitsPixel() const { return data_ ? data_->bitsPerPixel : 0; }
// Rounds the row's bits up to whole 16-bit words: 17 pixels at 1 bit take 4 bytes, 3 pixels at 24
// bits (72 bits) take 10.
int TBitmap::WidthBytes() const { return (BitsPixel() * Width() + 15) / 16 * 2; }
QImage* TBitmap::Surface() const { return data_ ? &data_->image : nullptr; }

QByteArray TBitmap::GetBitmapBits() const {
  if (!data_)
    return {};
  const int stride = WidthBytes();
  const int width = Width();
  const int height = Height();
  // The zero fill matters: the loops below leave black one-bit pixels, the fourth byte of 32-bit
  // pixels and the row padding untouched.
  QByteArray bits(stride * height, '\0');
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(data_->image.constScanLine(y));
    auto* row = reinterpret_cast<uint8_t*>(bits.data()) + y * stride;
    switch (data_->bitsPerPixel) {
    case 1:
      for (int x = 0; x < width; ++x)
        if (IsWhite(src[x]))
          row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      break;
    case 24:
      for (int x = 0; x < width; ++x) {
        row[x * 3] = static_cast<uint8_t>(qBlue(src[x]));
        row[x * 3 + 1] = static_cast<uint8_t>(qGreen(src[x]));
        row[x * 3 + 2] = static_cast<uint8_t>(qRed(src[x]));
      }
      break;
    default:
      for (int x = 0; x < width; ++x) {
        row[x * 4] = static_cast<uint8_t>(qBlue(src[x]));
        row[x * 4 + 1] = static_cast<uint8_t>(qGreen(src[x]));
        row[x * 4 + 2] = static_cast<uint8_t>(qRed(src[x]));
      }
      break;
    }
  }
  return bits;
}

int TBitmap::SetBitmapBits(QByteArrayView bits) {
  if (!data_)
    return 0;
  const int stride = WidthBytes();
  const qsizetype needed = static_cast<qsizetype>(stride) * Height();
  // Refused before a pixel is changed, so short input leaves the bitmap as it was; surplus bytes
  // are ignored.
  if (bits.size() < needed)
    return 0;
  for (int y = 0; y < Height(); ++y) {
    auto* dst = reinterpret_cast<QRgb*>(data_->image.scanLine(y));
    const auto* row = reinterpret_cast<const uint8_t*>(bits.data()) + y * stride;
    for (int x = 0; x < Width(); ++x) {
      switch (data_->bitsPerPixel) {
      case 1:
        // Pixel 10 is read from byte 1 with the mask 0x20, as GetBitmapBits writes it.
        dst[x] = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        break;
      case 24:
        dst[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        break;
      default:
        dst[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        break;
      }
    }
  }
  return static_cast<int>(needed);
}

QImage TBitmap::ToImage() const {
  if (!data_)
    return {};
  if (data_->bitsPerPixel != 1)
    return data_->image.copy();
  // The threshold is applied to a deep copy; the shared surface keeps the greys that drawing left
  // in it.
  QImage out = data_->image.copy();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      row[x] = IsWhite(row[x]) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  }
  return out;
}
