#pragma once
// The window of the MDI client: the area of the main window that holds the label windows (its
// children), knows the active one and finds the child under a point of the screen (a drag between
// label windows looks its target up there). Each change of the active child is told to the child
// that lost and the one that gained it (MDIChildActivation). It is the host that remembers and
// re-activates a command's child (SetProperChild) and gives the print client its children's views:
// a child's window that is a voraChildView (a design or stock view) takes part in printing.

#include "core/ProperChild.h"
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
  QMdiSubWindow* GetActiveChild() const { return activeSubWindow(); }
  // Calls visit for each child in the order of creation.
  void ForEachChild(const std::function<void(QMdiSubWindow&)>& visit) const;
  // The client holding the window (a child or one of its inner windows); null outside every client.
  static voraClientWindow* Of(const QWidget* widget);

  QObject* CurrentChild() const override;
  void ActivateChild(QObject* child) override;

  voraPrintView* ViewOf(const TLabel& label) override;
  voraPrintView* ActiveDesignView() override;
  void ForEachChildView(const std::function<void(voraChildView&)>& visit) override;
  HWND GetClientHandle() const override { return static_cast<HWND>(winId()); }

private:
  void ChildActivated(QMdiSubWindow* child);
  // The child active since the last change; null once it is gone.
  QPointer<QMdiSubWindow> Active;
};
