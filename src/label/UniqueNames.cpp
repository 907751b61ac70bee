#include "label/UniqueNames.h"

void UniqueNames::Use(const QByteArray& name) { used_.insert(name.toLower()); }

bool UniqueNames::IsUsed(const QByteArray& name) const { return used_.contains(name.toLower()); }

QByteArray UniqueNames::Claim(const QByteArray& name) {
  QByteArray claimed = name;
  if (IsUsed(name)) {
    // Every number below the one kept was in use when it was tried, and names are never given back.
    const QByteArray key = name.toLower();
    auto next = nextNumber_.find(key);
    if (next == nextNumber_.end())
      next = nextNumber_.insert(key, 2);
    int& number = next.value();
    while (IsUsed(name + QByteArray::number(number)))
      ++number;
    claimed = name + QByteArray::number(number++);
  }
  Use(claimed);
  return claimed;
}
