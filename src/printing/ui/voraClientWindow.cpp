/*
 * Keeps the label windows as MDI children and reaches each one's view through its sub window's
 * widget; a child without such a view yields null or is passed over. Printing, zooming and lookup
 * by label all go through that search. Activation signals feed one handler, which remembers the
 * last active child so that a change reaches both the old and the new one. The constructor
 * installs the area as the proper-child host, and the destructor withdraws it.
 */
#include "printing/ui/voraClientWindow.h"

#include "core/FileDrop.h"
#include "printing/ui/MDIChildActivation.h"

#include "core/TDeskTop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QShortcut>

namespace {

// The child's widget is the view, or, in a label window, holds it beside its rulers.
voraChildView* ViewIn(const QMdiSubWindow* child) {
  QWidget* widget = child ? child->widget() : nullptr;
  if (!widget)
    return nullptr;
  if (auto* view = dynamic_cast<voraChildView*>(widget))
    return view;
  // Only direct children are searched, and the first view found wins; one nested deeper would be
  // missed.
  for (QWidget* inner : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (auto* view = dynamic_cast<voraChildView*>(inner))
      return view;
  return nullptr;
}

voraPrintView* DesignViewIn(const QMdiSubWindow* child) {
  voraChildView* view = ViewIn(child);
  return view ? view->AsDesignView() : nullptr;
}

} // namespace

voraClientWindow::voraClientWindow(QWidget* parent) : QMdiArea(parent) {
  setAcceptDrops(true);
  connect(this, &QMdiArea::subWindowActivated, this, &voraClientWindow::ChildActivated);
  const auto cycleKey = [this](QKeyCombination key, void (QMdiArea::*activate)()) {
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    // Window context lets the keys work wherever the focus is in the main window, also inside a
    // child.
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, activate);
  };
  cycleKey(Qt::ControlModifier | Qt::Key_F6, &QMdiArea::activateNextSubWindow);
  cycleKey(Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_F6, &QMdiArea::activatePreviousSubWindow);
  InstallProperChildHost(this);
}

voraClientWindow::~voraClientWindow() {
  // Another host may have been installed since; that one must stay.
  if (GetProperChildHost() == this)
    InstallProperChildHost(nullptr);
}

void voraClientWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Unless the enter event is accepted here, Qt delivers no drop.
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

// The dropped files go to the application in their order: local files by path, others (web
// locations) as their address.
void voraClientWindow::dropEvent(QDropEvent* event) {
  IFileDropTarget* target = FileDropTarget();
  if (!target || !event->mimeData()->hasUrls())
    return;
  const QPoint point = event->position().toPoint();
  std::vector<TFileDrop> bag;
  for (const QUrl& url : event->mimeData()->urls())
    bag.push_back({url.isLocalFile() ? url.toLocalFile() : url.toString(), point, viewport()->rect().contains(point)});
  event->acceptProposedAction();
  target->AddFiles(bag);
}

QObject* voraClientWindow::CurrentChild() const { return GetActiveChild(); }

void voraClientWindow::ActivateChild(QObject* child) {
  auto* window = qobject_cast<QMdiSubWindow*>(child);
  // The null test matters: setActiveSubWindow(nullptr) would deactivate the current child.
  if (window && subWindowList().contains(window))
    setActiveSubWindow(window);
}

voraPrintView* voraClientWindow::ViewOf(const TLabel& label) {
  // Labels are matched by address, so an equal copy finds no view.
  for (QMdiSubWindow* child : subWindowList())
    if (voraPrintView* view = DesignViewIn(child); view && view->PrintedLabel() == &label)
      return view;
  return nullptr;
}

voraPrintView* voraClientWindow::ActiveDesignView() { return DesignViewIn(GetActiveChild()); }

voraChildView* voraClientWindow::ActiveChildView() { return ViewIn(GetActiveChild()); }

void voraClientWindow::CascadeChildren() {
  // Arranging comes first because the zoom fits the view to the window's new size.
  cascadeSubWindows();
  ZoomChildrenToFit();
}

void voraClientWindow::TileChildren() {
  tileSubWindows();
  ZoomChildrenToFit();
}

void voraClientWindow::ZoomChildrenToFit() {
  ForEachChildView([](voraChildView& view) {
    // 1 fits the label; every other value fits the page.
    if (DeskTop.nDefaultZoom == 1)
      view.CmZoomToLabel();
    else
      view.CmZoomToPage();
  });
}

void voraClientWindow::ForEachChildView(const std::function<void(voraChildView&)>& visit) {
  // The list is a snapshot, so visit must not delete a child that is still to come.
  for (QMdiSubWindow* child : subWindowList(QMdiArea::CreationOrder))
    if (voraChildView* view = ViewIn(child))
      visit(*view);
}

void voraClientWindow::ChildActivated(QMdiSubWindow* child) {
  if (child == Active)
    return;
  QMdiSubWindow* deactivated = Active;
  // Active changes before the calls, so a nested activation compares against the new child. Going
  // from A to B, both receive (B, A); a null side is skipped by its cast.
  Active = child;
  if (auto* old = dynamic_cast<MDIChildActivation*>(deactivated))
    old->EvMDIActivate(child, deactivated);
  if (auto* now = dynamic_cast<MDIChildActivation*>(child))
    now->EvMDIActivate(child, deactivated);
}

QMdiSubWindow* voraClientWindow::FindDropChild(const QPoint& screenPoint) const {
  const QPoint local = viewport()->mapFromGlobal(screenPoint);
  QWidget* under = viewport()->childAt(local);
  // childAt gives the innermost widget, so this climbs to the viewport's direct child, the level
  // at which sub windows sit.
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
  // The walk starts at the widget itself and stops at the nearest sub window, whose area decides
  // the result.
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* child = qobject_cast<const QMdiSubWindow*>(w))
      return qobject_cast<voraClientWindow*>(child->mdiArea());
  return nullptr;
}
