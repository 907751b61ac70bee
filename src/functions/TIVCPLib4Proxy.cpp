/*
 * Turns each C++ call into an automation call by numeric member id and converts the answer to long
 * or QString. BindProvider comes first, because the other members talk to the object it binds;
 * Init then settles the interface version. Plain members go through Get, Put or Call. Members with
 * by-reference arguments use CallWithText, or build an AutoArgs list, Invoke it and read the
 * changed entries back.
 */
#include "functions/TIVCPLib4Proxy.h"

#include "platform/AutoRegistry.h"

namespace {

// These numbers are the contract with the provider: calls are sent by id and not by name, so
// renumbering an entry would reach another member. The gaps, such as 20 and 27, are ids this proxy
// does not use, so the values must stay explicit.
enum MemberId {
  kInit = 1,
  kGetFunctionName = 2,
  kGetCPName = 3,
  kIsFunction = 4,
  kIsContentsProvider = 5,
  kSetLabelItfc = 6,
  kSetFunctionItfc = 7,
  kSetObjectItfc = 8,
  kEvaluate = 19,
  kGetInternalName = 21,
  kGetErrorMessage = 22,
  kClearItfcs = 23,
  kHasSetup = 24,
  kGetSetupName = 25,
  kNeedsLabelStorage = 26,
  kStorageFileName = 28,
  kIsElementCurrentlyFixed = 29,
  kFixedData = 30,
  kHasAdditionalListPropertyPage = 31,
  kShowListPropertyPage = 32,
  kGetSelectedListElement = 33,
  kHasListOfValues = 34,
  kGetListOfValues = 35,
  kGetOrder = 36,
  kIsDefaultCPForElement = 38,
  kGetSetupNameEx = 201,
  kGetFunctionNameEx = 202,
  kGetCPNameEx = 203,
  kGetInternalNameEx = 205,
  kStorageFileNameEx = 206,
  kFixedDataEx = 207,
  kGetSelectedListElementEx = 208,
  kGetListOfValuesEx = 209,
};

// The size of long differs between platforms, so the cast fixes the argument at 32 bits. A value
// outside that range does not survive it.
AutoVariant LongArg(long value) { return AutoVariant(static_cast<qint32>(value)); }

}  // namespace

// The registered server is tried first, so it wins over a plug-in with the same ProgID;
// CreatePlugin runs only when the registry does not know the name.
void TIVCPLib4Proxy::BindProvider(const QString& progId) {
  AutoRegistry& registry = AutoRegistry::Instance();
  if (registry.IsRegistered(progId))
    Bind(progId);
  else
    Bind(registry.CreatePlugin(progId));
}

// The row goes in as the third of four arguments: Init(6, 1, path) sends 6, 1, 10, path. Callers
// cannot override it.
long TIVCPLib4Proxy::Init(long interfaceVersion, long languageId, const QString& helpFile) const {
  return Call(kInit, {LongArg(interfaceVersion), LongArg(languageId), LongArg(kOemRow), AutoVariant(helpFile)}).ToLong();
}

QString TIVCPLib4Proxy::GetFunctionName() const { return Get(kGetFunctionName).ToString(); }
QString TIVCPLib4Proxy::GetCPName() const { return Get(kGetCPName).ToString(); }
long TIVCPLib4Proxy::IsFunction() const { return Get(kIsFunction).ToLong(); }
long TIVCPLib4Proxy::IsContentsProvider() const { return Get(kIsContentsProvider).ToLong(); }
void TIVCPLib4Proxy::SetLabelItfc(const AutoObjectPtr& label) const { Put(kSetLabelItfc, AutoVariant(label)); }
void TIVCPLib4Proxy::SetFunctionItfc(const AutoObjectPtr& function) const {
  Put(kSetFunctionItfc, AutoVariant(function));
}
void TIVCPLib4Proxy::SetObjectItfc(const AutoObjectPtr& object) const { Put(kSetObjectItfc, AutoVariant(object)); }
long TIVCPLib4Proxy::Evaluate() const { return Call(kEvaluate).ToLong(); }
QString TIVCPLib4Proxy::GetInternalName() const { return Get(kGetInternalName).ToString(); }
QString TIVCPLib4Proxy::GetErrorMessage(long code) const { return Call(kGetErrorMessage, {LongArg(code)}).ToString(); }
void TIVCPLib4Proxy::ClearItfcs() const { Call(kClearItfcs); }
// Whether a yes/no question is a property or a method is part of the provider's interface: this
// one is read with Get, while HasListOfValues uses Call. Keep the kind when editing.
long TIVCPLib4Proxy::HasSetup() const { return Get(kHasSetup).ToLong(); }
QString TIVCPLib4Proxy::GetSetupName() const { return Get(kGetSetupName).ToString(); }
long TIVCPLib4Proxy::NeedsLabelStorage() const { return Get(kNeedsLabelStorage).ToLong(); }
void TIVCPLib4Proxy::SetStorageFileName(const QString& path) const { Put(kStorageFileName, AutoVariant(path)); }

long TIVCPLib4Proxy::IsElementCurrentlyFixed(const AutoObjectPtr& function, const AutoObjectPtr& variable,
                                             long flag) const {
  return Call(kIsElementCurrentlyFixed, {AutoVariant(function), AutoVariant(variable), LongArg(flag)}).ToLong();
}

// Reading and writing share member 30 and differ only in Get or Put. FixedDataEx covers both with
// one method call and a direction.
QString TIVCPLib4Proxy::GetFixedData() const { return Get(kFixedData).ToString(); }
void TIVCPLib4Proxy::SetFixedData(const QString& data) const { Put(kFixedData, AutoVariant(data)); }
long TIVCPLib4Proxy::HasAdditionalListPropertyPage() const { return Call(kHasAdditionalListPropertyPage).ToLong(); }
long TIVCPLib4Proxy::ShowListPropertyPage(long data) const { return Call(kShowListPropertyPage, {LongArg(data)}).ToLong(); }
QString TIVCPLib4Proxy::GetSelectedListElement() const { return Get(kGetSelectedListElement).ToString(); }
long TIVCPLib4Proxy::HasListOfValues() const { return Call(kHasListOfValues).ToLong(); }
QString TIVCPLib4Proxy::GetListOfValues() const { return Get(kGetListOfValues).ToString(); }
long TIVCPLib4Proxy::GetOrder() const { return Call(kGetOrder).ToLong(); }

// The caller's answer travels in as the second argument and is overwritten from the same slot
// after the call. The list therefore needs a name that outlives Invoke; a temporary list, as the
// Call members pass, would lose the provider's change.
long TIVCPLib4Proxy::IsDefaultCPForElement(const AutoObjectPtr& object, long& answer) const {
  AutoArgs args{AutoVariant(object), LongArg(answer)};
  const long result = Invoke(kIsDefaultCPForElement, AutoCallKind::Method, args).ToLong();
  answer = args[1].ToLong();
  return result;
}

// The empty braces mean that nothing but the text is sent. These forms return void, so the text is
// all the caller learns.
void TIVCPLib4Proxy::GetSetupNameEx(QString& out) const { CallWithText(kGetSetupNameEx, {}, out); }
void TIVCPLib4Proxy::GetFunctionNameEx(QString& out) const { CallWithText(kGetFunctionNameEx, {}, out); }
void TIVCPLib4Proxy::GetCPNameEx(QString& out) const { CallWithText(kGetCPNameEx, {}, out); }
void TIVCPLib4Proxy::GetInternalNameEx(QString& out) const { CallWithText(kGetInternalNameEx, {}, out); }

void TIVCPLib4Proxy::StorageFileNameEx(QString& text, Direction direction) const {
  CallWithDirectedText(kStorageFileNameEx, text, direction);
}

void TIVCPLib4Proxy::FixedDataEx(QString& text, Direction direction) const {
  CallWithDirectedText(kFixedDataEx, text, direction);
}

void TIVCPLib4Proxy::GetSelectedListElementEx(QString& out) const { CallWithText(kGetSelectedListElementEx, {}, out); }
void TIVCPLib4Proxy::GetListOfValuesEx(QString& out) const { CallWithText(kGetListOfValuesEx, {}, out); }

// The text is copied back for both directions, so even after ToProvider the caller's string holds
// whatever the provider left in slot 0. Pass a copy if the original must survive. The provider's
// return value is dropped.
void TIVCPLib4Proxy::CallWithDirectedText(int id, QString& text, Direction direction) const {
  AutoArgs args{AutoVariant(text), LongArg(direction)};
  Invoke(id, AutoCallKind::Method, args);
  text = args[0].ToString();
}
