#pragma once
// Sending documents by mail: the desktop's mail program is asked, through xdg-email, to compose a
// message with the documents attached. xdg-email runs beside the program (it may wait while the
// mail program it started stays open); when it ends in failure, as it does on a desktop without a
// program for e-mail, the failure handler gets what it wrote to its error output (the first 4 KB).
// A run still going when the mailer goes is stopped; the mail program it started stays open.

#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QProcess;

// The mail program cannot be reached.
class TMailerUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TMailer {
public:
  // Throws TMailerUnavailable when xdg-email is not installed.
  TMailer();
  ~TMailer();
  TMailer(const TMailer&) = delete;
  TMailer& operator=(const TMailer&) = delete;

  // Called from the event loop when xdg-email could not compose a message; reason: its error output.
  using FailureHandler = std::function<void(const QString& reason)>;
  void SetFailureHandler(FailureHandler handler) { failed = std::move(handler); }

  // Whether a mail program can be asked: xdg-email is on the search path.
  static bool IsMAPIAvailable();
  // The names a message shows for paths separated by ";" or line feeds: each path's file name
  // followed by ";", at most 1,023 characters in all.
  static QString DocumentNames(const QString& paths);
  // Composes a message with the documents of paths attached (names: shown names, built from the
  // paths when null). 0 when xdg-email was started, 2 (failure) otherwise; a failure of xdg-email
  // itself comes later, through the failure handler.
  long SendDocuments(HWND parent, const QString& paths, const QString* names, unsigned reserved);
  // The arguments last handed to xdg-email.
  const QStringList& LastArguments() const { return lastArguments; }

  // The number of xdg-email runs that have not ended yet.
  size_t Running() const { return running.size(); }

private:
  void Ended(QProcess* process);

  QString program;
  QStringList lastArguments;
  FailureHandler failed;
  std::vector<std::unique_ptr<QProcess>> running;
};
