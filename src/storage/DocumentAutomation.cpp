// The label document's automation services: printing, sessions, macro lines and the preview.

#include "core/ErrorHandler.h"
#include "core/MacroParser.h"
#include "core/PictureWrappers.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "printing/voraClient.h"
#include "storage/AutoPrintRequest.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"

namespace {

// Switches the label's printer and the program to silent errors for one print call; both are put
// back as they were afterwards.
class SilentPrintScope {
public:
  // The initialisers save both settings before the body overwrites them. The error number is
  // cleared here but not put back at the end, because SilentPrint reads it after the scope is
  // gone.
  explicit SilentPrintScope(TVoraPrinter& printer)
      : Printer(printer), bWasSilent(bSilentError), bPrinterWasSilent(printer.GetSilentError()) {
    SilentError.nErrorID = 0;
    Printer.SetSilentError(true);
    bSilentError = true;
  }
  ~SilentPrintScope() {
    bSilentError = bWasSilent;
    Printer.SetSilentError(bPrinterWasSilent);
  }
  // A copy would put the settings back a second time, possibly in the middle of another print.
  SilentPrintScope(const SilentPrintScope&) = delete;
  SilentPrintScope& operator=(const SilentPrintScope&) = delete;

private:
  TVoraPrinter& Printer;
  bool bWasSilent;
  bool bPrinterWasSilent;
};

QString DocumentLineText(const QByteArray& narrow) { return TVoraContents(narrow).GetWide(); }

// Returned by reference: an assignment through it changes the switches held by the application
// services, not a copy.
voraAppServices::TMacroSwitches& DocumentMacroSwitches() { return AppServices().GetMacroSwitches(); }

} // namespace

// Runs one print call under silent errors and turns its outcome into a bool. Without a print
// client or a label it returns false and the callback is not run. Success means that no error
// number was recorded and the printer holds no negative error.
bool voraDocument::SilentPrint(const std::function<void(voraClient&)>& print) {
  voraClient* client = AppServices().GetPrintClient();
  if (!client || !GetLabel())
    return false;
  TVoraPrinter& printer = GetLabel()->GetPrinter();
  // Drops an error left by an earlier call, which the check after the print would otherwise take
  // for a new one.
  printer.ClearError();
  try {
    // The scope ends with the try block, also when the print throws, so the handler below already
    // runs with the former error settings.
    SilentPrintScope silent(printer);
    print(*client);
  } catch (const std::exception&) {
    reportPrintException();
    return false;
  }
  // An error recorded during the print takes precedence over the printer's own. With no recorded
  // error and a printer error of -5, nErrorID becomes -5 and the call returns false; a positive
  // printer value does not count as a failure.
  if (SilentError.nErrorID == 0 && printer.GetError() < 0) {
    SilentError.nErrorID = printer.GetError();
    SilentError.sErrorMessage = SilentError.sDetailedMessage = printer.ReportError();
  }
  return SilentError.nErrorID == 0;
}

// Keeps an error that was recorded before the exception. Otherwise the printer's text, if there is
// one, is added ahead of the general error. The label is used without a check, so call this only
// where it is known to exist, as in SilentPrint.
void voraDocument::reportPrintException() {
  if (SilentError.nErrorID != 0)
    return;
  const QString text = GetLabel()->GetPrinter().ReportError();
  if (!text.isEmpty())
    ExtVoraError.AddMessage(TVoraContents(text), TVoraContents());
  ErrorHandler(kPrintRaised, 0);
}

bool voraDocument::Print(const QString& quantity) {
  const AutoPrintRequest request = AutoPrintRequest::FromText(quantity);
  const QString port = AutoPort;
  return SilentPrint([&](voraClient& client) {
    // Tested inside the callback so that the error is raised while silent mode is on. For "0,2,1"
    // the message gets only the first field, "0".
    if (!request.PrintsLabels()) {
      const QByteArray text = quantity.section(QLatin1Char(','), 0, 0).trimmed().toUtf8();
      ErrorHandler(kBadQuantity, 0, nullptr, text.constData());
      return;
    }
    client.SetStopUpdates(request.bStopUpdates);
    client.AutoPrint(request.Quantity, request.Skip, request.Copies, request.LabelSets, port.isEmpty() ? nullptr : &port,
                     request.PrintType, this, request.JobOptions);
  });
}

bool voraDocument::SessionStart() {
  if (bSession)
    return false;
  // A session belongs to a parent job named by the macro switch or by the label's client.
  DocumentMacroSwitches().bSessionState =
      !DocumentMacroSwitches().ParentPrintJobID.isEmpty() || (GetLabel() && GetLabel()->GetOriginalPrintJob().bIDSet);
  // The flag takes the result of the start, so a failed start leaves no session open.
  bSession = SilentPrint([&](voraClient& client) { client.StartPrint(nullptr, PrintAutomatic, this); });
  return bSession;
}

bool voraDocument::SessionPrint(const QString& quantity) {
  if (!bSession || !AppServices().GetPrintClient())
    return false;
  // "10,4" prints quantity 10 with skip 4; fields after the second are ignored.
  const int count = QuantityOfWord(quantity.section(QLatin1Char(','), 0, 0));
  const int skip = DecimalOfWord(quantity.section(QLatin1Char(','), 1, 1));
  if (SilentPrint([&](voraClient& client) { client.PrintOne(count, skip); }))
    return true;
  // A failed print ends the session. EndPrint is called directly because SilentPrint would clear
  // the error number the client may still want to read, and a standard exception is swallowed so
  // that bSession is reset all the same.
  try {
    AppServices().GetPrintClient()->EndPrint(true);
  } catch (const std::exception&) {
  }
  bSession = false;
  return false;
}

// The session counts as closed before EndPrint runs, so it stays closed even if that call fails;
// the result tells only how the ending went.
bool voraDocument::SessionEnd() {
  if (!bSession)
    return false;
  DocumentMacroSwitches().bSessionState = false;
  bSession = false;
  return SilentPrint([](voraClient& client) { client.EndPrint(true); });
}

bool voraDocument::GetLabelPreview(const QString& fileName, int width, int height) {
  TLabel* label = GetLabel();
  if (!label)
    return false;
  // Single-label mode is on only while the picture is made. Without a picture the method returns
  // false and no file is written.
  label->SetSingleLabelPreview(true);
  const std::unique_ptr<TDib> picture = label->GetPreviewDib(width, height, true, true);
  label->SetSingleLabelPreview(false);
  return picture && dibSaveReplacing(*picture, fileName);
}

// True means that the caller must give up; the error has then been raised already.
bool voraDocument::refuseInSession() const {
  if (!bSession)
    return false;
  ErrorHandler(kRefusedInSession, 0);
  return true;
}

// Parses one macro line and carries it out or passes it on by its code. Quit and close lines do
// nothing here but are refused during a session, and codes without a case count as done.
bool voraDocument::ExecuteMacro(const QString& macro) {
  const bool previewFile = !AppServices().GetAutoPreviewDataFile().isEmpty();
  const TParseResult line = Parse(macro);
  switch (line.Code) {
  case TParseResult::kLabel:
  case TParseResult::kReturn:
    return false;
  case TParseResult::kMalformedLine:
  case TParseResult::kMalformedValue:
    return refuseMalformed(line.Code, macro);
  case TParseResult::kQuit:
  case TParseResult::kFileClose:
    return !refuseInSession();
  case TParseResult::kPort:
    if (refuseInSession())
      return false;
    AutoPort = DocumentLineText(line.Text);
    return true;
  case TParseResult::kPrintJobName:
    if (refuseInSession())
      return false;
    PrintJobName = DocumentLineText(line.Text);
    return true;
  case TParseResult::kMessageBox:
  case TParseResult::kDeleteFile:
  case TParseResult::kCreateFile:
  case TParseResult::kLogin:
    // The whole line goes on unparsed, and the answer is true whatever comes of it.
    AppServices().OneLineProduction(PrintAutomatic, macro);
    return true;
  case TParseResult::kIgnoreError:
    DocumentMacroSwitches().bIgnoreErrors = line.bOn;
    return true;
  case TParseResult::kPrint:
  case TParseResult::kSessionStart:
  case TParseResult::kSessionPrint:
  case TParseResult::kSessionEnd:
    return executeSessionLine(line, previewFile);
  case TParseResult::kSet:
  case TParseResult::kPrinter:
  case TParseResult::kSetPrintParam:
  case TParseResult::kClearVariableValues:
    return ExecuteLabelLine(line);
  default:
    return true;
  }
}

// A client learns why the line did nothing, as a job file's run tells its operator.
bool voraDocument::refuseMalformed(int code, const QString& macro) const {
  // Ignoring errors silences the report only; the line still returns false. The same holds for the
  // label lines below.
  if (DocumentMacroSwitches().bIgnoreErrors)
    return false;
  if (code == TParseResult::kMalformedLine) {
    ExtVoraError.AddMessage(TVoraContents(macro), TVoraContents());
    ErrorHandler(TParseResult::kMalformedLineError, 0);
  } else {
    ErrorHandler(TParseResult::kMalformedValueError, 0);
  }
  return false;
}

bool voraDocument::ExecuteLabelLine(const TParseResult& line) {
  if (!GetLabel())
    return false;
  switch (line.Code) {
  case TParseResult::kSet: {
    TVoraContents value(line.Value);
    const int result = GetLabel()->OverLoadVariable(line.Text, value, line.Param1, line.Param2);
    if (result != 0 && !DocumentMacroSwitches().bIgnoreErrors) {
      // The detail, such as "VarName=Price", is added before ErrorHandler is called with the
      // result code.
      ExtVoraError.AddError(kVariableNotSet, TVoraContents(QByteArray("VarName=") + line.Text));
      ErrorHandler(result, 0);
    }
    return result == 0;
  }
  case TParseResult::kPrinter: {
    // Only the printer change is refused during a session; variables and print parameters may
    // change between its prints.
    if (refuseInSession())
      return false;
    const bool set = GetLabel()->SetPrinterA(DocumentLineText(line.Text));
    if (!set && !DocumentMacroSwitches().bIgnoreErrors) {
      ExtVoraError.AddMessage(TVoraContents(line.Text), TVoraContents());
      ErrorHandler(kPrinterNotSet, 0);
    }
    return set;
  }
  case TParseResult::kSetPrintParam: {
    const int result = GetLabel()->OverLoadPrintParam(line.Text, line.Text2);
    if (result != 0 && !DocumentMacroSwitches().bIgnoreErrors)
      ErrorHandler(result, 0);
    return result == 0;
  }
  default:
    // Reached by every code without a case above, so a new label line sent here from ExecuteMacro
    // needs its own case or it clears the variables.
    return GetLabel()->ClearVariableValues();
  }
}

// Runs the print and session lines. While a preview data file is set, session start and end
// succeed without doing anything and each session print becomes a complete print of its own, so
// bSession is neither needed nor changed.
bool voraDocument::executeSessionLine(const TParseResult& line, bool previewFile) {
  const QString port = AutoPort;
  switch (line.Code) {
  case TParseResult::kPrint:
    if (refuseInSession())
      return false;
    return SilentPrint([&](voraClient& client) {
      client.AutoPrint(line.Quantity, line.SkipLabels, line.nCopies, line.NumberOfLabelSets,
                       port.isEmpty() ? nullptr : &port, PrintAutomatic, this, QString());
    });
  case TParseResult::kSessionStart:
    if (previewFile)
      return true;
    if (refuseInSession())
      return false;
    bSession = SilentPrint([&](voraClient& client) { client.StartPrint(nullptr, PrintAutomatic, this); });
    return bSession;
  case TParseResult::kSessionPrint:
    if (previewFile)
      return SilentPrint([&](voraClient& client) {
        client.AutoPrint(line.Quantity, line.SkipLabels, 1, 1, nullptr, PrintAutomatic, this, QString());
      });
    if (!bSession) {
      ErrorHandler(kNoSession, 0);
      return false;
    }
    // A failure here leaves the session open, unlike in SessionPrint, so later lines can still
    // print or end it.
    return SilentPrint([&](voraClient& client) { client.PrintOne(line.Quantity, line.SkipLabels); });
  default:
    if (previewFile)
      return true;
    if (!bSession) {
      ErrorHandler(kNoSession, 0);
      return false;
    }
    // Cleared first, so that a failing EndPrint cannot leave the document in a session.
    bSession = false;
    return SilentPrint([](voraClient& client) { client.EndPrint(false); });
  }
}

