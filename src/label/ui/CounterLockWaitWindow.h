#pragma once
// The window of a print from the window that waits for another program's run of its label: who
// holds the counters' file, the time left to wait, and Cancel, which ends the print unprinted. It
// belongs to the active window and keeps the user's input from the others while it is up; the
// program's windows go on painting meanwhile.

#include "label/CounterLockWait.h"

#include <QProgressDialog>

class CounterLockWaitWindow : public QProgressDialog, public CounterLockWait {
public:
  explicit CounterLockWaitWindow(const QString& holder, QWidget* parent = nullptr);

  bool Waiting(int waitedMs, int waitMs) override;

  // Makes the prints from the window show this window while they wait.
  static void Install();
};
