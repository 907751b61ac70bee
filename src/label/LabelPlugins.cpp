// What plug-in providers reach of a label: its automation object and their storages.

#include "label/TLabel.h"

#include "automation/ILabel.h"
#include "functions/TExternalOpProviderStorage.h"

AutoObjectPtr TLabel::GetUnknown() { return std::make_shared<ILabel>(*this); }

TExternalOpProviderStorage* TLabel::GetProviderStorage(const QByteArray& name) const {
  for (const auto& storage : ProviderStorages) {
    if (storage && storage->StorageName == name)
      return storage.get();
  }
  return nullptr;
}
