#include "dialogs/ui/TVoraStatusBarWindow.h"

#include <QLabel>

TVoraStatusBarWindow::TVoraStatusBarWindow(TVoraStatusBar& bar, QWidget* parent) : QStatusBar(parent), Bar(bar) {
  for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane) {
    PaneLabels[pane] = new QLabel(this);
    PaneLabels[pane]->setText(bar.GetPane(pane));
    if (pane == TVoraStatusBar::PaneInfo)
      addWidget(PaneLabels[pane], 1);
    else
      addPermanentWidget(PaneLabels[pane]);
  }
  Bar.SetPanes(this);
}

TVoraStatusBarWindow::~TVoraStatusBarWindow() { Bar.SetPanes(nullptr); }

void TVoraStatusBarWindow::ShowPane(int pane, const QString& text) { PaneLabels.at(pane)->setText(text); }

QString TVoraStatusBarWindow::PaneText(int pane) const { return PaneLabels.at(pane)->text(); }
