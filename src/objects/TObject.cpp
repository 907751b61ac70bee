#include "objects/TObject.h"

#include "variables/TVar.h"

TObject::TObject(TLabel* label) : Label(label) {}

TObject::~TObject() { SetVar(nullptr); }

void TObject::SetVar(TVar* var) {
  if (var == Var)
    return;
  if (Var && Var->UseCount > 0)
    --Var->UseCount;
  Var = var;
  if (Var)
    ++Var->UseCount;
}
