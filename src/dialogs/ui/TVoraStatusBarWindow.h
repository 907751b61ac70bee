#pragma once
// The main window's status bar: the message pane (the info text) and, at its right, the panes of the
// mouse position, the printer, the paper form and the changed mark, each showing what the program's
// TVoraStatusBar gives it. The window installs itself as the bar's panes and leaves on destruction.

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

private:
  TVoraStatusBar& Bar;
  std::array<QLabel*, TVoraStatusBar::kPaneCount> PaneLabels{};
};
