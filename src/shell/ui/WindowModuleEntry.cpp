// The entry point of the program's window module (shell/WindowModule.h).

#include "shell/StartUp.h"
#include "shell/WindowModule.h"
#include "shell/ui/ProgramWindows.h"

#include <QApplication>

#include <type_traits>

extern "C" __attribute__((visibility("default"))) int tandrel_run_with_windows(int& argc, char** argv,
                                                                              const QStringList& arguments) {
  static_assert(std::is_same_v<decltype(&tandrel_run_with_windows), WindowRunEntry>);
  QApplication app(argc, argv);
  NameApplication();
  // On the offscreen platform nobody could answer a window: messages go to the standard error
  // stream and the servers work without asking.
  if (QGuiApplication::platformName() == QLatin1String("offscreen"))
    InstallWindowlessServices();
  else
    InstallProgramWindows();
  return OwlMain(arguments);
}
