/*
 * Takes a password entry into the caller's text, cut to kMaxLength, before wiping it.
 */
#include "dialogs/TPasswordDialog.h"

void TPasswordDialog::Wipe(QString& text) {
  text.fill(QChar(0));
  text.clear();
}

bool TPasswordDialog::CanClose(QString& entry) {
  const bool accepted = !entry.isEmpty();
  if (accepted)
    Password = entry.left(kMaxLength);
  Wipe(entry);
  return accepted;
}
