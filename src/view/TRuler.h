#pragma once
// TRuler: one of the two rulers of a label window, along the top (horizontal) or the left edge of
// the design view. It shows the label's extent as a sunken band in the label's background colour
// between two etched grooves, with ticks and numbers in its unit (0 cm, 1 in, 2 dots, 3 mm) at the
// label's zoom (RulerScale); it scrolls with the view, shows the mouse position or the selection's
// extent as an inverted marker the view moves, and a press on it starts dragging a new guide line
// in the view.
//
// The ruler inverts the marker on its own painted strip, as a window inverts pixels on the screen:
// a repaint of the strip forgets a band marker and draws a line marker again.

#include "platform/TScroller.h"
#include "platform/ui/WidgetWindow.h"

#include <QImage>
#include <QWidget>

class TLabel;

// The ruler's scroller: a new position paints the ruler again, where a line marker would have
// moved with the pixels; it is taken away first.
class TRulerScroller : public TScroller {
public:
  // The window is the ruler itself.
  explicit TRulerScroller(QWidget& ruler);

protected:
  void Applied() override;

private:
  QWidget& Ruler;
};

class TRuler : public WidgetWindow<QWidget, TRulerScroller> {
  Q_OBJECT
public:
  // Across the ruler: the marker and the label band span kMarkerStart to kMarkerEnd (exclusive).
  static constexpr int kMarkerStart = 3;
  static constexpr int kMarkerEnd = 18;
  // The scroller: pixels a step and steps of range on both axes.
  static constexpr int kScrollUnit = 10;
  static constexpr int kScrollRange = 1000;
  // SetUnit's next unit.
  static constexpr int kNextUnit = -1;

  TRuler(QWidget* parent, bool horizontal);
  ~TRuler() override;

  bool IsHorizontal() const { return bHorizontal; }
  // Binds the label; no repaint.
  void SetLabel(TLabel* label) { Label = label; }
  TLabel* GetLabel() const { return Label; }
  // kNextUnit steps to (unit + 1) mod 4; the ruler is painted again.
  void SetUnit(int unit);
  int GetUnit() const { return Unit; }

  // Moves the marker: a line at pos (width 1 or less) or a band [pos, pos + width) along the axis.
  // Only the pixels that change are inverted.
  void DrawMarker(int pos, int width);
  // The marker is forgotten without drawing (the ruler is painted over it anyway).
  void ForgetMarker() { bMarkerShown = false; }
  bool IsMarkerShown() const { return bMarkerShown; }
  // The scroll offset along the axis, in pixels.
  int ScrollOffset() const;

  // A press: starts dragging a guide line in the label's design view when the view allows design
  // changes and the guide lines are shown; the view carries the drag on until the release.
  void EvLButtonDown(unsigned modKeys, const QPoint& point);

  // --- The window (its handle, client area and scroller: WidgetWindow) ---
  // The strip is painted again, whole, also for a part of it.
  void Invalidate(bool erase = true) override;
  void InvalidateRect(const TRect& rect, bool erase = true) override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  friend class TRulerScroller;
  // Paints the ruler into the strip (the marker's step included).
  void PaintStrip();
  void PaintTicks(class QPainter& painter, int offset, int s);
  // A rectangle along [alongFrom, alongTo) and across [acrossFrom, acrossTo) in window coordinates.
  QRect AlongAcross(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const;
  // Inverts the pixels of a rectangle of the strip and shows them.
  void Invert(const QRect& rect);
  void InvertLine(int pos) { Invert(AlongAcross(pos, pos + 1, kMarkerStart, kMarkerEnd)); }
  void InvertBand(int pos, int width) { Invert(AlongAcross(pos, pos + width, kMarkerStart, kMarkerEnd)); }
  // The view the pointer drags a guide line in; null when no drag runs from this ruler.
  class voraView* DragView() const;

  bool bHorizontal;
  TLabel* Label = nullptr;
  int Unit = 0;
  QImage Strip;
  bool bStripStale = true;
  bool bMarkerShown = false;
  int MarkerPos = 0;
  int MarkerWidth = 1;
  int MarkerAbsPos = 0;
  // A guide-line drag started here goes on in the view until the release.
  bool bDragging = false;
};
