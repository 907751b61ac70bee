/*
 * Packs a bitmap into byte packets, which Record builds from a fixed header and a payload. Rows
 * takes the bitmap's own bytes and lets RowsCoding decide between raw and LZ-coded data. Pcx and
 * PcxSize both run the whole conversion in PcxFile, so asking for the size costs as much as making
 * the picture. An empty array means failure and has to be checked before sending.
 */
#include "objects/BitmapRecord.h"

#include "core/PictureWrappers.h"
#include "objects/LZCompress.h"
#include "outside/image/vdibl.h"
#include "platform/ByteRecord.h"
#include "platform/TBitmap.h"
#include "platform/TDib.h"
#include "printer/TSVisor.h"

#include <limits>

namespace {
constexpr int kRecordMark = 15;

QByteArray Record(int width, int height, int bytesPerRow, int coding, const char* data, qsizetype length) {
  // The header is subtracted from the limit, not added to the length, so the test cannot overflow;
  // the longest data accepted is 2147483633 bytes.
  if (length > std::numeric_limits<int32_t>::max() - BitmapRecord::kHeaderSize)
    return {};
  QByteArray packet(BitmapRecord::kHeaderSize + length, '\0');
  const ByteRecord header(packet);
  header.setI16(0, kRecordMark);
  header.setI16(2, width);
  header.setI16(4, height);
  header.setI16(6, bytesPerRow);
  header.setI16(8, coding);
  header.setI32(10, length);
  // With length 0 nothing is copied, which lets Repeat pass a null pointer.
  std::copy(data, data + length, packet.begin() + BitmapRecord::kHeaderSize);
  return packet;
}

int PcxAngle(bool landscape, bool turned) {
  if (landscape)
    return turned ? 270 : 90;
  return turned ? 180 : 0;
}

QByteArray PcxFile(const TBitmap& bitmap, bool landscape, bool driverTurns) {
  const TDib dib(bitmap);
  const int angle = PcxAngle(landscape, driverTurns);
  // The unturned picture goes when turning fails.
  std::unique_ptr<TDib> turned = angle ? dibTransform(dib, angle, 0, 0) : nullptr;
  MemoryHandle pcx;
  if (vdibl4BmpTo24BitPCX(GetDibMemHandle(turned ? *turned : dib), pcx) != kVdiblOk || !pcx)
    return {};
  return pcx->bytes();
}
}  // namespace

namespace BitmapRecord {

int RowsCoding(long rowBytes, int graphicsMode) {
  // The limit itself still goes raw: 2097153 bytes are sent as they are, 2097154 are coded if the
  // graphics mode allows it.
  return rowBytes > kLargestRawBitmap && graphicsMode == TSVisor::kCompressedBitmaps ? kCompressedRows : kRawRows;
}

QByteArray Rows(const TBitmap& bitmap, int graphicsMode) {
  const QByteArray rows = bitmap.GetBitmapBits();
  const int width = bitmap.Width(), height = bitmap.Height(), bytesPerRow = bitmap.WidthBytes();
  if (RowsCoding(rows.size(), graphicsMode) == kRawRows)
    return Record(width, height, bytesPerRow, kRawRows, rows.constData(), rows.size());
  // The coder may write a little more than it reads: its buffer has room for the worst case.
  QByteArray coded(LZ_OutputBound(rows.size()), '\0');
  const int length = LZ_Compress(reinterpret_cast<const uint8_t*>(rows.constData()),
                                 reinterpret_cast<uint8_t*>(coded.data()), static_cast<int>(rows.size()));
  // Only the first length bytes of the worst-case buffer belong to the record.
  return Record(width, height, bytesPerRow, kCompressedRows, coded.constData(), length);
}

QByteArray Pcx(const TBitmap& bitmap, bool landscape, bool driverTurns) {
  const QByteArray pcx = PcxFile(bitmap, landscape, driverTurns);
  if (pcx.isEmpty())
    return {};
  return Record(bitmap.Width(), bitmap.Height(), bitmap.WidthBytes(), kPcxPicture, pcx.constData(), pcx.size());
}

long PcxSize(const TBitmap& bitmap, bool landscape, bool driverTurns) {
  return static_cast<long>(PcxFile(bitmap, landscape, driverTurns).size());
}

QByteArray Repeat(int width, int height) {
  // The header gives a data length of 0, and the single zero byte appended after it is not counted
  // there, so the packet is 15 bytes long.
  QByteArray repeat = Record(width, height, 0, kPcxPicture, nullptr, 0);
  repeat.append('\0');
  return repeat;
}

}  // namespace BitmapRecord
