/*
 * Keeps one installed pointer and answers with a static base-class object while it is null;
 * installing null restores that fallback.
 */
#include "dialogs/ClientDialogs.h"

namespace {

ClientDialogs*& Installed() {
  static ClientDialogs* dialogs = nullptr;
  return dialogs;
}

}  // namespace

ClientDialogs& CurrentClientDialogs() {
  static ClientDialogs cancelling;
  return Installed() ? *Installed() : cancelling;
}

void InstallClientDialogs(ClientDialogs* dialogs) { Installed() = dialogs; }
