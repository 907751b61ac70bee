#pragma once
// The windows the program shows in place of the model's dialog interfaces. The program's window module
// installs them when a display can show them (shell/WindowModule.h); the journey tests install them
// the same way on the offscreen platform.

// The program's windows and what the application reaches them by, without the windows only a display
// can show: the main window's start (the application's InitInstance), the edit windows of the in-place
// editors and help for the dialogs.
void InstallWindowlessServices();

// Every window the program uses: the message box, the file, picture, label, database, printer and
// server dialogs, the wizards and the crash report. Installs the windowless services too.
void InstallProgramWindows();
