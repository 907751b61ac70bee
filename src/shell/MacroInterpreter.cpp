/*
 * Turns macro lines, one at a time, into work on the application, with the job label as the state
 * they share. OneLineProduction parses a line, refuses it if it would disturb an open session, and
 * otherwise handles it or passes it on; prints go through the label's SilentPrint to the print
 * client. The bound label and its ownership, the open session and the hold on the label's counters
 * outlive a line. The hold is taken only between StartJob and EndJob, and must be let go before
 * its document is deleted, because letting go works through that document.
 */
#include "shell/MacroInterpreter.h"

#include "core/ErrorHandler.h"
#include "core/FilePaths.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExportDef.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "outside/common/Placeholders.h"
#include "printer/InstalledPrinters.h"
#include "printing/voraClient.h"
#include "platform/StandardError.h"
#include "printing/voraPrintView.h"
#include "shell/FileAndMessageLines.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <unistd.h>

namespace {

QString LineText(const QByteArray& narrow) { return TVoraContents(narrow).GetWide(); }

// SET and SETPRINTPARAM are not listed, so values can change between two SESSIONPRINT lines.
// RETURN and QUIT are: inside a session they fail without setting bEndRequested, and a job file
// then counts the line as failed.
bool RefusedInSession(int code) {
  switch (code) {
  case TParseResult::kLabel:
  case TParseResult::kQuit:
  case TParseResult::kReturn:
  case TParseResult::kPort:
  case TParseResult::kFileClose:
  case TParseResult::kPrinter:
  case TParseResult::kPrintJobName:
  case TParseResult::kPrint:
  case TParseResult::kExportLabel:
    return true;
  default:
    return false;
  }
}

voraAppServices::TMacroSwitches& Switches() { return AppServices().GetMacroSwitches(); }

} // namespace

// The job label is left as it is, so a label bound before the job serves its first lines.
void MacroInterpreter::StartJob() {
  JobPort.clear();
  bEndRequested = false;
  bInJob = true;
}

QString MacroInterpreter::EndJob() {
  const QString notWritten = letGoOfJobHold();
  bInJob = false;
  return notWritten;
}

// Needs a bound JobDocument. Only one label is held at a time: when a job prints label A and then
// label B, A's counters are let go before B's are taken, while a second PRINT of A changes
// nothing.
void MacroInterpreter::holdForJob() {
  if (!bInJob || HeldJobDocument == JobDocument)
    return;
  tellJobHoldLetGo();
  HeldJobDocument = JobDocument;
  HeldJobDocument->GetLabel()->KeepHoldForJob();
}

// The held document must still exist, since both the hold and the path in the message come from
// its label. The hold is forgotten even when writing failed, so a failure is returned once.
QString MacroInterpreter::letGoOfJobHold() {
  if (!HeldJobDocument)
    return {};
  QString error;
  QString notWritten;
  if (!HeldJobDocument->GetLabel()->EndJobHold(&error))
    notWritten = QStringLiteral("%1 (%2)").arg(HeldJobDocument->GetLabel()->GetDvvPath(), error);
  HeldJobDocument = nullptr;
  return notWritten;
}

void MacroInterpreter::tellJobHoldLetGo() {
  if (const QString notWritten = letGoOfJobHold(); !notWritten.isEmpty()) {
    const QString text = FillPlaceholders(ResourceText(voraClient::kCountersNotWritten), {notWritten});
    TellStandardError(text);
    WriteLog(".%s\r\n", text.toUtf8().constData());
  }
}

// JobDocument is set first because ViewOfJobLabel reads it. An owned label must be closed before
// this call, which clears the ownership flag without closing anything. Null unbinds.
void MacroInterpreter::BindJobDocument(voraDocument* document) {
  JobDocument = document;
  JobView = ViewOfJobLabel();
  bJobDocumentOwned = false;
}

// The hold goes first, while its document exists; it may belong to an earlier label than the one
// now bound. An owned label that refuses to close is forgotten all the same.
void MacroInterpreter::ReleaseJobDocument() {
  tellJobHoldLetGo();
  if (bJobDocumentOwned)
    CloseOwnedJobDocument();
  bJobDocumentOwned = false;
  JobDocument = nullptr;
  JobView = nullptr;
}

bool MacroInterpreter::OneLineProduction(int printType, const QString& line) {
  // Types 5 and 6 are run as PrintAutomatic, so a QUIT in them takes the automatic branch as well.
  const auto type = static_cast<TPrintType>(printType == 5 || printType == 6 ? PrintAutomatic : printType);
  const bool withoutSessions = type == 2 || type == PrintSimulation || !App.GetAutoPreviewDataFile().isEmpty();
  const TParseResult parsed = Parse(line);
  if (bSessionActive && RefusedInSession(parsed.Code)) {
    ErrorHandler(kRefusedInSession, 0);
    return false;
  }
  switch (parsed.Code) {
  case TParseResult::kLabel:
    return Label(parsed);
  case TParseResult::kSet:
  case TParseResult::kPrinter:
  case TParseResult::kSetPrintParam:
  case TParseResult::kClearVariableValues:
    return LabelLine(parsed);
  case TParseResult::kPrint:
    return Print(parsed, type);
  case TParseResult::kQuit:
    return Quit(type);
  case TParseResult::kReturn:
    bEndRequested = true;
    return false;
  case TParseResult::kPort:
    // A simulation accepts the line but keeps the port that was set before.
    if (type != PrintSimulation)
      JobPort = LineText(parsed.Text);
    return true;
  case TParseResult::kFileClose:
    return FileClose();
  case TParseResult::kMalformedLine:
    return ReportMalformed(kMalformedLine, line);
  case TParseResult::kMalformedValue:
    return ReportMalformed(kMalformedValue, QString());
  case TParseResult::kMessageBox:
  case TParseResult::kDeleteFile:
  case TParseResult::kCreateFile:
  case TParseResult::kLogin:
    return RunFileOrMessageLine(parsed);
  case TParseResult::kPrintJobName:
    if (type != PrintSimulation)
      PrintJobName = LineText(parsed.Text);
    return true;
  case TParseResult::kSessionStart:
    return SessionStart(type, withoutSessions);
  case TParseResult::kSessionPrint:
    return SessionPrint(parsed, type, withoutSessions);
  case TParseResult::kSessionEnd:
    return SessionEnd(withoutSessions);
  case TParseResult::kImportLabel:
    return ImportLabel(parsed);
  case TParseResult::kExportLabel:
    return ExportLabel(parsed);
  case TParseResult::kUserName:
    Switches().UserName = LineText(parsed.Text);
    return true;
  case TParseResult::kWorkstation:
    Switches().Workstation = LineText(parsed.Text2);
    return true;
  case TParseResult::kParentPrintJobId:
    Switches().ParentPrintJobID = LineText(parsed.Text3);
    return true;
  case TParseResult::kIgnoreError:
    Switches().bIgnoreErrors = parsed.bOn;
    return true;
  default: // SETDATABASE, SETTABLE, OEMTOANSI, TEXTQUALIFIER (the parser changed the qualifier)
    return true;
  }
}

// A null line means there is no text to add to the report. The answer is false in every case:
// IGNOREERROR ON silences the report but does not let the job go on.
bool MacroInterpreter::ReportMalformed(int id, const QString& line) {
  if (bReportingLine || Switches().bIgnoreErrors)
    return false;
  bReportingLine = true;
  if (!line.isNull())
    ExtVoraError.AddMessage(TVoraContents(line), TVoraContents());
  ErrorHandler(id, 0);
  bReportingLine = false;
  return false;
}

bool MacroInterpreter::Quit(TPrintType type) {
  bEndRequested = true;
  // The counters are let go before the main window may close, while the held document is still
  // there. Each path below answers false with bEndRequested set, so even a refused QUIT ends a job
  // file without a failure.
  tellJobHoldLetGo();
  if (bRealAutomation)
    return false;
  if (App.IsSilent() || type == PrintAutomatic)
    App.CloseMainWindow();
  else
    ErrorHandler(kQuitRefused, 0);
  return false;
}

bool MacroInterpreter::LabelLine(const TParseResult& line) {
  if (!JobDocument) {
    ErrorHandler(kNoJobLabel, 0);
    return false;
  }
  // With IGNOREERROR ON a SET that fails is done and the job goes on; the document's own macro
  // entry keeps its rule (the line is not reported, but fails).
  const bool done = JobDocument->ExecuteLabelLine(line);
  // Only SET is forgiven; a PRINTER line that fails still answers false.
  return done || (line.Code == TParseResult::kSet && Switches().bIgnoreErrors);
}

// --- The job label ---

voraPrintView* MacroInterpreter::ViewOfJobLabel() const {
  IPrintViews* views = App.GetPrintClient()->GetPrintViews();
  if (!views || !JobDocument || !JobDocument->GetLabel())
    return nullptr;
  return views->ViewOf(*JobDocument->GetLabel());
}

// PRINT and EXPORTLABEL fall back on the active design label this way; SET and the session lines
// need one already bound. The label is bound as not owned, so FILECLOSE only unbinds it.
void MacroInterpreter::TakeJobLabelFromActiveView() {
  if (JobDocument)
    return;
  if (voraDocument* active = App.ActiveDesignDocument())
    BindJobDocument(active);
}

// Needs a bound JobDocument. The hold is let go first because DeleteDoc ends the document it
// points to. If the label refuses to close, it stays bound and owned without its hold, and the
// job's next PRINT takes the hold again.
bool MacroInterpreter::CloseOwnedJobDocument() {
  if (JobDocument == HeldJobDocument)
    tellJobHoldLetGo();
  if (!JobDocument->Close())
    return false;
  App.GetDocManager()->DeleteDoc(JobDocument);
  JobDocument = nullptr;
  JobView = nullptr;
  bJobDocumentOwned = false;
  return true;
}

bool MacroInterpreter::FileClose() {
  // The print still on the call stack is using the document, so closing is left to Print, which
  // looks at bCloseAfterPrint once the print has returned.
  if (bJobPrinting) {
    bCloseAfterPrint = true;
    return true;
  }
  // A label the user had open stays open: it is only unbound.
  if (JobDocument && bJobDocumentOwned && CloseOwnedJobDocument()) {
    QCoreApplication::processEvents();
    return true;
  }
  // An owned label that refused to close stays bound; the line answers true regardless.
  if (!bJobDocumentOwned)
    BindJobDocument(nullptr);
  return true;
}

bool MacroInterpreter::Label(const TParseResult& line) {
  // A path names its file from the current folder; a bare name, from the labels folder.
  const QString requested = voraApp::RequestedLabelPath(LineText(line.Text));
  QString request = requested;
  QString path;
  LabelPathToLower(request, path);
  if (bJobDocumentOwned && JobDocument) {
    // The same file is not read again, so the open label stays as earlier lines left it.
    if (JobDocument->GetDocPath() == path)
      return true;
    if (!CloseOwnedJobDocument())
      return true;
  }
  bJobDocumentOwned = false;
  if (voraDocument* open = App.FindOpenLabel(path)) {
    BindJobDocument(open);
    return true;
  }
  // An owned label is closed by now, so a failure from here on leaves no job label, while a label
  // that was not owned stays bound.
  if (!App.GetDocManager()->MatchTemplate(path)) {
    voraApp::ReportWithLabelName(kNoLabelTemplate, requested);
    return false;
  }
  QString local;
  if (!voraApp::FetchLocalCopy(path, local))
    return false;
  // The path is taken again from the local copy, because the checks and the opening below work on
  // that file.
  LabelPathToLower(local, path);
  const QString printer = LineText(line.Text2);
  if (!printer.isEmpty() && !IsValidCXPrinter(printer)) {
    ErrorHandler(kPrinterNotInstalled, 0);
    return false;
  }
  if (!QFileInfo(path).isFile()) {
    voraApp::ReportWithLabelName(kLabelFileMissing, requested);
    return false;
  }
  // The override surrounds only this opening. It is cleared before the result is looked at, so a
  // failed opening does not leave it set for the next label.
  App.SetPrinterOverride(printer);
  voraDocument* document = OpenJobLabel(path);
  App.SetPrinterOverride(QString());
  if (!document)
    return false;
  document->SetWebPath(TVoraContents(requested));
  // The fields are set here and not through BindJobDocument, which would mark the label as not
  // owned and keep FILECLOSE from closing it.
  JobDocument = document;
  JobView = ViewOfJobLabel();
  bJobDocumentOwned = true;
  return true;
}

// Opens the label read-only. A file that does not open while another program is still writing it
// (its size or time changed while it was read) gets a few more attempts; one whose content the
// reader refused, and which nobody changed meanwhile, is read once.
voraDocument* MacroInterpreter::OpenJobLabel(const QString& path) {
  voraDocManager& manager = *App.GetDocManager();
  TDocTemplate* tpl = manager.MatchTemplate(path);
  const QByteArray name = path.toLocal8Bit();
  const auto open = [&]() -> TDocument* {
    // The read-only setting belongs to the manager and not to the call, so it is reset after each
    // attempt; otherwise later openings would get it too.
    manager.SetReadOnlyOpen(true);
    TDocument* made = manager.CreateDoc(tpl, path, 0);
    manager.SetReadOnlyOpen(false);
    return made;
  };
  // Taken before reading, so that a write during the read shows up as a difference afterwards.
  auto before = voraDocument::FileState::Of(path);
  TDocument* made = open();
  // With kOpenAttempts at 5 the file is opened at most six times, the first try included, with
  // five pauses of 10 ms between.
  for (int attempt = 0; !made && attempt < kOpenAttempts; ++attempt) {
    const auto after = voraDocument::FileState::Of(path);
    if (after == before) {
      WriteLog("...CM_LABEL The file %s did not open and was not changed meanwhile.\r\n", name.constData());
      break;
    }
    WriteLog("...CM_LABEL The file %s changed while it was read - attempt %i.\r\n", name.constData(), attempt);
    QThread::msleep(kOpenRetryMs);
    // Taken after the pause, so a change made during the pause does not count as one made during
    // the next read.
    before = voraDocument::FileState::Of(path);
    made = open();
  }
  auto* document = dynamic_cast<voraDocument*>(made);
  // A document of another type cannot be the job label; it is closed and deleted here because no
  // one else would receive it.
  if (made && !document) {
    made->Close();
    manager.DeleteDoc(made);
    return nullptr;
  }
  if (document)
    App.BindLabelToPrinter(*document);
  return document;
}

// --- Printing ---

bool MacroInterpreter::JobPrint(const std::function<void(voraClient&)>& print) {
  // While this is set, a FILECLOSE that arrives during the print is put off instead of deleting
  // the document under it.
  bJobPrinting = true;
  const bool printed = JobDocument->SilentPrint(print);
  bJobPrinting = false;
  // With bSilentError set, the caller finds the failure in SilentError. Otherwise its text is
  // added first, so that the general kPrintFailed report also tells the cause.
  if (!printed && SilentError.nErrorID != 0 && !bSilentError) {
    ExtVoraError.AddMessage(TVoraContents(SilentError.sErrorMessage), TVoraContents());
    ErrorHandler(kPrintFailed, 0);
  }
  return printed;
}

bool MacroInterpreter::Print(const TParseResult& line, TPrintType type) {
  TakeJobLabelFromActiveView();
  if (!JobDocument) {
    ErrorHandler(kNoJobLabel, 0);
    return false;
  }
  const QString* port = Port();
  // Taken before the print starts, so the first print already runs under the job's hold.
  holdForJob();
  const bool printed = JobPrint([&](voraClient& client) {
    client.AutoPrint(line.Quantity, line.SkipLabels, line.nCopies, line.NumberOfLabelSets, port, type, JobDocument,
                     QString());
  });
  // The flag is copied and cleared first, so a FILECLOSE applies to this print alone. The answer
  // remains the print's, whatever the closing does.
  const bool closeNow = bCloseAfterPrint;
  bCloseAfterPrint = false;
  if (closeNow && JobDocument && bJobDocumentOwned)
    CloseOwnedJobDocument();
  return printed;
}

bool MacroInterpreter::SessionStart(TPrintType type, bool withoutSessions) {
  if (withoutSessions)
    return true;
  if (!JobDocument) {
    ErrorHandler(kNoJobLabel, 0);
    return false;
  }
  const QString* port = Port();
  bJobPrinting = true;
  bSessionActive = JobDocument->SilentPrint([&](voraClient& client) { client.StartPrint(port, type, JobDocument); });
  // After a successful start the flag stays set until the session ends; after a failed one it is
  // cleared with bSessionActive.
  bJobPrinting = bSessionActive;
  if (!bSessionActive && SilentError.nErrorID != 0 && !bSilentError)
    ErrorHandler(SilentError.nErrorID, 0);
  return bSessionActive;
}

bool MacroInterpreter::SessionPrint(const TParseResult& line, TPrintType type, bool withoutSessions) {
  if (!bSessionActive && !withoutSessions) {
    ErrorHandler(kNoSession, 0);
    return false;
  }
  if (!JobDocument) {
    ErrorHandler(kNoJobLabel, 0);
    return false;
  }
  // Without sessions each line is a complete print of one copy and one label set, with no port
  // passed.
  if (withoutSessions)
    return JobPrint([&](voraClient& client) {
      client.AutoPrint(line.Quantity, line.SkipLabels, 1, 1, nullptr, type, JobDocument, QString());
    });
  if (JobDocument->SilentPrint([&](voraClient& client) { client.PrintOne(line.Quantity, line.SkipLabels); }))
    return true;
  if (!bSilentError)
    ErrorHandler(SilentError.nErrorID != 0 ? SilentError.nErrorID : kPrintFailed, 0);
  // A failed print ends the session, so a SESSIONEND that follows is answered with kNoSession.
  AbandonSession();
  return false;
}

bool MacroInterpreter::SessionEnd(bool withoutSessions) {
  if (withoutSessions)
    return true;
  if (!bSessionActive) {
    ErrorHandler(kNoSession, 0);
    return false;
  }
  // The flags are cleared before EndPrint, so the session counts as ended even when its last page
  // fails.
  bSessionActive = false;
  bJobPrinting = false;
  const bool ended = JobDocument->SilentPrint([](voraClient& client) { client.EndPrint(false); });
  if (!ended && SilentError.nErrorID != 0 && !bSilentError)
    ErrorHandler(SilentError.nErrorID, 0);
  return ended;
}

// Does nothing without an open session, so callers need not check. EndPrint is called directly and
// not through SilentPrint, hence the catch here; the flags are cleared after a failure too.
void MacroInterpreter::AbandonSession() {
  if (!bSessionActive)
    return;
  voraClient& client = *App.GetPrintClient();
  if (client.IsSessionOpen()) {
    try {
      client.EndPrint(false);
    } catch (const std::exception&) {
      // the session is closed also when its last page fails
    }
  }
  bSessionActive = false;
  bJobPrinting = false;
}

// --- Conversions ---

namespace {

// A new empty file for the converter's output in the import folder, made by mkstemp so that no
// other user's file or link is written through; empty when none can be made.
QString NewImportFile() {
  const QString folder = DeskTop.sImportDir.isEmpty() ? QDir::tempPath() : DeskTop.sImportDir;
  // mkstemp writes the chosen name over the six X in place, so the pattern must be a writable
  // buffer and holds the real name afterwards.
  QByteArray pattern = QFile::encodeName(QDir(folder).filePath(QStringLiteral("vimpXXXXXX")));
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    return {};
  ::close(fd);
  return QFile::decodeName(pattern);
}

} // namespace

// The converted text-form label becomes a binary label saved at the line's target; the file it was
// converted into is deleted in every case.
bool MacroInterpreter::ImportLabel(const TParseResult& line) {
  // The import works on a document of its own and leaves the job label alone, so it can run
  // without one and also during a session.
  const QString converted = NewImportFile();
  if (converted.isEmpty()) {
    voraApp::ReportWithLabelName(kImportFailed, DeskTop.sImportDir);
    return false;
  }
  bool saved = false;
  if (App.ImportLabel(line.ConverterIndex, line.ConverterOptions, LineText(line.Text), converted)) {
    TDocument* imported = App.LabelFromTextForm(converted, LineText(line.Text2));
    // A converted file that does not open was reported by the opening.
    if (imported) {
      saved = imported->Commit(true);
      // Marked as unchanged even after a failed save, because the document is discarded either
      // way.
      imported->SetDirty(false);
      App.GetDocManager()->DeleteDoc(imported);
      if (!saved)
        voraApp::ReportWithLabelName(kImportFailed, LineText(line.Text2));
    }
  }
  QFile::remove(converted);
  return saved;
}

bool MacroInterpreter::ExportLabel(const TParseResult& line) {
  TakeJobLabelFromActiveView();
  if (!JobDocument) {
    ErrorHandler(kNoJobLabel, 0);
    return false;
  }
  TLabel& label = *JobDocument->GetLabel();
  int err = label.CheckTerminalExport(voraClient::kFormExport);
  if (err == 0) {
    const TExportDef* definition = label.GetExportDef();
    // Without an export definition there is one variant, so only 0 is accepted; with three
    // variants, 0 to 2 are.
    const int variants = definition ? definition->HowManyExportToFormVariants(kFormVariantKind) : 1;
    if (line.Variant < 0 || line.Variant >= variants)
      err = kNoExportVariant;
  }
  bool recorded = false;  // the export's own report, with its reasons
  if (err == 0) {
    bool exported = false;
    bool raised = false;
    // SilentPrint's own answer is not used. Catching the exception inside the call lets the code
    // below tell a raised export from one that recorded an error or merely answered false.
    JobDocument->SilentPrint([&](voraClient& client) {
      try {
        exported = client.DoExportToForm(JobView, line.Variant, LineText(line.Text), line.bExportFlag, &label);
      } catch (const std::exception&) {
        raised = true;
      }
    });
    // A form that was not printed is a failure also when nothing was reported on the way.
    recorded = !raised && SilentError.nErrorID != 0;
    // The first that applies wins: an exception gives 40001, a recorded error its own id, even if
    // the export answered true, then success gives 0, and a silent refusal gives kPrintFailed.
    err = raised ? kExportRaised : recorded ? SilentError.nErrorID : exported ? 0 : kPrintFailed;
  }
  // IGNOREERROR ON suppresses only the report; a failed export still answers false.
  if (err != 0 && !Switches().bIgnoreErrors) {
    // Reported again, the export's report keeps its words (which file, and why) under the line's.
    if (recorded)
      ExtVoraError.AddMessage(TVoraContents(SilentError.sErrorMessage), TVoraContents());
    ErrorHandler(recorded ? kExportRaised : err, 0);
  }
  return err == 0;
}
