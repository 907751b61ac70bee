/*
 * Finds the label's one object bound to a variable by comparing addresses, giving up at the second
 * match instead of keeping the first.
 */
#include "label/VariableNaming.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "variables/TVar.h"

TObject* ObjectNamingVariable(TLabel& label, const TVar& var) {
  if (var.InputType == InputDatabaseField)
    return nullptr;
  TObject* found = nullptr;
  for (TObject* object : label.GetObjects()) {
    if (object->GetVariable() != &var)
      continue;
    if (found)
      return nullptr;
    found = object;
  }
  return found;
}
