// The label's data view: functions evaluated at design time so that the objects show sample data.
#include "label/TLabel.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/LinkWalk.h"
#include "functions/TOperator.h"
#include "variables/TVar.h"

#include <vector>

namespace {

// The data view shows sample values instead of picture texts.
constexpr int kDataViewMode = 1;

// Close, Init and F of the function; the outputs keep what F gave them for the view, or nothing
// when it failed.
void Evaluate(TOperator& op) {
  op.Close();
  for (TVar* output : op.OutputVars)
    output->LastSetValue.Clear();
  int result = op.Init(1, false);
  if (result == 0)
    result = op.F();
  for (TVar* output : op.OutputVars) {
    if (result != 0)
      output->LastSetValue.Clear();
    else if (output->LastSetValue.IsEmpty())
      output->LastSetValue = output->CurrentValue;
  }
  ExtVoraError.Done();
}

// The function, then the functions its outputs feed, depth first; a circle ends its branch.
void EvaluateWithDependants(TOperator& op, LinkPath& path) {
  LinkStep step(path, &op);
  if (step.IsCircle())
    return;
  Evaluate(op);
  for (TVar* output : op.OutputVars) {
    const std::vector<TOperator*> dependants(output->DependantOperators.begin(), output->DependantOperators.end());
    for (TOperator* dependant : dependants)
      EvaluateWithDependants(*dependant, path);
    op.UpdateObjectsOfOutputVar(output);
  }
}

// A function none of whose inputs another function makes.
bool IsFirstOfChain(const TOperator& op) {
  for (const TVar* input : op.InputVars) {
    if (input->FindParentOperator())
      return false;
  }
  return true;
}

}  // namespace

void TLabel::UpdateUnknownValues(TOperator* op, bool run, bool /*flag*/) {
  const bool dataView = DeskTop.nVariableViewMode == kDataViewMode;
  if (!dataView && !run)
    return;
  const bool updating = bUpdate;
  const bool viewing = bDataView;
  bUpdate = true;
  bDataView = dataView;
  std::vector<TOperator*> first;
  if (op) {
    first.push_back(op);
  } else {
    for (TOperator* each : Operators) {
      if (IsFirstOfChain(*each))
        first.push_back(each);
    }
  }
  for (TOperator* each : first) {
    LinkPath path;
    EvaluateWithDependants(*each, path);
  }
  bUpdate = updating;
  bDataView = viewing;
}
