#include "label/ui/CounterLockWaitWindow.h"

#include <QApplication>

CounterLockWaitWindow::CounterLockWaitWindow(const QString& holder, QWidget* parent) : QProgressDialog(parent) {
  setObjectName(QStringLiteral("CounterLockWaitWindow"));
  setWindowTitle(QStringLiteral("Waiting for the label's counters"));
  setLabelText(QStringLiteral("Another run prints this label and holds its counters: %1.\n"
                              "The print starts when that run ends.")
                   .arg(holder));
  setWindowModality(Qt::ApplicationModal);
  setAutoClose(false);
  setAutoReset(false);
  // The window shows at once: the wait began only after the counters were found held.
  setMinimumDuration(0);
}

bool CounterLockWaitWindow::Waiting(int waitedMs, int waitMs) {
  setMaximum(waitMs);
  setValue(waitedMs);
  if (!isVisible())
    show();
  // The wait runs on this thread: the windows paint and Cancel is taken between looks at the lock.
  QApplication::processEvents();
  return !wasCanceled();
}

void CounterLockWaitWindow::Install() {
  CounterLockWait::SetMaker([](const QString& holder) -> std::unique_ptr<CounterLockWait> {
    return std::make_unique<CounterLockWaitWindow>(holder, QApplication::activeWindow());
  });
}
