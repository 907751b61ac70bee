#include "printing/voraClient.h"

#include "core/TVoraProfile.h"
#include "label/TLabel.h"
#include "label/TLabelDocument.h"
#include "platform/DevMode.h"
#include "platform/TDocument.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printing/APXPrintOut.h"
#include "printing/TPrintHost.h"
#include "variables/TVar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <utility>

QString PrintJobName;

namespace {

// A port text is held in a path buffer of 260 characters.
constexpr int kClientPortLength = 259;

bool ClientOptionIsYes(TVoraProfile& options, const char* key, const char* def) {
  return options.GetString(key, def).trimmed().toUpper() == "YES";
}

// A temporary file of the print client's own, kept until removed.
QString ClientTempFile() {
  QTemporaryFile file(QDir::tempPath() + QStringLiteral("/prnXXXXXX"));
  file.setAutoRemove(false);
  return file.open() ? file.fileName() : QString();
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

} // namespace

voraClient::voraClient() = default;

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
  return name.isEmpty() ? QStringLiteral("Label") : name;
}

void voraClient::AppendFile(const QString& from, const QString& to) {
  QFile source(from);
  QFile target(to);
  if (source.open(QIODevice::ReadOnly) && target.open(QIODevice::WriteOnly | QIODevice::Append)) {
    char chunk[kAppendChunk];
    for (qint64 read; (read = source.read(chunk, sizeof chunk)) > 0;)
      if (target.write(chunk, read) != read)
        break;
  }
  source.close();
  QFile::remove(from);
}

void voraClient::raiseOnFailure(bool printed) const {
  if (printed)
    return;
  throw TXOwl(SessionLabel->GetPrinter().WasPrintingAborted() ? kPrintAborted : kPrintFailed, QString());
}

void voraClient::printJob(TLabel& label, TProdInfo& job, TPrintType type, const QString& output) {
  TVoraPrinter& printer = label.GetPrinter();
  APXPrintOut printout(label, printer, job, type, TakeJobName(label));
  if (type == PrintAutomaticNoOutput) {
    // The pages run without a printer, so that the run engine writes its preview data.
    // BeginPrinting prepares the first page.
    printout.BeginPrinting();
    while (printout.PreparePage(false)) {
    }
    printout.EndPrinting();
    if (printer.GetError() < 0)
      throw TXOwl(kPrintFailed, QString());
    return;
  }
  printer.SetAutoPort(output);
  const ApplicationBusyScope busy;
  const bool printed = printer.Print(nullptr, printout, false, [](const TPrintSetup& setup) -> std::unique_ptr<TPrintDC> {
    return std::make_unique<TVoraPrintDC>(setup);
  });
  printer.SetAutoPort(QString());
  if (!printed)
    throw TXOwl(printer.WasPrintingAborted() ? kPrintAborted : kPrintFailed, QString());
}

void voraClient::AutoPrint(int quantity, int skip, int copies, int labelSets, const QString* port, TPrintType type,
                           TDocument* doc, const QString& options) {
  TLabel* label = IGetLabel(doc);
  const bool stopUpdates = std::exchange(bStopUpdates, false);
  if (!label)
    return;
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
  job.nCopies = copies;
  job.NumberOfLabelSets = labelSets;
  if (copies >= 2 && job.Quantity >= 1 && job.ProdKind == TProdInfo::kFixedQuantity)
    job.Quantity *= copies;
  if (!PrintHost().GetAutoPreviewDataFile().isEmpty())
    type = PrintAutomaticNoOutput;
  if (type != PrintAutomatic && type != PrintAutomaticNoOutput)
    return;

  for (TVar* var : label->GetVariables())
    var->ClearProductionValues();
  const bool wasDirty = doc->IsDirty();
  label->SetStockPrinted(0);
  const TProdInfo saved = job;
  for (int set = 1; set <= saved.NumberOfLabelSets; ++set) {
    job = saved;
    job.CurrentLabelSet = set;
    job.LabelSetMode = saved.NumberOfLabelSets == 1 ? TProdInfo::kSingleLabelSet
                       : set == 1                   ? TProdInfo::kFirstLabelSet
                                                    : TProdInfo::kLaterLabelSet;
    try {
      if (portText.append) {
        const QString temporary = ClientTempFile();
        try {
          printJob(*label, job, type, temporary);
        } catch (const TXOwl&) {
          QFile::remove(temporary);
          throw;
        }
        AppendFile(temporary, portText.output);
      } else {
        printJob(*label, job, type, port ? *port : QString());
      }
    } catch (const TXOwl&) {
      break;
    }
  }
  // Also the labels of the label sets printed before a failure are booked.
  label->BookPrintedOnStock(label->GetParent());
  if (doc->IsDirty() && !wasDirty)
    doc->SetDirty(false);
}

void voraClient::StartPrint(const QString* port, TPrintType type, TDocument* doc) {
  TLabel* label = IGetLabel(doc);
  if (!label || IsSessionOpen())
    return;
  bSessionFirst = true;
  nSessionPending = 0;
  SessionInfo = TProdInfo();
  SessionInfo.Quantity = 1;
  TVoraPrinter& printer = label->GetPrinter();
  if (std::optional<DevMode> devMode = printer.GetLocalDevMode())
    SessionDevMode = std::make_unique<DevMode>(std::move(*devMode));
  const PortText portText = ParsePort(port);
  bSessionAppend = portText.append;
  SessionOutput = portText.output;
  SessionTempFile = bSessionAppend ? ClientTempFile() : QString();
  const QString output = bSessionAppend ? SessionTempFile : port ? *port : QString();

  printer.BeginJob();
  auto dc = std::make_unique<TVoraPrintDC>(printer.GetSetup());
  const QString name = TakeJobName(*label);
  const int started = dc->IsValid() ? dc->StartDoc(name, output) : 0;
  if (started <= 0) {
    printer.SetError(started < 0 ? started : TVoraBasePrinter::SP_ERROR);
    SessionDevMode.reset();
    if (!SessionTempFile.isEmpty())
      QFile::remove(std::exchange(SessionTempFile, QString()));
    throw TXOwl(kPrintFailed, QString());
  }
  printer.SetError(started);
  SessionDC = std::move(dc);
  SessionLabel = label;
  SessionJobPrintOut = std::make_unique<APXPrintOut>(*label, printer, SessionInfo, type, name);
  // The session holds the application until it ends: it cannot close meanwhile.
  PrintHost().BeginBusy();
  for (TVar* var : label->GetVariables())
    var->SetupJobValues(SessionJobPrintOut->GetProduction().GetLabelsPerPage());
}

void voraClient::printSessionPages() {
  TVoraPrinter& printer = SessionLabel->GetPrinter();
  const int mode = SessionLabel->GetPrintMode();
  bool printed = true;
  while (printed && SessionJobPrintOut->PreparePage(std::exchange(bSessionPageStarted, true) == false)) {
    printed = SessionDC->StartPage() > 0 && SessionJobPrintOut->PrintPreparedPage(*SessionDC) && SessionDC->EndPage() > 0 &&
              !printer.WasPrintingAborted();
  }
  if (SessionLabel->GetPrintMode() != mode)
    SessionLabel->SetPrintMode(mode);
  printed = printed && printer.GetError() >= 0;
  bSessionFailed = bSessionFailed || !printed;
  raiseOnFailure(printed);
}

void voraClient::PrintOne(int quantity, int skip) {
  if (!IsSessionOpen())
    return;
  const int pageSize = SessionJobPrintOut->GetProduction().GetLabelsPerPage();
  if (bSessionFirst) {
    nSessionSkip = skip;
    SessionInfo.Quantity = 0;
    bSessionFirst = false;
    nSessionPending = skip;
  }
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
  SessionJobPrintOut->GetProduction().SetRequested(SessionInfo.Quantity);
  if (SessionLabel->GetCurrentPrintType() == TLabel::kStorePrintType)
    return;
  printSessionPages();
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
    SessionJobPrintOut->GetProduction().SetRequested(SessionInfo.Quantity);
    try {
      printSessionPages();
    } catch (const TXOwl&) {
      printed = false;
    }
  }
  const bool aborted = SessionLabel->GetPrinter().WasPrintingAborted();
  closeSession();
  if (!printed)
    throw TXOwl(aborted ? kPrintAborted : kPrintFailed, QString());
}

void voraClient::closeSession() {
  TVoraPrinter& printer = SessionLabel->GetPrinter();
  const int ended = std::exchange(bSessionFailed, false) ? SessionDC->AbortDoc() : SessionDC->EndDoc();
  if (ended < 0)
    printer.SetError(ended);
  SessionDC.reset();
  if (std::exchange(bSessionAppend, false))
    AppendFile(SessionTempFile, SessionOutput);
  SessionTempFile.clear();
  SessionOutput.clear();
  SessionDevMode.reset();
  SessionJobPrintOut.reset();
  bSessionPageStarted = false;
  PrintHost().EndBusy();
  TLabel* label = std::exchange(SessionLabel, nullptr);
  label->SetDataViewFlag(false);
  label->UpdateUnknownValues(nullptr, true, true);
}
