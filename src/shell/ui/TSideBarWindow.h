#pragma once
// TSideBarWindow: one of the main frame's four side bars (0 top, 1 left, 2 right, 3 bottom), a dock
// area of the frame that holds the bar the toolbar library lays out for its side. A bar that wants a
// new thickness sends it message 1525 with the thickness; the frame then sizes the side.

#include <QDockWidget>

class TVoraFrame;
class VoraToolBar;

class TSideBarWindow : public QDockWidget {
  Q_OBJECT
public:
  enum TSideNumber : int { Top = 0, Left = 1, Right = 2, Bottom = 3 };
  static constexpr int kFirstChildId = 9001;

  TSideBarWindow(TVoraFrame& frame, TSideNumber side);

  TSideNumber GetSide() const { return Side; }
  Qt::DockWidgetArea Area() const;
  // Lays the library's bar out in this window from the frame's language module.
  bool CreateBar();
  VoraToolBar* GetBar() const { return BarWindow; }
  // The thickness goes to the frame as width (left, right) or height (top, bottom), the other 0.
  long WMUpdateBarSize(unsigned wParam, long lParam);

protected:
  bool event(QEvent* event) override;

private:
  TVoraFrame& Frame;
  TSideNumber Side;
  VoraToolBar* BarWindow = nullptr;
};
