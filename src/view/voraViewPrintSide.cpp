// What printing asks of the design view (voraPrintView).
#include "view/voraView.h"

#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "platform/TDocument.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// Redraws the view at once, activates the MDI window that holds it, passes the document's dirty
// state to its child frame and gives its bounds in global coordinates.
void voraView::RepaintNow() {
  Kept.Forget();
  viewport()->repaint();
}

void voraView::ActivateChild() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
      if (QMdiArea* area = child->mdiArea())
        area->setActiveSubWindow(child);
      return;
    }
  }
}

void voraView::ShowModified() {
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(GetLabel().GetDocument() && GetLabel().GetDocument()->IsDirty());
}

TRect voraView::ScreenRect() const {
  // With the corner at x 100 and a width of 800, right becomes 900, one past the last column.
  const QPoint corner = mapToGlobal(QPoint(0, 0));
  return TRect(corner.x(), corner.y(), corner.x() + width(), corner.y() + height());
}
