/*
 * Reads the run's mode and its job file out of an argument list. The two are looked up
 * independently, so their order on the command line does not matter, and EndsWithItsJob joins both
 * results.
 */
#include "shell/CommandLineJob.h"

#include <algorithm>

bool HasWholeSwitch(const QStringList& arguments, std::initializer_list<const char*> words) {
  return std::any_of(arguments.begin(), arguments.end(), [&](const QString& argument) {
    return std::any_of(words.begin(), words.end(), [&](const char* word) { return argument == QLatin1String(word); });
  });
}

int CommandLineModeOf(const QStringList& arguments) {
  // -x is tested first, so it wins wherever it stands: "-i a.job -x" gives 2, not 1.
  if (HasWholeSwitch(arguments, {"-x", "-X", "/x", "/X"}))
    return 2;
  return HasWholeSwitch(arguments, {"-i", "-I", "/i", "/I"}) ? 1 : 0;
}

std::optional<QString> JobFileArgument(const QStringList& arguments) {
  const auto job = std::find_if(arguments.begin(), arguments.end(), [](const QString& argument) {
    return argument.contains(QLatin1String(".job")) || argument.contains(QLatin1String(".JOB"));
  });
  return job == arguments.end() ? std::nullopt : std::optional<QString>(*job);
}

bool EndsWithItsJob(const QStringList& arguments) {
  return CommandLineModeOf(arguments) > 0 && JobFileArgument(arguments).has_value();
}
