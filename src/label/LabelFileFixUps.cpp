// Fix-ups after a label's body is read: prompted variables of older files find their objects
// again, and rich-text variables that nothing uses go with the function that made them.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "functions/TOperator.h"
#include "objects/TObject.h"
#include "variables/TPromptVar.h"

#include <vector>

// A prompted, fixed variable without increment belongs to the first object named as its
// description that has no variable: it becomes the object's second variable and takes its name.
// The barcode wizard's fixed part is such a variable still without a kind.
void TLabelPrivate::tiePromptedVariables() {
  for (TVar* var : Variables) {
    const auto* prompt = dynamic_cast<const TPromptVar*>(var);
    const bool kindOfPrompt = var->InputType == InputPrompted || var->InputType == InputNotSet;
    if (!prompt || !kindOfPrompt || var->IncrementType != 0 ||
        prompt->DefaultType != TPromptVar::kFixedDefault)
      continue;
    for (TObject* object : Objects) {
      if (object->Name != var->Description || object->GetVariable())
        continue;
      object->SetSecondVariable(var);
      var->LongName = object->Name;
      break;
    }
  }
}

void TLabelPrivate::dropUnusedRichTextVariables() {
  std::vector<TVar*> unused;
  for (TVar* var : Variables)
    if (var->InputType == InputRichText && var->UseCount == 0)
      unused.push_back(var);
  for (TVar* var : unused) {
    if (TOperator* op = var->FindParentOperator()) {
      op->OutputVars.Detach(*var);
      for (TVar* input : op->InputVars)
        input->DependantOperators.Detach(op);
      Operators.Detach(op);
      delete op;
    }
    for (TOperator* op : Operators) {
      op->InputVars.Detach(*var);
      op->OutputVars.Detach(*var);
    }
    Variables.Detach(*var);
    delete var;
  }
}
