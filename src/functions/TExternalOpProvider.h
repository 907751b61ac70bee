#pragma once
// A plug-in function provider: an outside automation server listed in the registry section "Special"
// by its ProgID. What it says about itself is cached in the same section, so that it is bound only
// when it is first needed. The program keeps up to 15 of them, loaded with the preferences.

#include "functions/TIVCPLib4Proxy.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class TRegProfile;

class TExternalOpProvider {
public:
  static constexpr int kSlots = 15;
  static constexpr int kCacheVersion = 2;

  // Fills the provider from the registry cache when the cache was written by this cache version for
  // the selected language module; otherwise asks the provider itself.
  void Init();
  // The bound proxy, bound and asked for its names on first use; none when that bind failed. A
  // failed bind is not tried again.
  TIVCPLib4Proxy* GetProvider();

  std::int32_t InterfaceVersion = 0;
  std::int32_t ProviderNumber = 0;
  QString ClassName;
  QString InternalName;
  QString CPName;
  QString FunctionName;
  bool bIsFunction = false;
  bool bIsCP = false;
  bool bHasSetup = false;
  bool bNeedsLabelStorage = false;
  QString SetupName;
  std::unique_ptr<TIVCPLib4Proxy> Proxy;
  bool bBindTried = false;

private:
  // Makes and binds the proxy; on failure logs the error and leaves no proxy.
  bool BindProxy();
  // The provider's interface version; a provider of version 4 and above is told the version used
  // (at most 6) and the user-interface language, and answers the version it takes.
  long AskVersion();
  void ReadCache(TRegProfile& special);
  // Asks the bound provider for its facts and writes them to the cache.
  void AskProvider();
  void WriteCache(TRegProfile& special);
  void ReleaseProxy();
};

// The program-wide provider table; a slot holds a provider or nothing.
extern std::array<std::unique_ptr<TExternalOpProvider>, TExternalOpProvider::kSlots> ExtOpProviders;

// Makes, numbers and starts the provider of slot number (1 to 15), with its run-log entries; a failure
// is logged, and the start goes on with the next provider.
void StartExtOpProvider(int number, const QString& className);
void ReleaseExtOpProviders();

// The first provider whose internal name equals name, ignoring case, or null.
TExternalOpProvider* GetExtProvider(const QString& name);
// The slot (0 to 14) of that provider, or -1.
int GetExtProviderInx(const QString& name);
