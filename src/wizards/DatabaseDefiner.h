#pragma once
// Who defines the label's database when an object wizard's "Define database..." button is pressed:
// the main frame's database bar, for the wizard's label, over the wizard's window. The shell installs it while its frame
// lives; each new text or barcode wizard takes the one installed then. Without one the button does
// nothing.

#include "platform/WindowHandle.h"

#include <functional>

class TLabel;

using DatabaseDefiner = std::function<void(HWND owner, TLabel& label)>;

void InstallDatabaseDefiner(DatabaseDefiner definer);
const DatabaseDefiner& InstalledDatabaseDefiner();
