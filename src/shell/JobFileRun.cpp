#include "shell/JobFileRun.h"

#include "core/ErrorHandler.h"
#include "core/JobFileReader.h"
#include "core/PrintFlags.h"
#include "core/TSilentError.h"
#include "shell/MacroInterpreter.h"

#include <QFile>

namespace {

// Sets bAutoPrinting for the life of a run.
class AutoPrintingScope {
public:
  AutoPrintingScope() { bAutoPrinting = true; }
  ~AutoPrintingScope() { bAutoPrinting = false; }
  AutoPrintingScope(const AutoPrintingScope&) = delete;
  AutoPrintingScope& operator=(const AutoPrintingScope&) = delete;
};

} // namespace

int JobFileOutcome::ExitStatus() const {
  switch (kind) {
  case Completed:
    return kExitCompleted;
  case Unreadable:
    return kExitUnreadable;
  default:
    return kExitLineFailed;
  }
}

QString JobFileOutcome::Describe(const QString& path) const {
  if (kind == Completed)
    return {};
  if (kind == Unreadable)
    return QStringLiteral("%1: the job file cannot be read").arg(path);
  const QString why = report.isEmpty() ? QStringLiteral("the line failed") : report;
  return QStringLiteral("%1:%2: %3: %4").arg(path).arg(line).arg(why, text);
}

JobFileOutcome RunJobFile(MacroInterpreter& interpreter, const QString& path, int printType) {
  JobFileOutcome outcome;
  interpreter.StartJob();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ErrorHandler(JobFileOutcome::kNoJobFile, 0);
    outcome.kind = JobFileOutcome::Unreadable;
    return outcome;
  }
  const AutoPrintingScope printing;
  JobFileReader reader(file);
  QString line;
  int number = 0;
  while (reader.NextLine(line, number)) {
    SilentError = TSilentError();
    if (interpreter.OneLineProduction(printType, line))
      continue;
    if (!interpreter.EndRequested()) {
      outcome = {JobFileOutcome::LineFailed, number, line, SilentError.OneLineReport()};
      interpreter.AbandonSession();
    }
    return outcome;
  }
  if (interpreter.IsSessionActive()) {
    interpreter.AbandonSession();
    SilentError = TSilentError();
    ErrorHandler(JobFileOutcome::kSessionLeftOpen, 0);
    outcome = {JobFileOutcome::LineFailed, number, QStringLiteral("(end of file)"), SilentError.OneLineReport()};
  }
  return outcome;
}
