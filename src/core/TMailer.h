#pragma once
// Sending documents by mail: the desktop's mail program is asked, through xdg-email, to compose a
// message with the documents attached.

#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>

#include <stdexcept>

// The mail program cannot be reached.
class TMailerUnavailable : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TMailer {
public:
  // Throws TMailerUnavailable when xdg-email is not installed.
  TMailer();

  // Whether a mail program can be asked: xdg-email is on the search path.
  static bool IsMAPIAvailable();
  // The names a message shows for paths separated by ";" or line feeds: each path's file name
  // followed by ";", at most 1,023 characters in all.
  static QString DocumentNames(const QString& paths);
  // Composes a message with the documents of paths attached (names: shown names, built from the
  // paths when null). 0 when the mail program was started, 2 (failure) otherwise.
  long SendDocuments(HWND parent, const QString& paths, const QString* names, unsigned reserved);
  // The arguments last handed to xdg-email.
  const QStringList& LastArguments() const { return lastArguments; }

private:
  QString program;
  QStringList lastArguments;
};
