/*
 * Defines the program's single registration record, filled from its default member values.
 */
#include "shell/ApplicationReg.h"

TApplicationReg ApplicationReg;
