#pragma once
// The program's windows live in a module of their own beside the program, which `main` loads for a
// run that has windows. A run without them (a job on the offscreen platform) loads neither the module
// nor Qt Widgets, and the loader binds none of their names.

#include <QStringList>

#include <optional>

// The module's entry: makes the widget application over argc and argv, installs the program's windows
// and runs the program over `arguments` (the process's arguments without the program path); its result
// is the exit status.
using WindowRunEntry = int (*)(int& argc, char** argv, const QStringList& arguments);
inline constexpr char kWindowRunEntry[] = "tandrel_run_with_windows";
// The module's file name, in the program's folder.
inline constexpr char kWindowModule[] = "libtandrel_windows.so";

// Whether the run needs the program's windows: on any platform but Qt's offscreen one (QT_QPA_PLATFORM,
// which ChooseOffscreenWithoutDisplay sets without a display), and on that one for a start by an
// automation client, which serves it from a hidden main window.
bool RunNeedsWindows(const QStringList& arguments);

// Loads the module and runs the program through it: the exit status. When the module cannot be
// loaded (missing, or a file cut short, which the loader is not left to read past its end) the
// reason goes to the standard error stream, and a run that ends with its job file (EndsWithItsJob),
// which needs no window, gets no status: the caller runs it as where nobody could see a window.
// Every other run ends with 1.
std::optional<int> RunWithWindows(int& argc, char** argv, const QStringList& arguments);
