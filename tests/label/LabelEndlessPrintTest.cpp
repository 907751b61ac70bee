/*
 * Checks when a label counts as endless print: the answer has to turn false once a variable it
 * shows can change from one label to the next. Each case builds a label with one text linked to a
 * prompted variable, applies its change, and then asks IsEndlessPrint() once. The change works on
 * the label as well as the variable, so a case can also add a lookup that feeds the variable.
 */
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

// A label whose one text shows a variable; each case changes the variable or adds a lookup.
struct EndlessCase {
  const char* name;
  std::function<void(TLabel&, TVar&)> change;
  bool endless;
};

class EndlessPrint : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessPrint, FollowsTheUsedVariablesAndLookups) {
  TLabel label;
  TVar* var = label.GetVariables().CreatePrompted("Shown");
  auto* text = new TText(&label, label.IncObjectCount());
  label.AttachObject(text);
  ASSERT_EQ(text->SetVariable(var->ID), 0);
  GetParam().change(label, *var);
  EXPECT_EQ(label.IsEndlessPrint(), GetParam().endless);
}

// The reference cast throws std::bad_cast for a variable that is not prompted, so a wrong set-up
// fails the case. With PromptType 1, default type 0 ends the endless print and 2 keeps it.
void PromptEach(TVar& var, int defaultType) {
  auto& prompted = dynamic_cast<TPromptVar&>(var);
  prompted.PromptType = 1;
  prompted.DefaultType = defaultType;
}

// The lookup is returned so that the case can set its Lifetime: with 1, SeekNext ends the endless
// print but SeekFirst does not.
TSeekOperator* Lookup(TLabel& label, TVar& shown, int seekType) {
  auto* lookup = new TSeekOperator(&label, 7);
  lookup->SeekType = seekType;
  label.GetOperators().Add(lookup);
  lookup->AddOutputVar(&shown);
  return lookup;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndlessPrint,
    ::testing::Values(
        EndlessCase{"Plain", [](TLabel&, TVar&) {}, true},
        EndlessCase{"Counter", [](TLabel&, TVar& v) { v.IncrementType = 1; }, false},
        EndlessCase{"PromptEachLabel", [](TLabel&, TVar& v) { PromptEach(v, 0); }, false},
        EndlessCase{"PromptWithFixedDefault", [](TLabel&, TVar& v) { PromptEach(v, 2); }, true},
        EndlessCase{"LookupForEachLabel",
                    [](TLabel& l, TVar& v) { Lookup(l, v, TSeekOperator::SeekNext)->Lifetime = 1; }, false},
        EndlessCase{"LookupOfTheFirstRecord",
                    [](TLabel& l, TVar& v) { Lookup(l, v, TSeekOperator::SeekFirst)->Lifetime = 1; }, true},
        EndlessCase{"LookupWithoutLifetime",
                    [](TLabel& l, TVar& v) { Lookup(l, v, TSeekOperator::SeekSelected)->Lifetime = -1; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
