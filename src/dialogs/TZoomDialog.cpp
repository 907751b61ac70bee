/*
 * Passes the dialog to the installed runner, held in a static built on first use.
 */
#include "dialogs/TZoomDialog.h"

namespace {

TZoomDialogRun& InstalledRun() {
  static TZoomDialogRun run;
  return run;
}

}  // namespace

void TZoomDialog::SetRun(TZoomDialogRun run) { InstalledRun() = std::move(run); }

int TZoomDialog::Execute() { return InstalledRun() ? InstalledRun()(*this) : kCancel; }
