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

#include <exception>
#include <memory>
#include <optional>

class AutomationBus;
class voraApp;

// Set by the first scan: the command line holds a word beginning with regserver or unregserver.
extern bool bRegUnreg;
// The program's full path.
extern QString Param0;

// Before the application exists: with no display named (DISPLAY, WAYLAND_DISPLAY) and no platform
// chosen (QT_QPA_PLATFORM), the program runs on Qt's offscreen platform, so that a run from cron,
// ssh or the session bus works instead of failing to reach a screen. True when it chose it.
bool ChooseOffscreenWithoutDisplay();

// Whether the arguments (without the program path) start the program for an automation client: the
// last option word begins with "automation" or "embedding", in any case.
bool StartsForAutomation(const QStringList& arguments);

// The organisation and application names the settings and folders are found by.
void NameApplication();

// Whether the arguments (without the program path) hold the option word "log", in any case.
bool HasLogSwitch(const QStringList& arguments);

// The steps of the start up to the run of the application (arguments without the program path).
// The exit status when the run ends here (a registration run); none when the application is to run.
// Throws TXOwl for a registration that could not be written.
std::optional<int> StartUp(const QStringList& arguments);

// The program between its start and its end. The constructor registers the outside servers, reads
// the setup file beside the program, chooses and loads the language module, builds the program-wide
// services, makes the printers known and makes the side bars, the application object and its
// automation server; the destructor releases them in the reverse order. A failure of the start is
// shown in a message box and leaves the program without an application.
class RunningProgram {
public:
  RunningProgram();
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The application object; null when the start failed.
  voraApp* Application() const { return application_.get(); }
  // Whether the run has a main window: not when nobody could see it (Qt's offscreen platform),
  // except for a program started to serve automation clients.
  bool WithWindow() const;
  // What the run does before its event loop (voraApp::Begin), with or without the main window.
  // False when the run ends here.
  bool Begin(bool withWindow);
  // Begin, then the event loop: its result; 0 when the start was stopped, 1 when it failed (the
  // reason was shown in a message box) or a start for automation finds no bus to serve on (the
  // reason is on the standard error stream).
  int Run();

private:
  void ShowFailure(std::exception_ptr failure);

  std::unique_ptr<voraApp> application_;
  std::unique_ptr<AutomationBus> automation_;
  bool failed_ = false;
};

// The whole run of a RunningProgram.
int RunProgram();

// StartUp and RunProgram; a failure of the start-up shows its text under "Exception" and gives -1.
int OwlMain(const QStringList& arguments);
