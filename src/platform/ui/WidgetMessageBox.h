#pragma once
// The message box of the user interface, drawn with Qt widgets.

// Makes MessageBox (platform/MessageBox.h) show a modal widget box, and MessageBeep sound the
// desktop's beep.
void InstallWidgetMessageBox();
