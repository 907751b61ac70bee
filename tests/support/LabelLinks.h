/*
 * Builds variables, functions and objects with new and hands each to the label, returning a bare
 * pointer; variables come first, because functions and objects are linked to the ones passed in.
 */
#pragma once
// Building labels with objects and functions for the tests of the links between them.

#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "variables/TClockVar.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace links {

// A variable of the class its kind needs.
inline TVar* AddVar(TLabel& label, int id, int inputType, const char* name = "Var") {
  TVar* var = nullptr;
  if (inputType == InputPrompted)
    var = new TPromptVar(&label, id);
  else if (inputType == InputComputerClock || inputType == InputPrinterClock)
    var = new TClockVar(&label, id);
  else
    var = new TVar(&label, id);
  // Set here because both clock kinds share one class, and before Add so that the label receives
  // the variable with its kind and name in place.
  var->InputType = inputType;
  var->LongName = name;
  label.GetVariables().Add(var);
  return var;
}

inline TPromptVar* AddFixedPrompt(TLabel& label, int id) {
  // The cast holds because AddVar makes a TPromptVar for InputPrompted.
  auto* var = static_cast<TPromptVar*>(AddVar(label, id, InputPrompted, "Fixed"));
  var->DefaultType = TPromptVar::kFixedDefault;
  return var;
}

// A function of the kind linked through the checked links.
inline TOperator* AddFunction(TLabel& label, int kind, std::initializer_list<TVar*> inputs,
                              std::initializer_list<TVar*> outputs) {
  // The ID is worked out from the operators already there, before this one joins them.
  auto* op = new TOperator(&label, NewOpID(label.GetOperators()));
  op->Kind = kind;
  label.GetOperators().Add(op);
  // A nonzero result is recorded as a test failure without stopping, so the function is returned
  // even when a link was refused.
  for (TVar* var : inputs)
    EXPECT_EQ(op->AddInputVar(var), 0);
  for (TVar* var : outputs)
    EXPECT_EQ(op->AddOutputVar(var), 0);
  return op;
}

inline TObject* AddObject(TLabel& label, TVar* var, bool printerElement = false, bool printerVariable = false) {
  auto* object = new TObject(&label, label.IncObjectCount());
  object->LinkVariable(var);
  object->bPrinterElement = printerElement;
  object->bPrinterVariable = printerVariable;
  label.AttachObject(object);
  return object;
}

}  // namespace links
