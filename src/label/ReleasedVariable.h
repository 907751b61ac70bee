#pragma once
// A variable an object no longer shows after a change (a wizard gave it a new one, an undo or redo
// swapped the object back) leaves the label once nothing else uses it, so that the label never
// holds an unused variable of the object's name beside the one it shows; the record of the change
// keeps a copy, which an undo or redo brings back. Variables made by functions and database fields
// are left to their functions and databases.

#include "variables/TVar.h"
#include "variables/TVars.h"

// True when the variable went; kept then holds its copy.
inline bool ReleaseUnusedVariable(TVars& labelVariables, TVar& var, TVars& kept) {
  if (var.InputType == InputFunctionOutput || var.InputType == InputDatabaseField || var.UseCount > 0 ||
      !var.DependantOperators.IsEmpty() || var.IsReferenced())
    return false;
  kept.Add(var.Clone());
  labelVariables.Detach(var);
  delete &var;
  return true;
}
