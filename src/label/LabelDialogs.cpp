#include "label/LabelDialogs.h"

namespace {
LabelDialogs* installed = nullptr;
}

LabelDialogs* InstalledLabelDialogs() { return installed; }
void InstallLabelDialogs(LabelDialogs* dialogs) { installed = dialogs; }
