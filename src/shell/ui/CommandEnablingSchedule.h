#pragma once
// CommandEnablingSchedule: when the main window asks its commands' enablers again. A command's state
// changes only after something happened: the user's keys, buttons, wheel or a drop, a window that
// became active or not, the system clipboard, or a change the label, a print or an automation client
// reports (Soon). Each of them starts a single-shot timer of no delay, so the enablers run once after
// the events already queued, however many came together; while nothing happens nothing runs.
//
// Tests that make the enabling calls themselves hold the schedule (Hold).

#include <QObject>

#include <functional>

class QTimer;

class CommandEnablingSchedule : public QObject {
  Q_OBJECT
public:
  // Watches the application's events from now on; pass runs the enablers.
  CommandEnablingSchedule(QObject* owner, std::function<void()> pass);
  ~CommandEnablingSchedule() override;

  // Something changed that a command's state may follow: the enablers run once the queue is empty.
  void Soon();
  // The enablers run at once (a label window became active: the next step meets the bars set).
  void Now();
  // While held, nothing is scheduled and a pass already due does not run; Now still runs.
  void Hold(bool held);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::function<void()> Pass;
  QTimer* Timer;
  bool Held = false;
};
