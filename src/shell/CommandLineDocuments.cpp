// The application's command line, acted on once when the event loop starts: the restart copies,
// a job file, or the labels or else the stocks named; then, with no label window open, the start-up
// open wizard. A document named that cannot be opened is named on the standard error stream (with
// its reason when nobody could be shown it); a print asked for with -p, or a run without a main
// window, then ends with status 1. Without a main window nobody could answer the print dialog: -p prints one label of
// each label named at once, and a label that does not print ends the run with 1 and its reason.
// The switches count only as whole arguments (shell/CommandLineJob.h).

#include "shell/voraApp.h"

#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TVoraOpenSave.h"
#include "platform/StandardError.h"
#include "dialogs/TOpenWizard.h"
#include "shell/AppMainWindow.h"
#include "shell/CommandLineJob.h"
#include "shell/TVoraBars.h"
#include "storage/voraDocument.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// "-p" asks for a print only with something after it: a "-p" that ends the command line prints nothing.
bool AsksForPrint(const QStringList& arguments) {
  return HasWholeSwitch(arguments.mid(0, arguments.size() - 1), {"-p", "-P", "/p", "/P"});
}

bool ContainsAny(const QString& text, const QStringList& extensions) {
  return std::any_of(extensions.begin(), extensions.end(), [&](const QString& e) { return text.contains(e); });
}

bool IsSwitch(const QString& argument) { return argument.startsWith(QLatin1Char('-')); }

// Names a file by its absolute path; web locations stay as they are.
QString FullName(const QString& name) {
  return TVoraOpenSave::IsWebFile(name) ? name : QFileInfo(name).absoluteFilePath();
}

} // namespace

std::vector<TFileDrop> voraApp::NamedFiles(const QStringList& extensions) const {
  const QString commandLine = Args.mid(1).join(QLatin1Char(' '));
  std::vector<TFileDrop> bag;
  for (int i = 1; i < Args.size(); ++i) {
    if (!ContainsAny(Args[i], extensions))
      continue;
    // A name that blanks split into several arguments is glued back from the command line.
    QString name = Args[i];
    for (int j = i - 1; j >= 1 && !QFileInfo::exists(name) && !IsSwitch(Args[j]); --j) {
      const qsizetype from = commandLine.indexOf(Args[j]);
      const qsizetype to = commandLine.indexOf(Args[i], from);
      if (from < 0 || to < 0)
        break;
      name = commandLine.mid(from, to + Args[i].size() - from);
    }
    bag.push_back({FullName(name), QPoint(10 * i, 10 * i), true});
  }
  return bag;
}

void voraApp::HideUnofferedCommands() {
  if (DeskTop.bSilent || !MainWindow)
    return;
  std::vector<int>& hidden = MainWindow->GetHiddenCommands();
  if (!DeskTop.bShowCustomExport)
    hidden.push_back(kCustomExportCommand);
  hidden.push_back(kNeverShownCommand);
  VoraBars.HideCommands(hidden.data(), static_cast<int>(hidden.size()));
  VoraBars.UpdateBarPositions(false);
  MainWindow->Repaint();
}

bool voraApp::UpdateMainWindowTitle() {
  if (!MainWindow)
    return false;
  MainWindow->SetCaption(QLatin1String(kProductName));
  return true;
}

void voraApp::ProcessCommandLine() {
  if (bCommandLineProcessed)
    return;
  HideUnofferedCommands();
  UpdateMainWindowTitle();
  bCommandLineProcessed = true;
  const QStringList arguments = Args.mid(1);
  if (HasWholeSwitch(arguments, {"/restartmanager", "-restartmanager"}))
    RestoreRestartCopies();
  if (const int mode = CommandLineModeOf(arguments); mode > 0)
    CommandLineMode = mode;
  bSilent = bSilent || CommandLineMode > 0;

  if (const std::optional<QString> job = JobFileArgument(arguments)) {
    const bool wasSilent = bSilentError;
    bSilentError = wasSilent || CommandLineMode > 0;
    const JobFileOutcome outcome = AutoPrint(*job, PrintAutomatic);
    bSilentError = wasSilent;
    if (const QString failure = outcome.Describe(*job); !failure.isEmpty())
      TellStandardError(failure);
    if (CommandLineMode > 0) {
      CloseMainWindow(outcome.ExitStatus());
      return;
    }
  } else {
    const QStringList labels{QStringLiteral(".lbl"), QStringLiteral(".LBL"), QStringLiteral(".lbt"),
                             QStringLiteral(".LBT")};
    std::vector<TFileDrop> named = NamedFiles(labels);
    if (named.empty())
      named = NamedFiles({QStringLiteral(".stk"), QStringLiteral(".STK")});
    // Without a main window nobody answers a question: labels to print are opened and printed as a
    // job opens and prints them, and each failure is told with its reason.
    const bool wasSilent = bSilentError;
    bSilentError = wasSilent || (!MainWindow && AsksForPrint(arguments));
    const bool opened = OpenNamedFiles(named);
    // A print of what could not be opened, or a run without a window to go on in, ends here.
    const bool ends = (!opened && (AsksForPrint(arguments) || !MainWindow)) ||
                      (!MainWindow && AsksForPrint(arguments) && !PrintNamedLabels(named));
    bSilentError = wasSilent;
    if (ends) {
      CloseMainWindow(1);
      return;
    }
  }
  // The printer list is watched while the program goes on; a job run with -x has ended before.
  if (!bNoUserInterface && !PrinterWatch.IsWatching())
    WatchPrinterList();
  // The active label prints once the command line is handled.
  if (MainWindow && AsksForPrint(arguments))
    MainWindow->PostCommand(voraClient::CmFilePrintId);
  if (!HasWholeSwitch(arguments, {"/dde", "/DDE"}))
    OfferStartWizard();
}

bool voraApp::OpenNamedFiles(const std::vector<TFileDrop>& named) {
  bool opened = true;
  for (const TFileDrop& drop : named) {
    SilentError = {};
    for (const QString& name : OpenFiles({drop})) {
      opened = false;
      const QString reason = SilentError.OneLineReport();
      TellStandardError(QStringLiteral("%1: the document cannot be opened%2")
                            .arg(name, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    }
  }
  return opened;
}

bool voraApp::PrintNamedLabels(const std::vector<TFileDrop>& named) {
  bool printed = true;
  for (const TFileDrop& drop : named) {
    auto* label = dynamic_cast<voraDocument*>(DocManager.FindDocument(drop.WhoAmI()));
    if (label && label->Print(QStringLiteral("1")))
      continue;
    printed = false;
    const QString reason = label ? SilentError.OneLineReport() : QStringLiteral("it is no label");
    TellStandardError(QStringLiteral("%1: the label was not printed%2")
                          .arg(drop.WhoAmI(), reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
  }
  return printed;
}

void voraApp::OfferStartWizard() {
  const bool hidden = (DeskTop.nWizardUsage & TOpenWizard::kWizardUsageBit) != 0;
  if (hidden || bSilent || DeskTop.bSilent || DeskTop.bAutomation || !MainWindow || GetChildCount() > 0)
    return;
  AppMainWindow& window = *MainWindow;
  TOpenWizard::Execute(window.Handle(), [this, &window](const TOpenWizard& wizard) {
    wizard.RunChoice([&window](int command) { window.PostCommand(command); },
                     [this](const QString& path) { AddFiles({TFileDrop{path, QPoint(), true}}); });
  });
}
