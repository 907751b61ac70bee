// The application's own menu commands: stock management, the check-digit dialog, sending the
// current document by mail, the printer-cache clearing and new labels from templates; and the
// program's version text.
#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/ProjectRCVersion.h"
#include "core/RunLog.h"
#include "core/StockManagerProxy.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TMailer.h"
#include "outside/checkdigit/TAlgo.h"
#include "platform/Folders.h"
#include "platform/TCommandEnabler.h"
#include "shell/AppMainWindow.h"
#include "storage/voraDocument.h"
#include "text/TFontCache.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A folder of its own (mode 0700) in the user's state folder for one mail copy; empty when it
// cannot be made.
QString MakeMailFolder() {
  const QString base = QDir(Folders::stateFolder()).filePath(QStringLiteral("mail"));
  if (!QDir().mkpath(base))
    return QString();
  QByteArray pattern = QFile::encodeName(QDir(base).filePath(QStringLiteral("sendXXXXXX")));
  return mkdtemp(pattern.data()) ? QFile::decodeName(pattern) : QString();
}

// The attachment's name: the title, with ".lbl" unless it holds it; no folder separators.
QString AttachmentName(const QString& title) {
  QString name = title;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  if (!name.contains(QLatin1String(".lbl")))
    name += QLatin1String(".lbl");
  return name;
}

}  // namespace

// The placeholders of the tools and the provider set-ups: nothing to do here.
bool voraApp::EvMenuCommand(int id) {
  return (id >= kToolsFirst && id <= kToolsLast) || (id >= kProviderSetupsFirst && id <= kProviderSetupsLast);
}

void voraApp::MenuCommandEnable(TCommandEnabler& enabler) {
  // A print holds the labels and their printers: what opens, changes or re-reads them waits.
  const bool idle = BusyCount == 0;
  switch (enabler.GetId()) {
    case kAlgosCommand: enabler.Enable(CeAlgos()); break;
    case kFileSendCommand: enabler.Enable(idle && CeFileSend()); break;
    case kImportCommand: enabler.Enable(idle && CeImport()); break;
    case kBatchImportCommand: enabler.Enable(idle && CeBatchImport()); break;
    case kManageStocksCommand:
    case kClearPrinterCacheCommand:
    case kNewFromTemplateCommand: enabler.Enable(idle); break;
    default: break;
  }
}

void voraApp::CmManageStocks() {
  if (!ReachStockManager())
    return;
  const qint32 result = IStockManager->ManageStocks(MainWindowHandle(), nullptr);
  if (result < 0)
    ReportStockManagerError(*IStockManager);
  PrintClient.UpdateLabelSettingsForEachView();
}

void voraApp::CmAlgos() {
  if (Algo)
    Algo->Manipulate(MainWindowHandle(), -1);
}

void voraApp::CmUpgradeLink() {
  const QUrl link(DeskTop.sOEMUpgradeURLLink);
  const QString scheme = link.scheme().toLower();
  if (!link.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || link.host().isEmpty()) {
    WriteLog("....The upgrade link is not a web address and is not opened\r\n");
    return;
  }
  QDesktopServices::openUrl(link);
}

// --- Sending by mail -----------------------------------------------------------------------------

bool voraApp::CeFileSend() const {
  if (bCreateMailer)
    return DocManager.GetCurrentDoc() != nullptr;
  return Mailer && DocManager.GetCurrentDoc() && TMailer::IsMAPIAvailable();
}

// The document is saved as a copy under its title; the document itself keeps its path, title and
// changed state. The mail program reads the copy after this returns: copies stay until the end.
void voraApp::CmFileSend() {
  if (bCreateMailer) {
    bCreateMailer = false;
    try {
      Mailer = std::make_unique<TMailer>();
    } catch (const TMailerUnavailable&) {
      ErrorHandler(kNoMailProgram, 0);
      return;
    }
    // xdg-email without a mail program of the desktop's to start says why on its error output.
    Mailer->SetFailureHandler([](const QString& reason) {
      if (!reason.isEmpty())
        ExtVoraError.AddMessage(TVoraContents(reason), TVoraContents(QStringLiteral("xdg-email")));
      ErrorHandler(kNoMailProgram, 0);
    });
  }
  if (!Mailer)
    return;
  if (!TMailer::IsMAPIAvailable()) {
    ErrorHandler(kNoMailProgram, 0);
    return;
  }
  auto* document = dynamic_cast<voraDocument*>(DocManager.GetCurrentDoc());
  if (!document)
    return;
  const QString title = document->GetTitle().isEmpty() ? QStringLiteral("Document") : document->GetTitle();
  const QString folder = MakeMailFolder();
  if (folder.isEmpty())
    return;
  MailCopies.push_back(folder);
  const QString copy = QDir(folder).filePath(AttachmentName(title));
  if (WriteCopy(*document, copy))
    Mailer->SendDocuments(MainWindowHandle(), copy, nullptr, 0);
}

void voraApp::RemoveMailCopies() {
  for (const QString& folder : MailCopies)
    QDir(folder).removeRecursively();
  MailCopies.clear();
}

// --- Label operations ----------------------------------------------------------------------------

void voraApp::CmTransClearPrinterCache() {
  FontCache.Clear();
  EvWinIniChange(QStringLiteral("clear cache"));
}

// The labels picked are opened read-only from the templates folder and become new untitled labels.
// The open dialog makes its folder the labels folder; the labels folder of before comes back, so
// that the new labels are not saved among the templates.
void voraApp::CmNewFromTemplate() {
  std::set<const TDocument*> before;
  for (const auto& document : DocManager.GetDocuments())
    before.insert(document.get());
  const QString labelsFolder = DeskTop.sLabelsDir;
  DocManager.SetReadOnlyOpen(true);
  DocManager.DisableLBTFiles();
  TDocTemplate* labels = GetLabelTemplate();
  if (labels && !DeskTop.sTemplatesDir.isEmpty())
    labels->SetDirectory(DeskTop.sTemplatesDir);
  DocManager.CmFileOpen();
  if (DeskTop.sLabelsDir != labelsFolder) {
    DeskTop.sLabelsDir = labelsFolder;
    DeskTop.Save(false);
  }
  if (labels)
    labels->SetDirectory(labelsFolder);
  // The text-form filter shows as the preferences want it.
  if (DeskTop.bEnableLBTFiles)
    DocManager.EnableLBTFiles();
  DocManager.SetReadOnlyOpen(false);
  for (const auto& document : DocManager.GetDocuments()) {
    if (before.count(document.get()))
      continue;
    document->SetDocPath(QString());
    document->SetDirty(true);
  }
}

QString voraApp::GetVersion(int kind) {
  const VersionBlock version = ProjectRCVersion::ProgramVersion();
  QStringList parts = version.productVersion.split(QRegularExpression(QStringLiteral("[. ]")), Qt::SkipEmptyParts);
  parts = parts.mid(0, 4);
  for (QString& part : parts)
    part.truncate(9);
  while (parts.size() < 4)
    parts << QString();
  const QString build = QString::number(version.fileVersionLS & 0xffff);
  switch (kind) {
    case 1: return parts[0];
    case 2: return parts[1];
    case 3: return parts[2];
    case 4: return build;
    default: {
      QString text = QStringLiteral("%1.%2.%3.%4").arg(parts[0], parts[1], parts[2], build);
      if (!parts[3].isEmpty())
        text += QLatin1Char(' ') + parts[3];
      return text;
    }
  }
}

HWND voraApp::MainWindowHandle() const { return MainWindow ? MainWindow->Handle() : 0; }
