#include "shell/AutomationBus.h"

#include "automation/IVoraApp.h"
#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "core/RunLog.h"
#include "core/TSilentError.h"
#include "platform/AutoBusServer.h"
#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TDocTemplate.h"
#include "shell/AppMainWindow.h"
#include "shell/ApplicationReg.h"
#include "shell/voraApp.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QScopeGuard>

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kConnectionName = "tandrel_automation";
constexpr const char* kBusServerProgIds[] = {"pondrel.ClipArtBrowser", "gantrel.Downloader", "morvane.Morvane"};
// While a print holds the application, the labels nobody holds are looked at again this often.
constexpr int kRetryCloseMs = 500;

// A new untitled label document of the template, made as an automation client's.
AutoObjectPtr NewDocument(voraApp& application, TDocTemplate* tpl) {
  TDocument* document = application.GetDocManager()->CreateDoc(
      tpl, QString(), TDocTemplate::dtNewDoc | TDocTemplate::dtNoAutoView);
  return document ? document->GetUnknown() : nullptr;
}

// Between the pages of a job the program answers waiting calls, so that a client is not kept
// waiting until a long job ends: the application's members (Quit stops the job) are answered,
// every other call is refused until the job ends, as it could change the label being printed.
void AnswerCallsBetweenPages(TVoraBasePrinter& printer) {
  bBetweenPages = true;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  bBetweenPages = false;
  if (std::exchange(bStopPrintRequested, false))
    printer.AbortPrinting();
}

} // namespace

AutomationBus::AutomationBus(voraApp& application, std::chrono::milliseconds idleEnd) : application_(application) {
  const QString refused = AutoBusServer::RefusedAddress(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
  if (!refused.isEmpty()) {
    Refuse(QStringLiteral("the session bus address %1 reaches the bus over the network").arg(refused));
    return;
  }
  // A connection of its own to the address the environment names now, closed with the server: Qt's
  // default session connection, and the address the D-Bus library finds itself, are taken once per
  // process and kept, even when that failed.
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  const QString name = QLatin1String(kConnectionName);
  auto server = std::make_unique<AutoBusServer>(address.isEmpty()
                                                    ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                                    : QDBusConnection::connectToBus(address, name),
                                                ApplicationReg.busName);
  const AutoObjectPtr app = IVoraApp::Served();
  server->ServeFixed(QStringLiteral("/Application"), app);
  server->RegisterClass(ApplicationReg.progid, [app] { return app; });
  // Documents belong to the program: their objects stay served when their clients let them go.
  server->RegisterClass(QLatin1String(DocumentRegs[0].progid),
                        [&application] { return NewDocument(application, application.GetLabelTemplate()); }, true);
  server->RegisterClass(QLatin1String(DocumentRegs[2].progid),
                        [&application] { return NewDocument(application, application.GetTextLabelTemplate()); }, true);
  // The in-process servers that ship with the program, made through its ProgID registry. Their
  // windows take the program's window as owner: a client's window handle names none of ours.
  for (const char* progId : kBusServerProgIds)
    server->RegisterClass(QLatin1String(progId), [progId] { return AutoRegistry::Instance().Create(QLatin1String(progId)); });
  server->SetBinder([&application](const QString& file) -> AutoObjectPtr {
    voraDocument* document = application.LabelOpenEx(file);
    if (!document)
      throw AutoError(AutoErrorCode::ServerFailure, SilentError.nErrorID != 0 ? SilentError.ErrorMessage()
                                                                            : QStringLiteral("%1 could not be opened.").arg(file));
    return document->GetUnknown();
  });
  server->SetCallScope([this](const std::function<void()>& call) { RunCall(call); });
  server->SetCallGate([app](const AutoObjectPtr& object) {
    return bBetweenPages && object != app
               ? QStringLiteral("The program is printing a job; only the application object answers until the job ends "
                                "(its Quit stops the job).")
               : QString();
  });
  closeLabels_.setSingleShot(true);
  QObject::connect(&closeLabels_, &QTimer::timeout, [this] { CloseUnheldLabels(); });
  server->SetReleaseHandler([this] {
    closeLabels_.start(0);
    if (idleEnd_.interval() > 0)
      idleEnd_.start();
  });
  if (bRealAutomation) {
    server->SetLastReleaseHandler([] { QCoreApplication::quit(); });
    idleEnd_.setSingleShot(true);
    idleEnd_.setInterval(static_cast<int>(idleEnd.count()));
    QObject::connect(&idleEnd_, &QTimer::timeout, [this] { EndWhenIdle(); });
  }
  QString why;
  if (!server->Start(&why)) {
    Refuse(why);
    return;
  }
  server_ = std::move(server);
  TVoraBasePrinter::SetPageBreak(AnswerCallsBetweenPages);
  if (idleEnd_.interval() > 0)
    idleEnd_.start();
  WriteLog(".Automation served on the session bus as %s\r\n", qPrintable(ApplicationReg.busName));
}

AutomationBus::~AutomationBus() {
  if (server_)
    TVoraBasePrinter::SetPageBreak({});
  server_.reset();
  QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

// Client calls never open a message box: errors go to SilentError for ErrorID and DetailedMessage.
void AutomationBus::RunCall(const std::function<void()>& call) {
  const bool silent = bSilentError;
  bSilentError = true;
  const auto restore = qScopeGuard([this, silent] {
    bSilentError = silent;
    if (idleEnd_.interval() > 0)
      idleEnd_.start();
    // The call may have opened, changed or closed a label the window shows.
    if (AppMainWindow* window = application_.GetMainWindow())
      window->EnableCommandsSoon();
  });
  call();
}

void AutomationBus::CloseUnheldLabels() {
  // A print holds the application: the labels close when it has given it back.
  if (!application_.CloseUnheldClientLabels())
    closeLabels_.start(kRetryCloseMs);
}

void AutomationBus::EndWhenIdle() {
  if (!server_ || server_->HeldReferences() > 0 || application_.GetChildCount() > 0 || application_.GetBusyCount() > 0) {
    idleEnd_.start();
    return;
  }
  WriteLog(".Automation ends: no client has held anything for %d s\r\n", idleEnd_.interval() / 1000);
  QCoreApplication::quit();
}

void AutomationBus::Refuse(const QString& why) {
  whyNot_ = why;
  WriteLog(".Automation not served: %s\r\n", qPrintable(why));
  // A client waits for this program: say why it waits in vain.
  if (bRealAutomation)
    std::fprintf(stderr, "tandrel: automation is not served: %s\n", qPrintable(why));
}
