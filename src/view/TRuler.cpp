#include "view/TRuler.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/TColor.h"
#include "view/RulerScale.h"
#include "view/voraView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace {

constexpr int kUnitCount = 4;
// The groove before the label starts here along the axis.
constexpr int kGrooveStart = 15;
// Between the label's frame and a groove.
constexpr int kGrooveGap = 3;
// Numbers are drawn this far in from the outer edge, and this far past their tick.
constexpr int kNumberInset = 4;
constexpr int kNumberPastTick = 3;
constexpr int kFontHeight = 11;
// A line of one pixel between two points (both included).
void Line(QPainter& painter, const QColor& color, QPoint from, QPoint to) {
  painter.setPen(QPen(color, 1));
  painter.drawLine(from, to);
}

// A frame of one pixel inside the rectangle: top and left in one colour, bottom and right in their own.
void Ring(QPainter& painter, const QRect& r, const QColor& top, const QColor& left, const QColor& bottom,
          const QColor& right) {
  Line(painter, top, r.topLeft(), r.topRight());
  Line(painter, left, r.topLeft(), r.bottomLeft());
  Line(painter, bottom, r.bottomLeft(), r.bottomRight());
  Line(painter, right, r.topRight(), r.bottomRight());
}

unsigned KeyFlags(const QMouseEvent& event) {
  unsigned flags = 0;
  if (event.buttons().testFlag(Qt::LeftButton))
    flags |= voraView::MK_LBUTTON;
  if (event.modifiers().testFlag(Qt::ShiftModifier))
    flags |= voraView::MK_SHIFT;
  if (event.modifiers().testFlag(Qt::ControlModifier))
    flags |= voraView::MK_CONTROL;
  return flags;
}

}  // namespace

TRulerScroller::TRulerScroller(QWidget& ruler)
    : TScroller(TRuler::kScrollUnit, TRuler::kScrollUnit, TRuler::kScrollRange, TRuler::kScrollRange), Ruler(ruler) {}

void TRulerScroller::Applied() {
  // Made by the ruler alone, for itself.
  auto& ruler = static_cast<TRuler&>(Ruler);
  if (ruler.MarkerWidth <= 1)
    ruler.bMarkerShown = false;
  ruler.Invalidate();
}

TRuler::TRuler(QWidget* parent, bool horizontal) : WidgetWindow(parent), bHorizontal(horizontal) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TRuler::~TRuler() = default;

void TRuler::SetUnit(int unit) {
  Unit = unit == kNextUnit ? (Unit + 1) % kUnitCount : unit;
  Invalidate();
}

int TRuler::ScrollOffset() const {
  return bHorizontal ? Scroller->XPos * Scroller->XUnit : Scroller->YPos * Scroller->YUnit;
}

// --- The window ----------------------------------------------------------------------------------

void TRuler::Invalidate(bool) {
  bStripStale = true;
  update();
}

void TRuler::InvalidateRect(const TRect&, bool erase) { Invalidate(erase); }

void TRuler::resizeEvent(QResizeEvent*) { bStripStale = true; }

void TRuler::paintEvent(QPaintEvent* event) {
  if (bStripStale || Strip.size() != size())
    PaintStrip();
  QPainter painter(this);
  painter.drawImage(event->rect(), Strip, event->rect());
}

QRect TRuler::AlongAcross(int alongFrom, int alongTo, int acrossFrom, int acrossTo) const {
  if (alongTo < alongFrom)
    std::swap(alongFrom, alongTo);
  return bHorizontal ? QRect(QPoint(alongFrom, acrossFrom), QPoint(alongTo - 1, acrossTo - 1))
                     : QRect(QPoint(acrossFrom, alongFrom), QPoint(acrossTo - 1, alongTo - 1));
}

// --- Painting ------------------------------------------------------------------------------------

void TRuler::PaintStrip() {
  bStripStale = false;
  Strip = QImage(size(), QImage::Format_RGB32);
  const QColor face = palette().color(QPalette::Button);
  Strip.fill(face);
  if (!Label)
    return;
  const QColor shadow = palette().color(QPalette::Dark);
  // The label band is white, as the label is drawn.
  const QColor background = TColor::White.ToQColor();
  // The offset on the screen, also while the label prints through its printer transform.
  TXY& current = Label->GetCurrentXY();
  Label->SetCurrentXY(Label->GetScreenXY());
  const TPoint labelOffset = Label->GetOffset();
  Label->SetCurrentXY(current);
  const int offset = bHorizontal ? labelOffset.x : labelOffset.y;
  const int s = ScrollOffset();
  const TXY& screen = Label->GetScreenXY();
  const TLabelSettings& settings = Label->GetSettings();
  const int length = screen.LPtoDP(bHorizontal ? settings.LabelSizeX : settings.LabelSizeY, bHorizontal);
  // The strip's far end before the scroll: the window lengthened by the scroll range, less the margin.
  const int client = bHorizontal ? width() : height();
  const int farEnd = client + (bHorizontal ? Scroller->XRange * Scroller->XUnit
                                           : Scroller->YRange * Scroller->YUnit) + 1 - kMarkerStart;

  QPainter painter(&Strip);
  const QRect band = AlongAcross(offset - s, offset + length - s, kMarkerStart, kMarkerEnd);
  painter.fillRect(band, background);
  const QRect frame = band.adjusted(-1, -1, 1, 1);
  Ring(painter, frame, Qt::black, Qt::black, face, shadow);
  Ring(painter, frame.adjusted(-1, -1, 1, 1), shadow, shadow, Qt::white, shadow);
  const int frameFrom = offset - 1 - s, frameTo = offset + length + 1 - s;
  const QRect grooves[] = {
      AlongAcross(kGrooveStart - s, frameFrom - kGrooveGap, kMarkerStart - 1, kMarkerEnd + 1),
      AlongAcross(frameTo + kGrooveGap, farEnd - s, kMarkerStart - 1, kMarkerEnd + 1),
  };
  for (const QRect& groove : grooves) {
    if (groove.isEmpty())
      continue;
    Ring(painter, groove, Qt::white, Qt::white, shadow, shadow);
    Ring(painter, groove.adjusted(-1, -1, 1, 1), shadow, shadow, Qt::white, Qt::white);
  }
  PaintTicks(painter, offset, s);
  painter.end();
  // A line marker stays through a repaint; a band is forgotten.
  if (bMarkerShown) {
    if (MarkerWidth <= 1) {
      MarkerPos = MarkerAbsPos - s;
      Invert(AlongAcross(MarkerPos, MarkerPos + 1, kMarkerStart, kMarkerEnd));
    } else {
      bMarkerShown = false;
    }
  }
}

void TRuler::PaintTicks(QPainter& painter, int offset, int s) {
  const TXY& screen = Label->GetScreenXY();
  const int client = bHorizontal ? width() : height();
  const int range = bHorizontal ? Scroller->XRange * Scroller->XUnit : Scroller->YRange * Scroller->YUnit;
  const int32_t start = screen.DPtoLP(kMarkerStart - offset, bHorizontal);
  const int32_t end = screen.DPtoLP(client + range + 1 - kMarkerStart - offset, bHorizontal);
  const TSize dpi = Label->GetPrinterXY().logPixels;
  const RulerScale scale = MakeRulerScale(screen, bHorizontal, Unit, offset, start, end, bHorizontal ? dpi.cx : dpi.cy);
  QFont font = painter.font();
  font.setPixelSize(kFontHeight);
  font.setWeight(QFont::Normal);
  painter.setFont(font);
  painter.setPen(QPen(Qt::black, 1));
  for (const RulerTick& tick : scale.ticks) {
    const int at = tick.major ? static_cast<int>(tick.at) - s : static_cast<int>(tick.at - s + 0.5);
    if (at < -client || at > 2 * client)
      continue;
    const int to = !tick.major ? RulerScale::kMinorTickEnd
                               : tick.numbered ? RulerScale::kNumberedTickEnd : RulerScale::kMajorTickEnd;
    // From kTickStart towards the outer edge, the end pixel left out.
    const QRect line = AlongAcross(at, at + 1, to + 1, RulerScale::kTickStart + 1);
    painter.drawLine(line.topLeft(), line.bottomRight());
    if (tick.numbered) {
      const QString text = tick.major ? QString::number(tick.number) : QString::number(tick.value, 'g', 8);
      if (bHorizontal) {
        painter.drawText(QRect(QPoint(at + kNumberPastTick, kNumberInset), QSize(200, kFontHeight + 2)),
                         Qt::AlignLeft | Qt::AlignTop, text);
      } else {
        // Across the vertical ruler there is room for two digits: its numbers run along it below
        // their tick, read from below, the tops of their digits at the inset from the outer edge.
        const QRect inked = painter.fontMetrics().tightBoundingRect(text);
        painter.save();
        painter.translate(kNumberInset, at + kNumberPastTick + painter.fontMetrics().horizontalAdvance(text));
        painter.rotate(-90);
        painter.drawText(QPoint(0, -inked.top()), text);
        painter.restore();
      }
    }
  }
}

// --- The marker ----------------------------------------------------------------------------------

void TRuler::Invert(const QRect& rect) {
  if (bStripStale || Strip.size() != size())
    return;
  const QRect area = rect.intersected(Strip.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(Strip.scanLine(y));
    for (int x = area.left(); x <= area.right(); ++x)
      row[x] = (~row[x] & 0x00FFFFFF) | 0xFF000000;
  }
  update(area);
}

void TRuler::DrawMarker(int pos, int width) {
  // The marker inverts what is painted: the strip is brought up to date first.
  if (bStripStale || Strip.size() != size())
    PaintStrip();
  const bool wasLine = MarkerWidth <= 1;
  const bool isLine = width <= 1;
  if (wasLine) {
    if (bMarkerShown)
      InvertLine(MarkerPos);
    if (isLine)
      InvertLine(pos);
    else
      InvertBand(pos, width);
  } else if (isLine) {
    if (bMarkerShown)
      InvertBand(MarkerPos, MarkerWidth);
    InvertLine(pos);
  } else {
    const QRect before = bMarkerShown ? AlongAcross(MarkerPos, MarkerPos + MarkerWidth, kMarkerStart, kMarkerEnd) : QRect();
    const QRect after = AlongAcross(pos, pos + width, kMarkerStart, kMarkerEnd);
    const QRect overlap = before.intersected(after);
    if (overlap.isEmpty()) {
      if (bMarkerShown)
        Invert(before);
      Invert(after);
    } else {
      // Only what changes: the new band less the overlap, then the old one less the overlap.
      for (const QRect& part : (QRegion(after) - QRegion(overlap)))
        Invert(part);
      for (const QRect& part : (QRegion(before) - QRegion(overlap)))
        Invert(part);
    }
  }
  bMarkerShown = true;
  MarkerPos = pos;
  MarkerWidth = width;
  MarkerAbsPos = pos + ScrollOffset();
}

// --- Guide-line drag -----------------------------------------------------------------------------

voraView* TRuler::DragView() const { return Label ? dynamic_cast<voraView*>(Label->GetParentWindow()) : nullptr; }

void TRuler::EvLButtonDown(unsigned modKeys, const QPoint&) {
  voraView* view = DragView();
  if (!view || !view->CanDesign(false, false) || !DeskTop.bGuidelinesVisible)
    return;
  view->SetState(bHorizontal ? voraView::StateHorzGuide : voraView::StateVertGuide);
  view->EvLButtonDown(modKeys, TPoint(0, 0));
  bDragging = true;
}

void TRuler::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    EvLButtonDown(KeyFlags(*event), event->position().toPoint());
}

// The ruler holds the pointer from its press to the release: the drag goes on in the view.
void TRuler::mouseMoveEvent(QMouseEvent* event) {
  voraView* view = bDragging ? DragView() : nullptr;
  if (!view)
    return;
  const QPoint at = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
  view->EvMouseMove(KeyFlags(*event), TPoint(at.x(), at.y()));
}

void TRuler::mouseReleaseEvent(QMouseEvent* event) {
  voraView* view = bDragging ? DragView() : nullptr;
  bDragging = false;
  if (!view || event->button() != Qt::LeftButton)
    return;
  const QPoint at = view->viewport()->mapFromGlobal(event->globalPosition().toPoint());
  view->EvLButtonUp(KeyFlags(*event), TPoint(at.x(), at.y()));
}
