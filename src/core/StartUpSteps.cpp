/*
 * Hands out one shared step table, built on the first call.
 */
#include "core/StartUpSteps.h"

StartUpSteps& ProgramStartUpSteps() {
  static StartUpSteps steps;
  return steps;
}
