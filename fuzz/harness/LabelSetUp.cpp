#include "harness/LabelSetUp.h"

#include "core/TExtVoraError.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"

namespace fuzz {

void PrepareLabels() {
  static const bool prepared = [] {
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([](const ErrorReport&) { return ErrorLogServer::kIdOk; });
    return true;
  }();
  (void)prepared;
}

void ForgetErrors() { ExtVoraError.Done(); }

}  // namespace fuzz
