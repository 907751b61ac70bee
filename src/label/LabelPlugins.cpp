// What plug-in providers reach of a label: their storages.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "functions/TExternalOpProviderStorage.h"

TExternalOpProviderStorage* TLabel::GetProviderStorage(const QByteArray& name) const {
  for (const auto& storage : d->ProviderStorages) {
    if (storage && storage->StorageName == name)
      return storage.get();
  }
  return nullptr;
}
