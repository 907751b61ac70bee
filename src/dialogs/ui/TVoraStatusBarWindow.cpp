/*
 * Shows the texts of a TVoraStatusBar in labels and passes double clicks back to it. The labels
 * start with the bar's current texts, and later ones arrive through ShowPane(). The bar is held by
 * reference and used again in the destructor, so it must outlive this window.
 */
#include "dialogs/ui/TVoraStatusBarWindow.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// The panes' widths in characters; the message area takes the rest.
constexpr int kPaneCharacters[TVoraStatusBar::kPaneCount] = {15, 15, 0, 15, 2};

}  // namespace

TVoraStatusBarWindow::TVoraStatusBarWindow(TVoraStatusBar& bar, QWidget* parent) : QStatusBar(parent), Bar(bar) {
  for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane) {
    PaneLabels[pane] = new QLabel(this);
    PaneLabels[pane]->setText(bar.GetPane(pane));
    if (kPaneCharacters[pane] > 0)
      PaneLabels[pane]->setMinimumWidth(fontMetrics().averageCharWidth() * kPaneCharacters[pane]);
    // The panes up to the info pane sit on the left, and only that one stretches. The rest are
    // permanent, so temporary messages do not cover them.
    if (pane <= TVoraStatusBar::PaneInfo)
      addWidget(PaneLabels[pane], pane == TVoraStatusBar::PaneInfo ? 1 : 0);
    else
      addPermanentWidget(PaneLabels[pane]);
  }
  // Comes last, so the labels exist before the bar can call ShowPane().
  Bar.SetPanes(this);
}

TVoraStatusBarWindow::~TVoraStatusBarWindow() { Bar.SetPanes(nullptr); }

void TVoraStatusBarWindow::ShowPane(int pane, const QString& text) { PaneLabels.at(pane)->setText(text); }

QString TVoraStatusBarWindow::PaneText(int pane) const { return PaneLabels.at(pane)->text(); }

void TVoraStatusBarWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  const QWidget* hit = childAt(event->position().toPoint());
  for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane)
    if (hit && (hit == PaneLabels[pane] || PaneLabels[pane]->isAncestorOf(hit))) {
      Bar.DoubleClick(pane, event->modifiers() & Qt::ControlModifier);
      return;
    }
  QStatusBar::mouseDoubleClickEvent(event);
}
