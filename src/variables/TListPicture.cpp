/*
 * Reads the entries of a list from Picture field by field and accepts a value that equals one of
 * them.
 */
#include "variables/TListPicture.h"

#include "core/DelimitedField.h"

#include <algorithm>

QStringList TListPicture::Entries() const {
  QStringList entries;
  for (int field = 1;; ++field) {
    const QString entry = GetDelimitedField(Picture, field, QChar(u'"'), QChar(u','));
    // The first empty field ends the list, so fields behind it do not count.
    if (entry.isEmpty())
      return entries;
    entries.append(entry);
  }
}

bool TListPicture::StringOK(const TVoraContents& value) {
  const QStringList entries = Entries();
  return std::any_of(entries.cbegin(), entries.cend(),
                     [&value](const QString& entry) { return TVoraContents(entry) == value; });
}
