/*
 * Defines the two start-mode flags, both false until other code sets them.
 */
#include "core/ProgramMode.h"

bool bRealAutomation = false;
bool bShowDialogsDuringAutomation = false;
