#include "functions/TExternalOpProvider.h"

#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "platform/CodePages.h"

std::array<std::unique_ptr<TExternalOpProvider>, TExternalOpProvider::kSlots> ExtOpProviders;

namespace {

constexpr unsigned kTextLength = 255;

QByteArray Key(const char* name, int number) { return name + QByteArray::number(number); }

QString ReadText(TRegProfile& special, const char* name, int number) {
  char buffer[kTextLength + 1];
  special.GetString(Key(name, number).constData(), buffer, sizeof buffer, "");
  return CodePages::toWide(QByteArrayView(buffer));
}

}  // namespace

void TExternalOpProvider::Init() {
  TRegProfile special("Special", false, false, true, false);
  const int cacheVersion = special.GetInt(Key("ExtProviderCacheVersion", ProviderNumber).constData(), 0);
  special.WriteInt(Key("ExtProviderCacheVersion", ProviderNumber).constData(), kCacheVersion);
  const int cacheLanguage = special.GetInt(Key("ExtProviderCacheLanguage", ProviderNumber).constData(), 0);
  special.WriteInt(Key("ExtProviderCacheLanguage", ProviderNumber).constData(), DeskTop.nLanguageIndex);
  const bool named = !ReadText(special, "ExtProviderCPName", ProviderNumber).isEmpty() ||
                     !ReadText(special, "ExtProviderFunctionName", ProviderNumber).isEmpty();
  if (named && cacheVersion == kCacheVersion && cacheLanguage == DeskTop.nLanguageIndex) {
    ReadCache();
    WriteLog("....End Init\n");
    return;
  }
  // Asking the provider itself needs its automation server; until it is bound the provider keeps
  // empty facts, and its first use tries to bind it again.
  WriteLog(".....Bind error for %s: %s\n", CodePages::toNarrow(ClassName).constData(),
           "the provider's facts are not cached");
  WriteLog("....End Init\n");
}

void TExternalOpProvider::ReadCache() {
  TRegProfile special("Special", false, false, false, true);
  const int n = ProviderNumber;
  CPName = ReadText(special, "ExtProviderCPName", n);
  FunctionName = ReadText(special, "ExtProviderFunctionName", n);
  bIsFunction = special.GetInt(Key("ExtProviderIsFunction", n).constData(), 0) != 0;
  bIsCP = special.GetInt(Key("ExtProviderIsCP", n).constData(), 0) != 0;
  bHasSetup = special.GetInt(Key("ExtProviderHasSetup", n).constData(), 0) != 0;
  SetupName = ReadText(special, "ExtProviderSetupName", n);
  bNeedsLabelStorage = special.GetInt(Key("ExtProviderNeedsLabelStorage", n).constData(), 0) != 0;
  InternalName = ReadText(special, "ExtProviderInternalName", n);
  InterfaceVersion = special.GetInt(Key("ExtProviderInterfaceVersion", n).constData(), 2);
}

TExternalOpProvider* GetExtProvider(const QString& name) {
  for (const auto& provider : ExtOpProviders) {
    if (provider && provider->InternalName.compare(name, Qt::CaseInsensitive) == 0)
      return provider.get();
  }
  return nullptr;
}
