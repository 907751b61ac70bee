#include "printing/voraClient.h"

#include "core/ErrorHandler.h"
#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TVoraProfile.h"
#include "label/LabelDialogs.h"
#include "label/LabelStockLink.h"
#include "label/TLabel.h"
#include "label/TLabelDocument.h"
#include "platform/DevMode.h"
#include "platform/TDocument.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printing/APXPrintOut.h"
#include "printing/ExportSideFiles.h"
#include "printing/PrintOutputFile.h"
#include "printing/TPrintHost.h"
#include "printing/voraPrintView.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <optional>

#include <algorithm>
#include <utility>

QString PrintJobName;

// The label sets of one job line go into its port as one output: each set's output is added to a
// file of the line, and the last set delivers that file to the port as one print would, so that a
// set that fails leaves the port as it was.
class LabelSetsOutput {
public:
  LabelSetsOutput(const QString& target, bool append) : bAppend(append), Collected(target) {}
  bool IsReady() const { return !Collected.Path().isEmpty(); }
  const QString& GetTarget() const { return Collected.Target(); }
  // Adds one set's output; the last set's also delivers the whole.
  bool Take(const QString& output, bool last, QString* reason) {
    return PrintOutputFile::Copy(output, Collected.Path(), true, reason) && (!last || Collected.Deliver(bAppend, reason));
  }

private:
  bool bAppend;
  PrintOutputFile::Staged Collected;
};

namespace {

// A port text is held in a path buffer of 260 characters.
constexpr int kClientPortLength = 259;

bool ClientOptionIsYes(TVoraProfile& options, const char* key, const char* def) {
  return options.GetString(key, def).trimmed().toUpper() == "YES";
}

[[noreturn]] void RaisePrintFailure(const TVoraBasePrinter& printer) {
  throw TXOwl(printer.WasPrintingAborted() ? voraClient::kPrintAborted : voraClient::kPrintFailed, QString());
}

// Restores what an automatic print changes on the label.
class AutoPrintLabelState {
public:
  explicit AutoPrintLabelState(TLabel& label)
      : Label(label), PrintType(label.GetCurrentPrintType()), PrintMode(label.GetPrintMode()) {}
  ~AutoPrintLabelState() {
    Label.SetDataViewFlag(false);
    if (Label.GetCurrentPrintType() != PrintType)
      Label.SetCurrentPrintType(PrintType);
    if (Label.GetPrintMode() != PrintMode)
      Label.SetPrintMode(PrintMode);
    Label.UpdateUnknownValues(nullptr, true, true);
  }
  int GetPrintType() const { return PrintType; }

private:
  TLabel& Label;
  int PrintType;
  int PrintMode;
};

// Holds the application busy while one print job runs.
class ApplicationBusyScope {
public:
  ApplicationBusyScope() { PrintHost().BeginBusy(); }
  ~ApplicationBusyScope() { PrintHost().EndBusy(); }
  ApplicationBusyScope(const ApplicationBusyScope&) = delete;
  ApplicationBusyScope& operator=(const ApplicationBusyScope&) = delete;
};

// What one print changes on the printer's set-up, put back however the print ends: the device
// names, the output port and the job split.
class PrinterSetupScope {
public:
  explicit PrinterSetupScope(TVoraPrinter& printer)
      : Printer(printer), Driver(printer.GetSetup().GetDriverName()), Device(printer.GetSetup().GetDeviceName()),
        Output(printer.GetSetup().GetOutputName()) {}
  ~PrinterSetupScope() {
    Printer.SetAutoPort(QString());
    Printer.SetDocumentDelivery({});
    Printer.SetJobSplit(false, 0);
    Printer.GetSetup().SetDevNames(Driver, Device, Output);
  }
  PrinterSetupScope(const PrinterSetupScope&) = delete;
  PrinterSetupScope& operator=(const PrinterSetupScope&) = delete;

private:
  TVoraPrinter& Printer;
  QString Driver;
  QString Device;
  QString Output;
};

// The staged file a print writes into, delivered to its target (replacing or appending to it)
// once the device has ended the document, and removed in any case.
class TemporaryOutput {
public:
  TemporaryOutput(const QString& target, bool append, FileReplace::Mode mode) : bAppend(append) {
    if (!target.isEmpty())
      Output.emplace(target, mode);
  }
  // Where the print writes: the staged file, or nothing for the printer's own port.
  QString GetPrintFile() const { return Output ? Output->Path() : QString(); }
  // False when there is a target but no staged file for it.
  bool IsReady() const { return !Output || !Output->Path().isEmpty(); }
  // What the printer runs once the document ended; nothing to do for the printer's own port. A
  // label set of a job line adds its output to the line's (sets); the last one delivers it.
  TVoraBasePrinter::DocumentDelivery Delivery(LabelSetsOutput* sets, bool lastSet) {
    return [this, sets, lastSet](QString* reason) {
      if (!Output)
        return true;
      const bool delivered = sets ? sets->Take(Output->Path(), lastSet, reason) : Output->Deliver(bAppend, reason);
      Output.reset();
      return delivered;
    };
  }

private:
  bool bAppend;
  std::optional<PrintOutputFile::Staged> Output;
};

// What one print changes on the label and its variables, put back however the print ends: the
// label's current form, and the variables' marks of a clock printed by the printer.
class LabelPrintScope {
public:
  explicit LabelPrintScope(TLabel& label) : Label(label), Form(label.GetCurrentPage()) {}
  ~LabelPrintScope() {
    Label.SetCurrentPage(Form);
    for (TVar* var : Label.GetVariables())
      var->SavedClockType = 0;
  }
  LabelPrintScope(const LabelPrintScope&) = delete;
  LabelPrintScope& operator=(const LabelPrintScope&) = delete;

private:
  TLabel& Label;
  int Form;
};

// The files of an export for a terminal, in the export folder under the document's bare name: the
// job file the print writes (".pnl") and the side file of the label's variables and functions,
// ".lvx" (XML) for the handheld terminal and ".lvr" (text form) for the keyboard terminal.
class TerminalExportFiles {
public:
  TerminalExportFiles(const TLabel& label, int kind)
      : Base(QDir(voraClient::ExportFolder(label)).filePath(QFileInfo(label.GetDocPath()).completeBaseName())),
        Kind(kind) {}
  QString JobFile() const { return Base + QStringLiteral(".pnl"); }
  QString SideFile() const {
    return Base + (Kind == voraClient::kHandheldExport ? QStringLiteral(".lvx") : QStringLiteral(".lvr"));
  }

  // Removes the job file of an earlier export and writes the side file; the print writes the job
  // file. Why the side file was not written (its name and the reason), or an empty text.
  QString WriteSideFile(TLabel& label) const {
    QFile::remove(JobFile());
    try {
      if (Kind == voraClient::kHandheldExport)
        ExportSideFiles::WriteXml(label, SideFile(), QFileInfo(JobFile()).fileName());
      else
        ExportSideFiles::WriteTextForm(label, SideFile(), true);
    } catch (const std::exception& refused) {
      return QString::fromStdString(refused.what());
    }
    return QString();
  }

private:
  QString Base;
  int Kind;
};

} // namespace

voraClient::voraClient() {
  DeviceTimer.setInterval(kDeviceTimerDelay);
  QObject::connect(&DeviceTimer, &QTimer::timeout, [this] { EvTimer(kDeviceTimer); });
}

voraClient::~voraClient() {
  if (IsSessionOpen())
    closeSession();
}

voraClient::PortText voraClient::ParsePort(const QString* port) {
  PortText parsed;
  if (!port)
    return parsed;
  QStringList fields;
  QString field;
  bool quoted = false;
  for (const QChar c : port->left(kClientPortLength)) {
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    else if (c == QLatin1Char(',') && !quoted)
      fields.append(std::exchange(field, QString()));
    else
      field.append(c);
  }
  fields.append(field);
  parsed.output = fields.first().trimmed();
  for (qsizetype i = 1; i < fields.size(); ++i)
    parsed.append = parsed.append || fields[i].trimmed().toUpper() == QLatin1String("APPEND");
  return parsed;
}

voraPrintView* voraClient::viewOf(const TLabel& label) const { return Views ? Views->ViewOf(label) : nullptr; }

bool voraClient::TakeQuantityKind(TProdInfo& job, int quantity) {
  if (quantity == 0 || quantity < -2)
    return false;
  job.bUnlimited = quantity == -1;
  job.ProdKind = quantity == -1   ? TProdInfo::kUnlimited
                 : quantity == -2 ? TProdInfo::kVariableQuantity
                                  : TProdInfo::kFixedQuantity;
  return true;
}

QString voraClient::TakeJobName(const TLabel& label) {
  QString name = std::exchange(PrintJobName, QString());
  if (name.isEmpty())
    name = QFileInfo(label.GetDocPath()).fileName();
  if (name.isEmpty() && label.GetDocument())
    name = label.GetDocument()->GetTitle();
  return name.isEmpty() ? QStringLiteral("Label") : name;
}

QString voraClient::printToFileTarget(voraPrintView* view, const TLabel& label, const TProdInfo& job,
                                      const QString* port) const {
  // A job that does not come from the print dialog names its file in the port.
  if (!(job.RunFlags & kRunFlagFromDialog))
    return port ? ParsePort(port).output : QString();
  QString path;
  if (!label.GetDocPath().isEmpty())
    path = QFileInfo(label.GetDocPath()).completeBaseName() + QStringLiteral(".prn");
  if (!CurrentLabelDialogs().PrintToFileDialog(view ? view->GetHandle() : 0, QStringLiteral("Print to file"),
                                               QStringLiteral("Print file (*.prn)|*.prn|"), QStringLiteral("prn"),
                                               DeskTop.sLastPrintToFileDir, path) ||
      path.isEmpty())
    return {};
  DeskTop.sLastPrintToFileDir = QFileInfo(path).absolutePath();
  return path;
}

bool voraClient::Print(voraPrintView* view, TLabel* label, TProdInfo& job, TPrintType type, const QString* port,
                       int exportKind) {
  if (!label)
    return false;
  TProduction::BindToPrinterOnce(*label);
  // A printer removed since the label was bound, or missing when it was loaded: the user of the
  // print dialog chooses another, or nothing prints. Other jobs go on and fail with the spooler's
  // words, or, for a printer missing on load, with its name.
  if ((job.RunFlags & kRunFlagFromDialog) && !label->ReplaceMissingPrinter())
    return false;
  TVoraPrinter& printer = label->GetPrinter();
  const bool automatic = type == PrintAutomatic || type == PrintAutomaticNoOutput;
  if (const QString missing = label->GetMissingPrinter(); !missing.isEmpty()) {
    // Loaded without its printer and no printer chosen since: the printer standing in only lays
    // the label out.
    ErrorHandler(kPrinterMissing, 0, nullptr, missing);
    if (automatic)
      throw TXOwl(kPrintFailed, QString());
    return false;
  }
  const PortText portText = ParsePort(port);
  QString target = portText.output;
  bool append = portText.append;
  if (job.PrintToFile) {
    target = printToFileTarget(view, *label, job, port);
    // A cancelled dialog prints nothing and reports nothing.
    if (target.isEmpty() && (job.RunFlags & kRunFlagFromDialog))
      return false;
    append = append && !(job.RunFlags & kRunFlagFromDialog);
  }
  const LabelPrintScope labelState(*label);
  QString sideFileRefused;
  if (DeskTop.bExportingToTerminal) {
    // The job goes into the export's job file, beside the side file the terminal reads.
    const TerminalExportFiles files(*label, exportKind);
    sideFileRefused = files.WriteSideFile(*label);
    target = files.JobFile();
    append = false;
  }
  // A fixed quantity that the run cut short (its data ran out) was printed only in part.
  const bool fixedQuantity = job.ProdKind == TProdInfo::kFixedQuantity;
  const int requested = job.Quantity;
  bool printed = false;
  // A refusal below is this job's own error, to be reported afresh whatever the last job reported.
  printer.BeginJob();
  if (!sideFileRefused.isEmpty()) {
    // The terminal would read what stands at the side file's name with the job.
    printer.SetError(TVoraBasePrinter::SP_ERROR, sideFileRefused);
  } else if (job.PrintToFile && target.isEmpty()) {
    printer.SetError(TVoraBasePrinter::SP_ERROR, QStringLiteral("No file was named for the print to file."));
  } else if (!target.isEmpty() && !PrintOutputFile::IsAcceptable(target)) {
    // An output that is no regular file: refused.
    printer.SetError(TVoraBasePrinter::SP_ERROR, QStringLiteral("%1 is not a file a print may write.").arg(target));
  } else {
    // An export's job file is read as a side file, which only its owner may write.
    TemporaryOutput output(target, append,
                           DeskTop.bExportingToTerminal ? FileReplace::Mode::OwnerWrites : FileReplace::Mode::Kept);
    const QString staged = output.GetPrintFile();
    LabelSetsOutput* sets = SetsOutput && SetsOutput->GetTarget() == target ? SetsOutput : nullptr;
    if (output.IsReady())
      printed = runPrint(view, *label, job, type, output.GetPrintFile(),
                         output.Delivery(sets, job.CurrentLabelSet >= job.NumberOfLabelSets));
    else
      printer.SetError(TVoraBasePrinter::SP_ERROR, QStringLiteral("No temporary file can be made for the print."));
    if (!printed && printer.GetError() > 0)
      printer.SetError(TVoraBasePrinter::SP_ERROR);
    // A file staged beside the port stands for the port in what the operator reads.
    if (!printed && !staged.isEmpty() && QFileInfo(staged).dir() == QFileInfo(target).dir())
      printer.SetError(printer.GetError(), QString(printer.GetErrorReason()).replace(staged, target));
  }
  if (label->IsVariableLength())
    label->RecheckElements();
  if (view) {
    view->ActivateChild();
    view->SetState(label->GetSelectedObjects().empty() ? voraPrintView::kNoSelection
                                                       : voraPrintView::kObjectsSelected);
  }
  if (automatic && !printed)
    RaisePrintFailure(printer);
  if (printed && !job.CountersNotWritten.isEmpty()) {
    ErrorHandler(kCountersNotWritten, view ? view->GetHandle() : 0, nullptr, std::exchange(job.CountersNotWritten, QString()));
    if (automatic)
      throw TXOwl(kPrintFailed, QString());
  }
  if (automatic && fixedQuantity && job.Quantity < requested) {
    const QByteArray counts = QStringLiteral("%1 of %2").arg(std::max(job.Quantity, 0)).arg(requested).toUtf8();
    ErrorHandler(kPartialPrint, 0, nullptr, counts.constData());
    throw TXOwl(kPrintFailed, QString());
  }
  return printed;
}

bool voraClient::runPrint(voraPrintView* view, TLabel& label, TProdInfo& job, TPrintType type, const QString& output,
                          TVoraBasePrinter::DocumentDelivery delivery) {
  TVoraPrinter& printer = label.GetPrinter();
  APXPrintOut printout(label, printer, job, type, TakeJobName(label));
  printout.SetBanding(label.GetSupervisor().IsVoraPrinter());
  // The set-up, the busy count and the DEVMODE copy are put back also when the print raises.
  const PrinterSetupScope setup(printer);
  // The windows keep showing their labels as they were while the print holds them.
  forEachChildView([](voraChildView& child) { child.HoldPicture(true); });
  const auto letGo = qScopeGuard([this] { forEachChildView([](voraChildView& child) { child.HoldPicture(false); }); });
  const ApplicationBusyScope busy;
  if (DeskTop.bSplitJob && !label.GetSupervisor().IsVoraPrinter())
    printer.SetJobSplit(true, DeskTop.nSplitCount);
  printer.SetAutoPort(output);
  // The window's print leaves its jobs to the spooler's watch; a job file, the command line and
  // automation learn each job's end before they go on.
  const bool window = type == PrintInteractive && !bRealAutomation && !bAutoPrinting;
  printer.SetSpoolerWait({DeskTop.nSpoolerJobWait, window});
  printer.SetDocumentDelivery(std::move(delivery));
  if (DeskTop.bExportingToTerminal)
    printer.GetSetup().SetDevNames(printer.GetSetup().GetDriverName(), printer.GetSetup().GetDeviceName(), output);
  const bool progress = !bSilentError && !DeskTop.bExportingToTerminal;
  return printer.Print(reinterpret_cast<void*>(view ? view->GetHandle() : 0), printout, false,
                       &TVoraPrintDC::CreateVoraPrintDC, progress);
}

void voraClient::runWithoutOutput(TLabel& label, TProdInfo& job) {
  TVoraPrinter& printer = label.GetPrinter();
  APXPrintOut printout(label, printer, job, PrintAutomaticNoOutput, TakeJobName(label));
  // The pages run without a printer, so that the run engine writes its preview data.
  // BeginPrinting prepares the first page.
  printout.BeginPrinting();
  while (printout.PreparePage(false)) {
  }
  printout.EndPrinting();
  if (printer.GetError() < 0)
    throw TXOwl(kPrintFailed, QString());
}

void voraClient::printAutoJob(TLabel& label, TProdInfo& job, TPrintType type, const QString* port) {
  if (type == PrintAutomaticNoOutput)
    runWithoutOutput(label, job);
  else
    Print(viewOf(label), &label, job, type, port, kNoExport);
}

void voraClient::AutoPrint(int quantity, int skip, int copies, int labelSets, const QString* port, TPrintType type,
                           TDocument* doc, const QString& options) {
  TLabel* label = IGetLabel(doc);
  const bool stopUpdates = std::exchange(bStopUpdates, false);
  if (!label)
    return;
  TProduction::BindToPrinterOnce(*label);
  const PortText portText = ParsePort(port);
  TVoraProfile profile(options.toUtf8().constData());
  TProdInfo job;
  if (!TakeQuantityKind(job, quantity))
    return;
  if (quantity >= 1)
    job.Quantity = quantity;
  label->SetDesignUpdatesSuppressed(stopUpdates);
  const int positions = label->GetLabelsAcross() * label->GetLabelsDown();
  job.SkipLabels = skip > positions - 1 || skip < 0 ? 0 : skip;

  AutoPrintLabelState restore(*label);
  if (ClientOptionIsYes(profile, "RecallPrinting", "NO") || restore.GetPrintType() == TLabel::kStorePrintType)
    return;
  if (ClientOptionIsYes(profile, "NormalPrinting", "NO")) {
    job.CurrentPrintType = 0;
    job.CurrentPrintSlot[0] = '\0';
    label->SetCurrentPrintType(0);
    label->SetPrintMode(0);
    label->SetCurrentStoreVariant(-1);
  }
  job.bUsesRFID = profile.GetString("WriteRFID", "YES").trimmed().toUpper() != "NO";
  job.bPurePrint = ClientOptionIsYes(profile, "PurePrint", "NO");
  // restore shows the values the print left once it has ended.
  job.ValuesShownAfterRun = true;
  // No copies would leave the run nothing to divide its labels by: one copy is the least.
  job.nCopies = std::max(copies, 1);
  job.NumberOfLabelSets = labelSets;
  if (copies >= 2 && job.Quantity >= 1 && job.ProdKind == TProdInfo::kFixedQuantity)
    job.Quantity *= copies;
  if (!PrintHost().GetAutoPreviewDataFile().isEmpty())
    type = PrintAutomaticNoOutput;
  if (type != PrintAutomatic && type != PrintAutomaticNoOutput) {
    // A stopped preview raises: it ends the print like a failed one, and restore still puts the
    // label's print type and mode back.
    try {
      Simulate(viewOf(*label), label, job, type, false, false);
    } catch (const TXOwl&) {
    }
    return;
  }

  // An office printer writes a PDF into a port file, and a PDF holds one document: label sets, or
  // an append to a file that holds something, are refused before anything prints.
  if (type == PrintAutomatic && !portText.output.isEmpty() && !label->GetSupervisor().IsVoraPrinter() &&
      (job.NumberOfLabelSets > 1 || (portText.append && QFileInfo(portText.output).size() > 0))) {
    label->GetPrinter().SetError(TVoraBasePrinter::SP_ERROR, PrintOutputFile::PdfAppendRefused(portText.output));
    return;
  }
  for (TVar* var : label->GetVariables())
    var->ClearProductionValues();
  const bool wasDirty = doc->IsDirty();
  label->GetStockLink().SetStockPrinted(0);
  const TProdInfo saved = job;
  std::optional<LabelSetsOutput> sets;
  if (saved.NumberOfLabelSets > 1 && !portText.output.isEmpty() && !DeskTop.bExportingToTerminal)
    sets.emplace(portText.output, portText.append);
  SetsOutput = sets && sets->IsReady() ? &*sets : nullptr;
  const auto noSets = qScopeGuard([this] { SetsOutput = nullptr; });
  for (int set = 1; set <= saved.NumberOfLabelSets; ++set) {
    job = saved;
    job.CurrentLabelSet = set;
    job.LabelSetMode = labelSetMode(saved.NumberOfLabelSets, set);
    try {
      printAutoJob(*label, job, type, port);
    } catch (const TXOwl&) {
      break;
    }
  }
  // Also the labels of the label sets printed before a failure are booked.
  label->GetStockLink().BookPrintedOnStock(label->GetParent());
  if (doc->IsDirty() && !wasDirty)
    doc->SetDirty(false);
}

void voraClient::PrepareVarForPrint(TVar* var, int quantity) {
  // A variable without a value list takes no session values; values arrive at the end of the list.
  if (!var || var->JobValues.empty() || var->nJobValues < 1)
    return;
  std::int32_t& top = var->JobQuantities[static_cast<std::size_t>(var->nJobValues - 1)];
  if (top < 0 || quantity < 1)
    top = quantity < 1 ? -1 : quantity;
  else
    top += quantity;
}

void voraClient::StartPrint(const QString* port, TPrintType type, TDocument* doc) {
  TLabel* label = IGetLabel(doc);
  if (!label || IsSessionOpen())
    return;
  TProduction::BindToPrinterOnce(*label);
  bSessionFirst = true;
  nSessionPending = 0;
  SessionInfo = TProdInfo();
  SessionInfo.Quantity = 1;
  TVoraPrinter& printer = label->GetPrinter();
  const PortText portText = ParsePort(port);
  const QString target = portText.output;
  if (!target.isEmpty() && !PrintOutputFile::IsAcceptable(target)) {
    printer.SetError(TVoraBasePrinter::SP_ERROR);
    throw TXOwl(kPrintFailed, QString());
  }
  auto staged = target.isEmpty() ? nullptr : std::make_unique<PrintOutputFile::Staged>(target);
  if (staged && staged->Path().isEmpty())
    throw TXOwl(kPrintFailed, QString());

  auto printout = std::make_unique<APXPrintOut>(*label, printer, SessionInfo, type, TakeJobName(*label));
  printout.get()->SetBanding(label->GetSupervisor().IsVoraPrinter());
  printer.SetSessionOutput(staged ? staged->Path() : QString());
  // The session's output reaches its target when the printer ends the document.
  printer.SetDocumentDelivery([this](QString* reason) {
    const std::unique_ptr<PrintOutputFile::Staged> output = std::move(SessionStaged);
    return !output || output->Deliver(bSessionAppend, reason);
  });
  voraPrintView* view = viewOf(*label);
  try {
    printer.StartPrint(reinterpret_cast<void*>(view ? view->GetHandle() : 0), *printout, false,
                       !bSilentError && !DeskTop.bExportingToTerminal);
  } catch (const TXOwl&) {
    printer.SetDocumentDelivery({});
    printer.SetError(TVoraBasePrinter::SP_ERROR);
    throw;
  }
  if (std::optional<DevMode> devMode = printer.GetLocalDevMode())
    SessionDevMode = std::make_unique<DevMode>(std::move(*devMode));
  bSessionAppend = portText.append;
  SessionStaged = std::move(staged);
  SessionLabel = label;
  SessionJobPrintOut = std::move(printout);
  label->SetSessionPrint(true);
  // The session holds the application until it ends: it cannot close meanwhile.
  PrintHost().BeginBusy();
  for (TVar* var : label->GetVariables())
    var->SetupJobValues(SessionJobPrintOut->GetProduction().GetLabelsPerPage());
}

void voraClient::printSessionPages() {
  TVoraPrinter& printer = SessionLabel->GetPrinter();
  const int mode = SessionLabel->GetPrintMode();
  SessionJobPrintOut->GetProduction().SetRequested(SessionInfo.Quantity);
  const bool printed = printer.PrintOne();
  if (SessionLabel->GetPrintMode() != mode)
    SessionLabel->SetPrintMode(mode);
  raiseOnFailure(printed);
}

void voraClient::PrintOne(int quantity, int skip) {
  if (!IsSessionOpen())
    return;
  const int pageSize = SessionJobPrintOut->GetProduction().GetLabelsPerPage();
  if (bSessionFirst) {
    // A skip of the whole page or more would leave no label to print: it is ignored, as in AutoPrint.
    nSessionSkip = skip < 0 || skip > pageSize - 1 ? 0 : skip;
    SessionInfo.Quantity = 0;
    bSessionFirst = false;
    nSessionPending = nSessionSkip;
  }
  for (TVar* var : SessionLabel->GetVariables())
    PrepareVarForPrint(var, quantity);
  if (!TakeQuantityKind(SessionInfo, quantity))
    return;
  const int total = quantity + nSessionPending;
  if (quantity >= 1) {
    if (total < pageSize) {
      nSessionPending = total;
      return;
    }
    SessionInfo.Quantity += total - nSessionSkip - total % pageSize;
    nSessionPending = total % pageSize;
    SessionInfo.SkipLabels = nSessionSkip;
    nSessionSkip = 0;
  }
  if (SessionLabel->GetCurrentPrintType() == TLabel::kStorePrintType)
    return;
  printSessionPages();
}

void voraClient::raiseOnFailure(bool printed) const {
  if (!printed)
    RaisePrintFailure(SessionLabel->GetPrinter());
}

void voraClient::EndPrint(bool flag) {
  (void)flag;
  if (!IsSessionOpen())
    return;
  bool printed = true;
  if (nSessionPending > 0) {
    SessionInfo.Quantity += nSessionPending - nSessionSkip;
    SessionInfo.SkipLabels = nSessionSkip;
    nSessionPending = 0;
    try {
      printSessionPages();
    } catch (const TXOwl&) {
      printed = false;
    }
  }
  TVoraPrinter& printer = SessionLabel->GetPrinter();
  const bool aborted = printer.WasPrintingAborted();
  closeSession();
  if (!printed || printer.GetError() < 0)
    throw TXOwl(aborted ? kPrintAborted : kPrintFailed, QString());
}

void voraClient::closeSession() {
  TVoraPrinter& printer = SessionLabel->GetPrinter();
  printer.EndPrint();
  printer.SetDocumentDelivery({});
  // Output that was not delivered (a failed or aborted session) goes.
  SessionStaged.reset();
  bSessionAppend = false;
  SessionDevMode.reset();
  SessionJobPrintOut.reset();
  PrintHost().EndBusy();
  TLabel* label = std::exchange(SessionLabel, nullptr);
  label->SetSessionPrint(false);
  label->SetDataViewFlag(false);
  label->UpdateUnknownValues(nullptr, true, true);
  if (voraPrintView* view = viewOf(*label)) {
    view->ActivateChild();
    view->SetState(label->GetSelectedObjects().empty() ? voraPrintView::kNoSelection
                                                       : voraPrintView::kObjectsSelected);
  }
}
