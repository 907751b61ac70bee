#pragma once
// What the toolbar library's windows post to the program's windows: a command (a button or menu
// item chosen), a recent-file entry (31990, its index in WParam), a window-list entry (1530, the
// child window in WParam) or a new bar thickness (1525, the thickness in WParam).

#include "platform/WindowHandle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

class BarsMessage : public QEvent {
public:
  static constexpr int kCommand = 0x0111;
  static constexpr int kUpdateBarSize = 1525;
  static constexpr int kActivateChild = 1530;
  static constexpr int kRecentFile = 31990;

  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  BarsMessage(int message, quintptr wParam) : QEvent(EventType()), Message(message), WParam(wParam) {}

  // Posts the message to the window; it arrives when the event loop next turns.
  static void Post(QObject* target, int message, quintptr wParam) {
    if (target)
      QCoreApplication::postEvent(target, new BarsMessage(message, wParam));
  }

  const int Message;
  const quintptr WParam;
};
