/*
 * Deletes everything an owner holds in order of reference, objects first, then functions, then
 * variables, so no destructor meets a freed element it still refers to.
 */
#include "label/LabelContents.h"

#include "functions/TOperator.h"
#include "variables/TOperators.h"
#include "objects/TObject.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

void FreeContents(std::vector<TObject*>& objects, TOperators& operators, TVars& variables) {
  for (TObject* object : objects)
    delete object;
  objects.clear();
  FreeContents(operators, variables);
}

void FreeContents(TOperators& operators, TVars& variables) {
  for (TOperator* op : operators)
    delete op;
  // A fresh list for the same label, holding no deleted pointers.
  operators = TOperators(operators.GetLabel());
  for (TVar* var : variables)
    delete var;
  variables.FlushList();
}
