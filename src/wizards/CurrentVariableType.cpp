/*
 * Holds the preset shared by the wizards; it starts as no preset.
 */
#include "wizards/CurrentVariableType.h"

int CurrentVariableType = kNoVariableType;
