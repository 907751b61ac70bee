#include "functions/TIVCPLib4Proxy.h"

namespace {

enum MemberId {
  kInit = 1,
  kGetFunctionName = 2,
  kGetCPName = 3,
  kIsFunction = 4,
  kIsContentsProvider = 5,
  kGetInternalName = 21,
  kHasSetup = 24,
  kGetSetupName = 25,
  kNeedsLabelStorage = 26,
  kGetSetupNameEx = 201,
  kGetFunctionNameEx = 202,
  kGetCPNameEx = 203,
  kGetInternalNameEx = 205,
};

}  // namespace

long TIVCPLib4Proxy::Init(long interfaceVersion, long languageId, long oem, const QString& helpFile) const {
  return Call(kInit, {AutoVariant(qint32(interfaceVersion)), AutoVariant(qint32(languageId)),
                      AutoVariant(qint32(oem)), AutoVariant(helpFile)})
      .ToLong();
}

QString TIVCPLib4Proxy::GetFunctionName() const { return Get(kGetFunctionName).ToString(); }
QString TIVCPLib4Proxy::GetCPName() const { return Get(kGetCPName).ToString(); }
long TIVCPLib4Proxy::IsFunction() const { return Get(kIsFunction).ToLong(); }
long TIVCPLib4Proxy::IsContentsProvider() const { return Get(kIsContentsProvider).ToLong(); }
QString TIVCPLib4Proxy::GetInternalName() const { return Get(kGetInternalName).ToString(); }
long TIVCPLib4Proxy::HasSetup() const { return Get(kHasSetup).ToLong(); }
QString TIVCPLib4Proxy::GetSetupName() const { return Get(kGetSetupName).ToString(); }
long TIVCPLib4Proxy::NeedsLabelStorage() const { return Get(kNeedsLabelStorage).ToLong(); }
void TIVCPLib4Proxy::GetSetupNameEx(QString& out) const { CallWithText(kGetSetupNameEx, {}, out); }
void TIVCPLib4Proxy::GetFunctionNameEx(QString& out) const { CallWithText(kGetFunctionNameEx, {}, out); }
void TIVCPLib4Proxy::GetCPNameEx(QString& out) const { CallWithText(kGetCPNameEx, {}, out); }
void TIVCPLib4Proxy::GetInternalNameEx(QString& out) const { CallWithText(kGetInternalNameEx, {}, out); }
