#include "outside/vprint/ui/AbortWindow.h"

#include "outside/servers/ServerTexts.h"
#include "platform/ui/WidgetHandles.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbortWindow::AbortWindow(TVoraBasePrinter& printer, QWidget* parent)
    : QDialog(parent), printer_(printer), page_(new QLabel(this)),
      cancel_(new QPushButton(ServerTexts::Text(kCancelTextId, QStringLiteral("Cancel")), this)) {
  setObjectName(QStringLiteral("AbortWindow"));
  setWindowTitle(printer.GetSetup().GetDeviceName());
  // The title bar shows the printer's name whole: the window is made as wide as it.
  constexpr int kTitleBarExtra = 120;
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + kTitleBarExtra);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(page_);
  layout->addWidget(cancel_);
  connect(cancel_, &QPushButton::clicked, this, [this] {
    printer_.UserAbortDC();
    cancel_->setEnabled(false);
  });
}

QString AbortWindow::PageText() const { return page_->text(); }

void AbortWindow::ShowPage(int page, int pages) {
  // A job that turns out longer than it was counted shows the page alone.
  page_->setText(pages >= page ? ServerTexts::Text(kPageOfTextId, QStringLiteral("Printing page %1 of %2")).arg(page).arg(pages)
                               : ServerTexts::Text(kPageTextId, QStringLiteral("Printing page %1")).arg(page));
  if (!isVisible())
    show();
  // The job runs on this thread: the window takes its input between pages.
  QApplication::processEvents();
}

void AbortWindow::Install() {
  TVoraBasePrinter::SetAbortWindowFactory([](TVoraBasePrinter& printer, void* window) -> std::unique_ptr<TAbortWindow> {
    QWidget* started = FindWidget(reinterpret_cast<quintptr>(window));
    QWidget* owner = started ? started->window() : QApplication::activeWindow();
    return std::make_unique<AbortWindow>(printer, owner);
  });
}
