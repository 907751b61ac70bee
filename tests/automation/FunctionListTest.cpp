// A label's functions and lookups as a client finds them through ILabel.Functions and
// ILabel.Databases, and interfaces whose variable or function the designer deleted.
#include "support/AutomationCalls.h"
#include "support/ErrorServerSandbox.h"

#include "automation/IDatabase.h"
#include "automation/IExtFunction.h"
#include "automation/IFunction.h"
#include "functions/TConcOperator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>
#include <vector>

namespace {

using namespace automationcalls;
// The dynamic type of the object behind a value, so a test can tell which interface class a list
// handed out. A null object gives the type of void, which equals no interface class, so the
// comparison fails instead of dereferencing null.
std::type_index TypeOf(const AutoVariant& value) {
  const AutoObjectPtr object = value.ToObject();
  if (!object)
    return std::type_index(typeid(void));
  const auto& target = *object;
  return std::type_index(typeid(target));
}

class FunctionList : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // Builds the function on the fixture's label, with args following the label in the constructor
  // call, and names it before the label's list receives it. The returned pointer is for reading
  // the model; a test that deletes the function itself must detach it from the list first.
  template <typename T, typename... Args>
  T* addFunction(const char* name, Args&&... args) {
    auto* op = new T(&label, std::forward<Args>(args)...);
    op->Name = name;
    label.GetOperators().Add(op);
    return op;
  }
  AutoObjectPtr functions() { return Get(label.GetUnknown(), "Functions").ToObject(); }
  AutoObjectPtr databases() { return Get(label.GetUnknown(), "Databases").ToObject(); }

  TLabel label;
};

// Both functions are called "Price", so only the list that is asked decides which one FindByName
// returns; the IDs then tell them apart.
TEST_F(FunctionList, EachListFindsItsOwnKindOfASharedName) {
  TConcOperator* conc = addFunction<TConcOperator>("Price", 1, label.GetVariables(), false);
  TSeekOperator* lookup = addFunction<TSeekOperator>("Price", 3);
  const AutoVariant asLookup = Call(databases(), "FindByName", {Text("Price")});
  EXPECT_EQ(Get(asLookup.ToObject(), "ID"), Long(lookup->ID));
  EXPECT_EQ(TypeOf(asLookup), std::type_index(typeid(IDatabase)));
  EXPECT_EQ(Get(Call(functions(), "FindByName", {Text("Price")}).ToObject(), "ID"), Long(conc->ID));
  EXPECT_TRUE(Call(functions(), "FindByName", {Text("price")}).IsEmpty()) << "letter case counts";
  // Found by ID, a lookup answers as a plain function.
  const AutoVariant byID = Call(functions(), "FindByID", {Long(lookup->ID)});
  EXPECT_EQ(TypeOf(byID), std::type_index(typeid(IFunction)));
  // Functions counts only the concatenation, although its FindByID has just found the lookup too:
  // the search by ID reaches further than Count and Item do. Databases does not return the favour,
  // as its FindByID with the concatenation's ID gives nothing.
  EXPECT_EQ(Get(functions(), "Count"), Long(1));
  EXPECT_EQ(Get(databases(), "Count"), Long(1));
  // Items count from 1, so with a single function both 2 and 0 lie outside the list and give the
  // empty value, not an error.
  EXPECT_TRUE(Call(functions(), "Item", {Long(2)}).IsEmpty());
  EXPECT_TRUE(Call(functions(), "Item", {Long(0)}).IsEmpty());
  EXPECT_TRUE(Call(databases(), "FindByID", {Long(conc->ID)}).IsEmpty());
}

TEST_F(FunctionList, ANewPluginFunctionTakesTheLowestFreeIDAndComesFirst) {
  addFunction<TConcOperator>("One", 1, label.GetVariables(), false);
  addFunction<TConcOperator>("Three", 3, label.GetVariables(), false);
  // IDs 1 and 3 are taken, so the gap at 2 is filled rather than 4 being handed out. The name the
  // new function gets ends in that same number.
  const AutoVariant made = Call(functions(), "CreateExternalFunction");
  EXPECT_EQ(TypeOf(made), std::type_index(typeid(IExtFunction)));
  EXPECT_EQ(Get(made.ToObject(), "ID"), Long(2));
  EXPECT_EQ(Get(made.ToObject(), "Name"), Text("ContentsProvider 2"));
  EXPECT_EQ(Get(made.ToObject(), "Kind"), Long(9));
  // Position follows neither ID nor order of creation: the function made last, with ID 2, answers
  // as item 1, ahead of the one with ID 1.
  const AutoVariant first = Call(functions(), "Item", {Long(1)});
  EXPECT_EQ(TypeOf(first), std::type_index(typeid(IExtFunction)));
  EXPECT_EQ(Get(first.ToObject(), "ID"), Long(2));
  EXPECT_EQ(Get(functions(), "Count"), Long(3));
}

// The designer may delete what a client holds: the interface then answers the empty value.
TEST_F(FunctionList, InterfacesOfDeletedModelObjectsAnswerEmpty) {
  TVar* var = label.GetVariables().Create("Gone");
  TConcOperator* conc = addFunction<TConcOperator>("Joined", 1, label.GetVariables(), false);
  ASSERT_EQ(conc->AddInputVar(var), 0);
  // The interfaces are fetched while the model objects still exist and are held across the
  // deletion. The input list is a third case: it is reached through the function and has to notice
  // that the function is gone.
  const AutoObjectPtr heldVar = var->GetUnknown();
  const AutoObjectPtr heldFunction = conc->GetUnknown();
  const AutoObjectPtr heldInputs = Get(heldFunction, "InputVars").ToObject();
  EXPECT_EQ(Get(heldInputs, "Count"), Long(1));
  // The function leaves the label's list before it is deleted, so the list keeps no pointer to
  // freed memory. It also goes before its input variable, so no function still uses the variable
  // when that is deleted.
  label.GetOperators().Detach(conc);
  delete conc;
  ASSERT_TRUE(label.GetVariables().DeleteVar(var->ID));
  const std::pair<AutoObjectPtr, const char*> reads[] = {
      {heldVar, "Name"}, {heldVar, "ID"}, {heldFunction, "Name"}, {heldInputs, "Count"}};
  for (const auto& [object, member] : reads) {
    SCOPED_TRACE(member);
    EXPECT_TRUE(Get(object, member).IsEmpty());
  }
  // Methods must give the empty value as well as property reads, with an argument or without one.
  EXPECT_TRUE(Call(heldVar, "SetValue", {Text("1")}).IsEmpty());
  EXPECT_TRUE(Call(heldInputs, "FlushList").IsEmpty());
}

// The label's collections outlive nothing: once the label is closed they answer the empty value.
TEST_F(FunctionList, CollectionsOfAClosedLabelAnswerEmpty) {
  // A label of its own on the heap, because the fixture's label lives until the test ends and
  // could not be closed while the interfaces are held.
  auto closed = std::make_unique<TLabel>();
  closed->GetVariables().Create("V");
  const AutoObjectPtr held = closed->GetUnknown();
  std::vector<AutoObjectPtr> lists;
  // The collections have to be fetched before the label is closed, since afterwards the label's
  // own interface answers empty, as the next check shows.
  for (const char* collection : {"Objects", "Variables", "Functions", "Databases"})
    lists.push_back(Get(held, collection).ToObject());
  closed.reset();
  EXPECT_TRUE(Get(held, "Variables").IsEmpty());
  // The empty value is not a count of zero: the variable list held one entry when the label was
  // closed.
  for (const AutoObjectPtr& list : lists)
    EXPECT_TRUE(Get(list, "Count").IsEmpty());
}

}  // namespace
