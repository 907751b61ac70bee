#pragma once
// The start of the designer as far as it is built: the command line's "log" switch opens the run
// log, and the shell finds out whether the machine-wide settings may be written.

#include <QStringList>

// Whether the arguments (without the program path) hold the option word "log": a token "-log" or
// "/log", in any case.
bool HasLogSwitch(const QStringList& arguments);

// Opens the run log when the switch asks for it (with its opening entries) and sets bWriteToHKLM
// and crOk from the writability of the machine-wide registry root.
void StartUp(const QStringList& arguments);

// Registers the outside servers, reads the setup file beside the program, loads the language module
// the preferences name, builds the program-wide services, runs the application object over the
// event loop over the arguments (the program path first) and releases the services again. The
// loop's result on success (a job run from the command line gives its exit status); 1 when the
// start failed (the reason was shown in a message box).
int RunProgram(const QStringList& arguments);
