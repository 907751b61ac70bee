/*
 * Builds a picture from a QPicture recording, EMF bytes or a Windows metafile and draws it into a
 * rectangle. FromEmf checks the record chain, both rectangles and the description before the
 * converter gets the data. Both metafile sources end as an SVG picture, while a recording stays a
 * QPicture. PlayOnto and PlayAsImageOnto refuse a null picture and share draw, which takes the SVG
 * when there is one.
 */
#include "platform/TEnhMetaFilePict.h"

#include "platform/DeviceRects.h"
#include "platform/MetaFileToSvg.h"
#include "platform/SvgPicture.h"
#include "platform/TDC.h"
#include "platform/TMetaFilePict.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int kEmfHeaderMinimum = 88;
constexpr int kEmfRecordMinimum = 8;  // type and size
constexpr uint32_t kEmrEof = 14;
constexpr double kHundredthsPerInch = 2540;
constexpr double kSvgDpi = 72;

int32_t Long(QByteArrayView data, qsizetype offset) { return qFromLittleEndian<int32_t>(data.data() + offset); }

bool FitsLong(int64_t value) { return value >= INT32_MIN && value <= INT32_MAX; }

// A rectangle of the header, whose right and bottom edges are inclusive, with exclusive edges; nothing
// when an edge or a side does not fit in 32 bits.
std::optional<TRect> ExclusiveRectAt(QByteArrayView data, qsizetype offset) {
  const int64_t left = Long(data, offset), top = Long(data, offset + 4);
  // Widened to 64 bits before adding 1, since an edge of INT32_MAX would overflow. Edges 0 and 99
  // become 0 and 100; -2000000000 and 2000000000 each fit, but their distance does not, so nothing
  // is returned.
  const int64_t right = int64_t{Long(data, offset + 8)} + 1, bottom = int64_t{Long(data, offset + 12)} + 1;
  if (!FitsLong(right) || !FitsLong(bottom) || !FitsLong(right - left) || !FitsLong(bottom - top))
    return std::nullopt;
  return TRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
               static_cast<int32_t>(bottom));
}

// The length of the records when each has a size of at least 8 bytes, a multiple of 4, inside the
// data, and they end with the end-of-file record; 0 otherwise. libemf2svg trusts all of this.
qsizetype ValidEmfLength(QByteArrayView emf) {
  qsizetype offset = 0;
  while (emf.size() - offset >= kEmfRecordMinimum) {
    const uint32_t type = static_cast<uint32_t>(Long(emf, offset));
    const uint32_t size = static_cast<uint32_t>(Long(emf, offset + 4));
    // The minimum of 8 keeps the loop moving, and the comparison with the bytes left keeps offset
    // inside the data. Records of 88 and 20 bytes, the second of type 14, give 108; bytes after
    // them are not counted.
    if (size < kEmfRecordMinimum || size % 4 != 0 || size > static_cast<uint64_t>(emf.size() - offset))
      return 0;
    offset += size;
    if (type == kEmrEof)
      return offset;
  }
  return 0;
}

}  // namespace

TEnhMetaFilePict TEnhMetaFilePict::FromRecording(const QPicture& picture, const TRect& bounds, const TRect& frame,
                                                 const QString& description) {
  TEnhMetaFilePict pict;
  pict.picture_ = std::make_shared<const QPicture>(picture);
  pict.bounds_ = bounds;
  pict.frame_ = frame;
  pict.description_ = description;
  return pict;
}

TEnhMetaFilePict TEnhMetaFilePict::FromEmf(QByteArrayView emf) {
  TEnhMetaFilePict pict;
  // The length test must come first: the header fields, up to offset 67, are read without further
  // range checks.
  if (emf.size() < kEmfHeaderMinimum || Long(emf, 0) != 1 ||
      static_cast<uint32_t>(Long(emf, 40)) != kEmfSignature)
    return pict;
  const uint32_t headerSize = static_cast<uint32_t>(Long(emf, 4));
  const uint32_t totalSize = static_cast<uint32_t>(Long(emf, 48));
  if (headerSize < kEmfHeaderMinimum || headerSize > static_cast<uint64_t>(emf.size()) || totalSize < headerSize ||
      totalSize > static_cast<uint64_t>(emf.size()))
    return pict;
  const qsizetype length = ValidEmfLength(emf.first(totalSize));
  const std::optional<TRect> bounds = ExclusiveRectAt(emf, 8), frame = ExclusiveRectAt(emf, 24);
  if (length == 0 || !bounds || !frame)
    return pict;
  const QByteArrayView data = emf.first(length);
  // The description, when there is one, lies inside the header record.
  const uint32_t descriptionChars = static_cast<uint32_t>(Long(data, 60));
  const uint32_t descriptionOffset = static_cast<uint32_t>(Long(data, 64));
  if (descriptionChars > 0) {
    // The record walk has shown that headerSize bytes lie within data. Halving the room avoids
    // doubling a count that could overflow: a 108-byte header with its text at 88 has room for 10
    // characters.
    if (descriptionOffset < kEmfHeaderMinimum || descriptionOffset > headerSize ||
        descriptionChars > (headerSize - descriptionOffset) / 2)
      return pict;
    pict.description_ = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.data() + descriptionOffset),
                                           static_cast<qsizetype>(descriptionChars));
    // Zeros inside the text become spaces, which keep its parts apart; trimmed then removes those
    // at the ends.
    pict.description_.replace(QChar(0), QChar(' '));
    pict.description_ = pict.description_.trimmed();
  }
  // The frame is in hundredths of a millimetre, so a width of 5080 is 2 inches, or 144 units.
  const QSizeF size(frame->Width() * kSvgDpi / kHundredthsPerInch, frame->Height() * kSvgDpi / kHundredthsPerInch);
  std::shared_ptr<SvgPicture> svg = SvgPicture::Read(MetaFileToSvg::FromEmf(data, size));
  if (!svg)
    return pict;
  pict.svg_ = std::move(svg);
  pict.emf_ = data.toByteArray();
  pict.bounds_ = *bounds;
  pict.frame_ = *frame;
  return pict;
}

TEnhMetaFilePict TEnhMetaFilePict::FromWindowsMetaFile(const TMetaFilePict& wmf) {
  TEnhMetaFilePict pict;
  if (wmf.IsNull())
    return pict;
  std::shared_ptr<SvgPicture> svg = SvgPicture::Read(wmf.ToSvg());
  if (!svg)
    return pict;
  const QSize svgSize = svg->DefaultSize();
  TSize hundredths(static_cast<int32_t>(std::lround(svgSize.width() * kHundredthsPerInch / kSvgDpi)),
                   static_cast<int32_t>(std::lround(svgSize.height() * kHundredthsPerInch / kSvgDpi)));
  // A placeable metafile states its own scale, which replaces the size derived from the SVG: 2880
  // units at 1440 per inch give 5080.
  if (wmf.IsPlaceable())
    hundredths = {static_cast<int32_t>(std::lround(wmf.Bounds().Width() * kHundredthsPerInch / wmf.UnitsPerInch())),
                  static_cast<int32_t>(std::lround(wmf.Bounds().Height() * kHundredthsPerInch / wmf.UnitsPerInch()))};
  pict.svg_ = std::move(svg);
  pict.frame_ = RectAt(TPoint(), hundredths);
  pict.bounds_ = RectAt(TPoint(), TSize(svgSize.width(), svgSize.height()));
  return pict;
}

void TEnhMetaFilePict::draw(QPainter& p, const QRectF& target) const {
  if (svg_) {
    svg_->Render(p, target);
    return;
  }
  if (bounds_.Width() <= 0 || bounds_.Height() <= 0)
    return;
  // The painter applies these to a point in reverse order. With bounds from 10 to 110 and a target
  // 50 wide at 20, x = 60 goes to 50, then 25, then 45.
  p.translate(target.topLeft());
  p.scale(target.width() / bounds_.Width(), target.height() / bounds_.Height());
  p.translate(-bounds_.left, -bounds_.top);
  p.drawPicture(0, 0, *picture_);
}

bool TEnhMetaFilePict::PlayOnto(TDC& dc, const TRect& dest) const {
  if (IsNull())
    return false;
  return dc.RenderInto(dest, [this](QPainter& p, const QRectF& target) { draw(p, target); });
}

bool TEnhMetaFilePict::PlayAsImageOnto(TDC& dc, const TRect& dest) const {
  if (IsNull())
    return false;
  return dc.RenderInto(dest, [this](QPainter& p, const QRectF& target) {
    const double pixels = std::max(1.0, target.width() * target.height());
    // The square root spreads the reduction over both sides: a target of four times kLargestImage
    // pixels gets half the width and half the height. Smaller targets keep their size, and the
    // lower limits of 1 prevent a division by zero and an empty image.
    const double shrink = std::min(1.0, std::sqrt(double(kLargestImage) / pixels));
    // An image of the screen's resolution, which the recording was made for.
    QImage image(std::max(1, int(std::lround(target.width() * shrink))), std::max(1, int(std::lround(target.height() * shrink))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      // This painter ends with the block, so the image is finished before it is drawn.
      QPainter inner(&image);
      draw(inner, QRectF(image.rect()));
    }
    p.drawImage(target, image);
  });
}
