#pragma once
// The window of the MDI client: the area of the main window that holds the label windows (its
// children), knows the active one and finds the child under a point of the screen (a drag between
// label windows looks its target up there). Each change of the active child is told to the child
// that lost and the one that gained it (MDIChildActivation). It is the host that remembers and
// re-activates a command's child (SetProperChild) and gives the print client its children's views:
// a child's window that is a voraChildView (a design or stock view) takes part in printing. Files
// dropped on it go to the installed file-drop target (IFileDropTarget). Arranging the children
// (cascade, tile) makes every child's view zoom to fit again, to the label or to the page as the
// "Default Zoom" preference asks. Ctrl+F6 and Ctrl+Shift+F6 activate the next and the previous child,
// as the MDI client of the desktop does.

#include "core/ProperChild.h"
#include "platform/WindowHandles.h"
#include "printing/voraPrintView.h"

#include <QMdiArea>
#include <QPointer>

#include <functional>

class QMdiSubWindow;

class voraClientWindow : public QMdiArea, public IProperChildHost, public IPrintViews {
  Q_OBJECT
public:
  explicit voraClientWindow(QWidget* parent = nullptr);
  ~voraClientWindow() override;

  // The child window under the point (screen coordinates); null when the point is over no child.
  QMdiSubWindow* FindDropChild(const QPoint& screenPoint) const;
  // The child the user works in: the active one, kept while a dialog or another program has the
  // focus (the area then has no active child, but the same current one).
  QMdiSubWindow* GetActiveChild() const { return currentSubWindow(); }
  // Calls visit for each child in the order of creation.
  void ForEachChild(const std::function<void(QMdiSubWindow&)>& visit) const;
  // The client holding the window (a child or one of its inner windows); null outside every client.
  static voraClientWindow* Of(const QWidget* widget);

  QObject* CurrentChild() const override;
  void ActivateChild(QObject* child) override;

  // Cascades or tiles the children, then each child's view zooms to fit.
  void CascadeChildren();
  void TileChildren();

  voraPrintView* ViewOf(const TLabel& label) override;
  voraChildView* ActiveChildView() override;
  void InvalidateClient() override { viewport()->update(); }
  HWND ClientHandle() const override { return WindowHandles::Of(*this); }
  voraPrintView* ActiveDesignView() override;
  void ForEachChildView(const std::function<void(voraChildView&)>& visit) override;

protected:
  // Files dropped on the client open through the installed file-drop target.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void ChildActivated(QMdiSubWindow* child);
  void ZoomChildrenToFit();
  // The child active since the last change; null once it is gone.
  QPointer<QMdiSubWindow> Active;
};
