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
};

extern TSilentError SilentError;
// Set around automation calls and unattended runs: reports go to the silent-error object.
extern bool bSilentError;
