/*
 * Picks the variable class by input type; both clock kinds share TClockVar, which tells them apart
 * by InputType.
 */
#include "variables/NewVar.h"

#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"

TVar* NewVarOfKind(TLabel* label, int inputType) {
  switch (inputType) {
  case InputPrompted:
    return new TPromptVar(label);
  case InputComputerClock:
  case InputPrinterClock:
    return new TClockVar(label);
  default:
    return new TVar(label);
  }
}
