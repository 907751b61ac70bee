#pragma once
// The program's message box. The model shows its few boxes through this function; the user
// interface installs the box that it draws (InstallWidgetMessageBox). Without one, the text goes to
// the standard error stream and the answer is OK.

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
