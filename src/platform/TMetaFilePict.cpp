/*
 * Accepts WMF records only after walking them from the standard header to the end-of-file record,
 * keeps the checked stretch, and draws it by way of SVG. FromFile takes a placeable header apart
 * and passes its box and units to FromBits, which does the checking. WindowOf relies on that check
 * when it steps through the stored records. PlayOnto converts the records anew on each call and
 * reports false when no picture comes out.
 */
#include "platform/TMetaFilePict.h"

#include "platform/DeviceCaps.h"
#include "platform/MetaFileToSvg.h"
#include "platform/SvgPicture.h"
#include "platform/TDC.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStandardHeaderSize = 18;
constexpr int kMinimumRecordWords = 3;
constexpr int kLargestRecordOffset = 12;  // in words, in the standard header

uint16_t Word(QByteArrayView data, qsizetype offset) { return qFromLittleEndian<uint16_t>(data.data() + offset); }
uint32_t DWord(QByteArrayView data, qsizetype offset) { return qFromLittleEndian<uint32_t>(data.data() + offset); }

// The length of the records when the standard header and every record lie inside the data, the
// records end with the end-of-file record and none is longer than the header's largest record; 0
// otherwise. libwmf allocates the largest record's size as the header gives it.
qsizetype ValidWmfLength(QByteArrayView bits) {
  if (bits.size() < kStandardHeaderSize)
    return 0;
  // The header gives its own size in 16-bit words, so 18 bytes must read as 9.
  const uint16_t type = Word(bits, 0), headerWords = Word(bits, 2);
  if ((type != 1 && type != 2) || headerWords != kStandardHeaderSize / 2)
    return 0;
  const uint32_t largestWords = DWord(bits, kLargestRecordOffset);
  uint64_t longestWords = 0;
  qsizetype offset = kStandardHeaderSize;
  while (bits.size() - offset >= kMinimumRecordWords * 2) {
    const uint64_t words = DWord(bits, offset);
    const uint16_t function = Word(bits, offset + 4);
    // A record's length counts words and includes itself. Fewer than 3 could not hold the length
    // and function number, and 0 would keep the walk in place; the 64-bit product keeps a huge
    // length from wrapping past the bounds test.
    if (words < kMinimumRecordWords || words * 2 > static_cast<uint64_t>(bits.size() - offset))
      return 0;
    longestWords = std::max(longestWords, words);
    offset += static_cast<qsizetype>(words * 2);
    // The returned offset lies just past this record, so FromBits cuts off whatever follows it.
    if (function == 0)  // META_EOF
      return largestWords <= longestWords ? offset : 0;
  }
  // Data that runs out before an end-of-file record is refused as a whole.
  return 0;
}

// The window the metafile sets up (its first origin and extent records), or an empty rectangle.
QRectF WindowOf(QByteArrayView bits) {
  QPointF origin;
  QSizeF extent;
  qsizetype offset = kStandardHeaderSize;
  // Ten bytes hold the length, the function and two parameters, which is as far as param(1) reads.
  // A shorter rest, such as the 6-byte end record, ends the walk.
  while (bits.size() - offset >= kMinimumRecordWords * 2 + 4) {
    const uint32_t words = DWord(bits, offset);
    const uint16_t function = Word(bits, offset + 4);
    const auto param = [&](int i) { return static_cast<int16_t>(Word(bits, offset + 6 + 2 * i)); };
    if (function == 0 || words < kMinimumRecordWords)
      break;
    if (function == 0x020B && words >= 5 && origin.isNull())  // SETWINDOWORG y, x
      origin = QPointF(param(1), param(0));
    if (function == 0x020C && words >= 5 && extent.isEmpty())  // SETWINDOWEXT cy, cx
      extent = QSizeF(param(1), param(0));
    offset += static_cast<qsizetype>(words) * 2;
  }
  // A negative extent becomes a rectangle with positive sides: origin (0, 100) with extent (200,
  // -100) gives (0, 0) to (200, 100).
  return QRectF(origin, extent).normalized();
}

uint16_t Checksum(const char* header) {
  uint16_t sum = 0;
  for (int i = 0; i < 10; ++i)
    sum ^= qFromLittleEndian<uint16_t>(header + 2 * i);
  return sum;
}

}  // namespace

TMetaFilePict TMetaFilePict::FromBits(QByteArrayView bits, const TRect& bounds, int unitsPerInch) {
  TMetaFilePict pict;
  const qsizetype length = ValidWmfLength(bits);
  if (length == 0)
    return pict;
  pict.bits_ = bits.first(length).toByteArray();
  // Box and units are taken together or not at all. Without them the records are still kept, but
  // the picture is not placeable, which keeps a zero unitsPerInch_ out of the divisions in
  // CalcPlaySize.
  if (unitsPerInch > 0 && !IsEmpty(bounds)) {
    pict.bounds_ = bounds;
    pict.unitsPerInch_ = unitsPerInch;
  }
  return pict;
}

TMetaFilePict TMetaFilePict::FromFile(QByteArrayView file) {
  if (file.size() < 4 || DWord(file, 0) != kPlaceableKey)
    return FromBits(file);
  if (file.size() < kPlaceableHeaderSize)
    return {};
  const auto i16 = [&](qsizetype offset) { return static_cast<int16_t>(Word(file, offset)); };
  const TRect bounds(i16(6), i16(8), i16(10), i16(12));
  // The checksum is not required: files with a wrong one are common and otherwise sound.
  return FromBits(file.sliced(kPlaceableHeaderSize), Normalized(bounds), Word(file, 14));
}

QByteArray TMetaFilePict::ToPlaceableFile() const {
  if (IsNull() || !IsPlaceable())
    return {};
  QByteArray header(kPlaceableHeaderSize, '\0');
  char* h = header.data();
  qToLittleEndian<uint32_t>(kPlaceableKey, h);
  qToLittleEndian<int16_t>(static_cast<int16_t>(bounds_.left), h + 6);
  qToLittleEndian<int16_t>(static_cast<int16_t>(bounds_.top), h + 8);
  qToLittleEndian<int16_t>(static_cast<int16_t>(bounds_.right), h + 10);
  qToLittleEndian<int16_t>(static_cast<int16_t>(bounds_.bottom), h + 12);
  qToLittleEndian<uint16_t>(static_cast<uint16_t>(unitsPerInch_), h + 14);
  // The checksum is written last because it covers the ten words before it, bytes 0 to 19, which
  // must be filled in by then.
  qToLittleEndian<uint16_t>(Checksum(h), h + 20);
  return header + bits_;
}

TSize TMetaFilePict::CalcPlaySize(const TDC& dc, const TSize& defaultSize) const {
  if (!IsPlaceable())
    return defaultSize;
  const double dpiX = dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dpiY = dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY);
  // A box 2880 units wide at 1440 units per inch is two inches, so a 300 dpi device gets 600
  // pixels.
  return {static_cast<int32_t>(std::lround(bounds_.Width() * dpiX / unitsPerInch_)),
          static_cast<int32_t>(std::lround(bounds_.Height() * dpiY / unitsPerInch_))};
}

QByteArray TMetaFilePict::ToSvg() const {
  // A placeable picture's own box takes precedence over the window its records set up.
  const QRectF frame = IsPlaceable() ? QRectF(bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height())
                                     : WindowOf(bits_);
  return MetaFileToSvg::FromWmf(bits_, frame);
}

bool TMetaFilePict::PlayOnto(TDC& dc, const TRect& dest) const {
  const std::unique_ptr<SvgPicture> picture = SvgPicture::Read(ToSvg());
  if (!picture)
    return false;
  return dc.RenderInto(dest, [&](QPainter& p, const QRectF& target) { picture->Render(p, target); });
}
