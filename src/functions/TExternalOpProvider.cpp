/*
 * Keeps the table of plug-in providers and decides when one really has to be bound.
 * StartExtOpProvider fills a slot and runs Init, which takes the provider's facts from the
 * registry cache, or else binds the provider, asks it, writes the cache and lets it go again.
 * GetProvider binds on first use and keeps the proxy. Both paths end in WriteCache, which needs a
 * bound proxy and a settled InterfaceVersion, because it fetches the names itself.
 */
#include "functions/TExternalOpProvider.h"

#include "core/DeskTopSettings.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "platform/AutoError.h"
#include "platform/CodePages.h"

#include <algorithm>

std::array<std::unique_ptr<TExternalOpProvider>, TExternalOpProvider::kSlots> ExtOpProviders;

namespace {

constexpr unsigned kProviderTextLength = 255;


// Gives each provider entries of its own in the shared section: "ExtProviderCPName" and number 3
// make "ExtProviderCPName3".
QByteArray ProviderKey(const char* name, int number) { return name + QByteArray::number(number); }

// The buffer has room for 255 characters and the closing null, and the view ends at the first
// null. The default makes a missing entry an empty text.
QString ReadProviderText(TRegProfile& special, const char* name, int number) {
  char buffer[kProviderTextLength + 1];
  special.GetString(ProviderKey(name, number).constData(), buffer, sizeof buffer, "");
  return CodePages::toWide(QByteArrayView(buffer));
}

}  // namespace

void TExternalOpProvider::Init() {
  TRegProfile special = DeskTopSettings::OpenMachineWide(DeskTopSettings::Section::Special);
  // The stored version and language must be read before the writes that follow them replace the
  // marks, or the comparison below would match every time.
  const int cacheVersion = special.GetInt(ProviderKey("ExtProviderCacheVersion", ProviderNumber).constData(), 0);
  special.WriteInt(ProviderKey("ExtProviderCacheVersion", ProviderNumber).constData(), kCacheVersion);
  const int cacheLanguage = special.GetInt(ProviderKey("ExtProviderCacheLanguage", ProviderNumber).constData(), 0);
  special.WriteInt(ProviderKey("ExtProviderCacheLanguage", ProviderNumber).constData(), DeskTop.nLanguageIndex);
  // One cached name is enough. With both empty the provider is asked even though version and
  // language match, so a provider that has left no names is tried again at the next start.
  const bool named = !ReadProviderText(special, "ExtProviderCPName", ProviderNumber).isEmpty() ||
                     !ReadProviderText(special, "ExtProviderFunctionName", ProviderNumber).isEmpty();
  if (named && cacheVersion == kCacheVersion && cacheLanguage == DeskTop.nLanguageIndex) {
    ReadCache(special);
    WriteLog("....End Init\n");
    return;
  }
  BindProxy();
  if (Proxy) {
    AskProvider();
    WriteCache(special);
  }
  // The provider does not stay bound after the start. Init leaves bBindTried alone, so GetProvider
  // can still bind it later.
  ReleaseProxy();
  WriteLog("....End Init\n");
}

TIVCPLib4Proxy* TExternalOpProvider::GetProvider() {
  // After a failed first try Proxy is null and bBindTried is set, so callers get null at once
  // instead of waiting for another bind.
  if (Proxy || bBindTried)
    return Proxy.get();
  bBindTried = true;
  if (!BindProxy())
    return nullptr;
  // A provider that fails its first questions is treated as one that cannot be bound.
  try {
    // The set-up facts are not asked again here; WriteCache stores the ones Init left in the
    // fields. The version is capped, so an answer of 7 is kept as 6.
    InterfaceVersion = std::min(static_cast<int>(AskVersion()), 6);
    TRegProfile special = DeskTopSettings::OpenMachineWide(DeskTopSettings::Section::Special);
    WriteCache(special);
  } catch (const AutoError& e) {
    WriteLog(".....Bind error for %s: %s\n", CodePages::toNarrow(ClassName).constData(), e.what());
    Proxy.reset();
  }
  return Proxy.get();
}

bool TExternalOpProvider::BindProxy() {
  const QByteArray progId = CodePages::toNarrow(ClassName);
  Proxy = std::make_unique<TIVCPLib4Proxy>();
  WriteLog("....%s\r\n", progId.constData());
  try {
    Proxy->BindProvider(ClassName);
  } catch (const AutoError& e) {
    WriteLog(".....Bind error for %s: %s\n", progId.constData(), e.what());
    Proxy.reset();
  }
  return Proxy != nullptr;
}

long TExternalOpProvider::AskVersion() {
  // This first call only learns the version. A provider below 4 gets no second call, so it is
  // never told the language.
  const long version = Proxy->Init(0, 0, QString());
  if (version < 4)
    return version;
  WriteLog("....Interface version %i\r\n", static_cast<int>(version));
  // A provider that answered 8 is told 6. The callers go by what this second call returns, not by
  // the first answer.
  return Proxy->Init(std::min(version, 6L), DeskTop.GetLanguageId(), QString());
}

void TExternalOpProvider::ReadCache(TRegProfile& special) {
  const int n = ProviderNumber;
  CPName = ReadProviderText(special, "ExtProviderCPName", n);
  FunctionName = ReadProviderText(special, "ExtProviderFunctionName", n);
  bIsFunction = special.GetInt(ProviderKey("ExtProviderIsFunction", n).constData(), 0) != 0;
  bIsCP = special.GetInt(ProviderKey("ExtProviderIsCP", n).constData(), 0) != 0;
  bHasSetup = special.GetInt(ProviderKey("ExtProviderHasSetup", n).constData(), 0) != 0;
  SetupName = ReadProviderText(special, "ExtProviderSetupName", n);
  bNeedsLabelStorage = special.GetInt(ProviderKey("ExtProviderNeedsLabelStorage", n).constData(), 0) != 0;
  InternalName = ReadProviderText(special, "ExtProviderInternalName", n);
  // Without a stored version the provider counts as version 2, which is below the version the
  // contents-provider questions of TExternalOperator require.
  InterfaceVersion = special.GetInt(ProviderKey("ExtProviderInterfaceVersion", n).constData(), 2);
}

// Set-up and label storage are asked only of providers of interface version 4 and above.
void TExternalOpProvider::AskProvider() {
  InterfaceVersion = AskVersion();
  // An older provider keeps the set-up fields as they were; WriteCache then stores those values.
  if (InterfaceVersion < 4)
    return;
  bHasSetup = Proxy->HasSetup() != 0;
  if (InterfaceVersion >= 6) {
    WriteLog("....Start SetupName\r\n");
    Proxy->GetSetupNameEx(SetupName);
    WriteLog("....Get SetupName\r\n");
    WriteLog("....Free SetupName\r\n");
  } else {
    SetupName = Proxy->GetSetupName();
  }
  bNeedsLabelStorage = Proxy->NeedsLabelStorage() != 0;
  WriteLog("....NeedsLabelStorager\n");
}

// The set-up facts come from the fields and must be there beforehand. The names and the two kind
// flags are asked here, so each goes into its field and the cache together.
void TExternalOpProvider::WriteCache(TRegProfile& special) {
  const int n = ProviderNumber;
  // Version 6 and above hand texts back through the Ex members.
  auto ask = [this](QString (TIVCPLib4Proxy::*plain)() const, void (TIVCPLib4Proxy::*ex)(QString&) const) {
    QString text;
    if (InterfaceVersion >= 6)
      ((*Proxy).*ex)(text);
    else
      text = ((*Proxy).*plain)();
    return text;
  };
  auto writeText = [&](const char* name, const QString& text) {
    special.WriteString(ProviderKey(name, n).constData(), CodePages::toNarrow(text).constData());
  };
  auto writeFlag = [&](const char* name, bool flag) { special.WriteInt(ProviderKey(name, n).constData(), flag ? 1 : 0); };
  writeFlag("ExtProviderHasSetup", bHasSetup);
  writeText("ExtProviderSetupName", SetupName);
  writeFlag("ExtProviderNeedsLabelStorage", bNeedsLabelStorage);
  InternalName = ask(&TIVCPLib4Proxy::GetInternalName, &TIVCPLib4Proxy::GetInternalNameEx);
  WriteLog("....InternalName\n");
  writeText("ExtProviderInternalName", InternalName);
  CPName = ask(&TIVCPLib4Proxy::GetCPName, &TIVCPLib4Proxy::GetCPNameEx);
  WriteLog("....CPName\n");
  writeText("ExtProviderCPName", CPName);
  FunctionName = ask(&TIVCPLib4Proxy::GetFunctionName, &TIVCPLib4Proxy::GetFunctionNameEx);
  WriteLog("....FunctionName\n");
  writeText("ExtProviderFunctionName", FunctionName);
  WriteLog("....ExtProviderFunctionName\n");
  bIsFunction = Proxy->IsFunction() != 0;
  writeFlag("ExtProviderIsFunction", bIsFunction);
  WriteLog("....ExtProviderIsFunction\n");
  bIsCP = Proxy->IsContentsProvider() != 0;
  writeFlag("ExtProviderIsCP", bIsCP);
  WriteLog("....ExtProviderIsCP\n");
  special.WriteInt(ProviderKey("ExtProviderInterfaceVersion", n).constData(), InterfaceVersion);
  WriteLog("....ExtProviderInterfaceVersion\n");
}

void TExternalOpProvider::ReleaseProxy() {
  // Unbind needs the live proxy, so it comes before the reset. Without a proxy only the log
  // entries are written.
  if (Proxy)
    Proxy->Unbind();
  Proxy.reset();
  WriteLog("....Delete Provider\n");
  WriteLog("....CoFreeUnusedLibraries\n");
}

int GetExtProviderInx(const QString& name) {
  for (int slot = 0; slot < TExternalOpProvider::kSlots; ++slot) {
    const auto& provider = ExtOpProviders[static_cast<size_t>(slot)];
    // Slots may be empty, so the pointer is tested first. With two providers of the same name the
    // lower slot wins.
    if (provider && provider->InternalName.compare(name, Qt::CaseInsensitive) == 0)
      return slot;
  }
  return -1;
}

void StartExtOpProvider(int number, const QString& className) {
  try {
    WriteLog("Create...\r\n");
    // Number 1 goes to index 0 and 15 to index 14; the caller must keep to that range. A provider
    // already in the slot is destroyed.
    auto& slot = ExtOpProviders[number - 1];
    slot = std::make_unique<TExternalOpProvider>();
    WriteLog("Set Num...\r\n");
    slot->ProviderNumber = number;
    WriteLog("ClassName: %s\r\n", className.toUtf8().constData());
    slot->ClassName = className;
    WriteLog("Calling INIT\r\n");
    // Number and class name must be set by now, since Init builds its registry keys from one and
    // binds by the other. If Init throws, the provider stays in its slot.
    slot->Init();
    WriteLog("INIT OK\r\n");
  } catch (const std::exception& e) {
    WriteLog("Contents Provider Error: %s\r\n", e.what());
  }
}

void ReleaseExtOpProviders() {
  for (auto& provider : ExtOpProviders)
    provider.reset();
}

// The table keeps ownership, so the pointer is good only until the slot is refilled or
// ReleaseExtOpProviders runs.
TExternalOpProvider* GetExtProvider(const QString& name) {
  const int slot = GetExtProviderInx(name);
  return slot < 0 ? nullptr : ExtOpProviders[static_cast<size_t>(slot)].get();
}
