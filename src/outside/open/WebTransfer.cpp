// The module libtandrel_web.so (WebTransfer.h): Qt Network's side of VoraOpen.

#include "outside/open/WebTransfer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

// Blocks the caller in a local event loop until the reply ends; the manager and the reply live
// only for this call.
extern "C" __attribute__((visibility("default"))) WebTransferEnd tandrel_web_transfer(const WebTransfer& transfer,
                                                                                      QString* error) {
  // The entry point's type is the one the program calls through.
  static_assert(std::is_same_v<decltype(&tandrel_web_transfer), WebTransferEntry>);
  QNetworkAccessManager manager;
  // Redirects are followed, but not from https down to http.
  manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkRequest request(transfer.url);
  request.setTransferTimeout(transfer.timeoutMs);
  std::unique_ptr<QNetworkReply> reply(transfer.upload
                                           ? manager.sendCustomRequest(request, transfer.verb, *transfer.upload)
                                           : manager.sendCustomRequest(request, transfer.verb));
  QEventLoop loop;
  bool tooLarge = false;
  QByteArray* body = transfer.body;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    if (!body)
      return;
    // Checked before appending, so a chunk that would pass the limit is never added.
    if (body->size() + chunk.size() > transfer.maxBodyBytes) {
      // Set before abort(), which itself ends the reply with an error; the flag is what tells
      // TooLarge from Failed.
      tooLarge = true;
      reply->abort();
      return;
    }
    body->append(chunk);
  });
  // A reply that has already finished would not signal again, and the loop would never quit.
  if (!reply->isFinished())
    loop.exec();
  if (tooLarge)
    return WebTransferEnd::TooLarge;
  if (body)
    body->append(reply->readAll());
  // Without an HTTP status this is 0, which counts as failed.
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
    *error = reply->errorString();
    return WebTransferEnd::Failed;
  }
  return WebTransferEnd::Done;
}
