/*
 * Shows a stock's label and turns mouse drags into changes of its layout. Points come in two
 * forms: raw view points, which measure drag distances, and points moved by GetScrollerSize, which
 * serve hit tests and the position display. A press stores Action and DragStart, each move passes
 * the distance from DragStart to the stock layout, and the release ends the edit and sets Action
 * back to 0. While Action is nonzero, paintEvent draws the dragged line over the label. The label
 * is bound to the view on construction and must be released on destruction.
 */
#include "storage/ui/TStockView.h"

#include "core/HelpUtilities.h"
#include "core/PositionDisplay.h"
#include "core/TDeskTop.h"
#include "label/LabelStockLayout.h"
#include "label/TLabel.h"
#include "platform/GdiTypes.h"
#include "platform/TScroller.h"
#include "platform/ui/AreaScroller.h"
#include "platform/ui/TWidgetDC.h"
#include "storage/TStockDocument.h"
#include "label/ViewChildFrame.h"
#include "storage/voraAppServices.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace {

// Counted in scroll units: 100 steps of 10 pixels give a starting range of 1000 pixels.
constexpr int kStockScrollRange = 100;
constexpr int kStockScrollPage = 5;

TPoint StockViewPoint(const QMouseEvent& event) { return TPoint(event.position().toPoint().x(), event.position().toPoint().y()); }

}  // namespace

TStockView::TStockView(TStockDocument& document, QWidget* parent)
    : ScrollingWindow(parent, kScrollUnit, kStockScrollPage), Document(document), ViewData(&document.GetDocData()),
      Unit(DeskTop.nCurrentUnit) {
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Without tracking, Qt sends moves only while a button is held, and the position display would
  // stand still between drags.
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  Scroller->SetRange(kStockScrollRange, kStockScrollRange);
  SetupWindow();
}

// The document's label outlives the view, so it must not keep this window as its own.
TStockView::~TStockView() { ViewData.ReleaseLabel(this); }

TLabel& TStockView::GetLabel() const { return *Document.GetLabel(); }

void TStockView::SetupWindow() { ViewData.BindLabel(GetLabel(), this); }

// --- The label's window --------------------------------------------------------------------------

TSize TStockView::GetScrollerSize() const {
  const TPoint offset = GetLabel().GetOffset();
  // With XPos 12, XUnit 10 and a label offset of 30 the origin is 120 - 30 = 90, so view x 5
  // becomes 95. Unscrolled, the origin is -30: negative values are normal here.
  return TSize(Scroller->XPos * Scroller->XUnit - offset.x, Scroller->YPos * Scroller->YUnit - offset.y);
}

TPoint TStockView::Scrolled(const TPoint& point) const {
  const TSize origin = GetScrollerSize();
  return TPoint(point.x + origin.cx, point.y + origin.cy);
}

// --- Painting ------------------------------------------------------------------------------------

void TStockView::paintEvent(QPaintEvent* event) {
  // A print job holds the label's printer and transforms meanwhile.
  if (AppServices().GetBusyCount() != 0)
    return;
  TWidgetDC dc(*viewport());
  const QRect area = event->rect();
  const TSize origin = GetScrollerSize();
  // QRect's right and bottom are the last pixels inside, hence the + 1: left 0 and width 50 give
  // right 49, and the label gets 50 as the edge.
  GetLabel().Paint(dc, TRect(area.left() + origin.cx, area.top() + origin.cy, area.right() + 1 + origin.cx,
                             area.bottom() + 1 + origin.cy));
  // The dragged line is drawn inverting what lies under it, as it follows the mouse.
  if (Action) {
    const int mode = dc.SetROP2(Gdi::R2_NOT);
    // The null brush leaves the inside of a closed shape alone, so only its outline is inverted.
    dc.SelectStockObject(Gdi::NULL_BRUSH);
    GetLabel().GetStockLayout().PaintLine(dc, Action);
    dc.RestoreBrush();
    dc.SetROP2(mode);
  }
}

// --- Dragging the layout -------------------------------------------------------------------------

void TStockView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton)
    return;
  const TPoint point = StockViewPoint(*event);
  const int action = GetLabel().GetAction(Scrolled(point));
  if (action == TLabel::kActionNone)
    return;
  Action = action;
  // Kept as a raw view point because TrackMouse and EndDrag subtract it from raw view points; a
  // scrolled one would shift each distance by the scroll origin.
  DragStart = point;
  GetLabel().GetStockLayout().SaveStock(Action);
  GetLabel().GetStockLayout().PrepareForStocking();
  viewport()->repaint();
}

void TStockView::mouseMoveEvent(QMouseEvent* event) { TrackMouse(StockViewPoint(*event)); }

void TStockView::TrackMouse(const TPoint& point) {
  if (Action) {
    // The distance is the whole way from the press, not from the last move: a press at x 100 and
    // moves to 112 and 115 pass 12, then 15.
    GetLabel().GetStockLayout().UpdateStock(Action, TSize(point.x - DragStart.x, point.y - DragStart.y));
    viewport()->update();
  }
  LastMousePoint = Scrolled(point);
  ShowMousePos();
}

void TStockView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && Action)
    EndDrag(StockViewPoint(*event));
}

// A release where the press was is a click: it only switches the line shown for a zero gap.
void TStockView::EndDrag(const TPoint& point) {
  TLabel& label = GetLabel();
  // The release may lie beyond the last move reported, so its own distance is applied before the
  // edit is closed.
  label.GetStockLayout().UpdateStock(Action, TSize(point.x - DragStart.x, point.y - DragStart.y));
  label.GetStockLayout().EndStocking();
  // A click has passed the distance (0, 0), so the document is not marked as changed.
  if (point == DragStart) {
    label.GetStockLayout().ToggleGap();
  } else {
    label.ArrangeWorkPlace(TLabel::FitNone);
    Document.SetDirty();
    if (ViewChildFrame* child = ViewData.GetChild())
      child->ShowModified(true);
  }
  // Cleared before the repaint is asked for, so that the next paint leaves out the inverted line.
  Action = 0;
  viewport()->update();
}

void TStockView::mouseDoubleClickEvent(QMouseEvent* event) {
  TPoint point = Scrolled(StockViewPoint(*event));
  GetLabel().DblClick(point, false, false);
  // Takes the document's own state, since a double click need not have changed anything.
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(Document.IsDirty());
}

// --- Position display ----------------------------------------------------------------------------

void TStockView::SetUnit(int unit) {
  if (unit == kLabelUnit)
    Unit = GetLabel().GetUnit();
  else if (unit == kNextUnit)
    Unit = (Unit + 1) % kDisplayUnitCount;
  else
    Unit = unit;
  ShowMousePos();
}

void TStockView::ShowMousePos() {
  ViewChildFrame* child = ViewData.GetChild();
  if (!child)
    return;
  // The point goes from device units to label units, then to centimetres, and InDisplayUnit turns
  // these into the view's unit.
  const TLPoint at = GetLabel().GetScreenXY().DPtoLP(LastMousePoint);
  ShownPosition position;
  position.x = at.x * kCentimetresPerLabelUnit;
  position.y = at.y * kCentimetresPerLabelUnit;
  const ShownPosition shown = InDisplayUnit(position, Unit, GetLabel().GetPrinterXY().logPixels);
  child->ShowMousePos(shown.x, shown.y, Unit, -1.0, -1.0, 0);
}

// --- Scrolling, focus and commands ---------------------------------------------------------------

void TStockView::scrollContentsBy(int dx, int dy) {
  // While the scroller is setting the bars itself, its positions are not read back from them and
  // only the repaint is left to do.
  if (!Scroller->IsApplying()) {
    Scroller->TakeBarPositions();
    GetLabel().UpdateOrg();
    if (ViewChildFrame* child = ViewData.GetChild()) {
      // A nonzero dx means the horizontal bar moved, so that ruler follows XPos; otherwise the
      // vertical ruler follows YPos. The other coordinate stays 0.
      TScroller* ruler = (dx ? child->HorizontalRuler() : child->VerticalRuler()).GetScroller();
      if (ruler)
        ruler->ScrollTo(dx ? Scroller->XPos : 0, dx ? 0 : Scroller->YPos);
    }
  }
  viewport()->update();
}

void TStockView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowAsActive();
  GetLabel().ShowForm();
  GetLabel().ShowPrinter();
}

bool TStockView::ExecuteCommand(int id) {
  TLabel& label = GetLabel();
  const bool helpAsked = id == CmZoomInId || id == CmZoomOutId || id == CmFileLabelSetupId;
  // Showing help counts as having handled the command, so the zoom or set-up itself does not run.
  if (helpAsked && HelpInsteadOfCommand(GetHandle(), id))
    return true;
  switch (id) {
  case CmZoomToPageId:
    // The zoom factor is worked out first, as the work place is then arranged with it.
    label.CalcZoomFactor(TLabel::FitPage);
    label.ArrangeWorkPlace(TLabel::FitPage);
    return true;
  case CmZoomToLabelId:
    label.CalcZoomFactor(TLabel::FitLabel);
    label.ArrangeWorkPlace(TLabel::FitLabel);
    return true;
  case CmZoomInId: label.ZoomIn(false); return true;
  case CmZoomOutId: label.ZoomOut(false); return true;
  case CmFileLabelSetupId: label.Setup(false); return true;
  default: return false;
  }
}
