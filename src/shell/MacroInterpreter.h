#pragma once
// MacroInterpreter: runs macro lines against the application, one at a time (OneLineProduction).
// It keeps the job label that later lines work on: a LABEL line opens it (or binds a label that
// is already open, which the interpreter then never closes), PRINT and the session lines print it
// through the application's print client, SET, PRINTER, SETPRINTPARAM and CLEARVARIABLEVALUES
// change it as the label document's own macro lines do, EXPORTLABEL prints it as a stored form and
// IMPORTLABEL saves a label converted from another program's file. A line answers true to go on
// and false to stop the job; RETURN and QUIT stop it without a failure (EndRequested), everything
// else that answers false has reported why.
//
// A run is without sessions for the simulated print type (3) and while an auto-preview data file
// is set: SESSIONSTART and SESSIONEND are then ignored and every SESSIONPRINT is a whole print.
// While a session is open, the lines that would change or close the job label are refused (1275).
//
// Prints are examined: a print that failed or printed only part of its labels answers false and
// is reported (silently while errors are silent). A session opens only on a successful start and
// only an open one is ended; FILECLOSE during a running print closes the label when the print has
// returned.

#include "core/MacroParser.h"
#include "core/TPrintType.h"

#include <QString>

#include <functional>

class voraApp;
class voraClient;
class voraDocument;
class voraPrintView;

class MacroInterpreter {
public:
  // Message ids the interpreter reports.
  static constexpr int kMalformedLine = TParseResult::kMalformedLineError;
  static constexpr int kMalformedValue = TParseResult::kMalformedValueError, kNoJobLabel = 1141;
  static constexpr int kRefusedInSession = 1275, kNoSession = 1276, kPrinterNotSet = 1289;
  static constexpr int kLabelFileMissing = 1583, kNoLabelTemplate = 1617;
  static constexpr int kQuitRefused = 5506, kVariableNotSet = 15019, kPrinterNotInstalled = 32742;
  static constexpr int kPrintFailed = 32742;
  // EXPORTLABEL: the variant is out of range, the export raised; the export-to-form variants.
  static constexpr int kNoExportVariant = 1574, kExportRaised = 40001, kFormVariantKind = 2;
  // IMPORTLABEL: the converted label could not be saved.
  static constexpr int kImportFailed = 1281;
  // Attempts at opening a label file that did not open while it was being written, and the pause
  // between.
  static constexpr int kOpenAttempts = 5;
  static constexpr int kOpenRetryMs = 10;

  explicit MacroInterpreter(voraApp& application) : App(application) {}
  MacroInterpreter(const MacroInterpreter&) = delete;
  MacroInterpreter& operator=(const MacroInterpreter&) = delete;

  bool OneLineProduction(int printType, const QString& line);

  // The job label and its view (null when none), and whether a LABEL line opened it.
  voraDocument* GetJobDocument() const { return JobDocument; }
  voraPrintView* GetJobView() const { return JobView; }
  bool IsJobDocumentOwned() const { return bJobDocumentOwned; }
  // A job label chosen by the caller (the label being edited when a job starts); never closed here.
  void BindJobDocument(voraDocument* document);
  // Closes the job label when a LABEL line opened it, and forgets it in every case.
  void ReleaseJobDocument();
  bool IsSessionActive() const { return bSessionActive; }
  // Ends an open session without printing what it gathered further.
  void AbandonSession();
  // A job file starts: the port of the last PORT line is forgotten, and so is a RETURN or QUIT.
  // From its first PRINT line to its end (EndJob) the job keeps its label's counters held, as one
  // long print does (LabelDynamicValues::KeepHoldForJob).
  void StartJob();
  // Ends the job and lets go of its counters: empty, or the counter file that could not take where
  // they stopped with the reason ("file (reason)"), for the job's outcome to report.
  QString EndJob();
  // The last line was RETURN or QUIT: the job ends without a failure.
  bool EndRequested() const { return bEndRequested; }
  const QString& GetJobPort() const { return JobPort; }

private:
  bool Label(const TParseResult& line);
  bool Print(const TParseResult& line, TPrintType type);
  bool SessionStart(TPrintType type, bool withoutSessions);
  bool SessionPrint(const TParseResult& line, TPrintType type, bool withoutSessions);
  bool SessionEnd(bool withoutSessions);
  bool Quit(TPrintType type);
  bool FileClose();
  bool ReportMalformed(int id, const QString& line);
  bool LabelLine(const TParseResult& line);
  bool ImportLabel(const TParseResult& line);
  bool ExportLabel(const TParseResult& line);

  // Binds the label of the active design view when no job label is bound.
  void TakeJobLabelFromActiveView();
  // Closes an owned job label; false when it refused to close and stays the job label.
  bool CloseOwnedJobDocument();
  voraDocument* OpenJobLabel(const QString& path);
  voraPrintView* ViewOfJobLabel() const;
  // Prints through the job label's silent print: true when everything printed; a failure is
  // reported unless errors are silent (then SilentError holds it).
  bool JobPrint(const std::function<void(voraClient&)>& print);
  const QString* Port() const { return JobPort.isEmpty() ? nullptr : &JobPort; }
  // The job keeps the job label's counters held from its first print; letting go writes where they
  // stopped: empty, or the file that could not take it with the reason. Where the job goes on (another
  // label, a closed one), tellJobHoldLetGo says such a failure on standard error and in the run log.
  void holdForJob();
  QString letGoOfJobHold();
  void tellJobHoldLetGo();

  voraApp& App;
  voraDocument* JobDocument = nullptr;
  voraPrintView* JobView = nullptr;
  bool bJobDocumentOwned = false;
  QString JobPort;
  bool bSessionActive = false;
  bool bEndRequested = false;
  // A print of the interpreter runs; a FILECLOSE meanwhile waits for its end (bCloseAfterPrint).
  bool bJobPrinting = false;
  bool bCloseAfterPrint = false;
  // A job file runs (StartJob to EndJob), and the label whose counters it holds.
  bool bInJob = false;
  voraDocument* HeldJobDocument = nullptr;
  // A malformed-line report is on screen; a second one is not started.
  bool bReportingLine = false;
};
