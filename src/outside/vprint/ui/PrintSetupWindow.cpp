/*
 * Fills a modal dialog with printers, papers and orientation and hands the user's selection back
 * through the caller's choice. Choose runs one session: it refills both lists, presets them from
 * the choice, waits in exec() and writes back only after OK. Picking another printer meanwhile
 * runs PrinterChosen, which fetches that printer's DEVMODE and has ShowPapers rebuild the paper
 * list. The window made by Install is reused, so each session has to set every control afresh.
 */
#include "outside/vprint/ui/PrintSetupWindow.h"

#include "outside/servers/ServerTexts.h"
#include "outside/vprint/DriverPapers.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/CodePages.h"
#include "platform/DevMode.h"
#include "platform/Spooler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PrintSetupWindow::PrintSetupWindow(PrinterNames printers, QWidget* parent)
    : QDialog(parent), printerNames_(std::move(printers)), printers_(new QComboBox(this)), papers_(new QComboBox(this)),
      portrait_(new QRadioButton(ServerTexts::Text(kPortraitId, QStringLiteral("P&ortrait")), this)),
      landscape_(new QRadioButton(ServerTexts::Text(kLandscapeId, QStringLiteral("&Landscape")), this)),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)) {
  setWindowTitle(ServerTexts::Text(kTitleId, QStringLiteral("Print Setup")));
  buttons_->button(QDialogButtonBox::Ok)->setText(ServerTexts::Text(kOkId, QStringLiteral("OK")));
  buttons_->button(QDialogButtonBox::Cancel)->setText(ServerTexts::Text(kCancelId, QStringLiteral("Cancel")));
  auto* form = new QFormLayout;
  form->addRow(ServerTexts::Text(kPrinterId, QStringLiteral("&Printer:")), printers_);
  form->addRow(ServerTexts::Text(kPaperId, QStringLiteral("Pape&r:")), papers_);
  auto* orientation = new QGroupBox(ServerTexts::Text(kOrientationId, QStringLiteral("Orientation")), this);
  auto* orientationLayout = new QVBoxLayout(orientation);
  orientationLayout->addWidget(portrait_);
  orientationLayout->addWidget(landscape_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(orientation);
  layout->addWidget(buttons_);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // activated fires only for a choice the user makes, so clear(), insertItem() and
  // setCurrentIndex() in Choose do not start a driver query.
  connect(printers_, &QComboBox::activated, this, [this] { PrinterChosen(); });
}

bool PrintSetupWindow::Choose(HWND, const TPrintSetup& setup, TPrintSetupChoice& choice) {
  printers_->clear();
  printers_->addItems(printerNames_ ? printerNames_() : QStringList());
  const int current = printers_->findText(choice.device, Qt::MatchFixedString);
  // A device missing from the offered names is put first, so the -1 becomes index 0 and the device
  // is still the one selected. An empty device selects the first name instead. The search ignores
  // case.
  if (current < 0 && !choice.device.isEmpty())
    printers_->insertItem(0, choice.device);
  printers_->setCurrentIndex(std::max(current, 0));
  ShowPapers(printers_->currentText(), setup.GetDevMode(), choice.paper);
  (choice.orientation == DevMode::DMORIENT_LANDSCAPE ? landscape_ : portrait_)->setChecked(true);
  if (exec() != QDialog::Accepted)
    return false;
  choice.device = printers_->currentText();
  choice.paper = papers_->currentData().toInt();
  choice.orientation = landscape_->isChecked() ? DevMode::DMORIENT_LANDSCAPE : DevMode::DMORIENT_PORTRAIT;
  return true;
}

void PrintSetupWindow::PrinterChosen() {
  DevMode devMode;
  const bool known = Spooler::DocumentProperties(printers_->currentText(), &devMode, nullptr, Spooler::DM_OUT_BUFFER) ==
                     Spooler::IDOK;
  // The paper code is read before ShowPapers clears the list, so the selection survives a change
  // of printer when the new one has that code. A failed query passes null instead of the unfilled
  // DEVMODE.
  ShowPapers(printers_->currentText(), known ? &devMode : nullptr, papers_->currentData().toInt());
}

void PrintSetupWindow::ShowPapers(const QString& printer, const DevMode* devMode, int paper) {
  papers_->clear();
  for (const DriverPaper& driverPaper : DriverPapers(printer, devMode))
    papers_->addItem(CodePages::toWide(driverPaper.name), driverPaper.id);
  const int chosen = papers_->findData(paper);
  papers_->setCurrentIndex(chosen >= 0 ? chosen : 0);
}

void PrintSetupWindow::Install(PrinterNames printers) {
  static PrintSetupWindow* window = nullptr;
  // The static pointer owns the window, which has no parent; a later call replaces it along with
  // its printer function.
  delete window;
  window = new PrintSetupWindow(std::move(printers));
  InstallPrintSetupDialog(window);
}
