// Drag and drop of the selection between label windows, and what stays of OLE parts in the view:
// Linux has no OLE container, so no part is inserted, activated or changed here; the site
// rectangles, the scale, the label's own format arriving by a paste, and the rescan after a
// dropped part remain.
#include "view/voraView.h"

#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "printing/ui/voraClientWindow.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"

#include <QMetaObject>

namespace {

// Site rectangles are in 0.1 mm, the label in 0.01 mm.
constexpr int kLabelUnitsPerSiteUnit = 10;

// A rectangle of the label's device points in client points (scrolled: GetScrollerSize), and back
// with the size negated.
TRect InClientPoints(const TRect& rect, const TSize& scrolled) {
  return TRect(rect.left - scrolled.cx, rect.top - scrolled.cy, rect.right - scrolled.cx, rect.bottom - scrolled.cy);
}
TPoint FromQt(const QPoint& point) { return TPoint(point.x(), point.y()); }
QPoint ToQt(const TPoint& point) { return QPoint(point.x, point.y); }

}  // namespace

// --- Drag and drop between views -----------------------------------------------------------------

void voraView::MakeDragDropCursor(unsigned flags, const TPoint& point) {
  DropTarget = nullptr;
  const bool ctrl = flags & MK_CONTROL;
  if (!GetLabel().CanCopy()) {
    DragDropState = DropRefused;
  } else if (const voraClientWindow* client = voraClientWindow::Of(this); !client) {
    DragDropState = DropRefused;
  } else {
    const QPoint screen = viewport()->mapToGlobal(ToQt(point));
    if (auto* child = qobject_cast<voraChild*>(client->FindDropChild(screen)))
      DropTarget = child->GetDesignView();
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
  const TLSize offset = label.GetScreenXY().DPtoLP(TSize(selection.left - DragStart.x, selection.top - DragStart.y));
  const QPoint screen = viewport()->mapToGlobal(ToQt(point));
  voraView* target = DragDropState == DropMove || DragDropState == DropCopy ? DropTarget : nullptr;
  if (target) {
    TLabel& targetLabel = target->GetLabel();
    const TSize shift = targetLabel.GetScreenXY().LPtoDP(offset);
    const TPoint inTarget = FromQt(target->viewport()->mapFromGlobal(screen));
    const TSize scrolled = target->GetScrollerSize();
    const TPoint at(inTarget.x + scrolled.cx + shift.cx, inTarget.y + scrolled.cy + shift.cy);
    label.PrepareForDrop();
    targetLabel.Drop(targetLabel.GetScreenXY().DPtoLP(at));
    target->State = !targetLabel.GetLSelRect().IsNull() || targetLabel.GetSelPart() ? StateSelected : StateSelect;
    target->MarkModified();
    target->Invalidate();
  }
  if (DragDropState == DropMove || DragDropState == DropDelete) {
    label.Delete();
    State = SelectOrSelected();
    SelectedPart = nullptr;
    MarkModified();
    Invalidate();
  }
  DragDropState = DropNone;
  DropTarget = nullptr;
}

bool voraView::VnCommit(bool) {
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(false);
  return true;
}

// --- OLE parts -----------------------------------------------------------------------------------

bool voraView::EvOcViewGetSiteRect(TRect& rect) const {
  TLabel& label = GetLabel();
  const TLRect site(rect.left * kLabelUnitsPerSiteUnit, rect.top * kLabelUnitsPerSiteUnit,
                    rect.right * kLabelUnitsPerSiteUnit, rect.bottom * kLabelUnitsPerSiteUnit);
  rect = InClientPoints(label.GetScreenXY().LPtoDP(site), GetScrollerSize());
  return true;
}

bool voraView::EvOcViewSetSiteRect(TRect& rect) const {
  if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0)
    return true;
  const TSize scrolled = GetScrollerSize();
  const TLRect site = GetLabel().GetScreenXY().DPtoLP(InClientPoints(rect, TSize(-scrolled.cx, -scrolled.cy)));
  rect = TRect(site.left / kLabelUnitsPerSiteUnit, site.top / kLabelUnitsPerSiteUnit,
               site.right / kLabelUnitsPerSiteUnit, site.bottom / kLabelUnitsPerSiteUnit);
  return true;
}

bool voraView::EvOcViewGetScale(int& percent) const {
  percent = GetLabel().GetZoomFactor();
  return true;
}

bool voraView::EvOcViewPasteObject(const TOcInitInfo& info) {
  if (info.Where == kInitHandle && info.Format == QLatin1String(TLabel::kClipboardFormat))
    QMetaObject::invokeMethod(this, [this] { EvCommand(kCmEditPasteId); }, Qt::QueuedConnection);
  return false;
}

bool voraView::EvOcViewDrop() {
  QMetaObject::invokeMethod(this, [this] { WMRescanOLE(); }, Qt::QueuedConnection);
  return true;
}

long voraView::WMRescanOLE() {
  TLabel& label = GetLabel();
  const TRect before = InClientPoints(label.GetSelRect(1), GetScrollerSize());
  label.Unselect();
  SelectedPart = nullptr;
  label.RescanOleObjects(Document.GetParts(), TLabel::kRescanInserted);
  State = StateSelected;
  Invalidate();
  MarkModified();
  InvalidateRect(before);
  InvalidateRect(InClientPoints(label.GetSelRect(1), GetScrollerSize()));
  State = label.GetLSelRect().IsNull() && !SelectedPart ? StateSelect : StateSelected;
  EvSetCursor();
  return 0;
}
