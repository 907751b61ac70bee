// The virtual label printer's drawing of the elements it prints itself: boxes, lines, ellipses,
// inverse areas, texts in resident fonts, printer barcodes, bitmaps and stored graphics.
#include "outside/labelprinter/VirtualLabelDriver.h"

#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/image/PcxCodec.h"
#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/DriverText.h"
#include "outside/labelprinter/LZDecode.h"
#include "outside/labelprinter/PrinterClockText.h"
#include "platform/Clock.h"
#include "platform/GdiTypes.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using DriverText::narrow;

namespace {
constexpr long long kMaxBitmapBytes = 4LL * 4000 * 4000;

// A label printer puts ink where a picture is dark; its white dots leave the page as it is, so that
// a picture printed over texts and barcodes keeps them.
QImage WhiteAsNoInk(const QImage& picture) {
  QImage ink = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < ink.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(ink.scanLine(y));
    for (int x = 0; x < ink.width(); ++x)
      if ((row[x] & RGB_MASK) == RGB_MASK) row[x] = 0;
  }
  return ink;
}
// A line of a resident font at its height in dots, each character at the whole-dot advance the
// printer reports for it (the outline's own advance, rounded, without kerning): the program lays
// its texts out with these widths, so that the printed line is as long as the laid-out one.
QGlyphRun residentLine(const QRawFont& raw, bool underline, const QString& text) {
  const QList<quint32> glyphs = raw.glyphIndexesForString(text);
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
  QList<QPointF> positions;
  long pen = 0;
  for (const QPointF& advance : advances) {
    positions.append(QPointF(static_cast<double>(pen), 0));
    pen += std::lround(advance.x());
  }
  QGlyphRun line;
  line.setRawFont(raw);
  line.setGlyphIndexes(glyphs);
  line.setPositions(positions);
  line.setUnderline(underline);
  line.setBoundingRect(QRectF(0, -raw.ascent(), static_cast<double>(pen), raw.ascent() + raw.descent()));
  return line;
}
}  // namespace

int VirtualLabelDriver::answerElement(int command, const ByteRecord& payload) {
  // A printer that prints in bands draws only the element's current band.
  const bool draws = command != 6098 && command != 6120 && command != 6121 && command != 6143 && command != 6144;
  const bool clipped = draws && drawsPages() && profile_->bandHeight > 0;
  if (clipped) openPage();  // before the band is set: a page opened on the way clears it
  clip_ = clipped ? element_.band : QRect(0, 0, kMaxPageDots, kMaxPageDots);
  if (clipped && !monochrome()) painter().setClipRect(element_.band);
  const int answered = drawElement(command, payload);
  if (clipped && !monochrome()) painter().setClipping(false);
  return answered;
}

void VirtualLabelDriver::fillArea(const QRect& area, const QColor& color) {
  openPage();
  if (monochrome()) mono_.fill(area, MonoPage::isDark(color.rgb()), clip_);
  else painter().fillRect(area, color);
}

// The drawing stays inside the area on either page: what reaches past it (a text wider than its
// element) is cut at its edge.
void VirtualLabelDriver::paintArea(const QRect& area, const std::function<void(QPainter&)>& draw) {
  openPage();
  if (monochrome()) {
    mono_.paint(area, clip_, draw);
    return;
  }
  QPainter& p = painter();
  p.save();
  p.setClipRect(area & clip_);
  draw(p);
  p.restore();
}

// The symbol's dots darker than middle grey in the element's colour at the point; the others leave
// the page as it is.
void VirtualLabelDriver::drawDarkDots(const QImage& symbol, QPoint at) {
  const QRgb ink = element_.color.rgba();
  if (!monochrome()) {
    QImage dark = symbol.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < dark.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(dark.scanLine(y));
      for (int x = 0; x < dark.width(); ++x) row[x] = qGray(row[x]) < 128 ? ink : 0;
    }
    painter().drawImage(at, dark);
    return;
  }
  const bool opaque = symbol.format() == QImage::Format_RGB32 || symbol.format() == QImage::Format_ARGB32;
  openPage();
  mono_.setWhereDark(opaque ? symbol : symbol.convertToFormat(QImage::Format_ARGB32), at, clip_, MonoPage::isDark(ink));
}

int VirtualLabelDriver::drawElement(int command, const ByteRecord& payload) {
  // The barcode's line tells how it was drawn; every other element is logged before its drawing,
  // whose refusals follow it in the log.
  if (command == 6097) {
    const QString drawn = drawsPages() ? drawBarcode(payload) : QString();
    logRecord([&](QByteArray& out) { DriverLog::appendElement(out, command, payload, drawn); });
    return 1;
  }
  if (command == 6115) {
    const int codePage = textCodePage(payload);
    logRecord([&](QByteArray& out) { DriverLog::appendText(out, payload, codePage); });
    if (drawsPages()) drawText(payload, printedText(DriverText::text(payload, codePage)), payload.i16(0) == 31);
    return 1;
  }
  logRecord([&](QByteArray& out) { DriverLog::appendElement(out, command, payload); });
  switch (command) {
    case 6096:
      if (drawsPages()) drawBox(payload);
      break;
    case 6129:
      if (drawsPages()) fillArea(element_.rect, element_.color);
      break;
    case 6130:
      if (drawsPages()) drawEllipse(payload);
      break;
    case 6131:
      if (drawsPages()) drawInverse(payload);
      break;
    case 6116:
      if (drawsPages()) drawBitmap(payload);
      break;
    case 6114:
      if (drawsPages()) drawCardGraphic(payload);
      break;
    case 6098:
      copies_ = std::max(1, static_cast<int>(payload.i32(2)));
      productionCycle_ = 0;
      break;
  }
  return 1;
}

void VirtualLabelDriver::drawBox(const ByteRecord& payload) {
  const QRect r = element_.rect;
  const int edgeX = std::clamp<int>(payload.i16(2), 1, std::max(1, r.height() / 2 + 1));  // top and bottom edges
  const int edgeY = std::clamp<int>(payload.i16(4), 1, std::max(1, r.width() / 2 + 1));   // left and right edges
  const int radius = std::max<int>(0, payload.i16(10));
  if (payload.i32(12) != 0) {
    fillArea(r, element_.color);
    return;
  }
  if (radius > 0) {
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), radius, radius);
    inner.addRoundedRect(QRectF(r.x() + edgeY, r.y() + edgeX, r.width() - 2 * edgeY, r.height() - 2 * edgeX),
                         std::max(0, radius - edgeY), std::max(0, radius - edgeX));
    const QPainterPath edge = outer.subtracted(inner);
    paintArea(r.adjusted(-1, -1, 1, 1), [&](QPainter& p) { p.fillPath(edge, element_.color); });
    return;
  }
  fillArea(QRect(r.left(), r.top(), r.width(), edgeX), element_.color);
  fillArea(QRect(r.left(), r.bottom() - edgeX + 1, r.width(), edgeX), element_.color);
  fillArea(QRect(r.left(), r.top(), edgeY, r.height()), element_.color);
  fillArea(QRect(r.right() - edgeY + 1, r.top(), edgeY, r.height()), element_.color);
}

// A stored graphic stands as a black block of its size times the factors, turned by quarters, at
// the element's top-left corner. An unknown reference draws nothing.
void VirtualLabelDriver::drawCardGraphic(const ByteRecord& payload) {
  const int index = payload.i16(2) - 1;
  if (index < 0 || index >= profile_->memoryCardSizes.size())
    return;
  const QSize stored = profile_->memoryCardSizes[index];
  const int factorX = std::clamp<int>(payload.i16(12), 1, 100);
  const int factorY = std::clamp<int>(payload.i16(14), 1, 100);
  QSize size(stored.width() * factorX, stored.height() * factorY);
  if (payload.i16(6) % 2 != 0)
    size.transpose();
  fillArea(QRect(element_.rect.topLeft(), size), element_.color);
}

// The barcode centred on the element's rectangle (which leaves out the quiet zones), its dark
// modules in the element's colour; what the log adds about it.
QString VirtualLabelDriver::drawBarcode(const ByteRecord& payload) {
  const std::optional<PrinterBarcodeRecord> record = PrinterBarcodeRecord::Decode(QByteArray(payload.data(), payload.size()));
  if (!record) return QStringLiteral(", not a barcode record");
  int result = 0;
  const std::optional<PrinterBarcodeRecord::Layout> layout = record->Lay(&result);
  if (!layout) return QStringLiteral(", refused with %1").arg(result);
  const BarcodeGeometry& geometry = layout->geometry;
  const bool across = record->rotation % 2 != 0;
  const int length = geometry.LengthDots(layout->symbol), height = geometry.HeightDots(layout->symbol);
  const QSize size = across ? QSize(height, length) : QSize(length, height);
  const QPoint at = element_.rect.center() - QPoint(size.width() / 2, size.height() / 2);
  if (!monochrome() || record->rotation % 4 != 0 || !drawBars(*layout, at))
    drawDarkDots(BarcodeRenderer::Render(layout->symbol, geometry, record->rotation, PrinterBarcodeRecord::TextFont()), at);
  return QStringLiteral(", symbology %1, %2 x %3 dots").arg(record->symbology).arg(size.width()).arg(size.height());
}

// An unturned barcode of whole-dot rows on a 1-bit page: its bars set straight from its modules and
// only its text line drawn. False, with nothing drawn, for any other symbol.
bool VirtualLabelDriver::drawBars(const PrinterBarcodeRecord::Layout& layout, QPoint at) {
  const std::optional<std::vector<BarcodeRenderer::BarBand>> bands = BarcodeRenderer::Bars(layout.symbol, layout.geometry);
  if (!bands) return false;
  openPage();
  const QRect visible = QRect(at, QSize(layout.geometry.LengthDots(layout.symbol), layout.geometry.HeightDots(layout.symbol))) &
                        clip_ & mono_.rect();
  const bool dark = MonoPage::isDark(element_.color.rgba());
  std::vector<std::pair<int, int>> spans;
  for (const BarcodeRenderer::BarBand& band : *bands) {
    spans.clear();
    for (const auto& [first, count] : band.runs) {
      const int from = std::max(at.x() + first, visible.left()), to = std::min(at.x() + first + count, visible.right() + 1);
      if (from < to) spans.emplace_back(from, to - from);
    }
    const int top = std::max(at.y() + band.top, visible.top()), bottom = std::min(at.y() + band.top + band.height, visible.bottom() + 1);
    mono_.fillSpans(top, bottom, spans, dark);
  }
  if (!stampBarcodeText(layout, at)) {
    int textTop = 0;
    const QImage text = BarcodeRenderer::RenderText(layout.symbol, layout.geometry, PrinterBarcodeRecord::TextFont(), &textTop);
    if (!text.isNull()) drawDarkDots(text, at + QPoint(0, textTop));
  }
  return true;
}

// The human-readable line of an unturned barcode whose text changes from label to label (a
// counter) is made of its glyphs' dots where they share none, in dark ink whole inside the page.
// False, with nothing drawn, when it is to be drawn.
bool VirtualLabelDriver::stampBarcodeText(const PrinterBarcodeRecord::Layout& layout, QPoint at) {
  const QRect area = BarcodeRenderer::TextRows(layout.symbol, layout.geometry).translated(at);
  if (area.isEmpty() || (area & clip_ & mono_.rect()) != area || !MonoPage::isDark(element_.color.rgba())) return false;
  const std::optional<BarcodeRenderer::TextLine> line =
      BarcodeRenderer::TextGlyphs(layout.symbol, layout.geometry, PrinterBarcodeRecord::TextFont());
  if (!line) return false;
  // The glyphs are kept by the font the layout chose, told apart by its place among the fonts seen.
  const QRawFont raw = line->glyphs.rawFont();
  auto known = std::find(barcodeFonts_.begin(), barcodeFonts_.end(), raw);
  if (known == barcodeFonts_.end()) {
    if (barcodeFonts_.size() >= kMaxBarcodeFonts) {
      barcodeFonts_.clear();
      barcodeGlyphs_ = GlyphStamps();
    }
    known = barcodeFonts_.insert(barcodeFonts_.end(), raw);
  }
  const GlyphStamps::Face face{QString::number(known - barcodeFonts_.begin()), layout.geometry.textHeightDots};
  const QPointF origin = line->origin + at;
  const std::optional<MonoPage::Stamp> stamp = barcodeGlyphs_.compose(
      face, qRgb(0, 0, 0), line->glyphs, origin, area, [&](QPainter& p, const QGlyphRun& glyphs) {
        p.setPen(Qt::black);
        p.drawGlyphRun(origin, glyphs);
      });
  if (!stamp) return false;
  mono_.apply(*stamp);
  return true;
}

void VirtualLabelDriver::drawEllipse(const ByteRecord& payload) {
  const QRectF r(element_.rect);
  const double thickness = std::max<int>(1, payload.i16(2));
  QPainterPath outer, inner;
  outer.addEllipse(r);
  inner.addEllipse(r.adjusted(thickness, thickness, -thickness, -thickness));
  const QPainterPath shape = payload.i32(8) != 0 ? outer : outer.subtracted(inner);
  paintArea(element_.rect.adjusted(-1, -1, 1, 1), [&](QPainter& p) { p.fillPath(shape, element_.color); });
}

// A clock element prints the printer's clock, one of its date formats (list B) or time formats (list
// A) read where the program put the picture.
QString VirtualLabelDriver::printedText(const QString& text) const {
  constexpr int kTime = 1, kDate = 2;
  if (element_.clock != kTime && element_.clock != kDate)
    return text;
  const auto& [first, second, third] = element_.clockOffset;
  QDateTime reading = Clock::Now();
  reading = element_.clock == kDate ? reading.addDays(first).addMonths(second).addYears(third)
                                    : reading.addSecs(first + 60 * second + 3600 * third);
  return PrinterClockText::Fill(text, element_.clock == kDate ? profile_->clockListB : profile_->clockListA, reading);
}

void VirtualLabelDriver::SelectFont(const LOGFONT& font) {
  selectedFace_ = font.FaceName();
  selectedCharSet_ = font.lfCharSet;
}

int VirtualLabelDriver::textCodePage(const ByteRecord& payload) const {
  const QString face = narrow(payload, 2, payload.i16(0) == 31 ? 16 : 32);
  const VirtualFont* font = profile_->font(face);
  if (!font) return CodePages::kAnsi;
  return font->codePage(face.compare(selectedFace_, Qt::CaseInsensitive) == 0 ? selectedCharSet_ : font->charSets.value(0));
}

// The text in the resident font's stand-in face at the font's height in dots, turned by the
// rotation's quarter turns, inside the element's rectangle: left, centred or right aligned along it.
void VirtualLabelDriver::drawText(const ByteRecord& payload, const QString& text, bool shortHeader) {
  const QString face = narrow(payload, 2, shortHeader ? 16 : 32);
  const VirtualFont* font = profile_->font(face);
  const int height = std::abs(payload.i16(shortHeader ? 20 : 36));
  const int quarters = ((payload.i16(shortHeader ? 24 : 40) % 4) + 4) % 4;
  const int flags = shortHeader ? 0 : payload.u16(42);
  if (text.isEmpty() || height <= 0 || height > kMaxPageDots) return;
  const QRect r = element_.rect;
  const bool turned = quarters % 2 == 1;
  const QRectF box(0, 0, turned ? r.height() : r.width(), turned ? r.width() : r.height());
  // The text stays inside its box, which lies on the element's rectangle give or take a dot.
  const QRect area = r.adjusted(-2, -2, 2, 2);
  const bool inverse = flags & 0x0008, mirrored = flags & 0x0100, underlined = flags & 0x0040;
  // A text in dark ink on a 1-bit page, whole inside it, is made once for the job and stamped
  // again: a label's fixed texts come back on every label.
  const bool stamped = monochrome() && !inverse && MonoPage::isDark(element_.color.rgb());
  if (stamped) {
    openPage();
    if ((area & clip_ & mono_.rect()) == area) {
      const TextStampKey key{height, quarters, flags, r, element_.color.rgba(), face, text};
      if (const auto known = textStamps_.constFind(key); known != textStamps_.constEnd()) {
        mono_.apply(*known);
        return;
      }
    }
  }
  const GlyphStamps::Face resident{font ? font->standIn : face, height, bool(flags & 0x0002), bool(flags & 0x0004)};
  const QGlyphRun line = residentLine(rawFont(resident), underlined, text);
  const QRawFont& raw = line.rawFont();
  const double width = line.boundingRect().right();
  const Qt::Alignment along = (flags & 0x4000) ? Qt::AlignHCenter : (flags & 0x8000) ? Qt::AlignRight : Qt::AlignLeft;
  const QPointF pen(along == Qt::AlignHCenter ? (box.width() - width) / 2 : along == Qt::AlignRight ? box.width() - width : 0,
                    (box.height() - raw.ascent() - raw.descent()) / 2 + raw.ascent());
  // Draws glyphs of the line where the line has them, in page coordinates.
  const auto draw = [&](QPainter& p, const QGlyphRun& glyphs) {
    p.save();
    p.translate(r.center() + QPointF(0.5, 0.5));
    p.rotate(-90.0 * quarters);
    p.translate(-box.width() / 2, -box.height() / 2);
    if (mirrored) {
      p.translate(box.width(), 0);
      p.scale(-1, 1);
    }
    if (inverse) p.fillRect(box, element_.color);
    p.setPen(inverse ? QColor(Qt::white) : element_.color);
    p.drawGlyphRun(pen, glyphs);
    p.restore();
  };
  const auto drawLine = [&](QPainter& p) { draw(p, line); };
  if (!stamped) {
    paintArea(area, drawLine);
    return;
  }
  if ((area & clip_ & mono_.rect()) != area) {
    mono_.paint(area, clip_, drawLine);
    return;
  }
  // An unturned line is made of its glyphs' dots where they share none.
  std::optional<MonoPage::Stamp> made;
  if (quarters == 0 && !mirrored && !underlined) {
    const QPointF origin = QPointF(r.center()) + QPointF(0.5, 0.5) - QPointF(box.width() / 2, box.height() / 2) + pen;
    made = glyphStamps_.compose(resident, element_.color.rgba(), line, origin, area, draw);
  }
  if (!made) made = mono_.stamp(area, drawLine);
  if (textStamps_.size() >= kMaxTextStamps) textStamps_.clear();
  mono_.apply(*textStamps_.insert({height, quarters, flags, r, element_.color.rgba(), face, text}, std::move(*made)));
}

const QRawFont& VirtualLabelDriver::rawFont(const GlyphStamps::Face& face) {
  auto known = rawFonts_.constFind(face);
  if (known == rawFonts_.constEnd()) {
    if (rawFonts_.size() >= kMaxRawFonts) rawFonts_.clear();
    QFont font(face.family);
    font.setBold(face.bold);
    font.setItalic(face.italic);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(face.height);
    known = rawFonts_.insert(face, raw);
  }
  return *known;
}

void VirtualLabelDriver::drawInverse(const ByteRecord& payload) {
  if (payload.i16(2) == 1) {
    fillArea(element_.rect, Qt::white);
    return;
  }
  if (monochrome()) {
    openPage();
    mono_.invert(element_.rect, clip_);
    return;
  }
  QPainter& p = painter();
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(element_.rect, Qt::white);
  p.restore();
}

void VirtualLabelDriver::drawBitmap(const ByteRecord& payload) {
  constexpr int kHeader = 14;
  const bool repeat = payload.size() == 15 && payload.i32(10) == 0;
  if (repeat) {
    // The element's last picture again.
    const auto last = lastBitmaps_.constFind(element_.number);
    if (last == lastBitmaps_.constEnd()) {
      write(QStringLiteral("6116 repeat: no earlier picture of element %1").arg(element_.number));
      return;
    }
    QByteArray again = *last;
    drawBitmap(ByteRecord(again));
    return;
  }
  const int width = payload.i16(2), height = payload.i16(4), bytesPerRow = payload.i16(6), coding = payload.i16(8);
  const int length = payload.i32(10);
  // The data length comes from the sender: it must lie inside the packet.
  if (width <= 0 || height <= 0 || bytesPerRow <= 0 || length < 0 || length > payload.size() - kHeader) {
    write(QStringLiteral("6116 refused: header does not match the %1 bytes received").arg(payload.size()));
    return;
  }
  lastBitmaps_.insert(element_.number, QByteArray(payload.data(), kHeader + length));
  const int bits = pixelBits(width, bytesPerRow);
  if (bits == 0) {
    write(QStringLiteral("6116 refused: %1 bytes a row fit no pixel size for width %2").arg(bytesPerRow).arg(width));
    return;
  }
  // An element lies on its page: a bitmap with more pixels than the page is damage, however few
  // bytes announce it.
  const QSize page = pageSize();
  if (static_cast<long long>(width) * height > static_cast<long long>(page.width()) * page.height()) {
    write(QStringLiteral("6116 refused: %1 x %2 pixels exceed the page of %3 x %4").arg(width).arg(height)
              .arg(page.width()).arg(page.height()));
    return;
  }
  const long long rowsSize = static_cast<long long>(bytesPerRow) * height;
  // Compressed rows could announce far more than any page holds: no bitmap larger than the
  // largest page of 32-bit pixels is unpacked.
  if (rowsSize > kMaxBitmapBytes) {
    write(QStringLiteral("6116 refused: %1 row bytes exceed any page").arg(rowsSize));
    return;
  }
  QByteArray rows;
  if (coding == 0) {
    rows = QByteArray(payload.data() + kHeader, length);
  } else if (coding == 1) {
    auto decoded = LZDecode(payload.data() + kHeader, length, static_cast<int>(rowsSize));
    if (!decoded) {
      write(QStringLiteral("6116 refused: malformed compressed rows"));
      return;
    }
    rows = *decoded;
  } else if (coding == 2) {
    drawPcx(QByteArray(payload.data() + kHeader, length));
    return;
  } else {
    write(QStringLiteral("6116 refused: unknown coding %1").arg(coding));
    return;
  }
  if (rows.size() < rowsSize) {
    write(QStringLiteral("6116 refused: %1 row bytes for %2 rows of %3").arg(rows.size()).arg(height).arg(bytesPerRow));
    return;
  }
  drawRows(rows, QSize(width, height), bytesPerRow, bits);
}

int VirtualLabelDriver::pixelBits(int width, int bytesPerRow) {
  // Rows of a bitmap compatible with the printer: one bit a pixel on a monochrome printer, 24 or 32
  // bits on a colour one; rows padded to 16 bits. 0 when the row size fits none.
  int bits = 0;
  for (int candidate : {1, 24, 32})
    if ((candidate * width + 15) / 16 * 2 == bytesPerRow) bits = candidate;
  return bits;
}

void VirtualLabelDriver::drawRows(const QByteArray& rows, QSize size, int bytesPerRow, int bits) {
  // A set bit is white; colour pixels are blue, green, red (and a fourth byte at 32 bits).
  const QImage::Format format = bits == 1 ? QImage::Format_Mono : bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
  const QImage bitmap(reinterpret_cast<const uchar*>(rows.constData()), size.width(), size.height(), bytesPerRow, format);
  // Only the part on the page is converted and drawn.
  openPage();
  const QRect placed(element_.band.topLeft(), size);
  const QRect visible = placed & pageRect();
  if (visible.isEmpty()) return;
  QImage part = bitmap.copy(visible.translated(-placed.topLeft()));
  if (bits == 1) part.setColorTable({element_.color.rgb(), qRgb(255, 255, 255)});
  const QImage ink = WhiteAsNoInk(part);
  paintArea(visible, [&](QPainter& p) { p.drawImage(visible.topLeft(), ink); });
}

void VirtualLabelDriver::drawPcx(const QByteArray& pcx) {
  // The picture's own size comes from its header: no larger than the page, checked before decoding.
  QByteArray header = pcx.left(12);
  const ByteRecord h(header);
  const int width = h.u16(8) - h.u16(4) + 1, height = h.u16(10) - h.u16(6) + 1;
  const QSize page = pageSize();
  if (pcx.size() < 128 || static_cast<long long>(width) * height > static_cast<long long>(page.width()) * page.height()) {
    write(QStringLiteral("6116 refused: PCX picture of %1 x %2 does not fit the page").arg(width).arg(height));
    return;
  }
  const QImage picture = PcxCodec::Read(pcx);
  if (picture.isNull()) {
    write(QStringLiteral("6116 refused: not a PCX picture"));
    return;
  }
  openPage();
  const QRect placed(element_.band.topLeft(), picture.size());
  const QRect visible = placed & pageRect();
  if (visible.isEmpty()) return;
  const QImage ink = WhiteAsNoInk(picture.copy(visible.translated(-placed.topLeft())));
  paintArea(visible, [&](QPainter& p) { p.drawImage(visible.topLeft(), ink); });
}
