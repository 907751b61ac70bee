#pragma once
// A label's functions of each kind a label file keeps, with their settings and variables, and a
// lookup over a real SQLite file.

#include "database/TVoraDatabase.h"
#include "functions/TAlgoOperator.h"
#include "functions/TConcOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSubsetOperator.h"
#include "label/TLabel.h"
#include "support/SqliteFileMaker.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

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

// A SQLite file at path holding the table "Items" (Code, Name, Qty) with three records.
inline bool MakeItemsDatabase(const QString& path) {
  return MakeSqliteFile(path, {"CREATE TABLE Items (Code TEXT, Name TEXT, Qty INTEGER)",
                               "INSERT INTO Items VALUES ('A1', 'Apple', 4), ('B2', 'Bolt', 9), ('C3', 'Cord', 1)"});
}

// A lookup (kind 4, ID 7) named "Items" over the table "Items" of the SQLite file at path, whose
// database is named "Shop": the record whose Code equals the variable "Key" gives its Name to the
// output variable "Item".
inline TSeekOperator* AddLookupWithDatabase(TLabel& label, const QString& path) {
  auto* lookup = new TSeekOperator(&label, 7);
  lookup->Name = "Items";
  label.GetOperators().Add(lookup);
  lookup->Database->Name = "Shop";
  lookup->Database->SetQDDSConnection("Driver=SQLITE\r\nDatabase=" + path.toUtf8() + "\r\n");
  lookup->TableName = "Items";
  for (const char* name : {"Code", "Name", "Qty"}) {
    TVoraField field;
    field.name = name;
    field.Number = lookup->Fields.Get_Count() + 1;
    lookup->Fields.Add(field);
  }
  TVar* item = AddHeldVariable(label, "Item", InputDatabaseField);
  item->Length = 20;
  item->UseCount = 1;
  EXPECT_EQ(lookup->AddOutputVar(item), 0);
  TVoraField& name = lookup->Fields[lookup->FindField("Name")];
  name.bSelected = true;
  name.Variable = item;
  name.VarID = item->ID;
  TVar* key = AddHeldVariable(label, "Key");
  key->Length = 20;
  EXPECT_EQ(lookup->AddInputVar(key), 0);
  auto condition = lookup->Parameters.Create("Code");
  condition->Variable = key;
  lookup->Parameters.Add(std::move(condition));
  lookup->bUseFilter = true;
  lookup->SeekType = TSeekOperator::SeekFirst;
  lookup->CreateSQLStatement();
  return lookup;
}

// What the label's lookup "Items" gives for the key: the Name of the record, or what its run
// reported (a message number) when it could not read the database.
inline QByteArray LookUpItem(TLabel& label, const char* key) {
  auto* lookup = dynamic_cast<TSeekOperator*>(label.GetOperators().FindByName("Items"));
  TVar* keyVar = label.GetVariables().FindByName("Key");
  TVar* item = label.GetVariables().FindByName("Item");
  if (lookup == nullptr || keyVar == nullptr || item == nullptr)
    return "no lookup";
  keyVar->CurrentValue = TVoraContents(key);
  // A lookup fills only the outputs that something shows, as an object on the label would.
  item->UseCount = std::max(item->UseCount, 1);
  const int opened = lookup->Init(1, false);
  const int evaluated = opened == 0 ? lookup->F() : opened;
  lookup->Close();
  return evaluated == 0 ? item->CurrentValue.GetNarrow() : "error " + QByteArray::number(evaluated);
}
