#pragma once
// The windows the program shows in place of the model's dialog interfaces. `main` installs them when
// a display can show them; the journey tests install them the same way on the offscreen platform.

// Services every run needs, with or without a display: the edit windows of the in-place editors and
// help for the dialogs.
void InstallWindowlessServices();

// Every window the program uses: the message box, the file, picture, label, database, printer and
// server dialogs, the wizards and the crash report. Installs the windowless services too.
void InstallProgramWindows();
