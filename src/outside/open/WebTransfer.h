#pragma once
// One web request (HEAD, GET or PUT) run to its end with Qt Network. It lives in the module
// libtandrel_web.so beside the program, which VoraOpen loads the first time a web location is used:
// a job that opens no web document neither loads Qt Network nor the Kerberos and proxy libraries it
// brings along.

#include <QByteArray>
#include <QString>
#include <QUrl>

struct WebTransfer {
  QUrl url;
  QByteArray verb;
  const QByteArray* upload = nullptr;  // the body sent, when there is one
  QByteArray* body = nullptr;          // receives the reply's content when given
  qint64 maxBodyBytes = 0;             // more than this is refused
  int timeoutMs = 0;                   // the longest pause in the transfer
};

enum class WebTransferEnd { Done, TooLarge, Failed };

// The module's entry point, looked up by its name kWebTransferEntry. `error` says why a request
// failed (Failed).
using WebTransferEntry = WebTransferEnd (*)(const WebTransfer& transfer, QString* error);
inline constexpr char kWebTransferEntry[] = "tandrel_web_transfer";
// The module's file name, in the program's folder.
inline constexpr char kWebTransferModule[] = "libtandrel_web.so";
