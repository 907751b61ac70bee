#pragma once
// How the common dialogs and wizards ask for help: a help-topic number for a window. The program
// installs the help viewer (core/HelpUtilities.h); without one a request shows nothing.

#include <QtGlobal>

#include <functional>

using DialogHelpHandler = std::function<void(quintptr window, int topic)>;

// Installs the viewer (an empty handler removes it).
void SetDialogHelpHandler(DialogHelpHandler handler);
// Asks the installed viewer for the topic; false when none is installed.
bool RequestDialogHelp(quintptr window, int topic);
