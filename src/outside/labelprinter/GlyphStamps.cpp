#include "outside/labelprinter/GlyphStamps.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFFu;
// Dots of margin around a glyph's outline in which its drawing may still touch dots.
constexpr int kMargin = 3;
// A pen's place inside its dot is a multiple of 1/128 dot: whole or half dots, and the line's
// baseline halfway between multiples of 1/64.
constexpr int kPlaces = 128;

int floorDiv8(int x) { return x >= 0 ? x / 8 : -((7 - x) / 8); }

}  // namespace

std::optional<GlyphStamps::Glyph> GlyphStamps::drawAlone(const QRawFont& raw, quint32 index, QPointF pen,
                                                         QPointF position, const Draw& draw) {
  const QPoint dot(static_cast<int>(std::floor(pen.x())), static_cast<int>(std::floor(pen.y())));
  const QRect box = raw.boundingRect(index).translated(pen).toAlignedRect().adjusted(-kMargin, -kMargin, kMargin, kMargin);
  QImage dots(box.size(), QImage::Format_RGB32);
  dots.fill(kWhite);
  {
    QPainter painter(&dots);
    painter.translate(-box.topLeft());
    QGlyphRun alone;
    alone.setRawFont(raw);
    alone.setGlyphIndexes({index});
    alone.setPositions({position});
    draw(painter, alone);
  }
  Glyph glyph{box.translated(-dot), (box.width() + 7) / 8, {}, {}};
  const size_t stride = static_cast<size_t>(glyph.rowBytes) + 2;
  glyph.touched.assign(stride * box.height(), 0);
  glyph.dark.assign(glyph.touched.size(), 0);
  for (int y = 0; y < box.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(dots.constScanLine(y));
    for (int x = 0; x < box.width(); ++x) {
      if (row[x] == kWhite) continue;
      // A touched dot on the box's edge may have neighbours outside it.
      if (x == 0 || y == 0 || x == box.width() - 1 || y == box.height() - 1) return std::nullopt;
      const size_t byte = y * stride + 1 + (x >> 3);
      const auto bit = static_cast<uchar>(0x80 >> (x & 7));
      glyph.touched[byte] |= bit;
      if (MonoPage::isDark(row[x])) glyph.dark[byte] |= bit;
    }
  }
  return glyph;
}

bool GlyphStamps::place(const Glyph& glyph, QPoint at, int rowBytes, int rows) {
  // Byte b of the rows from firstByte on takes the bits of the glyph's bytes b - 1 and b that the
  // shift brings there; bytes outside the rows are not drawn.
  const int firstByte = floorDiv8(at.x()), shift = at.x() - firstByte * 8;
  const int from = std::max(0, -firstByte), to = std::min(glyph.rowBytes + 1, rowBytes - firstByte);
  const int top = std::max(0, -at.y()), bottom = std::min(glyph.box.height(), rows - at.y());
  const size_t stride = static_cast<size_t>(glyph.rowBytes) + 2;
  for (int y = top; y < bottom; ++y) {
    const uchar* touchedBits = glyph.touched.data() + y * stride;
    const uchar* darkBits = glyph.dark.data() + y * stride;
    const size_t row = static_cast<size_t>(at.y() + y) * rowBytes + firstByte;
    for (int b = from; b < to; ++b) {
      const auto touched = static_cast<uchar>((touchedBits[b] << 8 | touchedBits[b + 1]) >> shift);
      if (touched == 0) continue;
      if (touched_[row + b] & touched) return false;
      touched_[row + b] |= touched;
      dark_[row + b] |= static_cast<uchar>((darkBits[b] << 8 | darkBits[b + 1]) >> shift);
    }
  }
  return true;
}

std::optional<MonoPage::Stamp> GlyphStamps::compose(const Face& face, QRgb color, const QGlyphRun& line, QPointF origin,
                                                    const QRect& area, const Draw& draw) {
  if (faces_.size() >= kMaxFaces && !faces_.contains({face, color})) faces_.clear();
  auto& glyphs = faces_[{face, color}];
  if (glyphs.size() >= kMaxGlyphs) glyphs.clear();
  // The rows are made up as the stamp's ink lies: bit 0 is the dot left of the area rounded down to 8.
  const int base = area.left() & ~7;
  const int rowBytes = (area.right() - base) / 8 + 1, rows = area.height();
  touched_.assign(static_cast<size_t>(rowBytes) * rows, 0);
  dark_.assign(touched_.size(), 0);
  const QList<quint32> indexes = line.glyphIndexes();
  const QList<QPointF> positions = line.positions();
  const QRawFont raw = line.rawFont();
  for (qsizetype i = 0; i < indexes.size(); ++i) {
    const QPointF pen = origin + positions[i];
    const QPointF whole(std::floor(pen.x()), std::floor(pen.y()));
    const double placeX = (pen.x() - whole.x()) * kPlaces, placeY = (pen.y() - whole.y()) * kPlaces;
    // A pen between the places the key tells apart is drawn with the line.
    if (placeX != std::floor(placeX) || placeY != std::floor(placeY)) return std::nullopt;
    const quint64 key = static_cast<quint64>(indexes[i]) << 16 | static_cast<quint64>(placeX) << 8 | static_cast<quint64>(placeY);
    auto glyph = glyphs.find(key);
    if (glyph == glyphs.end()) glyph = glyphs.insert(key, drawAlone(raw, indexes[i], pen, positions[i], draw));
    if (!*glyph) return std::nullopt;
    const QPoint at = QPoint(static_cast<int>(whole.x()), static_cast<int>(whole.y())) + (*glyph)->box.topLeft() -
                      QPoint(base, area.top());
    if (!place(**glyph, at, rowBytes, rows)) return std::nullopt;
  }
  // Only the area's dots are drawn.
  const int offset = area.left() - base;
  const uchar head = static_cast<uchar>(0xFFu >> offset);
  const uchar tail = static_cast<uchar>(0xFFu << (7 - ((area.right() - base) & 7)));
  MonoPage::Stamp stamp{area, QImage(offset + area.width(), rows, QImage::Format_Mono)};
  for (int y = 0; y < rows; ++y) {
    uchar* ink = stamp.ink.scanLine(y);
    std::memcpy(ink, dark_.data() + static_cast<size_t>(y) * rowBytes, static_cast<size_t>(rowBytes));
    ink[0] &= head;
    ink[rowBytes - 1] &= tail;
  }
  return stamp;
}
