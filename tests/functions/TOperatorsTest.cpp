// The function base: identities in the list, the automation views, lifetimes and the detail text.
#include "functions/TOperator.h"
#include "variables/TOperators.h"
#include "label/TLabel.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The returned pointer lets a test check by identity which function a list answers with.
TOperator* addFunction(TLabel& label, int id, int kind, const char* name) {
  auto* op = new TOperator(&label, id);
  op->Kind = kind;
  op->Name = name;
  label.GetOperators().Add(op);
  return op;
}

// IDs 1, 2 and 4 are taken below, so the gap at 3 comes before 5. A second list counts as taken
// too: with 3 in the pasted list, 1 to 4 are used up and 5 is next.
TEST(TOperators, NewIDsFillTheLowestGap) {
  TLabel label;
  EXPECT_EQ(NewOpID(label.GetOperators()), 1);
  for (int id : {1, 2, 4})
    addFunction(label, id, OperatorConcatenate, "Conc");
  EXPECT_EQ(NewOpID(label.GetOperators()), 3);
  TOperators pasted;
  TOperator clip(&label, 3);
  pasted.Add(&clip);
  EXPECT_EQ(NewOpID(label.GetOperators(), pasted), 5);
}

TEST(TOperators, AutomationViewsSplitLookupsFromTheOtherKinds) {
  TLabel label;
  addFunction(label, 1, OperatorLookup, "Stock");
  TOperator* conc = addFunction(label, 2, OperatorConcatenate, "Conc");
  TOperator* prices = addFunction(label, 3, OperatorLookup, "Prices");
  const TOperators& list = label.GetOperators();
  TDatabases databases(list);
  EXPECT_EQ(list.Get_Count(), 1);
  EXPECT_EQ(databases.Get_Count(), 2);
  // Positions start at 1 and count only the view's own kinds: Conc was added second but is item 1
  // here, and Prices, added third, is item 2 of the lookups. Positions outside the view answer
  // null.
  EXPECT_EQ(list.Item(1), conc);
  EXPECT_EQ(list.Item(0), nullptr);
  EXPECT_EQ(list.Item(2), nullptr);
  EXPECT_EQ(databases.Item(2), prices);
  EXPECT_EQ(databases.Item(3), nullptr);
  EXPECT_EQ(list.FindByName("Prices"), prices) << "any kind";
  EXPECT_EQ(databases.FindByName("Prices"), prices);
  EXPECT_EQ(databases.FindByName("Conc"), nullptr);
  EXPECT_EQ(databases.FindByID(2), nullptr);
  EXPECT_EQ(list.FindByName("prices"), nullptr) << "names are compared exactly";
  EXPECT_EQ(FindOp(list, "Conc", 2), nullptr) << "its own ID is left out";
  // No function here has the ID -1, so nothing is left out of the search.
  EXPECT_EQ(FindOp(list, "Conc", -1), conc);
}

// Init and Increment count the labels one evaluation holds; the function is due again when the
// count reaches Lifetime x copies (negative lifetimes are codes).
TEST(TOperator, LifetimeCounts) {
  struct Case {
    int lifetime;
    int copies;
    int afterInit;
    int step;
    int afterIncrement;
    int forCopies;  // GetLifetime(copies)
  };
  // Lifetime 3 with 2 copies starts at 7, one past 3 x 2 = 6, so the first evaluation is due at
  // once. Lifetime 5 moves from 6 to 7 even with step 0, while in the rows with lifetime 0 or
  // below the count stays where Init put it.
  const std::vector<Case> cases = {
      {-1, 1, 0, 0, 0, -1}, {-2, 1, -1, 1, -1, -2}, {3, 2, 7, 1, 8, 6},
      {5, 1, 6, 0, 7, 5},   {0, 1, 1, 0, 1, 0},     {-1, 1, 0, 1, 0, -1},
  };
  TLabel label;
  for (const Case& c : cases) {
    TOperator op(&label, 1);
    op.Lifetime = c.lifetime;
    EXPECT_EQ(op.Init(c.copies, false), 0);
    EXPECT_EQ(op.CurrentLifetime, c.afterInit) << "lifetime " << c.lifetime;
    op.Increment(c.step);
    EXPECT_EQ(op.CurrentLifetime, c.afterIncrement) << "lifetime " << c.lifetime << " step " << c.step;
    EXPECT_EQ(op.GetLifetime(c.copies), c.forCopies) << "lifetime " << c.lifetime;
  }
}

TEST(TOperator, CheckRunsOncePerLabelStep) {
  TLabel label;
  TOperator op(&label, 1);
  EXPECT_EQ(op.Check(), 0);
  EXPECT_TRUE(op.IsChecked);
  EXPECT_FALSE(op.bChecking);
  EXPECT_EQ(op.Check(), 0);
}

TEST(TOperator, DetailTextFitsOrAnswersItsLength) {
  TLabel label;
  TOperator op(&label, 1);
  op.Name = "Conc";
  char small[5] = "keep";
  // The answer is the length of "FuncName=Conc\r\n", 9 + 4 + 2 = 15 without the terminator. A text
  // that does not fit leaves the buffer as it was.
  EXPECT_EQ(op.PrepareParams(small, 5, false), 15);
  EXPECT_STREQ(small, "keep");
  char buffer[64] = "VarName=A\r\n";
  // With true the text goes behind what the buffer already holds, and 0 reports that it fitted.
  EXPECT_EQ(op.PrepareParams(buffer, sizeof buffer, true), 0);
  EXPECT_STREQ(buffer, "VarName=A\r\nFuncName=Conc\r\n");
  op.Set_Name(QByteArray(2000, 'x'));
  EXPECT_EQ(op.Name.size(), TOperator::kNameLength);
}

TEST(TOperator, CopyKeepsTheSameVariablesAndLeavingDetachesFromThem) {
  TLabel label;
  TVar* input = new TVar(&label, 1);
  label.GetVariables().Add(input);
  // This function is never added to the label's list, so the test deletes it itself.
  auto* op = new TOperator(&label, 7);
  ASSERT_EQ(op->AddInputVar(input), 0);
  {
    // The copy ends with this block, and its destructor must not take the original off the shared
    // variable's list.
    TOperator copy(*op);
    EXPECT_EQ(copy.InputVars[0], input);
    EXPECT_EQ(copy.ID, 7);
    EXPECT_FALSE(copy.bPasting);
  }
  EXPECT_TRUE(input->DependantOperators.Contains(op)) << "the copy leaves only itself";
  delete op;
  EXPECT_TRUE(input->DependantOperators.IsEmpty());
}

}  // namespace
