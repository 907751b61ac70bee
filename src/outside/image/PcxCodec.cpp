/*
 * Turns PCX files into QImages and back through a pair of run-length routines. Reading checks the
 * header, expands the body into one buffer of plane rows, sets a colour table if the picture is
 * indexed, then gathers each pixel from its planes. Writing goes the other way: it splits each RGB
 * row into three planes and packs them one after another behind the header.
 */
#include "outside/image/PcxCodec.h"

#include <QtEndian>

#include <vector>

namespace PcxCodec {
namespace {

constexpr int kPcxHeaderSize = 128;
constexpr int kPaletteSize = 769;  // the marker byte 12 and 256 RGB triples at the file's end
constexpr int kMaxSide = 32768;

// Makes no bounds check, so offset + 2 must lie within the data; Read calls it only after
// LooksLikePcx has confirmed a full header.
quint16 U16(const QByteArray& d, int offset) { return qFromLittleEndian<quint16>(d.constData() + offset); }

// Expands the run-length encoded bytes from offset into exactly n bytes; false when the data ends first.
bool Decode(const QByteArray& data, int offset, qsizetype n, std::vector<uchar>& out) {
  out.clear();
  out.reserve(size_t(n));
  const auto* p = reinterpret_cast<const uchar*>(data.constData());
  qsizetype i = offset;
  while (qsizetype(out.size()) < n) {
    if (i >= data.size())
      return false;
    uchar b = p[i++];
    int count = 1;
    // Two set high bits mark a run: C5 00 gives five zero bytes. A count of 0 adds nothing and
    // decoding goes on; a run that would pass n is cut there.
    if ((b & 0xC0) == 0xC0) {
      if (i >= data.size())
        return false;
      count = b & 0x3F;
      b = p[i++];
    }
    for (int k = 0; k < count && qsizetype(out.size()) < n; ++k)
      out.push_back(b);
  }
  return true;
}

void Encode(const uchar* line, int n, QByteArray& out) {
  for (int i = 0; i < n;) {
    int run = 1;
    while (i + run < n && run < 63 && line[i + run] == line[i])
      ++run;
    // A single byte with both high bits set must also go out as a run, or Decode would take it for
    // a count: C5 becomes C1 C5. A hundred equal bytes become two runs, 63 and 37.
    if (run > 1 || (line[i] & 0xC0) == 0xC0)
      out.append(char(0xC0 | run));
    out.append(char(line[i]));
    i += run;
  }
}

}  // namespace

bool LooksLikePcx(const QByteArray& data) {
  return data.size() >= kPcxHeaderSize && uchar(data[0]) == 0x0A && uchar(data[1]) <= 5 && data[2] == 1;
}

QImage Read(const QByteArray& data) {
  if (!LooksLikePcx(data))
    return {};
  const int bits = uchar(data[3]);
  const int planes = uchar(data[65]);
  // The header's corners are inclusive, so 0 to 99 is a width of 100; reversed corners give zero
  // or less and are refused below.
  const int width = int(U16(data, 8)) - int(U16(data, 4)) + 1;
  const int height = int(U16(data, 10)) - int(U16(data, 6)) + 1;
  const int bytesPerLine = U16(data, 66);
  const bool known = (bits == 1 && (planes == 1 || planes == 4)) || (bits == 8 && (planes == 1 || planes == 3));
  if (!known || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      bytesPerLine * 8 < width * bits)
    return {};
  const qsizetype lineBytes = qsizetype(bytesPerLine) * planes;
  // Every encoded byte yields at most 63 bytes, so a file this short cannot hold the picture.
  if (lineBytes * height > (data.size() - kPcxHeaderSize) * 63)
    return {};
  std::vector<uchar> pixels;
  if (!Decode(data, kPcxHeaderSize, lineBytes * height, pixels))
    return {};

  QImage image(width, height, bits == 8 && planes == 3 ? QImage::Format_RGB888 : QImage::Format_Indexed8);
  if (image.isNull())
    return {};
  if (bits == 8 && planes == 1) {
    // The palette is located from the end of the file and must not reach into the header, so such
    // a file has at least 897 bytes.
    const qsizetype paletteAt = data.size() - kPaletteSize;
    if (paletteAt < kPcxHeaderSize || data[paletteAt] != 12)
      return {};
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
      const auto* c = reinterpret_cast<const uchar*>(data.constData() + paletteAt + 1 + 3 * i);
      table[i] = qRgb(c[0], c[1], c[2]);
    }
    image.setColorTable(table);
  } else if (bits == 1) {
    QVector<QRgb> table;
    if (planes == 1) {
      table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else {
      for (int i = 0; i < 16; ++i) {
        const auto* c = reinterpret_cast<const uchar*>(data.constData() + 16 + 3 * i);
        table.append(qRgb(c[0], c[1], c[2]));
      }
    }
    image.setColorTable(table);
  }
  for (int y = 0; y < height; ++y) {
    const uchar* line = pixels.data() + y * lineBytes;
    uchar* out = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      if (bits == 8 && planes == 3) {
        for (int p = 0; p < 3; ++p)
          out[3 * x + p] = line[p * bytesPerLine + x];
      } else if (bits == 8) {
        out[x] = line[x];
      } else {
        int index = 0;
        // Plane p supplies bit p of the index, and a byte's highest bit is its leftmost pixel: x =
        // 10 reads bit 5 of byte 1 in each plane.
        for (int p = 0; p < planes; ++p)
          index |= ((line[p * bytesPerLine + x / 8] >> (7 - x % 8)) & 1) << p;
        out[x] = uchar(index);
      }
    }
  }
  return image;
}

QByteArray Write24Bit(const QImage& source) {
  if (source.isNull() || source.width() > kMaxSide || source.height() > kMaxSide)
    return {};
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int bytesPerLine = (image.width() + 1) & ~1;  // even, as the format asks
  QByteArray out(kPcxHeaderSize, '\0');
  auto put16 = [&out](int offset, int v) { qToLittleEndian(quint16(v), out.data() + offset); };
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  put16(8, image.width() - 1);
  put16(10, image.height() - 1);
  put16(12, 72);
  put16(14, 72);
  out[65] = 3;
  put16(66, bytesPerLine);
  put16(68, 1);
  // With an odd width the last byte of the row is padding and stays 0, since the loop below fills
  // only width bytes: 5 pixels take 6 bytes.
  std::vector<uchar> plane(size_t(bytesPerLine), 0);
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int p = 0; p < 3; ++p) {
      for (int x = 0; x < image.width(); ++x)
        plane[size_t(x)] = line[3 * x + p];
      Encode(plane.data(), bytesPerLine, out);
    }
  }
  return out;
}

}  // namespace PcxCodec
