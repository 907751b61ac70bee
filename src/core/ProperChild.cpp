/*
 * Passes requests about the current child to one installed host; without a host the answer is null
 * and activation does nothing. The host is not owned here, so it must be uninstalled with null
 * before it is destroyed.
 */
#include "core/ProperChild.h"

namespace {

IProperChildHost*& Host() {
  static IProperChildHost* host = nullptr;
  return host;
}

} // namespace

void InstallProperChildHost(IProperChildHost* host) { Host() = host; }

IProperChildHost* GetProperChildHost() { return Host(); }

QObject* GetProperChild() { return Host() ? Host()->CurrentChild() : nullptr; }

void SetProperChild(QObject* child) {
  if (Host() && child)
    Host()->ActivateChild(child);
}
