#include "platform/TDib.h"

#include "platform/TBitmap.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr uint32_t kBiRgb = 0;
constexpr int kBmpFileHeaderSize = 14;

bool IsSupportedDepth(int bits) { return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32; }

QList<QRgb> GreyRamp(int entries) {
  QList<QRgb> colors;
  for (int i = 0; i < entries; ++i) {
    const int v = entries == 1 ? 0 : i * 255 / (entries - 1);
    colors.append(qRgb(v, v, v));
  }
  return colors;
}

// The index of the nearest colour of the table.
int NearestIndex(const QList<QRgb>& colors, QRgb c) {
  int best = 0;
  int bestDistance = INT32_MAX;
  for (int i = 0; i < colors.size(); ++i) {
    const int dr = qRed(c) - qRed(colors[i]), dg = qGreen(c) - qGreen(colors[i]), db = qBlue(c) - qBlue(colors[i]);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance)
      best = i, bestDistance = distance;
  }
  return best;
}

// The nearest entries of the colours met last: anti-aliased edges and smoothed pictures come in
// short runs of few colours, each of which the whole table would be searched for again.
class NearestColors {
public:
  explicit NearestColors(const QList<QRgb>& colors) : colors_(colors) { keys_.fill(kNoColor); }
  int index(QRgb c) {
    const QRgb key = c & kRgbMask;  // the distance leaves alpha out
    const size_t slot = (key * 2654435761u) >> (32 - kSlotBits);
    if (keys_[slot] != key) {
      keys_[slot] = key;
      indexes_[slot] = static_cast<uint8_t>(NearestIndex(colors_, key));
    }
    return indexes_[slot];
  }

private:
  static constexpr QRgb kRgbMask = 0xffffff;
  static constexpr QRgb kNoColor = 0xffffffff;
  // Anti-aliased text brings a few hundred shades into a preview: room for them all.
  static constexpr int kSlotBits = 11;
  const QList<QRgb>& colors_;
  std::array<QRgb, size_t{1} << kSlotBits> keys_;
  std::array<uint8_t, size_t{1} << kSlotBits> indexes_{};
};

// The bytes of a row padded to 32 bits, without overflow for any width and depth of a header.
int64_t RowBytes(int64_t width, int64_t bitsPerPixel) { return (bitsPerPixel * width + 31) / 32 * 4; }

template <typename T>
T ReadLE(const char* p) {
  return qFromLittleEndian<T>(p);
}

}  // namespace

TDib::TDib(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || !IsSupportedDepth(bitsPerPixel))
    return;
  header_ = BITMAPINFOHEADER{};
  header_.biWidth = width;
  header_.biHeight = height;
  header_.biBitCount = static_cast<uint16_t>(bitsPerPixel);
  if (bitsPerPixel <= 8)
    colors_ = GreyRamp(1 << bitsPerPixel);
  header_.biClrUsed = static_cast<uint32_t>(colors_.size());
  header_.biSizeImage = static_cast<uint32_t>(WidthBytes()) * static_cast<uint32_t>(height);
  bits_ = QByteArray(static_cast<qsizetype>(header_.biSizeImage), static_cast<char>(0xFF));
}

TDib::TDib(const TBitmap& bitmap) {
  if (bitmap.IsNull())
    return;
  *this = FromImage(bitmap.ToImage(), bitmap.IsMonochrome() ? 1 : 24);
}

uint8_t* TDib::ScanLine(int y) {
  const int row = IsBottomUp() ? Height() - 1 - y : y;
  return Bits() + static_cast<qsizetype>(row) * WidthBytes();
}

TDib TDib::FromImage(const QImage& image, int bitsPerPixel) {
  TDib dib(image.width(), image.height(), bitsPerPixel);
  dib.takePixels(image);
  return dib;
}

TDib TDib::FromImage(const QImage& image, const QList<QRgb>& palette) {
  if (palette.isEmpty() || palette.size() > 256)
    return TDib();
  const int bitsPerPixel = palette.size() <= 2 ? 1 : palette.size() <= 16 ? 4 : 8;
  TDib dib(image.width(), image.height(), bitsPerPixel);
  if (dib.IsNull())
    return dib;
  dib.colors_ = palette;
  dib.header_.biClrUsed = static_cast<uint32_t>(palette.size());
  dib.takePixels(image);
  return dib;
}

void TDib::takePixels(const QImage& image) {
  if (IsNull())
    return;
  const int bitsPerPixel = BitsPixel();
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  // Pictures come in runs of one colour: the nearest of the table is looked for once a run.
  NearestColors nearest(colors_);
  QRgb runColor = 0;
  int runIndex = nearest.index(runColor);
  // A table's indexes stand several to a byte, the first in the highest bits.
  const int perByte = bitsPerPixel < 8 ? 8 / bitsPerPixel : 1;
  // The row writes could alias the header in the compiler's eyes: the bounds are read once.
  const int width = Width(), height = Height();
  const auto rowBytes = static_cast<size_t>(WidthBytes());
  for (int y = 0; y < height; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    uint8_t* row = ScanLine(y);
    std::memset(row, 0, rowBytes);
    if (bitsPerPixel == 24 || bitsPerPixel == 32) {
      const int step = bitsPerPixel / 8;
      for (int x = 0; x < width; ++x) {
        const QRgb p = src[x];
        uint8_t* pixel = row + x * step;
        pixel[0] = static_cast<uint8_t>(qBlue(p)), pixel[1] = static_cast<uint8_t>(qGreen(p)),
        pixel[2] = static_cast<uint8_t>(qRed(p));
      }
      continue;
    }
    // The indexes of a byte are gathered in a register and the byte is stored once they are all
    // there: a store through the row could change anything in the compiler's eyes, the cache too.
    uint8_t* out = row;
    unsigned gathered = 0;
    int inByte = 0;
    for (int x = 0; x < width; ++x) {
      const QRgb p = src[x];
      if (p != runColor)
        runColor = p, runIndex = nearest.index(p);
      gathered = (gathered << bitsPerPixel) | static_cast<unsigned>(runIndex);
      if (++inByte == perByte) {
        *out++ = static_cast<uint8_t>(gathered);
        gathered = 0, inByte = 0;
      }
    }
    if (inByte > 0)
      *out = static_cast<uint8_t>(gathered << ((perByte - inByte) * bitsPerPixel));
  }
}

QImage TDib::ToImage() const {
  if (IsNull())
    return {};
  QImage image(Width(), Height(), QImage::Format_RGB32);
  // Qt refuses pictures beyond its allocation limit (a wide DIB of one bit a pixel grows 32 times).
  if (image.isNull())
    return {};
  const int stride = WidthBytes();
  for (int y = 0; y < Height(); ++y) {
    const int fileRow = IsBottomUp() ? Height() - 1 - y : y;
    const auto* row = reinterpret_cast<const uint8_t*>(bits_.constData()) + static_cast<qsizetype>(fileRow) * stride;
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < Width(); ++x) {
      switch (BitsPixel()) {
      case 24:
        dst[x] = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        break;
      case 32:
        dst[x] = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
        break;
      default: {
        const int bits = BitsPixel();
        const int perByte = 8 / bits;
        const int shift = (perByte - 1 - x % perByte) * bits;
        const int index = (row[x / perByte] >> shift) & ((1 << bits) - 1);
        dst[x] = index < colors_.size() ? colors_[index] : qRgb(0, 0, 0);
      }
      }
    }
  }
  return image;
}

TDib TDib::FromPacked(QByteArrayView packed) {
  TDib dib;
  if (packed.size() < static_cast<qsizetype>(sizeof(BITMAPINFOHEADER)))
    return dib;
  const char* p = packed.data();
  BITMAPINFOHEADER h;
  h.biSize = ReadLE<uint32_t>(p);
  h.biWidth = ReadLE<int32_t>(p + 4);
  h.biHeight = ReadLE<int32_t>(p + 8);
  h.biPlanes = ReadLE<uint16_t>(p + 12);
  h.biBitCount = ReadLE<uint16_t>(p + 14);
  h.biCompression = ReadLE<uint32_t>(p + 16);
  h.biSizeImage = ReadLE<uint32_t>(p + 20);
  h.biXPelsPerMeter = ReadLE<int32_t>(p + 24);
  h.biYPelsPerMeter = ReadLE<int32_t>(p + 28);
  h.biClrUsed = ReadLE<uint32_t>(p + 32);
  h.biClrImportant = ReadLE<uint32_t>(p + 36);
  // A height of INT32_MIN has no positive counterpart.
  const int64_t height = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > static_cast<uint64_t>(packed.size()) || h.biWidth <= 0 ||
      height <= 0 || height > INT32_MAX || h.biCompression != kBiRgb || !IsSupportedDepth(h.biBitCount))
    return dib;
  const int64_t maxColors = h.biBitCount <= 8 ? (1 << h.biBitCount) : 0;
  const int64_t colorCount = h.biBitCount <= 8 ? (h.biClrUsed == 0 ? maxColors : h.biClrUsed) : 0;
  const int64_t stride = RowBytes(h.biWidth, h.biBitCount);
  const int64_t tableEnd = h.biSize + colorCount * 4;
  // Divided rather than multiplied: stride times height can exceed 64 bits.
  if (colorCount > maxColors || tableEnd > packed.size() || stride > INT32_MAX ||
      stride > (packed.size() - tableEnd) / height)
    return dib;
  dib.header_ = h;
  dib.header_.biSize = sizeof(BITMAPINFOHEADER);
  dib.header_.biClrUsed = static_cast<uint32_t>(colorCount);
  dib.header_.biSizeImage = static_cast<uint32_t>(stride * height);
  for (int64_t i = 0; i < colorCount; ++i) {
    const auto* c = reinterpret_cast<const uint8_t*>(p + h.biSize + i * 4);
    dib.colors_.append(qRgb(c[2], c[1], c[0]));
  }
  dib.bits_ = QByteArray(p + tableEnd, static_cast<qsizetype>(stride * height));
  return dib;
}

TDib TDib::FromBmpFile(QByteArrayView file) {
  if (file.size() < kBmpFileHeaderSize || file[0] != 'B' || file[1] != 'M')
    return {};
  const uint32_t bitsOffset = ReadLE<uint32_t>(file.data() + 10);
  const QByteArrayView packed = file.sliced(kBmpFileHeaderSize);
  TDib dib = FromPacked(packed);
  // A file whose bits do not follow the colour table directly names their place in the file header.
  if (!dib.IsNull() && bitsOffset > kBmpFileHeaderSize) {
    const qsizetype start = bitsOffset - kBmpFileHeaderSize;
    if (start + dib.bits_.size() <= packed.size())
      dib.bits_ = packed.sliced(start, dib.bits_.size()).toByteArray();
  }
  return dib;
}

QByteArray TDib::ToPacked() const {
  if (IsNull())
    return {};
  QByteArray out(sizeof(BITMAPINFOHEADER), '\0');
  char* p = out.data();
  qToLittleEndian<uint32_t>(header_.biSize, p);
  qToLittleEndian<int32_t>(header_.biWidth, p + 4);
  qToLittleEndian<int32_t>(header_.biHeight, p + 8);
  qToLittleEndian<uint16_t>(header_.biPlanes, p + 12);
  qToLittleEndian<uint16_t>(header_.biBitCount, p + 14);
  qToLittleEndian<uint32_t>(header_.biCompression, p + 16);
  qToLittleEndian<uint32_t>(header_.biSizeImage, p + 20);
  qToLittleEndian<int32_t>(header_.biXPelsPerMeter, p + 24);
  qToLittleEndian<int32_t>(header_.biYPelsPerMeter, p + 28);
  qToLittleEndian<uint32_t>(header_.biClrUsed, p + 32);
  qToLittleEndian<uint32_t>(header_.biClrImportant, p + 36);
  for (QRgb c : colors_) {
    const char entry[4] = {static_cast<char>(qBlue(c)), static_cast<char>(qGreen(c)), static_cast<char>(qRed(c)), 0};
    out.append(entry, 4);
  }
  out.append(bits_);
  return out;
}

QByteArray TDib::ToBmpFile() const {
  const QByteArray packed = ToPacked();
  if (packed.isEmpty())
    return {};
  QByteArray out(kBmpFileHeaderSize, '\0');
  out[0] = 'B';
  out[1] = 'M';
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(kBmpFileHeaderSize + packed.size()), out.data() + 2);
  qToLittleEndian<uint32_t>(static_cast<uint32_t>(kBmpFileHeaderSize + packed.size() - bits_.size()), out.data() + 10);
  return out + packed;
}
