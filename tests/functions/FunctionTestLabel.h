#pragma once
// A label for the tests of the function kinds: variables with values, and the functions linked
// to them through their checked links.

#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

class FunctionTestLabel : public ::testing::Test {
protected:
  // A variable of the label holding the value (a held value, so nothing checks or changes it).
  TVar* addValue(const char* name, const char* value, int length = 10) {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = InputHeldValue;
    var->CurrentValue = TVoraContents(value);
    var->Length = length;
    return var;
  }
  // A function output of the label with the given length.
  TVar* addOutput(const char* name, int length = 10) {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = InputFunctionOutput;
    var->Length = length;
    return var;
  }
  // Adds the function to the label with its inputs and outputs.
  template <class Function>
  Function* link(Function* op, std::initializer_list<TVar*> inputs, std::initializer_list<TVar*> outputs = {}) {
    label.GetOperators().Add(op);
    for (TVar* var : inputs)
      EXPECT_EQ(op->AddInputVar(var), 0);
    for (TVar* var : outputs)
      EXPECT_EQ(op->AddOutputVar(var), 0);
    return op;
  }
  int nextID() { return NewOpID(label.GetOperators()); }

  TLabel label;
};
