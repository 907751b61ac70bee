// The automation objects of variables and variable lists.

#include "automation/IVar.h"
#include "automation/IVariableList.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

AutoObjectPtr TVar::GetUnknown() { return std::make_shared<IVar>(*this); }

AutoObjectPtr TVars::GetUnknown() { return std::make_shared<IVariableList>(*this); }
