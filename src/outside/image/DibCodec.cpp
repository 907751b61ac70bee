/*
 * Converts between QImage and Windows bitmaps by writing and reading the header fields at their
 * byte offsets. On the way out, ToPackedDib has Normalised pick one of three pixel layouts, then
 * lays down header, colour table and rows in one buffer. On the way in, ToFileImage works out
 * where the pixels start and prepends a file header, and FromFileImage checks the fields before
 * Qt's BMP reader decodes the block. Failure is an empty array or a null image, and the next step
 * answers an empty array with a failure of its own.
 */
#include "outside/image/DibCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace DibCodec {
namespace {

// These four do not check the offset; the caller makes sure that the bytes are there.
void PutU16(QByteArray& out, int offset, quint16 v) { qToLittleEndian(v, out.data() + offset); }
void PutU32(QByteArray& out, int offset, quint32 v) { qToLittleEndian(v, out.data() + offset); }
quint32 GetU32(const QByteArray& in, int offset) { return qFromLittleEndian<quint32>(in.constData() + offset); }
quint16 GetU16(const QByteArray& in, int offset) { return qFromLittleEndian<quint16>(in.constData() + offset); }

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which make 4 words or
// 16 bytes. The 64-bit width keeps the product from overflowing for a width out of a file header.
qint64 RowBytes(qint64 width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

bool IsBmpBitCount(int bitCount) {
  return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// Qt draws an indexed picture through its colour table without checking the pixel values: a table
// shorter than the file's pixels can reach is completed with black, as Windows shows them.
QImage WithFullColourTable(QImage image, int bitCount) {
  if (image.colorCount() == 0 || bitCount > 8)
    return image;
  // The depth is the file's, not the image's: a 4-bit file with 3 colours is filled up to 16
  // entries, the most its pixels can name.
  const int entries = 1 << bitCount;
  QList<QRgb> colours = image.colorTable();
  if (colours.size() < entries) {
    colours.resize(entries, qRgb(0, 0, 0));
    image.setColorTable(colours);
  }
  return image;
}

QImage OnWhite(const QImage& image) {
  QImage flat(image.size(), QImage::Format_RGB888);
  flat.fill(Qt::white);
  // The blend needs colours not yet multiplied by their alpha, which ARGB32 holds.
  QImage source = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = source.pixel(x, y);
      const int a = qAlpha(p);
      // Alpha 255 keeps the colour and 0 gives white; black at alpha 128 becomes 255 * 127 / 255 =
      // 127.
      auto blend = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
      flat.setPixel(x, y, qRgb(blend(qRed(p)), blend(qGreen(p)), blend(qBlue(p))));
    }
  return flat;
}

// Bits per pixel and the image in a form whose rows can be copied: mono, indexed 8 or RGB888.
QImage Normalised(const QImage& image, int& bitCount) {
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    bitCount = 1;
    // A DIB keeps the leftmost pixel in the highest bit of a byte, as Format_Mono does; MonoLSB
    // rows are turned round by the conversion.
    return image.convertToFormat(QImage::Format_Mono);
  }
  if (image.format() == QImage::Format_Indexed8) {
    bitCount = 8;
    return image;
  }
  bitCount = 24;
  return image.hasAlphaChannel() ? OnWhite(image) : image.convertToFormat(QImage::Format_RGB888);
}

}  // namespace

QByteArray ToPackedDib(const QImage& source) {
  if (source.isNull())
    return {};
  int bitCount = 24;
  const QImage image = Normalised(source, bitCount);
  const int colours = bitCount <= 8 ? (bitCount == 1 ? 2 : int(image.colorCount())) : 0;
  const int rowBytes = int(RowBytes(image.width(), bitCount));
  // An indexed image of 200 colours has its pixels at 40 + 800 = 840.
  const int bitsOffset = kInfoHeaderSize + colours * 4;
  // The zero fill also supplies what is not written below: the compression field (0,
  // uncompressed), the fourth byte of the colour entries and the padding of the rows.
  QByteArray dib(bitsOffset + rowBytes * image.height(), '\0');
  PutU32(dib, 0, kInfoHeaderSize);
  PutU32(dib, 4, quint32(image.width()));
  PutU32(dib, 8, quint32(image.height()));
  PutU16(dib, 12, 1);
  PutU16(dib, 14, quint16(bitCount));
  PutU32(dib, 20, quint32(rowBytes * image.height()));
  PutU32(dib, 24, 2835);  // 72 dpi in pixels per metre
  PutU32(dib, 28, 2835);
  PutU32(dib, 32, quint32(colours));
  for (int i = 0; i < colours; ++i) {
    // A mono image with fewer than two colours gets black for 0 and white for 1.
    const QRgb c = i < image.colorCount() ? image.color(i) : (i ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    uchar* entry = reinterpret_cast<uchar*>(dib.data()) + kInfoHeaderSize + i * 4;
    entry[0] = uchar(qBlue(c));
    entry[1] = uchar(qGreen(c));
    entry[2] = uchar(qRed(c));
  }
  const int usedBytes = (image.width() * bitCount + 7) / 8;
  for (int y = 0; y < image.height(); ++y) {
    // A positive height means bottom-up rows, so the image's top line goes last in the buffer.
    uchar* row = reinterpret_cast<uchar*>(dib.data()) + bitsOffset + (image.height() - 1 - y) * rowBytes;
    const uchar* line = image.constScanLine(y);
    if (bitCount == 24) {
      for (int x = 0; x < image.width(); ++x) {  // RGB in the image, BGR in the DIB
        row[3 * x] = line[3 * x + 2];
        row[3 * x + 1] = line[3 * x + 1];
        row[3 * x + 2] = line[3 * x];
      }
    } else {
      std::copy(line, line + usedBytes, row);
    }
  }
  return dib;
}

QByteArray ToFileImage(const QByteArray& packedDib) {
  if (packedDib.size() < kInfoHeaderSize)
    return {};
  const quint32 headerSize = GetU32(packedDib, 0);
  const int bitCount = GetU16(packedDib, 14);
  const quint32 compression = GetU32(packedDib, 16);
  // A count of 0 stands for the full table at 8 bits or fewer, so 8 bits give 256 entries.
  quint32 colours = GetU32(packedDib, 32);
  if (colours == 0 && bitCount <= 8)
    colours = 1u << bitCount;
  // After a 40-byte header the three colour masks are a block of their own before the colour
  // table; longer headers count them in their size.
  const quint32 masks = (compression == 3 && headerSize == kInfoHeaderSize) ? 12 : 0;  // BI_BITFIELDS
  // Summed in 64 bits, so a huge colour count fails the check below instead of wrapping round. A
  // plain 24-bit DIB gives 40, and 54 in the file.
  const qint64 bitsOffset = qint64(headerSize) + masks + qint64(colours) * 4;
  if (bitsOffset > packedDib.size())
    return {};
  QByteArray file(kFileHeaderSize, '\0');
  file[0] = 'B';
  file[1] = 'M';
  PutU32(file, 2, quint32(packedDib.size() + kFileHeaderSize));
  PutU32(file, 10, quint32(bitsOffset + kFileHeaderSize));
  return file + packedDib;
}

QImage FromFileImage(const QByteArray& fileImage) {
  if (fileImage.size() < kFileHeaderSize + kInfoHeaderSize || !fileImage.startsWith("BM"))
    return {};
  // Width and height are signed in the header; a negative height marks top-down rows and is let
  // through.
  const qint64 width = qint32(GetU32(fileImage, kFileHeaderSize + 4));
  const qint64 height = qint32(GetU32(fileImage, kFileHeaderSize + 8));
  const int bitCount = GetU16(fileImage, kFileHeaderSize + 14);
  const quint32 compression = GetU32(fileImage, kFileHeaderSize + 16);
  const quint32 bitsOffset = GetU32(fileImage, 10);
  if (width <= 0 || height == 0 || !IsBmpBitCount(bitCount) || bitsOffset >= quint32(fileImage.size()))
    return {};
  // Uncompressed rows must all be there; compressed ones are bounded by the reader. Divided rather
  // than multiplied, so that no product of the header's fields overflows.
  const bool uncompressed = compression == 0 || compression == 3;
  // Relies on the check above for a height other than 0 and an offset inside the block. For 100 x
  // 50 pixels of 24 bits, at least 300 bytes must be there per row.
  if (uncompressed && RowBytes(width, bitCount) > (fileImage.size() - bitsOffset) / qAbs(height))
    return {};
  QBuffer buffer;
  buffer.setData(fileImage);
  QImageReader reader(&buffer, "BMP");
  reader.setAutoTransform(false);
  QImage image;
  if (!reader.read(&image))
    return {};
  return WithFullColourTable(image, bitCount);
}

QImage FromPackedDib(const QByteArray& packedDib) { return FromFileImage(ToFileImage(packedDib)); }

}  // namespace DibCodec
