/*
 * Gathers events that may change command states into one pass of the enablers. The event filter
 * and the clipboard signal call Soon, which starts the zero-delay timer, and its timeout runs
 * Pass; Now goes round the timer, and Held blocks it.
 */
#include "shell/ui/CommandEnablingSchedule.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>

namespace {

// The events after which a command may be on or off that was not: what the user does, and the
// windows' activation. Moves of the mouse and paints change no command's state.
bool MayChangeCommandStates(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::TouchEnd:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
      return true;
    default:
      return false;
  }
}

}  // namespace

CommandEnablingSchedule::CommandEnablingSchedule(QObject* owner, std::function<void()> pass)
    : QObject(owner), Pass(std::move(pass)), Timer(new QTimer(this)) {
  Timer->setSingleShot(true);
  Timer->setInterval(0);
  connect(Timer, &QTimer::timeout, this, [this] {
    if (!Held)
      Pass();
  });
  QCoreApplication::instance()->installEventFilter(this);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, &CommandEnablingSchedule::Soon);
  // The first pass is due without any event.
  Soon();
}

CommandEnablingSchedule::~CommandEnablingSchedule() {
  // The application may already be gone when the owner is destroyed.
  if (QCoreApplication* application = QCoreApplication::instance())
    application->removeEventFilter(this);
}

void CommandEnablingSchedule::Soon() {
  // A running timer is left alone, so ten events give one pass.
  if (!Held && !Timer->isActive())
    Timer->start();
}

void CommandEnablingSchedule::Now() {
  // Drops a pass already due, which this one replaces.
  Timer->stop();
  Pass();
}

void CommandEnablingSchedule::Hold(bool held) {
  // Releasing starts no pass; changes reported while held wait for the next Soon or Now.
  Held = held;
  if (held)
    Timer->stop();
}

bool CommandEnablingSchedule::eventFilter(QObject* watched, QEvent* event) {
  if (MayChangeCommandStates(event->type()))
    Soon();
  return QObject::eventFilter(watched, event);
}
