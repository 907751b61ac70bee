/*
 * Keeps a page as packed bits and changes it in two ways. Plain shapes become a byte mask for one
 * row, which applyMask() sets or clears on the rows, while painter drawings pass through a 32-bit
 * scratch copy and thresholdRow(). Each drawing method notes its area with drawnOn(), and reset()
 * relies on those notes to clear only what was used. The mask and the scratch buffer are shared
 * between calls, so their old contents must be overwritten before use.
 */
#include "outside/labelprinter/MonoPage.h"

#include <QPaintEngine>

#include <algorithm>
#include <cstring>

namespace {

// A device that only notes whether anything is drawn on it.
class DrawingProbe : public QPaintDevice, public QPaintEngine {
public:
  bool drew = false;

  QPaintEngine* paintEngine() const override { return const_cast<DrawingProbe*>(this); }
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  Type type() const override { return User; }
  void drawRects(const QRect*, int) override { drew = true; }
  void drawRects(const QRectF*, int) override { drew = true; }
  void drawLines(const QLine*, int) override { drew = true; }
  void drawLines(const QLineF*, int) override { drew = true; }
  void drawEllipse(const QRectF&) override { drew = true; }
  void drawEllipse(const QRect&) override { drew = true; }
  void drawPath(const QPainterPath&) override { drew = true; }
  void drawPoints(const QPointF*, int) override { drew = true; }
  void drawPoints(const QPoint*, int) override { drew = true; }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { drew = true; }
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override { drew = true; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { drew = true; }
  void drawTextItem(const QPointF&, const QTextItem&) override { drew = true; }
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { drew = true; }
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { drew = true; }

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: case PdmHeight: return kProbeDots;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 72;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      case PdmDepth: return 32;
      default: return 1;
    }
  }

private:
  static constexpr int kProbeDots = 1 << 15;
};

bool drawsAnything(const QPicture& picture) {
  if (picture.isNull()) return false;
  DrawingProbe probe;
  // Declared after the probe so that it is destroyed first, while its device still exists.
  QPainter painter(&probe);
  painter.drawPicture(0, 0, picture);
  return probe.drew;
}

}  // namespace

void MonoPage::reset(QSize size, QPoint dotsPerMeter) {
  if (image_.size() != size || image_.dotsPerMeterX() != dotsPerMeter.x() || image_.dotsPerMeterY() != dotsPerMeter.y()) {
    image_ = QImage(size, QImage::Format_Mono);
    image_.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image_.setDotsPerMeterX(dotsPerMeter.x());
    image_.setDotsPerMeterY(dotsPerMeter.y());
    // A new QImage's bits are uninitialised, so the whole buffer has to be cleared below.
    drawnAll_ = true;
  }
  if (drawnAll_) {
    std::memset(image_.bits(), 0, static_cast<size_t>(image_.sizeInBytes()));
  } else {
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const QRect& area : drawn_) {
      // Whole bytes are cleared, though an area may begin or end inside one: dots 10 to 20 clear
      // bytes 1 and 2. The extra dots are either white already or due to be cleared too.
      const int first = area.left() >> 3, bytes = (area.right() >> 3) - first + 1;
      for (int y = area.top(); y <= area.bottom(); ++y) std::memset(bits + y * stride + first, 0, static_cast<size_t>(bytes));
    }
  }
  drawn_.clear();
  drawnAll_ = false;
}

void MonoPage::drawnOn(const QRect& area) {
  if (drawnAll_ || area.isEmpty()) return;
  // With 64 areas noted, one more gives up the list, and the next reset() clears the full page.
  if (drawn_.size() == kMaxDrawnAreas) {
    drawnAll_ = true;
    return;
  }
  drawn_.push_back(area);
}

// Needs a count of at least 1. For x = 5 and count = 6 the head is 0x07 (dots 5 to 7) and the tail
// 0xE0 (dots 8 to 10); when both ends fall in one byte, only the bits common to head and tail are
// set.
void MonoPage::setSpan(uchar* bytes, int x, int count) {
  const int end = x + count;  // one past the last dot
  const int firstByte = x >> 3, lastByte = (end - 1) >> 3;
  const uchar head = static_cast<uchar>(0xFFu >> (x & 7));
  const uchar tail = static_cast<uchar>(0xFFu << (7 - ((end - 1) & 7)));
  if (firstByte == lastByte) {
    bytes[firstByte] |= head & tail;
    return;
  }
  bytes[firstByte] |= head;
  if (lastByte - firstByte > 1) std::memset(bytes + firstByte + 1, 0xFF, static_cast<size_t>(lastByte - firstByte - 1));
  bytes[lastByte] |= tail;
}

void MonoPage::fill(const QRect& area, bool dark, const QRect& clip) {
  const QRect r = area & clip & image_.rect();
  if (r.isEmpty()) return;
  // The row's bytes are set once on the mask, which every row then takes.
  const int firstByte = r.left() >> 3;
  mask_.assign(static_cast<size_t>((r.right() >> 3) - firstByte + 1), 0);
  setSpan(mask_.data(), r.left() - firstByte * 8, r.width());
  drawnOn(r);
  // QRect's bottom is the last row itself, while applyMask() stops before its bottom, hence the +
  // 1.
  applyMask(r.top(), r.bottom() + 1, firstByte, dark);
}

// Nothing is clipped here, so the spans and rows must lie inside the page. Spans may come in any
// order and overlap, since they are only ORed into the mask; dots between them stay as they are.
void MonoPage::fillSpans(int top, int bottom, const std::vector<std::pair<int, int>>& spans, bool dark) {
  if (spans.empty() || top >= bottom) return;
  // The spans are set once on a mask of the bytes they reach, which every row then takes.
  int first = spans.front().first, last = first;
  for (const auto& [x, count] : spans) {
    first = std::min(first, x);
    last = std::max(last, x + count - 1);
  }
  const int firstByte = first >> 3, bytes = (last >> 3) - firstByte + 1;
  mask_.assign(static_cast<size_t>(bytes), 0);
  for (const auto& [x, count] : spans) setSpan(mask_.data(), x - firstByte * 8, count);
  drawnOn(QRect(QPoint(first, top), QPoint(last, bottom - 1)));
  applyMask(top, bottom, firstByte, dark);
}

// The page's rows are reached through one pointer per drawing: each scanLine() would ask whether
// the image is shared.
void MonoPage::applyMask(int top, int bottom, int firstByte, bool dark) {
  // bits() detaches the image if a copy handed out through image() still shares it, so that copy
  // keeps its old dots.
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const uchar* const mask = mask_.data();
  const size_t bytes = mask_.size();
  for (int y = top; y < bottom; ++y) {
    uchar* row = bits + y * stride + firstByte;
    if (dark) {
      for (size_t b = 0; b < bytes; ++b) row[b] |= mask[b];
    } else {
      for (size_t b = 0; b < bytes; ++b) row[b] &= static_cast<uchar>(~mask[b]);
    }
  }
}

void MonoPage::setWhereDark(const QImage& dots, QPoint at, const QRect& visible, bool dark) {
  const QRect r = visible & QRect(at, dots.size()) & image_.rect();
  if (r.isEmpty()) return;
  // The mask begins at a page byte, not at the first dot: a left edge at dot 13 gives byte 1 and
  // offset 5.
  const int firstByte = r.left() >> 3, offset = r.left() - firstByte * 8;
  const size_t rowBytes = static_cast<size_t>(r.width()) * sizeof(QRgb);
  drawnOn(r);
  mask_.resize(static_cast<size_t>((r.right() >> 3) - firstByte + 1));
  const QRgb* above = nullptr;
  bool none = true;  // the mask sets no dot
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(dots.constScanLine(y - at.y())) + (r.left() - at.x());
    // A row like the one above (a barcode's bars repeat) keeps its mask.
    if (!above || std::memcmp(row, above, rowBytes) != 0) {
      // thresholdRow() leaves the bits outside its run alone, so stale ones in the edge bytes
      // would change dots beside the area.
      std::fill(mask_.begin(), mask_.end(), 0);
      thresholdRow(row, mask_.data(), offset, r.width());
      none = std::all_of(mask_.begin(), mask_.end(), [](uchar byte) { return byte == 0; });
    }
    if (!none) applyMask(y, y + 1, firstByte, dark);
    above = row;
  }
}

void MonoPage::invert(const QRect& area, const QRect& clip) {
  const QRect r = area & clip & image_.rect();
  if (r.isEmpty()) return;
  drawnOn(r);
  uchar* const bits = image_.bits();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    uchar* row = bits + y * image_.bytesPerLine();
    for (int x = r.left(); x <= r.right(); ++x) row[x >> 3] ^= static_cast<uchar>(0x80 >> (x & 7));
  }
}

// The copy starts from the page's own dots so that the drawing blends with what is there. The
// callback must not call paint() or stamp() on this page, as they would reuse the same scratch
// buffer.
void MonoPage::paint(const QRect& area, const QRect& clip, const std::function<void(QPainter&)>& draw) {
  const QRect r = area & clip & image_.rect();
  if (r.isEmpty()) return;
  QImage copy = scratchFor(r.size());
  for (int y = 0; y < r.height(); ++y) expandRow(r.top() + y, r.left(), reinterpret_cast<QRgb*>(copy.scanLine(y)), r.width());
  {
    QPainter painter(&copy);
    painter.translate(-r.topLeft());
    painter.setClipRect(r);
    draw(painter);
  }
  drawnOn(r);
  uchar* const bits = image_.bits();
  for (int y = 0; y < r.height(); ++y)
    thresholdRow(reinterpret_cast<const QRgb*>(copy.constScanLine(y)), bits + (r.top() + y) * image_.bytesPerLine(), r.left(), r.width());
}

QImage MonoPage::scratchFor(QSize size) {
  // The copy lies in the largest buffer drawn so far, so that areas of changing sizes reuse it.
  if (scratch_.width() < size.width() || scratch_.height() < size.height())
    scratch_ = QImage(scratch_.size().expandedTo(size), QImage::Format_RGB32);
  // This image borrows the scratch memory and uses its wider row stride. It is valid until the
  // buffer is replaced and still holds old dots, so callers fill it first.
  return QImage(scratch_.bits(), size.width(), size.height(), scratch_.bytesPerLine(), QImage::Format_RGB32);
}

MonoPage::Stamp MonoPage::stamp(const QRect& area, const std::function<void(QPainter&)>& draw) {
  QImage copy = scratchFor(area.size());
  copy.fill(0xFFFFFFFFu);
  {
    QPainter painter(&copy);
    painter.translate(-area.topLeft());
    painter.setClipRect(area);
    draw(painter);
  }
  // The ink keeps the area's position within a byte, so apply() can OR whole bytes without
  // shifting. An area from dot 13, 10 wide, gives offset 5 and 2 bytes, matching page bytes 1 and
  // 2.
  const int offset = area.left() & 7;
  Stamp made{area, QImage(offset + area.width(), area.height(), QImage::Format_Mono)};
  // The bits before the offset and after the last dot must be clear, or apply() would darken dots
  // outside the area.
  made.ink.fill(0);
  for (int y = 0; y < area.height(); ++y)
    thresholdRow(reinterpret_cast<const QRgb*>(copy.constScanLine(y)), made.ink.scanLine(y), offset, area.width());
  return made;
}

// Does no clipping, so the stamp's area must lie inside this page. Stamps from
// GlyphStamps::compose() have the same bit layout and go through here alike.
void MonoPage::apply(const Stamp& stamp) {
  const QRect& area = stamp.area;
  const int first = area.left() >> 3, bytes = (area.right() >> 3) - first + 1;
  drawnOn(area);
  uchar* const bits = image_.bits();
  for (int y = 0; y < area.height(); ++y) {
    uchar* row = bits + (area.top() + y) * image_.bytesPerLine() + first;
    const uchar* ink = stamp.ink.constScanLine(y);
    for (int b = 0; b < bytes; ++b) row[b] |= ink[b];
  }
}

void MonoPage::expandRow(int y, int left, QRgb* out, int count) const {
  const uchar* in = image_.constScanLine(y);
  for (int x = 0; x < count;) {
    const int dot = left + x;
    // The shortcut needs a byte boundary and eight dots still to go: from dot 13 with count 14,
    // dots 13 to 15 go singly, 16 to 23 together if white, and 24 to 26 singly.
    if ((dot & 7) == 0 && x + 8 <= count && in[dot >> 3] == 0) {  // eight white dots
      std::fill_n(out + x, 8, 0xFFFFFFFFu);
      x += 8;
      continue;
    }
    out[x++] = (in[dot >> 3] & (0x80 >> (dot & 7))) ? 0xFF000000u : 0xFFFFFFFFu;
  }
}

// A byte covered in full is overwritten, while one covered in part changes bit by bit; paint()
// depends on this to spare the dots beside its area.
void MonoPage::thresholdRow(const QRgb* in, uchar* out, int left, int count) {
  static constexpr QRgb kWhite[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                     0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  for (int x = 0; x < count;) {
    const int dot = left + x;
    if ((dot & 7) == 0 && x + 8 <= count) {  // a whole byte of the page; mostly white
      if (std::memcmp(in + x, kWhite, sizeof kWhite) == 0) {
        out[dot >> 3] = 0;
        x += 8;
        continue;
      }
      uchar byte = 0;
      for (int k = 0; k < 8; ++k) byte |= isDark(in[x + k]) ? static_cast<uchar>(0x80 >> k) : 0;
      out[dot >> 3] = byte;
      x += 8;
      continue;
    }
    const uchar bit = static_cast<uchar>(0x80 >> (dot & 7));
    out[dot >> 3] = isDark(in[x++]) ? out[dot >> 3] | bit : out[dot >> 3] & ~bit;
  }
}

void MonoPage::drawPicture(const QPicture& picture) {
  // A recording that draws is played twice, first on the probe and then on a copy of the full
  // page, which is afterwards noted as drawn on.
  if (drawsAnything(picture)) paint(rect(), rect(), [&picture](QPainter& p) { p.drawPicture(0, 0, picture); });
}

