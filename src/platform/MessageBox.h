#pragma once
// The program's message box and beep. The model shows its few boxes and sounds its beep through
// these functions; the user interface installs the box that it draws and the desktop's beep
// (InstallWidgetMessageBox). Without a box the text goes to the standard error stream and the
// answer is OK; without a beep nothing sounds.

#include "platform/WindowHandle.h"

#include <QString>

#include <functional>

// Buttons and answers, with their Windows numbers.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr int IDOK = 1;
inline constexpr unsigned MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4, MB_ICONQUESTION = 0x20;
inline constexpr int IDCANCEL = 2, IDYES = 6, IDNO = 7;

using MessageBoxHandler = std::function<int(HWND owner, const QString& text, const QString& caption, unsigned style)>;

int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned style);
// Replaces the box; an empty handler restores the standard error stream.
void SetMessageBoxHandler(MessageBoxHandler handler);

// The sound that goes with a refused action (Windows' MessageBeep; the type is one of the MB_ICON
// values or MB_OK).
void MessageBeep(unsigned type);
// Replaces the beep; an empty handler makes it silent.
void SetMessageBeepHandler(std::function<void(unsigned type)> handler);
