#include "platform/KeyState.h"

#include <QGuiApplication>

namespace {

std::optional<bool> shiftOverride;

}  // namespace

bool KeyState::IsShiftHeld() {
  if (shiftOverride)
    return *shiftOverride;
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void KeyState::SetShiftHeld(std::optional<bool> held) { shiftOverride = held; }
