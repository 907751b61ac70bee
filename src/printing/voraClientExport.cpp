// The exports of the print client: to the keyboard terminal and the handheld terminal through the
// downloader "gantrel.Downloader", and to the printer as a stored form.

#include "printing/voraClient.h"

#include "core/DownloaderProxy.h"
#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/HelpUtilities.h"
#include "core/OutsideServerSettings.h"
#include "core/ProperChild.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExportDef.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "printing/ExportSideFiles.h"
#include "printing/TPrintHost.h"
#include "printing/voraPrintView.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>

#include <algorithm>
#include <cstdint>

namespace {

// Command ids of the exports, also their help contexts.

// Reports of the exports.
constexpr int kNoLabelPrinterDriver = 9090;
constexpr int kLabelNotSaved = 1197;
constexpr int kDownloaderMissing = 1290;
constexpr int kExportedInto = 1198;
constexpr int kExportFailed = 1199;
constexpr int kSideFileNotWritten = 1281;
constexpr int kFormNameTooLong = 5508;
constexpr int kFormNameText = 9192;
constexpr int kFormNameCutText = 9193;
// The answers of the question 5508.
constexpr long kAnswerOk = 1;
constexpr long kAnswerCancel = 2;

// The downloader's ProgID, and the name its bind failures are logged under.
const char* const kDownloaderProgId = "gantrel.Downloader";
const char* const kDownloaderLogName = "VGantrel.Downloader";

// A folder as the export's messages name it.
QByteArray nativeFolderText(const QString& folder) { return CodePages::toNarrow(QDir::toNativeSeparators(folder)); }

// Answers of the quick-print dialog that let an export go on after the store variables.
constexpr int kPromptAccepted = 3;
constexpr int kPromptAcceptedStore = 4;

// The longest form name the warning shows.
constexpr int kMaxShownFormName = 16;
// The driver's longest form name in its export query.
constexpr int kMaxFormNameOffset = 580;

// The general-data flag of a driver that takes labels as stored forms.
constexpr int kTakesStoredForms = 0x1;

// Holds one export flag of the preferences for the length of a scope; the flag is back to what it
// was however the scope is left.
class ExportFlagScope {
public:
  ExportFlagScope(std::uint8_t& flag, bool on) : Flag(flag), Saved(flag) { Flag = on; }
  ~ExportFlagScope() { Flag = Saved; }
  ExportFlagScope(const ExportFlagScope&) = delete;
  ExportFlagScope& operator=(const ExportFlagScope&) = delete;

private:
  std::uint8_t& Flag;
  std::uint8_t Saved;
};

// The store variables asked for by an export get their own input types back at its end, so that
// the next print prompts for them as before.
class StoreVariablesScope {
public:
  explicit StoreVariablesScope(TLabel& label) : Label(label) {}
  ~StoreVariablesScope() {
    for (TVar* var : Label.GetVariables())
      if (var->InputType == InputResolvedAtStart)
        var->InputType = var->StartInputType;
  }
  StoreVariablesScope(const StoreVariablesScope&) = delete;
  StoreVariablesScope& operator=(const StoreVariablesScope&) = delete;

private:
  TLabel& Label;
};

QString BareName(const TLabel& label) { return QFileInfo(label.GetDocPath()).completeBaseName(); }

} // namespace

TLabel* voraClient::activeLabel(voraPrintView** view) const {
  *view = activeView();
  return *view ? (*view)->PrintedLabel() : nullptr;
}

void voraClient::CmFileExportToGantrel() {
  if (HelpInsteadOfCommand(0, CmFileExportToGantrelId))
    return;
  QObject* const child = GetProperChild();
  DoExport(kTerminalExport);
  SetProperChild(child);
}

void voraClient::CeFileExportToGantrel(TCommandEnabler& enabler) {
  voraPrintView* view = nullptr;
  enabler.Enable(PrintHost().GetBusyCount() == 0 && activeLabel(&view));
}

void voraClient::CmFileExportToPocket() {
  if (HelpInsteadOfCommand(0, CmFileExportToPocketId))
    return;
  DoExport(kHandheldExport);
}

void voraClient::CeFileExportToPocket(TCommandEnabler& enabler) {
  voraPrintView* view = nullptr;
  TLabel* label = activeLabel(&view);
  enabler.Enable(PrintHost().GetBusyCount() == 0 && (DeskTop.bAlwaysExportToPocket || label));
}

void voraClient::CeFileExportToForm(TCommandEnabler& enabler) {
  voraPrintView* view = nullptr;
  TLabel* label = activeLabel(&view);
  enabler.Enable(PrintHost().GetBusyCount() == 0 && label &&
                 (label->GetSupervisor().GetGeneralFlags() & kTakesStoredForms) != 0);
}

bool voraClient::PromptStoreVariables(TLabel& label) {
  TVars store(&label);
  label.FillStoreVariableList(store);
  if (store.IsEmpty())
    return true;
  const int result = label.InitializePromptVariables(store, 0, nullptr, true);
  store.FlushList();
  return result == kPromptAccepted || result == kPromptAcceptedStore;
}

void voraClient::DoExport(int kind) {
  voraPrintView* view = nullptr;
  TLabel* label = activeLabel(&view);
  if (!label)
    return;
  const HWND owner = view->GetHandle();
  if (!label->GetPrinter().GetVoraMode()) {
    ErrorHandler(kNoLabelPrinterDriver, owner);
    return;
  }
  if (label->GetDocPath().isEmpty()) {
    ErrorHandler(kLabelNotSaved, owner);
    return;
  }
  if (const int code = label->CheckTerminalExport(kind)) {
    ErrorHandler(code, owner);
    return;
  }
  TProdInfo job;
  bool printed = false;
  {
    const ExportFlagScope terminal(DeskTop.bExportingToTerminal, true);
    const ExportFlagScope pocket(DeskTop.bExportingToPocket, kind == kHandheldExport);
    const StoreVariablesScope storeVariables(*label);
    label->GetSupervisor().SetupHWIncrement(*label, false, false);
    if (!bSilentError && label->GetCurrentPrintType() != TLabel::kStorePrintType && !PromptStoreVariables(*label))
      return;
    try {
      printed = Print(view, label, job, PrintInteractive, nullptr, kind);
    } catch (const TXOwl&) {
      // the printer's failure is reported below
    }
  }
  RefreshAfterExport(*label, job);
  if (!printed) {
    // The downloader would take an incomplete job file: the export ends here.
    TVoraPrinter& printer = label->GetPrinter();
    if (!printer.WasPrintingAborted()) {
      if (const QString reason = printer.ReportError(); !reason.isEmpty())
        ExtVoraError.AddMessage(TVoraContents(reason), TVoraContents());
      ErrorHandler(kExportFailed, owner, nullptr, nativeFolderText(ExportFolder(*label)).constData());
    }
    return;
  }
  // The downloader builds a terminal's files; the handheld export's side file is for another
  // reader, who is told where to find them.
  if (kind == kTerminalExport)
    RunDownloader(*label);
  else
    InformUser(kExportedInto, owner, QDir::toNativeSeparators(ExportFolder(*label)));
}

QString voraClient::ExportFolder(const TLabel& label) {
  const QString preferred = DeskTop.sExportDir;
  if (!preferred.isEmpty() && QDir().mkpath(preferred))
    return preferred;
  return QFileInfo(label.GetDocPath()).absolutePath();
}

void voraClient::RefreshAfterExport(TLabel& label, TProdInfo& job) {
  job.PrintedCount = 0;
  job.PageStartCount = 0;
  job.CurrentPage = -1;
  label.SetDataViewFlag(false);
  label.UpdateUnknownValues(nullptr, true, true);
  if (Views)
    Views->ForEachChildView(&voraClient::InvalidateChildView);
}

void voraClient::RunDownloader(const TLabel& label) {
  // Loaded only through the ProgID registry, from the program's own server folders.
  TIDownloaderProxy downloader;
  try {
    downloader.Bind(QString::fromLatin1(kDownloaderProgId));
  } catch (const AutoError& error) {
    WriteLog(".....Bind error for %s: %s\n", kDownloaderLogName, error.Text().toUtf8().constData());
    ErrorHandler(kDownloaderMissing, Views ? Views->ClientHandle() : 0);
    return;
  }
  try {
    downloader.Init(OutsideServerSettings::kProduct, CurrentLanguageId(), HtmlHelpFileName);
    downloader.Download(ExportFolder(label), BareName(label), Views ? Views->ClientHandle() : 0);
  } catch (const AutoError& error) {
    WriteLog(".....Downloader failed: %s\n", error.Text().toUtf8().constData());
  }
  // Releasing the proxy lets the registry drop the server's library once nothing holds it.
  downloader.Unbind();
}

bool voraClient::AcceptFormName(const TLabel& label, HWND owner) {
  const QByteArray query = label.GetSupervisor().GetExportQuery();
  const int maxName =
      query.size() >= kMaxFormNameOffset + 2 ? qFromLittleEndian<qint16>(query.constData() + kMaxFormNameOffset) : 0;
  const QString name = BareName(label);
  if (maxName <= 0 || name.isEmpty() || name.size() <= maxName)
    return true;
  const int shown = std::min(maxName, kMaxShownFormName);
  const QString message = QStringLiteral("%1 %2\r\n%3 %4")
                              .arg(ResourceText(kFormNameText))
                              .arg(shown)
                              .arg(ResourceText(kFormNameCutText), name.left(shown));
  ExtVoraError.AddMessage(TVoraContents(message), TVoraContents());
  long answer = kAnswerCancel;
  ErrorHandler(kFormNameTooLong, owner, &answer);
  return answer == kAnswerOk;
}

bool voraClient::ChooseFormVariant(TLabel& label, HWND owner, int& variant) {
  if (label.GetPrintMode() == TLabel::kStorePrintType) {
    variant = label.GetCurrentStoreVariant();
    variant = variant == -1 ? 1 : variant;
    return true;
  }
  variant = 0;
  TExportDef* def = label.GetExportDef();
  if (!def || def->HowManyExportToFormVariants(2) <= 1)
    return true;
  std::array<QByteArray, TExportDef::kMaxVariants> names;
  def->GetVariantNames(2, names);
  int chosen = -1;
  if (!CurrentLabelDialogs().ExportVariantDialog(owner, names, def->HowManyExportToFormVariants(2), chosen))
    return false;
  variant = chosen == -1 ? 1 : chosen;
  return true;
}

void voraClient::CmFileExportToForm() {
  if (HelpInsteadOfCommand(0, CmFileExportToFormId))
    return;
  voraPrintView* view = nullptr;
  TLabel* label = activeLabel(&view);
  if (!label)
    return;
  const HWND owner = view->GetHandle();
  if (const int code = label->CheckTerminalExport(kFormExport)) {
    ErrorHandler(code, owner);
    return;
  }
  if (!AcceptFormName(*label, owner))
    return;
  {
    const ExportFlagScope form(DeskTop.bExportingToForm, true);
    const StoreVariablesScope storeVariables(*label);
    if (!bSilentError && label->GetPrintMode() != TLabel::kStorePrintType && !PromptStoreVariables(*label))
      return;
  }
  int variant = 0;
  if (!ChooseFormVariant(*label, 0, variant))
    return;
  DoExportToForm(view, variant, QString(), false);
}

bool voraClient::DoExportToForm(voraPrintView* view, int variant, const QString& output, bool writeFiles,
                                TLabel* windowless) {
  TLabel* label = view ? view->PrintedLabel() : windowless;
  if (!label)
    return false;
  TProdInfo job;
  const ExportFlagScope form(DeskTop.bExportingToForm, true);
  DeskTop.nExportVariant = variant;
  QString port = output;
  if (writeFiles) {
    if (label->GetDocPath().isEmpty()) {
      ErrorHandler(kLabelNotSaved, view ? view->GetHandle() : 0);
      return false;
    }
    const QFileInfo document(label->GetDocPath());
    const QString base = document.dir().filePath(document.completeBaseName());
    port = base + QStringLiteral(".exp");
    QFile::remove(port);
    try {
      ExportSideFiles::WriteTextForm(*label, base + QStringLiteral(".lvr"), false);
    } catch (const std::exception& refused) {
      // The downloader would take what stands at the name for the form's variables.
      ErrorHandler(kSideFileNotWritten, view ? view->GetHandle() : 0, nullptr, QString::fromStdString(refused.what()));
      return false;
    }
  }
  label->GetSupervisor().SetupHWIncrement(*label, false, false);
  bool printed = false;
  try {
    printed = Print(view, label, job, PrintInteractive, port.isEmpty() ? nullptr : &port, kNoExport);
  } catch (const TXOwl&) {
    // the print step ends; the clean-up below goes on
  }
  RefreshAfterExport(*label, job);
  return printed;
}
