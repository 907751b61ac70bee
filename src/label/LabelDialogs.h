#pragma once
// The dialogs and wizards that editing, setting up and printing a label open: the object wizards,
// the label set-up, the guide-line dialog, the choice of a printer and the like. They belong to the
// user-interface library, which installs them; the label reaches them only through this interface.
// Every member answers as on Cancel unless the installed dialogs override it, so without dialogs
// (a label printed from a job file or an automation client) the label acts as on Cancel. Tests
// install scripted answers.

#include "platform/WindowHandle.h"

#include <QString>

struct TGuideLine;

class LabelDialogs {
public:
  virtual ~LabelDialogs() = default;

#include "platform/WindowHandle.h"

#include <QString>

struct TGuideLine;
};

// The installed dialogs, or none. The caller keeps them alive while they are installed.
LabelDialogs* InstalledLabelDialogs();
void InstallLabelDialogs(LabelDialogs* dialogs);
