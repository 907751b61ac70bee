#pragma once
// A lookup of the label with one chosen field, and the field's variable: what the database wizard
// leaves on a label for each field it shows.

#include "database/TVoraField.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

// The variable of the field of that name and length, in a new lookup numbered lookupID.
inline TVar* AddLookupField(TLabel& label, const char* name, int length, int lookupID = 1) {
  auto* lookup = new TSeekOperator(&label, lookupID);
  label.GetOperators().Add(lookup);
  TVar* var = label.GetVariables().Create(name);
  var->InputType = InputDatabaseField;
  TVoraField field;
  field.name = name;
  field.Length = length;
  field.bSelected = true;
  field.Variable = var;
  lookup->Get_Fields().Add(field);
  return var;
}
