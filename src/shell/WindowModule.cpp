/*
 * Decides whether a run needs windows and, if so, starts it through the separately loaded window
 * module.
 */
#include "shell/WindowModule.h"

#include "platform/OnDemandLibrary.h"
#include "platform/StandardError.h"
#include "shell/CommandLineJob.h"
#include "shell/StartUp.h"

bool RunNeedsWindows(const QStringList& arguments) {
  // The platform Qt starts, without its options.
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
  // Only the name before the first colon counts; an unset variable gives an empty name and so a
  // run with windows.
  return platform != QLatin1String("offscreen") || StartsForAutomation(arguments);
}

std::optional<int> RunWithWindows(int& argc, char** argv, const QStringList& arguments) {
  OnDemandLibrary module(OnDemandLibrary::BesideProgram(kWindowModule), QStringLiteral("The program's window module"));
  if (const QString error = module.Require(); !error.isEmpty()) {
    // Only a job gets nullopt, which tells main to continue offscreen.
    if (!EndsWithItsJob(arguments)) {
      TellStandardError(error);
      return 1;
    }
    TellStandardError(error + QStringLiteral("; the job runs without windows"));
    return std::nullopt;
  }
  const auto run = reinterpret_cast<WindowRunEntry>(module.Function(kWindowRunEntry));
  return run(argc, argv, arguments);
}
