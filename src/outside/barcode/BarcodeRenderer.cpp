#include "outside/barcode/BarcodeRenderer.h"

#include <QList>
#include <QRegularExpression>
#include <QRectF>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>

int BarcodeGeometry::LengthDots(const BarcodeSymbol& symbol) const {
  const double modules = symbol.shape.isEmpty() ? symbol.columns : symbol.shapeWidth;
  return int(std::lround((modules + 2 * quietModules) * moduleDots));
}

int BarcodeGeometry::SymbolHeightDots(const BarcodeSymbol& symbol) const {
  if (symbol.IsLinear())
    return barHeightDots;
  return int(std::lround(symbol.HeightInModules() * moduleDots));
}

int BarcodeGeometry::HeightDots(const BarcodeSymbol& symbol) const {
  return SymbolHeightDots(symbol) + (symbol.text.isEmpty() ? 0 : textHeightDots);
}

namespace BarcodeRenderer {
namespace {

bool HasText(const BarcodeSymbol& symbol, const BarcodeGeometry& g) { return !symbol.text.isEmpty() && g.textHeightDots > 0; }

// The first row of the bars.
int BarsTop(const BarcodeSymbol& symbol, const BarcodeGeometry& g) {
  return HasText(symbol, g) && g.textAbove ? g.textHeightDots : 0;
}

double RowHeightDots(const BarcodeSymbol& symbol, const BarcodeGeometry& g, size_t r) {
  return symbol.rowHeights[r] * (symbol.IsLinear() ? g.barHeightDots : g.moduleDots);
}

// Calls take(first module, count) for each run of dark modules of the row.
template <typename Take>
void ForEachRun(const std::vector<bool>& row, Take take) {
  for (size_t c = 0; c < row.size();) {
    size_t run = 0;
    while (c + run < row.size() && row[c + run])
      ++run;
    if (run)
      take(c, run);
    c += run ? run : 1;
  }
}

QFont LineFont(const QFont& textFont, const BarcodeGeometry& g) {
  QFont font = textFont;
  font.setPixelSize(qMax(1, g.textHeightDots));
  return font;
}

// The rows of the human-readable line, along the whole length.
QRectF TextRect(const BarcodeSymbol& symbol, const BarcodeGeometry& g) {
  return QRectF(0, g.textAbove ? 0 : g.SymbolHeightDots(symbol), g.LengthDots(symbol), g.textHeightDots);
}

void PaintText(QPainter& painter, const BarcodeSymbol& symbol, const BarcodeGeometry& g, const QColor& color,
               const QFont& textFont) {
  painter.setFont(LineFont(textFont, g));
  painter.setPen(color);
  painter.drawText(TextRect(symbol, g), Qt::AlignCenter, symbol.text);
}

// Draws the unturned barcode with its top-left corner at the origin, in dots.
void PaintUnturned(QPainter& painter, const BarcodeSymbol& symbol, const BarcodeGeometry& g, const QColor& color,
                   const QFont& textFont) {
  const double top = BarsTop(symbol, g);
  const double left = g.quietModules * g.moduleDots;
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  if (!symbol.shape.isEmpty()) {
    painter.save();
    painter.translate(left, top);
    painter.scale(g.moduleDots, g.moduleDots);
    painter.drawPath(symbol.shape);
    painter.restore();
  } else {
    // Every bar of the symbol in one call: a PDF gets one path of rectangles and one fill.
    QList<QRectF> bars;
    double y = top;
    for (size_t r = 0; r < symbol.rows.size(); ++r) {
      const double h = RowHeightDots(symbol, g, r);
      ForEachRun(symbol.rows[r], [&](size_t c, size_t run) {
        bars.append(QRectF(left + double(c) * g.moduleDots, y, double(run) * g.moduleDots, h));
      });
      y += h;
    }
    painter.drawRects(bars.constData(), int(bars.size()));
  }
  if (HasText(symbol, g))
    PaintText(painter, symbol, g, color, textFont);
}

}  // namespace

void Paint(QPainter& painter, const QRectF& target, int quarterTurns, const BarcodeSymbol& symbol,
           const BarcodeGeometry& geometry, const QColor& color, const QFont& textFont) {
  const double length = geometry.LengthDots(symbol);
  const double height = geometry.HeightDots(symbol);
  if (length <= 0 || height <= 0 || target.isEmpty())
    return;
  const int turns = ((quarterTurns % 4) + 4) % 4;
  const bool across = turns % 2 == 1;
  // Map the unturned barcode (length x height) onto the target, turned counter-clockwise.
  QTransform place;
  place.translate(target.center().x(), target.center().y());
  place.scale(target.width() / (across ? height : length), target.height() / (across ? length : height));
  place.rotate(-90.0 * turns);
  place.translate(-length / 2, -height / 2);
  painter.save();
  painter.setTransform(place, true);
  PaintUnturned(painter, symbol, geometry, color, textFont);
  painter.restore();
}

QImage Render(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry, int quarterTurns, const QFont& textFont) {
  const int length = geometry.LengthDots(symbol), height = geometry.HeightDots(symbol);
  const bool across = quarterTurns % 2 != 0;
  QImage image(across ? height : length, across ? length : height, QImage::Format_RGB32);
  if (image.isNull())
    return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  Paint(painter, QRectF(image.rect()), quarterTurns, symbol, geometry, Qt::black, textFont);
  return image;
}

std::optional<std::vector<BarBand>> Bars(const BarcodeSymbol& symbol, const BarcodeGeometry& g) {
  if (!symbol.shape.isEmpty())
    return std::nullopt;
  std::vector<BarBand> bands;
  int y = BarsTop(symbol, g);
  const int left = g.quietModules * g.moduleDots;
  for (size_t r = 0; r < symbol.rows.size(); ++r) {
    // A row of part dots is drawn by rounding, which only drawing answers.
    const double h = RowHeightDots(symbol, g, r);
    if (h != std::floor(h))
      return std::nullopt;
    BarBand band{y, int(h), {}};
    ForEachRun(symbol.rows[r], [&](size_t c, size_t run) {
      band.runs.emplace_back(left + int(c) * g.moduleDots, int(run) * g.moduleDots);
    });
    y += band.height;
    bands.push_back(std::move(band));
  }
  return bands;
}

QRect TextRows(const BarcodeSymbol& symbol, const BarcodeGeometry& g) {
  if (!HasText(symbol, g))
    return {};
  // The line's glyphs may reach past its own rows: a line's height more on each side.
  const int lineTop = g.textAbove ? 0 : g.SymbolHeightDots(symbol);
  const int first = std::max(0, lineTop - g.textHeightDots);
  const int last = std::min(g.HeightDots(symbol), lineTop + 2 * g.textHeightDots);
  return QRect(0, first, g.LengthDots(symbol), last - first);
}

QImage RenderText(const BarcodeSymbol& symbol, const BarcodeGeometry& g, const QFont& textFont, int* top) {
  const QRect rows = TextRows(symbol, g);
  if (rows.isEmpty())
    return {};
  QImage image(rows.size(), QImage::Format_RGB32);
  if (image.isNull())
    return image;
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(0, -rows.top());
  PaintText(painter, symbol, g, Qt::black, textFont);
  *top = rows.top();
  return image;
}

std::optional<TextLine> TextGlyphs(const BarcodeSymbol& symbol, const BarcodeGeometry& g, const QFont& textFont) {
  // Line breaks, tabs and several fonts are left to the drawing; so are lines of kOutlineDots and
  // more, whose glyphs a painter fills as outlines, not from its glyph cache, each way otherwise.
  constexpr int kOutlineDots = 64;
  static const QRegularExpression breaks(QStringLiteral("[\\t\\n\\r\\x{2028}\\x{2029}]"));
  if (!HasText(symbol, g) || g.textHeightDots >= kOutlineDots || symbol.text.contains(breaks))
    return std::nullopt;
  // Laid out as QPainter::drawText lays out one line on an image: trailing spaces kept, no width
  // to break at, the line's advance centred along the rect and its ascent and descent across it.
  static const QImage device(1, 1, QImage::Format_RGB32);
  QTextLayout layout(symbol.text, LineFont(textFont, g), &device);
  QTextOption option;
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout.setTextOption(option);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  const bool oneLine = !layout.createLine().isValid();
  layout.endLayout();
  const QList<QGlyphRun> runs = line.glyphRuns();
  // A platform without the font's outlines (Qt's minimal one) gives a run of no font.
  if (!oneLine || runs.size() != 1 || !runs.first().rawFont().isValid())
    return std::nullopt;
  const QRectF r = TextRect(symbol, g);
  const QPointF origin(r.x() + (r.width() - line.horizontalAdvance()) / 2,
                       r.y() + (r.height() - (line.ascent() + line.descent())) / 2);
  return TextLine{runs.first(), origin};
}

}  // namespace BarcodeRenderer
