#pragma once
// Registers the stand-ins of the maker's outside automation servers under their ProgIDs, and the
// program's own in-process server libraries (docs/servers.md) with their file names.
// Servers whose subsystem is not there yet are registered as not available, so that binding
// them fails with a clear error.

#include "platform/AutoRegistry.h"

void RegisterOutsideServers(AutoRegistry& registry);

// The factory of a server that is not there: creating it throws AutoError NotAvailable naming what.
AutoRegistry::Factory NotAvailableServer(const QString& what);
