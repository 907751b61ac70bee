/*
 * Keeps the one installed definer in a function-local static, empty until something is installed.
 */
#include "wizards/DatabaseDefiner.h"

namespace {

DatabaseDefiner& Installed() {
  static DatabaseDefiner definer;
  return definer;
}

}  // namespace

void InstallDatabaseDefiner(DatabaseDefiner definer) { Installed() = std::move(definer); }

const DatabaseDefiner& InstalledDatabaseDefiner() { return Installed(); }
