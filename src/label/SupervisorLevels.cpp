// The evaluation levels of a label's variables and functions for a print run. A member of the
// supervisor that lives with the label, which knows the variables and functions it walks.
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "printer/TSVisor.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

bool IsComputedKind(int kind) {
  return kind == InputFunctionOutput || kind == InputDatabaseField || kind == InputRichText;
}

// A variable that a function, a database or a rich text fills waits for its function's level.
bool IsComputedVar(const TVar& var) {
  return IsComputedKind(var.InputType) || (var.InputType == InputOverloaded && IsComputedKind(var.SavedInputType));
}

// The level the function gets once every input has one; -1 while one still waits.
int ReadyLevel(const TOperator& op, const TVar* quantity) {
  int highest = 0;
  for (const TVar* input : op.InputVars) {
    if (input->Level < 0)
      return -1;
    highest = std::max(highest, input->Level);
  }
  // A function that decides the print quantity also follows the quantity variable, unless that
  // variable is made from the function.
  if (op.BasedOnQuantity && quantity && !quantity->DependsOn(op)) {
    if (quantity->Level < 0)
      return -1;
    highest = std::max(highest, quantity->Level);
  }
  return highest + 1;
}

}  // namespace

int TSVisor::SetupVariableLevels(TLabel& label) const {
  const TVar* quantity = nullptr;
  for (TVar* var : label.GetVariables()) {
    var->Level = IsComputedVar(*var) ? -1 : 0;
    if (var->bVarQuantity && !quantity)
      quantity = var;
  }
  for (TOperator* op : label.GetOperators())
    op->Level = -1;
  int highest = 0;
  for (bool changed = true; changed;) {
    changed = false;
    for (TOperator* op : label.GetOperators()) {
      if (op->Level != -1 || !op->IsUsed(false))
        continue;
      const int level = ReadyLevel(*op, quantity);
      if (level < 0)
        continue;
      op->Level = level;
      for (TVar* output : op->OutputVars)
        output->Level = level;
      highest = std::max(highest, level);
      changed = true;
    }
  }
  return highest;
}
