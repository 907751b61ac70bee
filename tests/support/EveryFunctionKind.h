#pragma once
// A label's functions of each kind a label file keeps, with their settings and variables.

#include "functions/TAlgoOperator.h"
#include "functions/TConcOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSubsetOperator.h"
#include "label/TLabel.h"
#include "variables/TVar.h"

inline TVar* AddHeldVariable(TLabel& label, const char* name, int inputType = InputHeldValue) {
  TVar* var = label.GetVariables().Create(name);
  var->InputType = inputType;
  return var;
}

// One function of each kind 1, 2, 3, 6, 7 and 8 (IDs 1 to 6) over the variables "A" and "B", the
// currency function with its output "DM".
inline void AddEveryFunctionKind(TLabel& label) {
  TVars& vars = label.GetVariables();
  TVar* a = AddHeldVariable(label, "A");
  TVar* b = AddHeldVariable(label, "B");
  auto* conc = new TConcOperator(&label, 1, vars, true);
  conc->Name = "Conc";
  conc->Separator = "#2C";
  conc->Description = "joined";
  conc->Review = true;
  conc->BasedOnQuantity = true;
  label.GetOperators().Add(conc);
  conc->AppendVar(a);
  conc->AppendVar(b);
  conc->AppendVar(a);
  auto* subset = new TSubsetOperator(&label, 2, vars, true);
  subset->Name = "Subset";
  subset->Offset = 2;
  subset->Delimited = true;
  subset->Separator = ';';
  subset->FieldNumber = 3;
  label.GetOperators().Add(subset);
  subset->AddInputVar(a);
  auto* linear = new TLinFuncOperator(&label, 3, vars, true);
  linear->AConst = "2";
  linear->BConst = "0.5";
  linear->bDivide = true;
  label.GetOperators().Add(linear);
  linear->AddInputVar(a);
  linear->AddInputVar(b);
  linear->InVar.Var = a;
  linear->bVarB = true;
  linear->VarB.Var = b;
  auto* digits = new TAlgoOperator(&label, 4, vars, true);
  digits->AlgoName = "Modulo 10";
  label.GetOperators().Add(digits);
  digits->AddInputVar(b);
  auto* dates = new TDateAddOperator(&label, 5, vars, true);
  dates->Days.Constant = 3;
  dates->Years = {0, true, {b, {}}};
  label.GetOperators().Add(dates);
  dates->AddInputVar(a);
  dates->AddInputVar(b);
  dates->InVar.Var = a;
  auto* euro = new TEuroOperator(&label, 6);
  euro->InCurrency = "EUR";
  euro->Rounding = 3;
  label.GetOperators().Add(euro);
  euro->AddInputVar(a);
  TVar* out = AddHeldVariable(label, "DM", InputFunctionOutput);
  euro->AddOutputVar(out);
  TEuroVar target;
  target.CurrencyName = "DEM";
  target.Var = out;
  euro->Targets.push_back(target);
}
