#pragma once
// Sizes and draws an encoded symbol. Sizes are in printer dots: every module is a whole number of
// dots, so a barcode drawn at the printer's resolution has bars of exactly equal widths.

#include "outside/barcode/BarcodeEncoder.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRectF>

#include <optional>
#include <utility>
#include <vector>

struct BarcodeGeometry {
  int moduleDots = 1;      // width (and, for 2D symbols, height) of a module
  int barHeightDots = 0;   // linear symbols: the bars' height
  int quietModules = 0;    // quiet zone on each side along the length, in modules
  int textHeightDots = 0;  // the human-readable line; 0 = none
  bool textAbove = false;

  int LengthDots(const BarcodeSymbol& symbol) const;
  int HeightDots(const BarcodeSymbol& symbol) const;
  // The bars' part of the height, without the text line.
  int SymbolHeightDots(const BarcodeSymbol& symbol) const;
};

namespace BarcodeRenderer {

// Draws the symbol into target (device coordinates of the painter). quarterTurns turns the barcode
// counter-clockwise: 1 makes its length run upwards. The symbol is scaled to fill target, which at
// the printer's resolution is LengthDots x HeightDots (turned).
void Paint(QPainter& painter, const QRectF& target, int quarterTurns, const BarcodeSymbol& symbol,
           const BarcodeGeometry& geometry, const QColor& color, const QFont& textFont);
// The symbol on white, one pixel per dot.
QImage Render(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry, int quarterTurns,
              const QFont& textFont);

// A band of rows of the unturned barcode that are all alike: its first row and height in dots, and
// its runs of dark dots (first dot and count).
struct BarBand {
  int top = 0;
  int height = 0;
  std::vector<std::pair<int, int>> runs;
};
// The unturned symbol's bars as Render draws them, band by band, without drawing: for a symbol of
// modules whose rows lie on whole dots. Nothing for a symbol of another shape.
std::optional<std::vector<BarBand>> Bars(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry);
// The human-readable line of the unturned barcode as Render draws it, on white, on the rows of the
// barcode from top (set) that it may reach; a null image when the barcode has none.
QImage RenderText(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry, const QFont& textFont, int* top);
// The rows of the unturned barcode RenderText draws on; empty when the barcode has no line.
QRect TextRows(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry);

// The human-readable line as the glyphs Render draws: drawn with QPainter::drawGlyphRun at the origin
// (dots from the unturned barcode's top-left corner), they make the same dots. Nothing for a line
// that breaks, holds a tab, takes more than one font or is 64 dots high or more.
struct TextLine {
  QGlyphRun glyphs;
  QPointF origin;
};
std::optional<TextLine> TextGlyphs(const BarcodeSymbol& symbol, const BarcodeGeometry& geometry, const QFont& textFont);

}  // namespace BarcodeRenderer
