// Functions in simulated print runs: their levels, when a function runs by its inputs or its
// lifetime, and the data view that evaluates dependent functions depth first at design time.
#include "printing/TProduction.h"

#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "printer/TSVisor.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

// A function without inputs that counts its evaluations into its output.
class CountingFunction : public TOperator {
public:
  using TOperator::TOperator;
  int F() override {
    ++Runs;
    return 0;
  }
  int Runs = 0;
};

class ProductionFunctions : public ::testing::Test, protected ErrorServerSandbox {
protected:
  TVar* addVar(const char* name, int inputType, const char* value = "") {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = inputType;
    var->CurrentValue = TVoraContents(value);
    return var;
  }
  // A prompted variable with a fixed value, which keeps it through the run.
  TPromptVar* addFixed(const char* name, const char* value) {
    auto* var = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted(name));
    var->DefaultType = TPromptVar::kFixedDefault;
    var->DefaultValue = TVoraContents(value);
    return var;
  }
  TConcOperator* join(std::initializer_list<TVar*> inputs, TVar* output) {
    auto* op = new TConcOperator(&label, NewOpID(label.GetOperators()), label.GetVariables(), false);
    label.GetOperators().Add(op);
    op->Separator = "-";
    for (TVar* var : inputs)
      EXPECT_EQ(op->AppendVar(var), 0);
    EXPECT_EQ(op->AddOutputVar(output), 0);
    output->Length = 40;
    return op;
  }
  // Runs the job to its end; the number of pages.
  int run(int labelsPerPage) {
    TProduction production(label, PrintInteractive, job, labelsPerPage);
    int pages = 0;
    for (bool first = true; pages < 50; first = false) {
      const int done = production.GetLabelsDone();
      const int result = production.PrepareNextPage(first);
      EXPECT_GE(result, 0);
      if (result < 0 || production.GetLabelsDone() == done)
        break;
      ++pages;
    }
    return pages;
  }

  TLabel label;
  TProdInfo job;
};

TEST_F(ProductionFunctions, LevelsFollowTheChainNotTheListOrder) {
  TVar* a = addFixed("A", "a");
  TVar* middle = addVar("Middle", InputFunctionOutput);
  TVar* last = addVar("Last", InputFunctionOutput);
  last->UseCount = 1;
  TVar* unused = addVar("Unused", InputFunctionOutput);
  TConcOperator* second = join({middle, a}, last);
  TConcOperator* first = join({a}, middle);
  TConcOperator* idle = join({a}, unused);
  EXPECT_EQ(label.GetSupervisor().SetupVariableLevels(label), 2);
  EXPECT_EQ(first->Level, 1);
  EXPECT_EQ(second->Level, 2);
  EXPECT_EQ(last->Level, 2);
  EXPECT_EQ(idle->Level, -1) << "nothing uses its output";
  job.Quantity = 1;
  run(1);
  EXPECT_EQ(last->CurrentValue.GetNarrow(), "a-a");
}

struct LifetimeCase {
  const char* name;
  int lifetime;
  int copies;
  int quantity;
  int runs;
};

class FunctionLifetimes : public ProductionFunctions, public ::testing::WithParamInterface<LifetimeCase> {};

// A function without inputs runs when its lifetime says so.
TEST_P(FunctionLifetimes, RunsWhenItsLifetimeIsUp) {
  const LifetimeCase& c = GetParam();
  auto* op = new CountingFunction(&label, 1);
  label.GetOperators().Add(op);
  TVar* out = addVar("Out", InputFunctionOutput);
  out->UseCount = 1;
  ASSERT_EQ(op->AddOutputVar(out), 0);
  op->Lifetime = c.lifetime;
  job.nCopies = c.copies;
  job.Quantity = c.quantity;
  // One label a page: every label is a step of its own.
  run(1);
  EXPECT_EQ(op->Runs, c.runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, FunctionLifetimes,
                         ::testing::Values(LifetimeCase{"EveryLabel", -1, 1, 5, 5},
                                           LifetimeCase{"FirstLabelOnly", -2, 1, 5, 1},
                                           LifetimeCase{"ThreeLabelsOfTwoCopies", 3, 2, 13, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProductionFunctions, ChangedInputsRunTheFunctionOnTheirLabel) {
  auto* counter = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Count"));
  counter->DefaultType = TPromptVar::kFixedDefault;
  counter->DefaultValue = TVoraContents("7");
  counter->IncrementType = 1;
  counter->Length = 2;
  TFormat digits(1, TVoraContents("digits"));
  digits.bCanIncrement = true;
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  counter->Format = &digits;
  TVar* out = addVar("Out", InputFunctionOutput);
  out->UseCount = 1;
  join({counter, counter}, out);
  job.Quantity = 3;
  TProduction production(label, PrintInteractive, job, 3);
  ASSERT_EQ(production.PrepareNextPage(true), 0);
  std::vector<QByteArray> values;
  for (int i = 0; i < 3; ++i) {
    TVoraContents value;
    out->GetValue(i, value);
    values.push_back(value.GetNarrow());
  }
  EXPECT_EQ(values, (std::vector<QByteArray>{"7-7", "8-8", "9-9"}));
}

// At design time the data view evaluates the function and then, depth first, those fed by it.
TEST_F(ProductionFunctions, DataViewEvaluatesDependantsDepthFirst) {
  TVar* a = addVar("A", InputHeldValue);
  TVar* middle = addVar("Middle", InputFunctionOutput);
  TVar* last = addVar("Last", InputFunctionOutput);
  TConcOperator* first = join({a, a}, middle);
  join({middle, a}, last);
  const int savedMode = DeskTop.nVariableViewMode;
  DeskTop.nVariableViewMode = 1;
  // Entering the data view starts every variable at its design-time value; then A changes.
  label.UpdateUnknownValues(nullptr, false, false);
  a->LastSetValue = TVoraContents("x");
  label.UpdateUnknownValues(first, true, false);
  DeskTop.nVariableViewMode = savedMode;
  EXPECT_EQ(middle->LastSetValue.GetNarrow(), "x-x");
  EXPECT_EQ(last->LastSetValue.GetNarrow(), "x-x-x");
  EXPECT_FALSE(label.GetDataViewFlag());
  EXPECT_FALSE(label.GetUpdateFlag());
}

}  // namespace
