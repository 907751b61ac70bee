#pragma once
// The main window's status bar: the panes of the paper form and the printer, the message pane (the
// info text) and, at its right, the panes of the mouse position and the changed mark, each showing
// what the program's TVoraStatusBar gives it. A double click on a pane goes to the bar. The window
// installs itself as the bar's panes and leaves on destruction.

#include "dialogs/TVoraStatusBar.h"

#include <QStatusBar>

#include <array>

class QLabel;

class TVoraStatusBarWindow : public QStatusBar, public TVoraStatusBar::Panes {
  Q_OBJECT
public:
  TVoraStatusBarWindow(TVoraStatusBar& bar, QWidget* parent = nullptr);
  ~TVoraStatusBarWindow() override;

  void ShowPane(int pane, const QString& text) override;
  QString PaneText(int pane) const;
  QLabel* PaneLabel(int pane) const { return PaneLabels.at(pane); }

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TVoraStatusBar& Bar;
  std::array<QLabel*, TVoraStatusBar::kPaneCount> PaneLabels{};
};
