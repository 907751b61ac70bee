#include "shell/JobFileRun.h"

#include "core/ErrorHandler.h"
#include "core/JobFileReader.h"
#include "core/PrintFlags.h"
#include "core/TSilentError.h"
#include "platform/CupsPrinters.h"
#include "platform/StandardError.h"
#include "platform/StopSignals.h"
#include "printing/voraClient.h"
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

// What a job stopped by a signal in or after the line says: whether the line was done (its labels
// handed over), or else the line's own report.
QString StopReport(bool lineDone) {
  const QString signal = QLatin1String(StopSignals::SignalName());
  if (lineDone)
    return QStringLiteral("stopped by %1 after this line was done; the lines after it were not run").arg(signal);
  QString report = SilentError.OneLineReport();
  if (!report.contains(signal))
    report += (report.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("The program was asked to stop (%1).").arg(signal);
  return report + QStringLiteral(" The lines before this one were done; the lines after it were not run");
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
  // A signal asking the program to stop ends the job after the step it is in.
  const StopSignals stopSignals;
  JobFileReader reader(file);
  QString line;
  int number = 0;
  while (reader.NextLine(line, number)) {
    SilentError = TSilentError();
    const bool done = interpreter.OneLineProduction(printType, line);
    if (StopSignals::Requested()) {
      outcome = {JobFileOutcome::LineFailed, number, line, StopReport(done)};
      interpreter.AbandonSession();
      return outcome;
    }
    if (done)
      continue;
    if (!interpreter.EndRequested()) {
      outcome = {JobFileOutcome::LineFailed, number, line, SilentError.OneLineReport()};
      interpreter.AbandonSession();
    }
    outcome.line = number;
    return outcome;
  }
  if (interpreter.IsSessionActive()) {
    interpreter.AbandonSession();
    SilentError = TSilentError();
    ErrorHandler(JobFileOutcome::kSessionLeftOpen, 0);
    outcome = {JobFileOutcome::LineFailed, number, QStringLiteral("(end of file)"), SilentError.OneLineReport()};
  }
  outcome.line = number;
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
  // The run binds and starts its prints from one set of the spooler's answers, however slowly it runs.
  const CupsPrinters::KeptAnswers keptAnswers;
  const int unconfirmed = CupsPrinters::unconfirmedJobs();
  JobFileOutcome outcome = RunJobLines(interpreter, path, printType);
  // The job's counters are written where they stopped at its end: a file that cannot take it fails a
  // job that printed, as a print's own end does.
  if (const QString notWritten = interpreter.EndJob(); !notWritten.isEmpty()) {
    SilentError = TSilentError();
    ErrorHandler(voraClient::kCountersNotWritten, 0, nullptr, notWritten);
    if (outcome.kind == JobFileOutcome::Completed || outcome.kind == JobFileOutcome::HandedOver)
      outcome = {JobFileOutcome::LineFailed, outcome.line, QStringLiteral("(end of file)"), SilentError.OneLineReport()};
    else
      TellStandardError(SilentError.OneLineReport());
  }
  if (outcome.kind == JobFileOutcome::Completed && CupsPrinters::unconfirmedJobs() > unconfirmed)
    outcome.kind = JobFileOutcome::HandedOver;
  return outcome;
}

