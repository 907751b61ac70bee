/*
 * Carries a reference over a change of variables: NoteName must run while Var is still valid, as
 * BindByName searches by the noted name.
 */
#include "functions/NamedVarRef.h"

#include "variables/TVar.h"
#include "variables/TVars.h"

int NamedVarRef::ID() const { return Var ? Var->ID : 0; }

void NamedVarRef::NoteName() { Name = Var ? Var->LongName : QByteArray(); }

void NamedVarRef::BindByName(const TVars& inputs) { Var = Name.isEmpty() ? nullptr : FindVar(inputs, Name, -1); }

bool NamedVarRef::BindByID(const TVars& inputs, int id) {
  Var = FindVar(inputs, id);
  return Var != nullptr;
}
