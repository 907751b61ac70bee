/*
 * Serves editing calls on a widget by passing them on: repainting to the widget, scrolling to the
 * bars of the surrounding scroll area, and caret calls to a CaretWidget made on request. Without a
 * scroll area or a caret, those calls do nothing or return an empty scroller.
 */
#include "platform/ui/WidgetEditWindow.h"

#include "platform/ui/CaretWidget.h"
#include "platform/ui/WidgetHandles.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

WidgetEditWindow::WidgetEditWindow(QWidget& window) : QObject(&window), window_(window) {}

WidgetEditWindow& WidgetEditWindow::Of(QWidget& window) {
  // Only direct children count, since a widget nested in this one may have services of its own.
  if (auto* services = window.findChild<WidgetEditWindow*>(QString(), Qt::FindDirectChildrenOnly))
    return *services;
  return *new WidgetEditWindow(window);
}

TRect WidgetEditWindow::GetClientRect() const { return TRect(0, 0, window_.width(), window_.height()); }

void WidgetEditWindow::InvalidateRect(const TRect& rect) {
  // QRect's two corners are both inside it, hence the 1 taken off: left 0 and right 10 cover
  // pixels 0 to 9.
  window_.update(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)));
}

QAbstractScrollArea* WidgetEditWindow::scrollArea() const {
  auto* area = qobject_cast<QAbstractScrollArea*>(window_.parentWidget());
  // A scroll area can be the parent of other widgets too; only its viewport moves with the bars.
  return area && area->viewport() == &window_ ? area : nullptr;
}

EditWindow::Scroller WidgetEditWindow::GetScroller() const {
  QAbstractScrollArea* area = scrollArea();
  if (!area)
    return {};
  const QScrollBar* h = area->horizontalScrollBar();
  const QScrollBar* v = area->verticalScrollBar();
  return {TPoint(h->value(), v->value()), TSize(h->singleStep(), v->singleStep()), TSize(h->pageStep(), v->pageStep())};
}

void WidgetEditWindow::ScrollBy(int dx, int dy) {
  if (QAbstractScrollArea* area = scrollArea()) {
    // The bar clamps the sum to its range: from 95 with a maximum of 100, a dx of 10 ends at 100.
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->value() + dx);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + dy);
  }
}

void WidgetEditWindow::CreateCaret(const TBitmap& picture) {
  DestroyCaret();
  caret_ = new CaretWidget(window_, picture);
}

// The QPointer turns null once the caret is deleted, here or along with the window, so a repeated
// call deletes nothing.
void WidgetEditWindow::DestroyCaret() { delete caret_.data(); }

void WidgetEditWindow::ShowCaret() {
  if (caret_)
    caret_->ShowCaret();
}

void WidgetEditWindow::HideCaret() {
  if (caret_)
    caret_->HideCaret();
}

void WidgetEditWindow::SetCaretPos(const TPoint& point) {
  if (caret_)
    caret_->SetCaretPos(QPoint(point.x, point.y));
}

void InstallWidgetEditWindows() {
  // The lookup runs on each request, so a widget gets its services only when first asked for.
  SetEditWindowFinder([](HWND handle) -> EditWindow* {
    QWidget* window = FindWidget(handle);
    return window ? &WidgetEditWindow::Of(*window) : nullptr;
  });
}
