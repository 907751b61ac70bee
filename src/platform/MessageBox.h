#pragma once
// The program's message box and beep. The model shows its few boxes and sounds its beep through
// these functions; the user interface installs the box that it draws and the desktop's beep
// (InstallWidgetMessageBox). The box offers the buttons and the icon the style asks for and answers
// with the button pressed. Without one, the text goes to the standard error stream and the box
// answers as on Cancel: OK for a box with OK alone, Cancel where the style has it, No for Yes/No,
// Abort for Abort/Retry/Ignore. Nothing is agreed to without a user. Without a beep nothing sounds.

#include "platform/WindowHandle.h"

#include <QString>

#include <functional>
#include <vector>

// The style's buttons (MB_TYPEMASK), with their Windows numbers.
inline constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_ABORTRETRYIGNORE = 0x2, MB_YESNOCANCEL = 0x3,
                          MB_YESNO = 0x4, MB_RETRYCANCEL = 0x5, MB_TYPEMASK = 0xF;
// The style's icon (MB_ICONMASK).
inline constexpr unsigned MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                          MB_ICONINFORMATION = 0x40, MB_ICONMASK = 0xF0;
// The button that Enter presses (MB_DEFMASK); the first without one.
inline constexpr unsigned MB_DEFBUTTON1 = 0x0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200, MB_DEFMASK = 0xF00;
// The answers.
inline constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;

using MessageBoxHandler = std::function<int(HWND owner, const QString& text, const QString& caption, unsigned style)>;

int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned style);
// Replaces the box; an empty handler restores the standard error stream.
void SetMessageBoxHandler(MessageBoxHandler handler);

// The answers of the style's buttons, in the order the box shows them.
std::vector<int> MessageBoxAnswers(unsigned style);
// The answer of a box of the style that nobody can answer: as on Cancel (see above).
int UnansweredMessageBox(unsigned style);

// The sound that goes with a refused action (Windows' MessageBeep; the type is one of the MB_ICON
// values or MB_OK).
void MessageBeep(unsigned type);
// Replaces the beep; an empty handler makes it silent.
void SetMessageBeepHandler(std::function<void(unsigned type)> handler);
