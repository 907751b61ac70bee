#pragma once
// Editing the layout of a stock's label material by dragging its lines and handles on the screen:
// the layout lines (green first label edges, black label edges, blue gap lines) with their XOR
// handles, 10 mm beyond the paper, and the drag that changes the label's offsets, size, gaps and
// corner radii within the paper. The label owns one; the drag writes the label's settings.

#include "core/LabelGeometry.h"
#include "platform/Geometry.h"

#include <cstdint>

class TDC;
class TLabel;

class LabelStockLayout {
public:
  // The layout values a drag changes, by the code the layout hit test gives for their line or
  // handle.
  enum StockValueCode {
    StockOffsetX = 1, StockOffsetY = 2, StockSizeX = 3, StockSizeY = 4,
    StockGapX = 5, StockGapY = 6, StockRadiusX = 7, StockRadiusY = 8,
  };

  explicit LabelStockLayout(TLabel& label) : Label(label) {}
  LabelStockLayout(const LabelStockLayout&) = delete;
  LabelStockLayout& operator=(const LabelStockLayout&) = delete;

  // A layout drag is in progress (PrepareForStocking to EndStocking).
  bool IsStocking() const { return bStocking; }
  // The layout lines and their handles. With a gap of zero the toggle chooses the edge or the gap
  // line.
  void PaintStockLines(TDC& dc);
  // Has the view's child frame refresh its dimensions dialog, which shows the layout values.
  void PaintStockInfo();
  // A drag: SaveStock keeps the dragged value, PrepareForStocking takes the printer's largest paper
  // and the paper size, PaintLine draws (and, drawn again, erases) the feedback in the invert mode,
  // UpdateStock applies the movement since the start (screen device units) with the limits of
  // each value, EndStocking hands a changed paper size of a roll to the printer's DEVMODE.
  void SaveStock(int code);
  void PrepareForStocking();
  void PaintLine(TDC& dc, int code);
  void UpdateStock(int code, const TSize& movement);
  void EndStocking();
  // The zero-gap toggle: which of the two lines of a zero gap is shown and grabbed.
  bool GetGapToggle() const { return bZeroGapToggle; }
  void ToggleGap() { bZeroGapToggle = !bZeroGapToggle; }

private:
  void stockLine(TDC& dc, const TLPoint& from, const TLPoint& to) const;
  // The ends of the vertical layout line at x and the horizontal one at y, 10 mm beyond the paper.
  TLPoint verticalEnd(int32_t x, bool top) const;
  TLPoint horizontalEnd(int32_t y, bool left) const;
  void verticalHandles(TDC& dc, int32_t x) const;
  void horizontalHandles(TDC& dc, int32_t y) const;
  bool showsEdgeLine(int32_t gap) const;
  bool showsGapLine(int32_t gap) const;
  // The settings value of a stock value code; null for another code.
  int32_t* stockValue(int code);
  void fitOnPaper(bool alongX, bool sizeGivesWay);
  void fitGap(bool alongX);

  TLabel& Label;
  bool bStocking = false;
  int32_t SavedStockValue = 0;
  TLSize MaxPaperSize;
  TLSize StartPaperSize;
  bool bZeroGapToggle = false;
};
