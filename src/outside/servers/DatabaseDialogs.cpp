/*
 * Keeps one pointer to the installed dialogs without owning them.
 */
#include "outside/servers/DatabaseDialogs.h"

namespace {
DatabaseDialogs* installed = nullptr;
}

DatabaseDialogs* InstalledDatabaseDialogs() { return installed; }
void InstallDatabaseDialogs(DatabaseDialogs* dialogs) { installed = dialogs; }
