#pragma once
// What the toolbar library's windows post to the program's windows: a command (a button or menu
// item chosen), a recent-file entry (31990, its index in WParam), a window-list entry (1530, the
// child window in WParam), a new bar thickness (1525, the thickness in WParam), a colour of the
// colour bar (WM_USER + 0x1F6, its index in WParam) or a type of the barcode list (WM_USER + 0x1F7,
// the type in WParam, its option in LParam).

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
  static constexpr int kSidebarSetColor = 0x0400 + 0x1F6;
  static constexpr int kSidebarNewBarcode = 0x0400 + 0x1F7;

  static QEvent::Type EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  BarsMessage(int message, quintptr wParam, long lParam = 0)
      : QEvent(EventType()), Message(message), WParam(wParam), LParam(lParam) {}

  // Posts the message to the window; it arrives when the event loop next turns.
  static void Post(QObject* target, int message, quintptr wParam, long lParam = 0) {
    if (target)
      QCoreApplication::postEvent(target, new BarsMessage(message, wParam, lParam));
  }

  const int Message;
  const quintptr WParam;
  const long LParam;
};
