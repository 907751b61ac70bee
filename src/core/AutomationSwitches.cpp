/*
 * Defines the one shared set of switches, whose flags start off.
 */
#include "core/AutomationSwitches.h"

TAutomationSwitches AutomationSwitches;
