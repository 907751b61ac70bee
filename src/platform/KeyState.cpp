/*
 * Answers each modifier query from its own override when one is set, otherwise from Qt's current
 * keyboard state.
 */
#include "platform/KeyState.h"

#include <QGuiApplication>

namespace {

std::optional<bool> shiftOverride;
std::optional<bool> ctrlOverride;
std::optional<bool> altOverride;

// Without a QGuiApplication (none yet, or a plain QCoreApplication) the cast gives null and the
// key counts as not held.
bool modifierHeld(Qt::KeyboardModifier modifier) {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) &&
         QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}

}  // namespace

bool KeyState::IsShiftHeld() {
  // Tests that an override exists, not its value: an override of false wins over a pressed key.
  if (shiftOverride)
    return *shiftOverride;
  return modifierHeld(Qt::ShiftModifier);
}

void KeyState::SetShiftHeld(std::optional<bool> held) { shiftOverride = held; }

bool KeyState::IsCtrlHeld() {
  if (ctrlOverride)
    return *ctrlOverride;
  return modifierHeld(Qt::ControlModifier);
}

void KeyState::SetCtrlHeld(std::optional<bool> held) { ctrlOverride = held; }

bool KeyState::IsAltHeld() {
  if (altOverride)
    return *altOverride;
  return modifierHeld(Qt::AltModifier);
}

void KeyState::SetAltHeld(std::optional<bool> held) { altOverride = held; }
