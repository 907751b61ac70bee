#pragma once
// Who defines the label's database when an object wizard's "Define database..." button is pressed:
// the main frame's database bar, over the wizard's window. The shell installs it while its frame
// lives; each new text or barcode wizard takes the one installed then. Without one the button does
// nothing.

#include "platform/WindowHandle.h"

#include <functional>

using DatabaseDefiner = std::function<void(HWND owner)>;

void InstallDatabaseDefiner(DatabaseDefiner definer);
const DatabaseDefiner& InstalledDatabaseDefiner();
