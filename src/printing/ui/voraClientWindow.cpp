#include "printing/ui/voraClientWindow.h"

#include "printing/ui/MDIChildActivation.h"

#include "core/TDeskTop.h"

#include <QMdiSubWindow>

namespace {

voraChildView* ViewIn(const QMdiSubWindow* child) { return child ? dynamic_cast<voraChildView*>(child->widget()) : nullptr; }

voraPrintView* DesignViewIn(const QMdiSubWindow* child) {
  voraChildView* view = ViewIn(child);
  return view ? view->AsDesignView() : nullptr;
}

} // namespace

voraClientWindow::voraClientWindow(QWidget* parent) : QMdiArea(parent) {
  connect(this, &QMdiArea::subWindowActivated, this, &voraClientWindow::ChildActivated);
  InstallProperChildHost(this);
}

voraClientWindow::~voraClientWindow() {
  if (GetProperChildHost() == this)
    InstallProperChildHost(nullptr);
}

QObject* voraClientWindow::CurrentChild() const { return activeSubWindow(); }

void voraClientWindow::ActivateChild(QObject* child) {
  auto* window = qobject_cast<QMdiSubWindow*>(child);
  if (window && subWindowList().contains(window))
    setActiveSubWindow(window);
}

voraPrintView* voraClientWindow::ViewOf(const TLabel& label) {
  for (QMdiSubWindow* child : subWindowList())
    if (voraPrintView* view = DesignViewIn(child); view && view->PrintedLabel() == &label)
      return view;
  return nullptr;
}

voraPrintView* voraClientWindow::ActiveDesignView() { return DesignViewIn(activeSubWindow()); }

voraChildView* voraClientWindow::ActiveChildView() { return ViewIn(activeSubWindow()); }

void voraClientWindow::CascadeChildren() {
  cascadeSubWindows();
  ZoomChildrenToFit();
}

void voraClientWindow::TileChildren() {
  tileSubWindows();
  ZoomChildrenToFit();
}

void voraClientWindow::ZoomChildrenToFit() {
  ForEachChildView([](voraChildView& view) {
    if (DeskTop.nDefaultZoom == 1)
      view.CmZoomToLabel();
    else
      view.CmZoomToPage();
  });
}

void voraClientWindow::ForEachChildView(const std::function<void(voraChildView&)>& visit) {
  for (QMdiSubWindow* child : subWindowList(QMdiArea::CreationOrder))
    if (voraChildView* view = ViewIn(child))
      visit(*view);
}

void voraClientWindow::ChildActivated(QMdiSubWindow* child) {
  if (child == Active)
    return;
  QMdiSubWindow* deactivated = Active;
  Active = child;
  if (auto* old = dynamic_cast<MDIChildActivation*>(deactivated))
    old->EvMDIActivate(child, deactivated);
  if (auto* now = dynamic_cast<MDIChildActivation*>(child))
    now->EvMDIActivate(child, deactivated);
}

QMdiSubWindow* voraClientWindow::FindDropChild(const QPoint& screenPoint) const {
  const QPoint local = viewport()->mapFromGlobal(screenPoint);
  QWidget* under = viewport()->childAt(local);
  while (under && under->parentWidget() != viewport())
    under = under->parentWidget();
  for (QMdiSubWindow* child : subWindowList())
    if (child == under && child->isVisible())
      return child;
  return nullptr;
}

void voraClientWindow::ForEachChild(const std::function<void(QMdiSubWindow&)>& visit) const {
  for (QMdiSubWindow* child : subWindowList(QMdiArea::CreationOrder))
    visit(*child);
}

voraClientWindow* voraClientWindow::Of(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* child = qobject_cast<const QMdiSubWindow*>(w))
      return qobject_cast<voraClientWindow*>(child->mdiArea());
  return nullptr;
}
