/*
 * Loads a placeable metafile from disk, checking each part before using it. The length comes from
 * the standard header behind the placeable one, and that many bytes become the metafile. A file
 * that fails a check ends the constructor early, before Size is set.
 */
#include "storage/TPlaceableWMF.h"

#include "platform/DeviceRects.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int kStandardHeaderSize = 18;
constexpr int kMetaFileWordsOffset = 6;  // in the standard header

int16_t Signed16(const QByteArray& bytes, int offset) { return qFromLittleEndian<int16_t>(bytes.constData() + offset); }

}  // namespace

TPlaceableWMF::TPlaceableWMF(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  const QByteArray header = file.read(TMetaFilePict::kPlaceableHeaderSize + kStandardHeaderSize);
  // The length is tested first because reading the key needs four bytes.
  if (header.size() < 4 || qFromLittleEndian<uint32_t>(header.constData()) != TMetaFilePict::kPlaceableKey ||
      header.size() < TMetaFilePict::kPlaceableHeaderSize + kStandardHeaderSize)
    return;
  // The header counts 16-bit words, so 9 words are 18 bytes. Widening before doubling keeps a
  // count of 0x80000000 from wrapping to 0.
  const uint64_t bytes =
      uint64_t(qFromLittleEndian<uint32_t>(header.constData() + TMetaFilePict::kPlaceableHeaderSize +
                                           kMetaFileWordsOffset)) * 2;
  // The size comes from the file: it must be there whole.
  if (bytes > uint64_t(file.size() - TMetaFilePict::kPlaceableHeaderSize) || !file.seek(TMetaFilePict::kPlaceableHeaderSize))
    return;
  const QByteArray bits = file.read(static_cast<qint64>(bytes));
  if (bits.size() != static_cast<qsizetype>(bytes))
    return;
  const TRect box(Signed16(header, 6), Signed16(header, 8), Signed16(header, 10), Signed16(header, 12));
  MetaFile = TMetaFilePict::FromBits(bits, Normalized(box), qFromLittleEndian<uint16_t>(header.constData() + 14));
  if (!MetaFile.IsNull())
    Size = TSize(box.Width(), box.Height());
}
