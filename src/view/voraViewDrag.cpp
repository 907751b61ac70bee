// Drag and drop of the selection between label windows, and the label's own format arriving by the
// paste event of embedded parts (the other events are in voraViewParts.cpp).
#include "view/voraView.h"

#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "printing/ui/voraClientWindow.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"

#include <QMetaObject>

namespace {

// A rectangle of the label's device points in client points (scrolled: GetScrollerSize).
TRect InClientPoints(const TRect& rect, const TSize& scrolled) {
  // The reverse of adding GetScrollerSize() to a client point: a left edge at 140 in a view
  // scrolled by 100 gives 40.
  return TRect(rect.left - scrolled.cx, rect.top - scrolled.cy, rect.right - scrolled.cx, rect.bottom - scrolled.cy);
}
TPoint FromQt(const QPoint& point) { return TPoint(point.x(), point.y()); }
QPoint ToQt(const TPoint& point) { return QPoint(point.x, point.y); }

}  // namespace

// --- Drag and drop between views -----------------------------------------------------------------

void voraView::MakeDragDropCursor(unsigned flags, const TPoint& point) {
  // Found anew on each call, so a window the mouse has left can't remain the target.
  DropTarget = nullptr;
  const bool ctrl = flags & MK_CONTROL;
  if (!GetLabel().CanCopy()) {
    DragDropState = DropRefused;
  } else if (const voraClientWindow* client = voraClientWindow::Of(this); !client) {
    DragDropState = DropRefused;
  } else {
    // Screen points are the common ground between this view and the view below the mouse, each of
    // which has its own client points.
    const QPoint screen = viewport()->mapToGlobal(ToQt(point));
    if (auto* child = qobject_cast<voraChild*>(client->FindDropChild(screen)))
      DropTarget = child->GetDesignView();
    // The order decides: the own window is refused first, then a point outside the target's client
    // area. With no target at all, a plain drag means deleting, while one with Ctrl is refused, as
    // a copy needs a place to go.
    if (DropTarget == this)
      DragDropState = DropRefused;
    else if (DropTarget && !DropTarget->InClient(FromQt(DropTarget->viewport()->mapFromGlobal(screen))))
      DragDropState = DropRefused;
    else if (ctrl)
      DragDropState = DropTarget ? DropCopy : DropRefused;
    else
      DragDropState = DropTarget ? DropMove : DropDelete;
  }
  EvSetCursor();
}

void voraView::DoDragDrop(const TPoint& point) {
  TLabel& label = GetLabel();
  const TRect selection = InClientPoints(label.GetSelRect(0), GetScrollerSize());
  // The way from the grabbed point to the selection's corner, kept in logical units because the
  // two views may differ in zoom. Grabbed 20 device points right of the corner, it gives -20 here,
  // and -40 in a target of twice the scale.
  const TLSize offset = label.GetScreenXY().DPtoLP(TSize(selection.left - DragStart.x, selection.top - DragStart.y));
  const QPoint screen = viewport()->mapToGlobal(ToQt(point));
  voraView* target = DragDropState == DropMove || DragDropState == DropCopy ? DropTarget : nullptr;
  if (target) {
    TLabel& targetLabel = target->GetLabel();
    const TSize shift = targetLabel.GetScreenXY().LPtoDP(offset);
    const TPoint inTarget = FromQt(target->viewport()->mapFromGlobal(screen));
    const TSize scrolled = target->GetScrollerSize();
    const TPoint at(inTarget.x + scrolled.cx + shift.cx, inTarget.y + scrolled.cy + shift.cy);
    // The source has to make its selection ready before the target's Drop() can take it over.
    label.PrepareForDrop();
    targetLabel.Drop(targetLabel.GetScreenXY().DPtoLP(at));
    target->State = !targetLabel.GetLSelRect().IsNull() || targetLabel.GetSelPart() ? StateSelected : StateSelect;
    target->MarkModified();
    target->Invalidate();
  }
  // Deleted whatever window has the keyboard focus now.
  if (DragDropState == DropMove || DragDropState == DropDelete)
    DeleteSelection();
  DragDropState = DropNone;
  DropTarget = nullptr;
}

// --- The paste event ----------------------------------------------------------------------------

bool voraView::EvOcViewPasteObject(const TOcInitInfo& info) {
  if (info.Where == kInitHandle && info.Format == QLatin1String(TLabel::kClipboardFormat)) {
    // The paste is queued to run after this event has been answered; false tells the caller that
    // nothing is embedded here.
    QMetaObject::invokeMethod(this, [this] { EvCommand(CmEditPasteId); }, Qt::QueuedConnection);
    return false;
  }
  return EvOcViewPasteObject(info.How);
}
