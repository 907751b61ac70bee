#pragma once
// Client proxies of the outside error server "VLog5.ErrorHandler" and of its silent-error object
// "VLog5.SilentError". Each member invokes the server member by its fixed id.

#include "platform/TAutoProxy.h"

class TIErrorHandlerProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  qint32 GetErrorMessage(qint32 id, const QString& parameter, QString& text) const;
  qint32 ErrorHandler(qint32 owner, qint32 id, const QString& text, const QString& messages,
                      AutoObjectPtr silentError, qint32& answer) const;
  qint32 ClearDetailedErrors() const;
  qint32 AddErrorDetail(qint32 id, const QString& text) const;
  void SetProduct(qint32 product) const;
};

class TISilentErrorProxy : public TAutoProxy {
public:
  qint32 GetErrorID() const;
  void SetErrorID(qint32 id) const;
  QString GetErrorMessage() const;
  void SetErrorMessage(const QString& text) const;
  QString GetDetailedMessage() const;
  void SetDetailedMessage(const QString& text) const;
  QString GetProposedSolution() const;
  void SetProposedSolution(const QString& text) const;
  qint32 GetIsDialogAllowed() const;
  void SetIsDialogAllowed(qint32 allowed) const;
  void ErrorMessageEx(QString& text, qint32 flags) const;
  void DetailedMessageEx(QString& text, qint32 flags) const;
  void ProposedSolutionEx(QString& text, qint32 flags) const;

private:
  // The ...Ex members take the out text first, then the flags.
  void TextEx(int id, QString& text, qint32 flags) const;
};
