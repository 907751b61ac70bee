#include "shell/AutomationBus.h"

#include "automation/IVoraApp.h"
#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "platform/AutoBusServer.h"
#include "platform/AutoRegistry.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TDocTemplate.h"
#include "shell/ApplicationReg.h"
#include "shell/voraApp.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <cstdio>
#include <utility>

namespace {

constexpr const char* kConnectionName = "tandrel_automation";
constexpr const char* kBusServerProgIds[] = {"pondrel.ClipArtBrowser", "gantrel.Downloader", "morvane.Morvane"};

// A new untitled label document of the template, made as an automation client's.
AutoObjectPtr NewDocument(voraApp& application, TDocTemplate* tpl) {
  TDocument* document = application.GetDocManager()->CreateDoc(
      tpl, QString(), TDocTemplate::dtNewDoc | TDocTemplate::dtNoAutoView);
  return document ? document->GetUnknown() : nullptr;
}

// Client calls never open a message box: errors go to SilentError for ErrorID and DetailedMessage.
void RunSilently(const std::function<void()>& call) {
  const bool silent = bSilentError;
  bSilentError = true;
  try {
    call();
  } catch (...) {
    bSilentError = silent;
    throw;
  }
  bSilentError = silent;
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

AutomationBus::AutomationBus(voraApp& application) {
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
  // A bound file is opened read-only unless the preferences say otherwise.
  server->SetBinder([&application](const QString& file) -> AutoObjectPtr {
    voraDocManager& manager = *application.GetDocManager();
    manager.SetReadOnlyOpen(!DeskTop.bRWOpen);
    voraDocument* document = application.LabelOpenEx(file);
    manager.SetReadOnlyOpen(false);
    return document ? document->GetUnknown() : nullptr;
  });
  server->SetCallScope(RunSilently);
  server->SetCallGate([app](const AutoObjectPtr& object) {
    return bBetweenPages && object != app
               ? QStringLiteral("The program is printing a job; only the application object answers until the job ends "
                                "(its Quit stops the job).")
               : QString();
  });
  if (bRealAutomation)
    server->SetLastReleaseHandler([] { QCoreApplication::quit(); });
  QString why;
  if (!server->Start(&why)) {
    Refuse(why);
    return;
  }
  server_ = std::move(server);
  TVoraBasePrinter::SetPageBreak(AnswerCallsBetweenPages);
  WriteLog(".Automation served on the session bus as %s\r\n", qPrintable(ApplicationReg.busName));
}

AutomationBus::~AutomationBus() {
  if (server_)
    TVoraBasePrinter::SetPageBreak({});
  server_.reset();
  QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

void AutomationBus::Refuse(const QString& why) {
  whyNot_ = why;
  WriteLog(".Automation not served: %s\r\n", qPrintable(why));
  // A client waits for this program: say why it waits in vain.
  if (bRealAutomation)
    std::fprintf(stderr, "tandrel: automation is not served: %s\n", qPrintable(why));
}
