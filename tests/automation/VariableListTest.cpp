// A label's variables as a client changes them through IVariableList and IVar: variables in use
// stay in the label, a function's list only drops its references, values set from outside go
// through their checks also during a session print.
#include "support/AutomationCalls.h"
#include "support/ObjectFixture.h"

#include "core/TSilentError.h"
#include "functions/TConcOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSeekParam.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

namespace {

using namespace automationcalls;

// variables() goes through the automation interface as a client would, while variable() creates
// directly in the label, so a test can prepare its data without the list it is about to check.
class VariableList : public ObjectFixture {
protected:
  AutoObjectPtr variables() { return Get(label.GetUnknown(), "Variables").ToObject(); }
  TVar* variable(const char* name) { return label.GetVariables().Create(name); }
  // Looks up by ID and compares the address, so another variable under the same ID would not pass.
  // It reads var->ID, so the variable must still exist; the test that deletes one checks the
  // list's Count instead.
  bool inLabel(const TVar* var) { return FindVar(label.GetVariables(), var->ID) == var; }
};

// The label's own list keeps every variable something refers to, whichever member asks.
TEST_F(VariableList, VariablesInUseStayInTheLabel) {
  // The three variables are tied to the label by different routes: a text object shows the first,
  // a function takes the second as input, and a parameter of the lookup refers to the third.
  TVar* shown = variable("Shown");
  auto* text = new TText(&label, label.IncObjectCount());
  label.AttachObject(text);
  ASSERT_EQ(text->SetVariable(shown->ID), 0);
  TVar* input = variable("Input");
  auto* conc = new TConcOperator(&label, 1, label.GetVariables(), false);
  label.GetOperators().Add(conc);
  ASSERT_EQ(conc->AddInputVar(input), 0);
  TVar* compared = variable("Compared");
  auto* lookup = new TSeekOperator(&label, 2);
  label.GetOperators().Add(lookup);
  lookup->Get_Parameters().AddFront(lookup->Get_Parameters().Create("Field"))->SetVariable(compared->ID);
  struct Case {
    const char* name;
    TVar* var;
  };
  for (const Case& c : {Case{"ShownByAText", shown}, Case{"FunctionInput", input}, Case{"LookupCondition", compared}}) {
    SCOPED_TRACE(c.name);
    for (const char* member : {"Delete", "Remove"}) {
      // Cleared before each call, or the error left by Delete would satisfy the check after
      // Remove.
      SilentError = {};
      EXPECT_EQ(Call(variables(), member, {Long(c.var->ID)}), Long(0)) << member;
      EXPECT_EQ(SilentError.nErrorID, VarStillReferenced);
      EXPECT_TRUE(inLabel(c.var));
    }
  }
  // Answers 0 with variables still in use, where the function's list further down answers 1 to the
  // same call.
  EXPECT_EQ(Call(variables(), "FlushList"), Long(0));
  EXPECT_TRUE(inLabel(shown));
  EXPECT_EQ(text->GetVariable(), shown);
}

TEST_F(VariableList, UnusedVariablesLeaveTheLabel) {
  TVar* deleted = variable("Deleted");
  TVar* removed = variable("Removed");
  // Taken before the removal, because afterwards the label's list has no entry through which to
  // reach the variable.
  const AutoObjectPtr held = removed->GetUnknown();
  EXPECT_EQ(Call(variables(), "Delete", {Long(deleted->ID)}), Long(1));
  EXPECT_EQ(Call(variables(), "Remove", {Long(removed->ID)}), Long(1));
  EXPECT_EQ(Get(variables(), "Count"), Long(0));
  EXPECT_EQ(Get(held, "Name"), AutoVariant(QStringLiteral("Removed"))) << "a removed variable lives on";
  // The list is empty by now, so 77 matches nothing; an unknown ID gives the same 0 as a refusal.
  EXPECT_EQ(Call(variables(), "Delete", {Long(77)}), Long(0));
}

// A function's list refers to the label's variables: emptying it or deleting from it drops the
// references only.
TEST_F(VariableList, AFunctionsListDropsOnlyItsReferences) {
  TVar* a = variable("A");
  TVar* b = variable("B");
  auto* conc = new TConcOperator(&label, 1, label.GetVariables(), false);
  label.GetOperators().Add(conc);
  ASSERT_EQ(conc->AddInputVar(a), 0);
  ASSERT_EQ(conc->AddInputVar(b), 0);
  const AutoObjectPtr inputs = Get(conc->GetUnknown(), "InputVars").ToObject();
  // The label's own list would refuse this, as A is an input here. The function's list lets it go,
  // and FlushList then has just B left to drop.
  EXPECT_EQ(Call(inputs, "Delete", {Long(a->ID)}), Long(1));
  EXPECT_EQ(Call(inputs, "FlushList"), Long(1));
  EXPECT_EQ(Get(inputs, "Count"), Long(0));
  EXPECT_TRUE(inLabel(a));
  EXPECT_TRUE(inLabel(b));
  EXPECT_EQ(Get(variables(), "Count"), Long(2));
}

TEST_F(VariableList, NewVariablesComeFirst) {
  variable("Old");
  const AutoObjectPtr made = Call(variables(), "Create", {AutoVariant(QStringLiteral("New"))}).ToObject();
  EXPECT_EQ(Get(Call(variables(), "Item", {Long(1)}).ToObject(), "Name"), AutoVariant(QStringLiteral("New")));
  EXPECT_EQ(Get(made, "VarType"), Long(InputFunctionOutput));
}

// a and b are the values expected afterwards. Both variables start with "-", so "-" in a case
// means that the text left that variable alone.
struct ValuesCase {
  const char* name;
  const char* text;
  int result;
  const char* a;
  const char* b;
};

void PrintTo(const ValuesCase& c, std::ostream* os) { *os << c.name; }

class SetValues : public VariableList, public ::testing::WithParamInterface<ValuesCase> {};

TEST_P(SetValues, SetsTheNamedVariables) {
  const ValuesCase& c = GetParam();
  for (const char* name : {"A", "B"}) {
    TVar* var = variable(name);
    var->InputType = InputHeldValue;
    var->Length = 20;
    var->CurrentValue = TVoraContents("-");
  }
  // Lines are applied in order, and a failure does not undo earlier ones: in "A=1\r\nC=2\r\nB=3" A
  // becomes 1, C gives VarUnknownName and B keeps "-".
  EXPECT_EQ(Call(variables(), "SetValues", {AutoVariant(QString::fromUtf8(c.text))}), Long(c.result));
  EXPECT_EQ(FindVar(label.GetVariables(), "A", -1)->CurrentValue.GetWide(), QString::fromUtf8(c.a));
  EXPECT_EQ(FindVar(label.GetVariables(), "B", -1)->CurrentValue.GetWide(), QString::fromUtf8(c.b));
}

// A line ends at CR LF, so in "A=1\nB" the line feed and the B belong to the value of A. Quotes
// protect an equals sign, and a doubled quote inside them stands for one.
INSTANTIATE_TEST_SUITE_P(
    Lines, SetValues,
    ::testing::Values(ValuesCase{"Empty", "", 0, "-", "-"},
                      ValuesCase{"TwoLines", "A=1\r\nB=2", 0, "1", "2"},
                      ValuesCase{"LoneLineFeedStaysInTheValue", "A=1\nB", 0, "1\nB", "-"},
                      ValuesCase{"SecondEqualsSignEndsTheValue", "A=x=y", 0, "x", "-"},
                      ValuesCase{"QuotedEqualsSign", "A=\"x=y\"", 0, "x=y", "-"},
                      ValuesCase{"DoubledQuote", "A=\"say \"\"hi\"\"\"", 0, "say \"hi\"", "-"},
                      ValuesCase{"NameInOtherCase", "a=1", 0, "1", "-"},
                      ValuesCase{"UnknownNameStops", "A=1\r\nC=2\r\nB=3", VarUnknownName, "1", "-"}),
    [](const auto& info) { return std::string(info.param.name); });

// During a session print a value the variable's check refuses is not queued: the label prints
// with the value it had, and the client learns the error.
TEST_F(VariableList, ASessionValueThatFailsItsCheckIsRefused) {
  TFormat digits(1, TVoraContents("digits"));
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  TVar* number = variable("Number");
  number->InputType = InputPrompted;
  number->Format = &digits;
  TObject* text = add(TObject::KindText, "T");
  ASSERT_EQ(text->SetVariable(number->ID), 0);
  number->CurrentValue = TVoraContents("12");
  label.SetSessionPrint(true);
  // The format's set holds the digits 0 to 9, so the x in "1x" is what fails.
  const AutoVariant result = Call(number->GetUnknown(), "SetValue", {AutoVariant(QStringLiteral("1x"))});
  label.SetSessionPrint(false);
  // Format points to an object on this function's stack, so it must be cleared before the function
  // ends and the label outlives it.
  number->Format = nullptr;
  EXPECT_EQ(result, Long(VarBadCharacters));
  EXPECT_EQ(SilentError.nErrorID, VarBadCharacters);
  EXPECT_TRUE(number->JobValues.empty()) << "nothing queued for the label being prepared";
  EXPECT_EQ(number->CurrentValue.GetNarrow(), "12");
}

}  // namespace
