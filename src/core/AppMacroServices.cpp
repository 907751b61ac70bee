/*
 * Keeps one non-owning pointer to the application's services, so an installed object must be
 * replaced through Install before it is destroyed.
 */
#include "core/AppMacroServices.h"

namespace {
AppMacroServices DefaultAppMacroServices;
AppMacroServices* InstalledAppMacroServices = nullptr;
} // namespace

AppMacroServices& AppMacroServices::Current() {
  return InstalledAppMacroServices ? *InstalledAppMacroServices : DefaultAppMacroServices;
}

void AppMacroServices::Install(AppMacroServices* services) { InstalledAppMacroServices = services; }
