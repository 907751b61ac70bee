#pragma once
// The client side of a plug-in function provider's automation interface: one member per call, each
// sent by its fixed member id. Only the members that describe the provider are here so far.

#include "platform/TAutoProxy.h"

#include <QString>

class TIVCPLib4Proxy : public TAutoProxy {
public:
  // Answers the interface version the plug-in works with.
  long Init(long interfaceVersion, long languageId, long oem, const QString& helpFile) const;
  QString GetFunctionName() const;
  QString GetCPName() const;
  long IsFunction() const;
  long IsContentsProvider() const;
  QString GetInternalName() const;
  long HasSetup() const;
  QString GetSetupName() const;
  long NeedsLabelStorage() const;
  // The Ex forms (interface version 6 and above) hand the text back through an out argument.
  void GetSetupNameEx(QString& out) const;
  void GetFunctionNameEx(QString& out) const;
  void GetCPNameEx(QString& out) const;
  void GetInternalNameEx(QString& out) const;
};
