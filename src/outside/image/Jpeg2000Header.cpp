#include "outside/image/Jpeg2000Header.h"

#include <QtEndian>

namespace Jpeg2000Header {
namespace {

constexpr quint16 kStartOfCodeStream = 0xFF4F;
constexpr quint16 kSizMarker = 0xFF51;
// SOC, SIZ, Lsiz, Rsiz, then eight 32-bit values: Xsiz, Ysiz, XOsiz, YOsiz, XTsiz, YTsiz, XTOsiz,
// YTOsiz.
constexpr int kSizBytes = 2 + 2 + 2 + 2 + 8 * 4;
constexpr quint32 kCodeStreamBox = 0x6A703263;  // "jp2c"
constexpr int kBoxHeader = 8;
constexpr int kLongBoxLength = 8;

quint32 Big32(const QByteArray& bytes, int at) { return qFromBigEndian<quint32>(bytes.constData() + at); }
quint16 Big16(const QByteArray& bytes, int at) { return qFromBigEndian<quint16>(bytes.constData() + at); }

qint64 TilesAlong(qint64 extent, qint64 tileOffset, qint64 tileSize) {
  return (extent - tileOffset + tileSize - 1) / tileSize;
}

std::optional<Size> ReadSiz(QIODevice& stream) {
  const QByteArray siz = stream.read(kSizBytes);
  if (siz.size() < kSizBytes || Big16(siz, 0) != kStartOfCodeStream || Big16(siz, 2) != kSizMarker)
    return std::nullopt;
  const qint64 x = Big32(siz, 8), y = Big32(siz, 12), x0 = Big32(siz, 16), y0 = Big32(siz, 20);
  const qint64 tileX = Big32(siz, 24), tileY = Big32(siz, 28), tileX0 = Big32(siz, 32), tileY0 = Big32(siz, 36);
  if (x <= x0 || y <= y0 || tileX == 0 || tileY == 0 || tileX0 > x0 || tileY0 > y0 || tileX0 + tileX <= x0 ||
      tileY0 + tileY <= y0)
    return std::nullopt;
  return Size{x - x0, y - y0, TilesAlong(x, tileX0, tileX) * TilesAlong(y, tileY0, tileY)};
}

// Steps over the boxes before the code stream box; false when the file ends before one.
bool FindCodeStreamBox(QIODevice& stream) {
  while (true) {
    const QByteArray header = stream.read(kBoxHeader);
    if (header.size() < kBoxHeader)
      return false;
    if (Big32(header, 4) == kCodeStreamBox)
      return Big32(header, 0) != 1 || stream.read(kLongBoxLength).size() == kLongBoxLength;
    qint64 length = Big32(header, 0);
    qint64 headerLength = kBoxHeader;
    if (length == 1) {
      const QByteArray wide = stream.read(kLongBoxLength);
      if (wide.size() < kLongBoxLength)
        return false;
      length = qint64(qFromBigEndian<quint64>(wide.constData()) & 0x7FFFFFFFFFFFFFFFull);
      headerLength += kLongBoxLength;
    }
    // A box to the end of the file (0), one shorter than its own header or one past the file's end
    // leaves no further box.
    if (length < headerLength || length - headerLength > stream.size() - stream.pos() ||
        !stream.seek(stream.pos() + (length - headerLength)))
      return false;
  }
}

}  // namespace

std::optional<Size> Read(QIODevice& stream, bool bareCodeStream) {
  if (!stream.seek(0) || (!bareCodeStream && !FindCodeStreamBox(stream)))
    return std::nullopt;
  return ReadSiz(stream);
}

}  // namespace Jpeg2000Header
