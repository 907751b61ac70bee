#include "shell/JobFileRun.h"

#include "core/ErrorHandler.h"
#include "core/JobFileReader.h"
#include "core/PrintFlags.h"
#include "core/TSilentError.h"
#include "platform/CupsPrinters.h"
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

QString SilentReport() {
  if (SilentError.nErrorID == 0)
    return {};
  const QString detail = SilentError.sDetailedMessage;
  const QString text = SilentError.sErrorMessage.isEmpty() ? QStringLiteral("error %1").arg(SilentError.nErrorID)
                                                           : SilentError.sErrorMessage;
  if (detail.startsWith(text))
    return QString(detail).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return detail.isEmpty() ? text : text + QLatin1Char(' ') + detail;
}

// The lines of the job file in order, to the first that fails or ends the job.
JobFileOutcome RunJobLines(MacroInterpreter& interpreter, const QString& path, int printType) {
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
      outcome = {JobFileOutcome::LineFailed, number, line, SilentReport()};
      interpreter.AbandonSession();
    }
    return outcome;
  }
  if (interpreter.IsSessionActive()) {
    interpreter.AbandonSession();
    SilentError = TSilentError();
    ErrorHandler(JobFileOutcome::kSessionLeftOpen, 0);
    outcome = {JobFileOutcome::LineFailed, number, QStringLiteral("(end of file)"), SilentReport()};
  }
  return outcome;
}

} // namespace

int JobFileOutcome::ExitStatus() const {
  switch (kind) {
  case Completed:
    return kExitCompleted;
  case HandedOver:
    return kExitHandedOver;
  case Unreadable:
    return kExitUnreadable;
  default:
    return kExitLineFailed;
  }
}

QString JobFileOutcome::Describe(const QString& path) const {
  if (kind == Completed || kind == HandedOver)
    return {};
  if (kind == Unreadable)
    return QStringLiteral("%1: the job file cannot be read").arg(path);
  const QString why = report.isEmpty() ? QStringLiteral("the line failed") : report;
  return QStringLiteral("%1:%2: %3: %4").arg(path).arg(line).arg(why, text);
}

JobFileOutcome RunJobFile(MacroInterpreter& interpreter, const QString& path, int printType) {
  const int unconfirmed = CupsPrinters::unconfirmedJobs();
  JobFileOutcome outcome = RunJobLines(interpreter, path, printType);
  if (outcome.kind == JobFileOutcome::Completed && CupsPrinters::unconfirmedJobs() > unconfirmed)
    outcome.kind = JobFileOutcome::HandedOver;
  return outcome;
}

