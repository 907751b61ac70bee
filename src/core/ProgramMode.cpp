#include "core/ProgramMode.h"

bool bRealAutomation = false;
