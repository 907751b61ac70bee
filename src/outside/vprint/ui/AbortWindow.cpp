#include "outside/vprint/ui/AbortWindow.h"

#include "outside/servers/ServerTexts.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbortWindow::AbortWindow(TVoraBasePrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer), page_(new QLabel(this)),
      cancel_(new QPushButton(ServerTexts::Text(kCancelTextId, QStringLiteral("Cancel")), this)) {
  setWindowTitle(printer.GetSetup().GetDeviceName());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_);
  layout->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    printer_.UserAbortDC();
    cancel_->setEnabled(false);
  });
}

QString AbortWindow::PageText() const { return page_->text(); }

void AbortWindow::ShowPage(int page) {
  page_->setText(ServerTexts::Text(kPageTextId, QStringLiteral("Printing page %1")).arg(page));
  if (!isVisible())
    show();
  // The job runs on this thread: the window takes its input between pages.
  QCoreApplication::processEvents();
}

void AbortWindow::Install() {
  TVoraBasePrinter::SetAbortWindowFactory(
      [](TVoraBasePrinter& printer) -> std::unique_ptr<TAbortWindow> { return std::make_unique<AbortWindow>(printer); });
}
