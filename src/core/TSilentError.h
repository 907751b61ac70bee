#pragma once
// The outcome of the last report made while errors are silent (automation clients and jobs
// without a user), kept for the automation client to read.

#include <QString>

struct TSilentError {
  qint32 nErrorID = 0; // 0: no error
  QString sErrorMessage;
  QString sDetailedMessage;

  // What an automation client reads: the texts only while an error is recorded.
  QString ErrorMessage() const { return nErrorID != 0 ? sErrorMessage : QString(); }
  QString DetailedMessage() const { return nErrorID != 0 ? sDetailedMessage : QString(); }
  // What a run without a user tells on its standard error: the message and its details on one
  // line ("error N" for a message without text); empty while no error is recorded.
  QString OneLineReport() const {
    if (nErrorID == 0)
      return {};
    const QString text = sErrorMessage.isEmpty() ? QStringLiteral("error %1").arg(nErrorID) : sErrorMessage;
    if (sDetailedMessage.startsWith(text))
      return QString(sDetailedMessage).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return sDetailedMessage.isEmpty() ? text : text + QLatin1Char(' ') + sDetailedMessage;
  }
};

extern TSilentError SilentError;
// Set around automation calls and unattended runs: reports go to the silent-error object.
extern bool bSilentError;
