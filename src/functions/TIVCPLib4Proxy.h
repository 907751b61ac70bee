#pragma once
// The client side of a plug-in function provider's automation interface: one member per call the
// program makes, each sent by its fixed member id. Texts by reference travel in and out through
// the member's text argument; a direction of 0 hands the text to the provider, 1 asks for it.

#include "platform/TAutoProxy.h"

#include <QString>

class TIVCPLib4Proxy : public TAutoProxy {
public:
  // The third argument of Init, whatever the caller asks: the program's row in the providers' OEM
  // table.
  static constexpr long kOemRow = 10;
  enum Direction : long { ToProvider = 0, FromProvider = 1 };

  // Binds a provider: a server linked into the program under its ProgID, else the plug-in of that
  // name in the program's plug-in folder. Throws AutoError and stays unbound on failure.
  void BindProvider(const QString& progId);

  // Answers the interface version the plug-in works with.
  long Init(long interfaceVersion, long languageId, const QString& helpFile) const;
  QString GetFunctionName() const;
  QString GetCPName() const;
  long IsFunction() const;
  long IsContentsProvider() const;
  // The automation objects the provider may use until ClearItfcs.
  void SetLabelItfc(const AutoObjectPtr& label) const;
  void SetFunctionItfc(const AutoObjectPtr& function) const;
  void SetObjectItfc(const AutoObjectPtr& object) const;
  // 0 for success, else an error code whose text GetErrorMessage gives.
  long Evaluate() const;
  QString GetInternalName() const;
  QString GetErrorMessage(long code) const;
  void ClearItfcs() const;
  long HasSetup() const;
  QString GetSetupName() const;
  long NeedsLabelStorage() const;
  void SetStorageFileName(const QString& path) const;
  long IsElementCurrentlyFixed(const AutoObjectPtr& function, const AutoObjectPtr& variable, long flag) const;
  QString GetFixedData() const;
  void SetFixedData(const QString& data) const;
  long HasAdditionalListPropertyPage() const;
  long ShowListPropertyPage(long data) const;
  QString GetSelectedListElement() const;
  long HasListOfValues() const;
  QString GetListOfValues() const;
  long GetOrder() const;
  // answer is passed by reference: the provider may change it.
  long IsDefaultCPForElement(const AutoObjectPtr& object, long& answer) const;
  // The Ex forms (interface version 6 and above).
  void GetSetupNameEx(QString& out) const;
  void GetFunctionNameEx(QString& out) const;
  void GetCPNameEx(QString& out) const;
  void GetInternalNameEx(QString& out) const;
  void StorageFileNameEx(QString& text, Direction direction) const;
  void FixedDataEx(QString& text, Direction direction) const;
  void GetSelectedListElementEx(QString& out) const;
  void GetListOfValuesEx(QString& out) const;

private:
  // Sends the text by reference with the direction and takes back what the provider left in it.
  void CallWithDirectedText(int id, QString& text, Direction direction) const;
};
