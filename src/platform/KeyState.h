#pragma once
// The state of the modifier keys at the moment of the call, as the editing code asks for it. Tests
// set the answer instead of the keyboard.

#include <optional>

namespace KeyState {

bool IsShiftHeld();
// Replaces the keyboard's answer; nullopt gives the keyboard back.
void SetShiftHeld(std::optional<bool> held);
bool IsCtrlHeld();
void SetCtrlHeld(std::optional<bool> held);
bool IsAltHeld();
void SetAltHeld(std::optional<bool> held);

}  // namespace KeyState
