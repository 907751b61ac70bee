/*
 * Hands out the installed host, or a shared do-nothing default when none is set.
 */
#include "printing/TPrintHost.h"

namespace {
TPrintHost* installedPrintHost = nullptr;
}

TPrintHost& PrintHost() {
  static TPrintHost empty;
  return installedPrintHost ? *installedPrintHost : empty;
}

void InstallPrintHost(TPrintHost* host) { installedPrintHost = host; }
