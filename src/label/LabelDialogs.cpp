/*
 * Keeps one unowned pointer to the installed dialogs and falls back to a shared cancelling
 * instance.
 */
#include "label/LabelDialogs.h"

namespace {
LabelDialogs* installed = nullptr;
}

LabelDialogs* InstalledLabelDialogs() { return installed; }
void InstallLabelDialogs(LabelDialogs* dialogs) { installed = dialogs; }

LabelDialogs& CurrentLabelDialogs() {
  static LabelDialogs cancelling;
  return installed ? *installed : cancelling;
}
