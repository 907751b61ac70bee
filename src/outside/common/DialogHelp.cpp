/*
 * Keeps one process-wide help handler and passes each request to it, reporting false while the
 * handler is empty.
 */
#include "outside/common/DialogHelp.h"

#include <utility>

namespace {

// Built on first use, so a handler can be installed even during static initialisation.
DialogHelpHandler& installedHandler() {
  static DialogHelpHandler handler;
  return handler;
}

}  // namespace

void SetDialogHelpHandler(DialogHelpHandler handler) { installedHandler() = std::move(handler); }

bool RequestDialogHelp(quintptr window, int topic) {
  if (!installedHandler())
    return false;
  installedHandler()(window, topic);
  return true;
}
