#pragma once
// Registers the stand-ins of the maker's outside automation servers under their ProgIDs.
// Servers whose subsystem is not there yet are registered as not available, so that binding
// them fails with a clear error.

class AutoRegistry;

void RegisterOutsideServers(AutoRegistry& registry);
