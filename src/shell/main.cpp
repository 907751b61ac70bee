// The designer's process entry.

#include "core/HelpUtilities.h"
#include "platform/StandardStreams.h"
#include "shell/CommandLineSwitches.h"
#include "shell/CrashReport.h"
#include "shell/StartUp.h"
#include "shell/WindowModule.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  StandardStreams::Prepare();
  // Help, the version and unknown switches are answered without a window.
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> answered = AnswerInformationSwitches(arguments, stdout, stderr))
    return *answered;
  InstallCrashHandler();
  ChooseOffscreenWithoutDisplay();
  if (RunNeedsWindows(arguments)) {
    if (const std::optional<int> status = RunWithWindows(argc, argv, arguments))
      return *status;
    // A job whose windows cannot be loaded runs as where nobody sees it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Nobody could see a window: the run does its work without one, its messages go to the standard
  // error stream and the servers work without asking.
  QGuiApplication app(argc, argv);
  NameApplication();
  InstallDialogHelp();
  return OwlMain(arguments);
}
