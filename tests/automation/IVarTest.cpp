/*
 * Drives variables, variable lists and functions through their automation objects, calling members
 * by name as a client would, and checks the answers against the fields of the model objects behind
 * them. Most checks go through the helpers Invoke, Get and Put, which turn a C string into a
 * member name and a value into an argument list. The fixture gives each test a fresh variable
 * "Qty" with its automation object, so a test can set state on one side and read it on the other.
 * A refusal shows in two ways: as a thrown AutoError, or as an entry in the shared SilentError,
 * which a test has to clear before it looks.
 */
#include "automation/IVar.h"
#include "functions/TExternalOperator.h"
#include "functions/TSubsetOperator.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TVar.h"
#include "core/TSilentError.h"

#include <limits>

#include "../functions/FunctionTestLabel.h"

namespace {

AutoVariant Invoke(const AutoObjectPtr& object, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return object->InvokeByName(QString::fromLatin1(name), kind, args);
}
AutoVariant Get(const AutoObjectPtr& object, const char* name) { return Invoke(object, name, AutoCallKind::PropertyGet); }
// The reply is dropped, so a refused put is noticed only through a thrown AutoError, SilentError
// or the unchanged field.
void Put(const AutoObjectPtr& object, const char* name, AutoVariant value) {
  Invoke(object, name, AutoCallKind::PropertyPut, {std::move(value)});
}
AutoVariant Long(int value) { return AutoVariant(static_cast<qint32>(value)); }

class IVarMembers : public FunctionTestLabel, protected ErrorServerSandbox {
protected:
  TVar* var = label.GetVariables().Create("Qty");
  // Initialised from var, so it has to stay declared after it.
  AutoObjectPtr object = var->GetUnknown();
};

TEST_F(IVarMembers, DefaultHasIdZeroAndFortyTwoIsFree) {
  var->InputType = InputHeldValue;
  var->CurrentValue = TVoraContents("12");
  AutoArgs none;
  EXPECT_EQ(object->Invoke(0, AutoCallKind::PropertyGet, none), AutoVariant(QStringLiteral("12")));
  EXPECT_THROW(object->Invoke(42, AutoCallKind::Method, none), AutoError);
  EXPECT_EQ(object->GetIDOfName("SetValue"), 43);
  EXPECT_EQ(object->GetIDOfName("IsStoreVariable"), 61);
}

TEST_F(IVarMembers, SettingsReadAndWrite) {
  // Only the first character is kept: "xyz" reads back as "x". An empty text stores the null
  // character and reads back as an empty text.
  Put(object, "PadCharacter", AutoVariant(QStringLiteral("xyz")));
  EXPECT_EQ(Get(object, "PadCharacter"), AutoVariant(QStringLiteral("x")));
  Put(object, "PadCharacter", AutoVariant(QString()));
  EXPECT_EQ(var->PadCharacter, '\0');
  EXPECT_EQ(Get(object, "PadCharacter"), AutoVariant(QString()));
  // A truth value sent as a long is normalised: -1 goes in, 1 comes out.
  Put(object, "FixedLength", Long(-1));
  EXPECT_EQ(Get(object, "FixedLength"), Long(1));
  Put(object, "Name", AutoVariant(QStringLiteral("Größe")));
  // The name is held with one byte per character, ö as F6 and ß as DF. The literal is split
  // because "e" is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(var->LongName, "Gr\xf6\xdf" "e");
  Put(object, "IncrementStep2", Long(7));
  EXPECT_EQ(Get(object, "IncrementStep2"), Long(0)) << "a numeric step has only the first";
  var->IncStep.StepKind = TIncStep::TimeStep;
  // A time step keeps only what fits in eight bits: 300 - 256 = 44.
  Put(object, "IncrementStep", Long(300));
  EXPECT_EQ(Get(object, "IncrementStep"), Long(44));
  EXPECT_EQ(Get(object, "Prompt"), AutoVariant(QString())) << "only prompted variables have a prompt";
  EXPECT_EQ(Get(object, "PickList"), AutoVariant(QString()));
  EXPECT_EQ(Get(object, "HasPickList"), Long(0));
}

// The length is a count of characters no longer than the longest value; any other is refused with
// the put's error and the length stays.
TEST_F(IVarMembers, LengthTakesOnlyWhatAValueCanBeLong) {
  for (const int taken : {0, 1, 4096, TVar::kLongestValue}) {
    // SilentError is shared and keeps its last entry, so it is cleared before every put.
    SilentError = {};
    Put(object, "Length", Long(taken));
    EXPECT_EQ(Get(object, "Length"), Long(taken));
    EXPECT_EQ(SilentError.nErrorID, 0);
  }
  // One below the lowest length, one above the highest, and two values far outside.
  for (const int refused : {-1, TVar::kLongestValue + 1, 2'000'000'000, std::numeric_limits<int>::min()}) {
    SCOPED_TRACE(refused);
    var->Length = 10;
    SilentError = {};
    Put(object, "Length", Long(refused));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    EXPECT_EQ(var->Length, 10);
  }
}

TEST_F(IVarMembers, SetValueGrowsTheOutputOfAPlugInFunctionOnly) {
  TVar* out = label.GetVariables().Create("Out");
  out->InputType = InputFunctionOutput;
  out->Length = 3;
  auto* plug = link(new TExternalOperator(&label, nextID()), {}, {out});
  // "longer" has six characters, so the length 3 grows to 6; the plain variable further down has
  // the same length 3 and refuses the same text.
  EXPECT_EQ(Invoke(out->GetUnknown(), "SetValue", AutoCallKind::Method, {AutoVariant(QStringLiteral("longer"))}), Long(0));
  EXPECT_EQ(out->Length, 6);
  EXPECT_EQ(out->InputType, InputFunctionOutput);
  EXPECT_EQ(Invoke(out->GetUnknown(), "DependsOnFunction", AutoCallKind::Method, {Long(plug->ID)}), Long(1));
  EXPECT_EQ(Invoke(object, "DependsOnFunction", AutoCallKind::Method, {Long(plug->ID)}), Long(0));
  var->Length = 3;
  EXPECT_EQ(Invoke(object, "SetValue", AutoCallKind::Method, {AutoVariant(QStringLiteral("longer"))}), Long(1022));
}

TEST_F(IVarMembers, ListsHandOutVariablesAndTheFunctionsItsLists) {
  TVar* other = label.GetVariables().Create("Other");
  // Disabling takes the variable out of Count, yet FindByName still finds it, here also with
  // another letter case.
  other->bDisabled = true;
  auto* subset = link(new TSubsetOperator(&label, nextID(), label.GetVariables(), false), {var}, {});
  const AutoObjectPtr inputs = Get(subset->GetUnknown(), "InputVars").ToObject();
  EXPECT_EQ(Get(inputs, "Count"), Long(1));
  // Items are counted from 1.
  const AutoObjectPtr first = Invoke(inputs, "Item", AutoCallKind::Method, {Long(1)}).ToObject();
  EXPECT_EQ(Get(first, "ID"), Long(var->ID));
  const AutoObjectPtr all = label.GetVariables().GetUnknown();
  EXPECT_EQ(Get(all, "Count"), Long(1)) << "the disabled one is not counted";
  EXPECT_TRUE(Invoke(all, "FindByName", AutoCallKind::Method, {AutoVariant(QStringLiteral("other"))}).ToObject());
  // An unknown ID answers an empty variant instead of throwing.
  EXPECT_TRUE(Invoke(all, "FindByID", AutoCallKind::Method, {Long(999)}).IsEmpty());
}

TEST_F(IVarMembers, PlugInFunctionKeepsItsDefinitionAsUtf8) {
  auto* plug = link(new TExternalOperator(&label, nextID()), {});
  const AutoObjectPtr f = plug->GetUnknown();
  // Greek and Chinese together would not survive the single-byte storage that a variable's name
  // has.
  Put(f, "Definition", AutoVariant(QStringLiteral("Ωμέγα 中文")));
  EXPECT_EQ(plug->Definition, QStringLiteral("Ωμέγα 中文").toUtf8());
  EXPECT_EQ(Get(f, "Definition"), AutoVariant(QStringLiteral("Ωμέγα 中文")));
  EXPECT_EQ(Get(f, "Kind"), Long(9));
  EXPECT_EQ(Get(f, "ProviderName"), AutoVariant(QString()));
  EXPECT_EQ(Get(f, "IsContentsProvider"), Long(0));
  EXPECT_THROW(Put(f, "ProviderName", AutoVariant(QStringLiteral("x"))), AutoError);
}

// A value set from outside makes a prompted variable a run-time value; Undefine brings back its kind
// and lifetime, and leaves a variable that never held such a value as it is.
TEST_F(IVarMembers, UndefineBringsBackThePromptedKind) {
  TVar* prompted = label.GetVariables().CreatePrompted("Asked");
  prompted->SetLifetime(3);
  const AutoObjectPtr asked = prompted->GetUnknown();
  EXPECT_EQ(Invoke(asked, "Undefine", AutoCallKind::Method), Long(1));
  EXPECT_EQ(prompted->InputType, InputPrompted) << "nothing to go back to";
  ASSERT_EQ(Invoke(asked, "SetValue", AutoCallKind::Method, {AutoVariant(QStringLiteral("7"))}), Long(0));
  EXPECT_EQ(prompted->InputType, InputOverloaded);
  // VarType goes on telling the prompted kind while InputType already says overloaded.
  EXPECT_EQ(Get(asked, "VarType"), Long(InputPrompted));
  Invoke(asked, "Undefine", AutoCallKind::Method);
  EXPECT_EQ(prompted->InputType, InputPrompted);
  // The lifetime of 3 set at the start is back as the prompt count.
  EXPECT_EQ(Get(asked, "PromptCount"), Long(3));
}

}  // namespace
