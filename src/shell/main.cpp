// The designer's process entry.

#include "shell/CommandLineSwitches.h"
#include "shell/CrashReport.h"
#include "shell/ProgramWindows.h"
#include "shell/StartUp.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
  // Help, the version and unknown switches are answered without a window.
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (const std::optional<int> answered = AnswerInformationSwitches(arguments, stdout, stderr))
    return *answered;
  InstallCrashHandler();
  ChooseOffscreenWithoutDisplay();
  QApplication app(argc, argv);
  QApplication::setOrganizationName("Quendal");
  QApplication::setApplicationName("tandrel");
  // On the offscreen platform nobody could answer a window: messages go to the standard error
  // stream and the servers work without asking.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    InstallWindowlessServices();
  else
    InstallProgramWindows();
  return OwlMain(arguments);
}
