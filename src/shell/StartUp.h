#pragma once
// The start of the designer. StartUp reads the command line in three scans: the first finds the
// registration words, the second the start by an automation client and the run log, the third the
// silent words, the job switches and the language override. Between them it reads the machine's
// single-use setting and lets the registrar carry out a registration run. OwlMain runs the program
// over StartUp and answers the process's exit status.
//
// Exit statuses: 0 after a registration run or a normal end; 1 when the start failed (the reason
// was shown), also a start for automation that cannot serve on the session bus; 255 (-1) when a
// failure of the start-up itself was shown under "Exception".

#include <QString>
#include <QStringList>

#include <optional>

// Set by the first scan: the command line holds a word beginning with regserver or unregserver.
extern bool bRegUnreg;
// The program's full path.
extern QString Param0;

// Before the application exists: with no display named (DISPLAY, WAYLAND_DISPLAY) and no platform
// chosen (QT_QPA_PLATFORM), the program runs on Qt's offscreen platform, so that a run from cron,
// ssh or the session bus works instead of failing to reach a screen. True when it chose it.
bool ChooseOffscreenWithoutDisplay();

// Whether the arguments (without the program path) hold the option word "log", in any case.
bool HasLogSwitch(const QStringList& arguments);

// The steps of the start up to the run of the application (arguments without the program path).
// The exit status when the run ends here (a registration run); none when the application is to run.
// Throws TXOwl for a registration that could not be written.
std::optional<int> StartUp(const QStringList& arguments);

// Registers the outside servers, reads the setup file beside the program, chooses and loads the
// language module, builds the program-wide services, runs the application object over the event
// loop and releases the services again. The loop's result on success; 1 when the start failed (the
// reason was shown in a message box) or a start for automation finds no bus to serve on (the
// reason is on the standard error stream).
int RunProgram();

// StartUp and RunProgram; a failure of the start-up shows its text under "Exception" and gives -1.
int OwlMain(const QStringList& arguments);
