/*
 * Gathers the messages and details queued in ExtVoraError, sends them with an error id to the
 * error server and hands back its answer. The server proxy is created on first use and kept in a
 * static factory; fetching it clears the details it holds, so the queued details are sent after
 * the fetch and before the report. bSilentError picks between the user report and the silent one,
 * which copies its outcome into SilentError. The queue is emptied only after a report that did not
 * throw.
 */
#include "core/ErrorHandler.h"

#include "core/OutsideServerSettings.h"
#include "core/RunLog.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "platform/MessageBox.h"

#include <QStringList>

TSilentError SilentError;
bool bSilentError = false;

namespace {

constexpr const char* kErrorServerProgId = "VLog5.ErrorHandler";
constexpr const char* kSilentErrorProgId = "VLog5.SilentError";
constexpr qint32 kServerProductMode = 2;
constexpr qint32 kFullText = 1;

// Fetches the proxy and, as a side effect of GetFactory, clears its details, so call it before
// SendQueuedDetails. Language and help file count only when the proxy is created; later changes
// wait for ReleaseFactory.
TIErrorHandlerProxy* BoundErrorServer() {
  const OutsideServerSettings& settings = ServerSettings();
  return TErrorHandlerFactory::GetFactory(OutsideServerSettings::kProduct, settings.languageId,
                                          settings.helpFile);
}

QStringList QueuedMessages() {
  QStringList messages;
  messages.reserve(TExtVoraError::kMaxEntries);
  for (int i = 0; i < ExtVoraError.GetStringCount(); ++i) {
    TVoraContents text, caption;
    ExtVoraError.GetMessageA(i, text, caption);
    messages << text.GetWide();
  }
  return messages;
}

void SendQueuedDetails(const TIErrorHandlerProxy& server) {
  for (int i = 0; i < ExtVoraError.GetErrorCount(); ++i) {
    int id = 0;
    TVoraContents text;
    ExtVoraError.GetError(id, text, i);
    server.AddErrorDetail(id, text.GetWide());
  }
}

// Silent reports keep the messages apart on lines of their own from the third one on; the
// first two run together as the server's normal reports do.
QString JoinedForSilentReport(const QStringList& messages) {
  QString joined;
  // Messages A, B, C and D become "AB\r\nC\r\nD": the break goes in front of index 2 and later.
  for (qsizetype i = 0; i < messages.size(); ++i) {
    if (i >= 2)
      joined += QStringLiteral("\r\n");
    joined += messages[i];
  }
  return joined;
}

// Must follow the report, which fills the silent object. The fields are overwritten, so
// SilentError describes the latest silent report.
void ReadBackSilentOutcome(const TISilentErrorProxy& silent) {
  SilentError.nErrorID = silent.GetErrorID();
  QString message, detailed;
  silent.ErrorMessageEx(message, kFullText);
  silent.DetailedMessageEx(detailed, kFullText);
  SilentError.sErrorMessage = message;
  SilentError.sDetailedMessage = detailed;
}

} // namespace

TIErrorHandlerProxy* TErrorHandlerFactory::GetFactory(qint32 product, qint32 languageId,
                                                      const QString& helpFile) {
  if (!Factory) {
    // The proxy stays local until the setup calls have returned, so an exception destroys it and
    // Factory stays null.
    auto proxy = std::make_unique<TIErrorHandlerProxy>();
    proxy->Bind(QString::fromLatin1(kErrorServerProgId));
    proxy->Init(product, languageId, helpFile);
    proxy->SetProduct(kServerProductMode);
    Factory = std::move(proxy);
  }
  // This runs for a reused proxy too, or details of an earlier report would join the next one.
  Factory->ClearDetailedErrors();
  return Factory.get();
}

void TErrorHandlerFactory::ReleaseFactory() { Factory.reset(); }

TISilentErrorProxy* TSilentErrorFactory::GetFactory() {
  if (!Factory) {
    auto proxy = std::make_unique<TISilentErrorProxy>();
    proxy->Bind(QString::fromLatin1(kSilentErrorProgId));
    Factory = std::move(proxy);
  }
  return Factory.get();
}

void TSilentErrorFactory::ReleaseFactory() { Factory.reset(); }

namespace {

qint32 ReportToUser(qint32 owner, qint32 id, const QString& text, const QStringList& messages, qint32& answer) {
  const TIErrorHandlerProxy* server = BoundErrorServer();
  SendQueuedDetails(*server);
  // Each queued message on a line of its own: a session's words and its error code do not run together.
  return server->ErrorHandler(owner, id, text, messages.join(QLatin1Char('\n')), nullptr, answer);
}

qint32 ReportSilently(qint32 owner, qint32 id, const QString& text, const QStringList& messages, qint32& answer) {
  // Fetched first: if this bind throws, no details have gone to the error server yet.
  const TISilentErrorProxy* silent = TSilentErrorFactory::GetFactory();
  const TIErrorHandlerProxy* server = BoundErrorServer();
  SendQueuedDetails(*server);
  const qint32 outcome =
      server->ErrorHandler(owner, id, text, JoinedForSilentReport(messages), silent->Object(), answer);
  ReadBackSilentOutcome(*silent);
  return outcome;
}

} // namespace

long ErrorHandler(int id, HWND owner, long* result, const char* text) {
  return ErrorHandler(id, owner, result, text ? TVoraContents(text).GetWide() : QString());
}

long ErrorHandler(int id, HWND owner, long* result, const QString& insert) {
  if (!owner)
    owner = ServerSettings().mainWindow;
  const QStringList messages = QueuedMessages();
  if (id == kErrorWithoutId)
    id = kGeneralErrorId;
  const qint32 ownerId = static_cast<qint32>(owner);
  // The caller's value goes in as the starting answer, 0 without a result pointer, and is replaced
  // only after success.
  qint32 answer = result ? static_cast<qint32>(*result) : 0;
  qint32 outcome = 0;
  try {
    outcome = bSilentError ? ReportSilently(ownerId, id, insert, messages, answer)
                           : ReportToUser(ownerId, id, insert, messages, answer);
  } catch (const AutoError& error) {
    // The caller gets the failure; the run log keeps what could not be reported.
    WriteLog(".....Error %d could not be reported: %s\r\n", id, error.Text().toUtf8().constData());
    throw;
  }
  if (result)
    *result = answer;
  // An exception skips this line, so the queued entries go out again with the next report unless
  // something else empties the queue.
  ExtVoraError.Done();
  return outcome;
}

long GetErrorMessage(int id, TVoraContents& out, const TVoraContents& parameter) {
  const TIErrorHandlerProxy* server = BoundErrorServer();
  QString text;
  const qint32 outcome = server->GetErrorMessage(id, parameter.GetWide(), text);
  // Assigned after the call, so a throw leaves out as it was.
  out = TVoraContents(text);
  return outcome;
}

void InformUser(int id, HWND owner, const QString& text) {
  // Returning here also avoids binding the server while errors are silent.
  if (bSilentError)
    return;
  TVoraContents message;
  try {
    GetErrorMessage(id, message, TVoraContents(text));
  } catch (const AutoError& error) {
    WriteLog(".....Message %d could not be composed: %s\r\n", id, error.Text().toUtf8().constData());
    return;
  }
  MessageBox(owner ? owner : ServerSettings().mainWindow, message.GetWide(), QStringLiteral("tandrel"),
             MB_OK | MB_ICONINFORMATION);
}

long GetErrorMessage(int id, TVoraContents& out) { return GetErrorMessage(id, out, TVoraContents()); }
