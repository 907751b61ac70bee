#pragma once
// The abort window of a print job: the number of the page being printed ("page 3 of 20" when the
// job's pages are known) and a Cancel button, which makes the printer's context the user-abort
// context so that the job stops after its page. It belongs to the main window of the window the
// print was started from, so that it stays above it, and is wide enough for its title (the
// printer's name). Its texts come from the language module.

#include "outside/vprint/TVoraBasePrinter.h"

#include <QDialog>

class QLabel;
class QPushButton;

class AbortWindow : public QDialog, public TAbortWindow {
public:
  static constexpr int kPageTextId = 1640;
  static constexpr int kPageOfTextId = 1641;
  static constexpr int kCancelTextId = 1565;

  explicit AbortWindow(TVoraBasePrinter& printer, QWidget* parent = nullptr);

  void ShowPage(int page, int pages) override;
  QPushButton* CancelButton() const { return cancel_; }
  QString PageText() const;

  // Makes the printers show this window for jobs printed with progress, over the main window of the
  // window handle the print names.
  static void Install();

private:
  TVoraBasePrinter& printer_;
  QLabel* page_;
  QPushButton* cancel_;
};
