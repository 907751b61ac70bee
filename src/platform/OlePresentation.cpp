/*
 * Turns the bytes of a presentation stream into a format, an extent and the picture's own bytes,
 * then draws them. Read walks the fields front to back through a Cursor and gives up at the first
 * one that does not fit. It checks only this wrapper: Draw decodes the picture anew on each call,
 * so a presentation that was read may still fail to draw.
 */
#include "platform/OlePresentation.h"

#include "platform/GdiTypes.h"
#include "platform/TDC.h"
#include "platform/TDib.h"
#include "platform/TEnhMetaFilePict.h"
#include "platform/TMetaFilePict.h"

#include <QtEndian>

namespace {

// Clipboard-format markers: none, a standard format number follows (two spellings); any other value
// is the length of a format name.
constexpr uint32_t kNoFormat = 0;
constexpr uint32_t kStandardFormat = 0xFFFFFFFF;
constexpr uint32_t kStandardFormatToo = 0xFFFFFFFE;
// The target-device size counts its own four bytes.
constexpr uint32_t kNoTargetDevice = 4;

// Little-endian fields read from the front; every read fails once the bytes run out.
class Cursor {
public:
  explicit Cursor(QByteArrayView bytes) : bytes_(bytes) {}
  bool U32(uint32_t& value) {
    if (bytes_.size() - at_ < 4)
      return false;
    value = qFromLittleEndian<uint32_t>(bytes_.data() + at_);
    at_ += 4;
    return true;
  }
  bool Skip(uint32_t count) {
    // The count is compared with what is left rather than added to at_ first; at_ never passes the
    // end, so the difference is never negative.
    if (static_cast<qsizetype>(count) > bytes_.size() - at_)
      return false;
    at_ += static_cast<qsizetype>(count);
    return true;
  }
  bool Take(uint32_t count, QByteArray& out) {
    if (static_cast<qsizetype>(count) > bytes_.size() - at_)
      return false;
    // A deep copy, so the picture outlives the stream's buffer.
    out = bytes_.sliced(at_, static_cast<qsizetype>(count)).toByteArray();
    at_ += static_cast<qsizetype>(count);
    return true;
  }

private:
  QByteArrayView bytes_;
  qsizetype at_ = 0;
};

}  // namespace

std::optional<OlePresentation> OlePresentation::Read(QByteArrayView stream) {
  if (stream.size() > kMaxStream)
    return std::nullopt;
  Cursor in(stream);
  OlePresentation p;
  uint32_t marker = 0;
  if (!in.U32(marker) || marker == kNoFormat)
    return std::nullopt;
  if (marker != kStandardFormat && marker != kStandardFormatToo)
    return std::nullopt;  // a registered format by name: no picture we draw
  uint32_t targetSize = 0;
  // The order matters: a size below 4 is refused before the unsigned subtraction, which would wrap
  // round. A size of 4 skips nothing, one of 20 skips 16 bytes.
  if (!in.U32(p.format) || !in.U32(targetSize) || targetSize < kNoTargetDevice || !in.Skip(targetSize - kNoTargetDevice))
    return std::nullopt;
  // Aspect, lindex, advise and reserved are read only to step over them.
  uint32_t aspect = 0, lindex = 0, advise = 0, reserved = 0, width = 0, height = 0, size = 0;
  if (!in.U32(aspect) || !in.U32(lindex) || !in.U32(advise) || !in.U32(reserved) || !in.U32(width) ||
      !in.U32(height) || !in.U32(size) || !in.Take(size, p.data))
    return std::nullopt;
  if (p.format != kMetaFilePict && p.format != kDib && p.format != kEnhMetaFile)
    return std::nullopt;
  // Clearing the top bit keeps both sides from turning negative in the signed cast.
  p.extent = TSize(static_cast<int32_t>(width & 0x7FFFFFFF), static_cast<int32_t>(height & 0x7FFFFFFF));
  return p;
}

bool OlePresentation::Draw(TDC& dc, const TRect& dest) const {
  switch (format) {
  case kMetaFilePict: {
    const TMetaFilePict picture = TMetaFilePict::FromBits(data);
    return !picture.IsNull() && picture.PlayOnto(dc, dest);
  }
  case kDib: {
    const TDib dib = TDib::FromPacked(data);
    return !dib.IsNull() && dc.StretchDIBits(dest, TRect(0, 0, dib.Width(), dib.Height()), dib, Gdi::SRCCOPY);
  }
  case kEnhMetaFile: {
    const TEnhMetaFilePict picture = TEnhMetaFilePict::FromEmf(data);
    return !picture.IsNull() && picture.PlayOnto(dc, dest);
  }
  // Reached when Read did not fill the presentation and format is still 0.
  default:
    return false;
  }
}
