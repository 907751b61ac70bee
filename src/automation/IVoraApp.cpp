/*
 * Serves the application object that automation clients reach: a reference to itself, Quit, and
 * the last silently recorded error. The getters read SilentError at the time of the call, so they
 * answer its current state, not a copy from construction.
 */
#include "automation/IVoraApp.h"

#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "core/TSilentError.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

constexpr int kVoraAppFirstMessageName = 3;
constexpr int kVoraAppDetailedMessage = 11;
constexpr int kVoraAppErrorID = 19;

// Stops a job that waits between its pages for this call, and ends a program that an automation
// client started; a user's program stays.
void QuitStartedByClient() {
  if (bBetweenPages)
    bStopPrintRequested = true;
  // Queued, so the quit runs from the event loop and not inside the client's call.
  if (bRealAutomation && QCoreApplication::instance())
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

IVoraApp::IVoraApp() {
  SetInterfaceInfo(QStringLiteral("voraApp"), QStringLiteral("VORA Label Application Object"));
  AddGet("Application", 1, [](AutoArgs&) { return AutoVariant(AutoObjectPtr(Served())); });
  SetMemberDoc(1, QStringLiteral("Application object"));
  AddMethod("Quit", 2, {}, [](AutoArgs&) {
    QuitStartedByClient();
    return AutoVariant();
  });
  SetMemberDoc(2, QStringLiteral("Quit application"));
  const auto message = [](AutoArgs&) { return AutoVariant(SilentError.DetailedMessage()); };
  const auto errorID = [](AutoArgs&) { return AutoVariant(SilentError.nErrorID); };
  for (int id = kVoraAppFirstMessageName; id < kVoraAppDetailedMessage; ++id)
    AddGet(QStringLiteral("Internal%1").arg(id - kVoraAppFirstMessageName + 1), id, message);
  AddGet("DetailedMessage", kVoraAppDetailedMessage, message);
  // DetailedMessage takes id 11 without using up an Internal number, hence one less here: id 10 is
  // Internal8 and id 12 is Internal9.
  for (int id = kVoraAppDetailedMessage + 1; id < kVoraAppErrorID; ++id)
    AddGet(QStringLiteral("Internal%1").arg(id - kVoraAppFirstMessageName), id, errorID);
  AddGet("ErrorID", kVoraAppErrorID, errorID);
}

// Built on the first call. The constructor must not call this directly, since the static would
// still be initialising; the Application getter calls it only when invoked.
std::shared_ptr<IVoraApp> IVoraApp::Served() {
  static const std::shared_ptr<IVoraApp> served = std::make_shared<IVoraApp>();
  return served;
}
