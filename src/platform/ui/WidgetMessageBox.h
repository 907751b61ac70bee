#pragma once
// The message box of the user interface, drawn with Qt widgets: the buttons and the icon of the
// MB_ style (platform/MessageBox.h), its default button focused, modal over the owner's window (the
// active window when the owner is 0 or unknown). Its answer is the button pressed; closing it
// answers as its Cancel, No or Abort, or as OK when that is its only button.

#include "platform/WindowHandle.h"

#include <QString>

int ShowWidgetMessageBox(HWND owner, const QString& text, const QString& caption, unsigned style);

// Makes MessageBox (platform/MessageBox.h) show this box, and MessageBeep sound the desktop's beep.
void InstallWidgetMessageBox();
