// The variable list: IDs, names, lookup, creation and deletion through owning and other lists.
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TMoneyPicture.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

// The variable is allocated for the label's list, which owns it from then on; the tests use the
// returned pointer but never delete it.
TVar* addVar(TLabel& label, int id, const char* name) {
  auto* var = new TVar(&label, id);
  var->LongName = name;
  label.GetVariables().Add(var);
  return var;
}

// Positions count enabled variables from 1, and 0 is treated like 1. With B disabled, C moves up
// to position 2, and a position past the end gives a null pointer.
TEST(TVars, ItemAndCountSkipDisabledVariables) {
  TLabel label;
  TVar* first = addVar(label, 1, "A");
  addVar(label, 2, "B")->bDisabled = true;
  TVar* third = addVar(label, 3, "C");
  const TVars& vars = label.GetVariables();
  EXPECT_EQ(vars.Get_Count(), 2);
  EXPECT_EQ(vars.Item(0), first);
  EXPECT_EQ(vars.Item(1), first);
  EXPECT_EQ(vars.Item(2), third);
  EXPECT_EQ(vars.Item(3), nullptr);
}

TEST(TVars, NewIDsFillTheLowestGap) {
  TLabel label;
  EXPECT_EQ(NewVarID(label.GetVariables(), 0), 1);
  addVar(label, 1, "A");
  addVar(label, 2, "B");
  addVar(label, 4, "D");
  EXPECT_EQ(NewVarID(label.GetVariables(), 0), 3);
  // A number passed along is skipped as if it were taken: with 1, 2 and 4 in use and 3 excluded,
  // the next free ID is 5.
  EXPECT_EQ(NewVarID(label.GetVariables(), 3), 5);
  TVars pasted;
  // The list merely refers to this local variable. An ID has to be free in both lists: 3 is taken
  // here and 4 in the label, which leaves 5.
  TVar clip(nullptr, 3);
  pasted.Add(&clip);
  EXPECT_EQ(NewVarID(label.GetVariables(), pasted, 0), 5);
}

TEST(TVars, NewNamesIgnoreLetterCase) {
  TLabel label;
  addVar(label, 1, "concatenate");
  addVar(label, 2, "Concatenate1");
  addVar(label, 3, "prompt1");
  const TVars& vars = label.GetVariables();
  // "concatenate" and "Concatenate1" both count as taken despite their letter case, so the number
  // goes up to 2. A free name such as "Total" comes back without a number.
  EXPECT_EQ(NewVarName(vars, QByteArray("Concatenate")), "Concatenate2");
  EXPECT_EQ(NewVarName(vars, QByteArray("Total")), "Total");
  // Given a kind instead of a name, the function picks the stem itself and always adds a number,
  // starting at 1. "prompt1" exists, so the result is "Prompt2".
  EXPECT_EQ(NewVarName(vars, 2), "Prompt2");
  EXPECT_EQ(NewVarName(vars, 1), "Counter1");
  EXPECT_EQ(NewVarName(vars, 7), "Var1");
  EXPECT_EQ(vars.FindByName("CONCATENATE1")->ID, 2);
  // The last argument excludes the variable with that ID from the search, so a variable does not
  // collide with its own name.
  EXPECT_EQ(FindVar(vars, QByteArray("concatenate1"), 2), nullptr);
}

TEST(TVars, CreateGivesFreeIDsAndKinds) {
  TLabel label;
  addVar(label, 1, "A");
  TVar* output = label.GetVariables().Create("Out");
  EXPECT_EQ(output->ID, 2);
  EXPECT_EQ(output->InputType, InputFunctionOutput);
  // The prompt order is 1000 plus the ID, here 2.
  EXPECT_EQ(output->PromptOrder, 1002);
  TVar* prompted = label.GetVariables().CreatePrompted("Ask");
  // This must be an assertion, because the unchecked cast at the end relies on the variable really
  // being a TPromptVar.
  ASSERT_NE(dynamic_cast<TPromptVar*>(prompted), nullptr);
  EXPECT_EQ(prompted->ID, 3);
  EXPECT_EQ(prompted->InputType, InputPrompted);
  EXPECT_TRUE(static_cast<TPromptVar*>(prompted)->bValueRequired);
}

// A function's list refers to the label's variables: what it creates belongs to the label and
// takes an ID that the label does not use yet; what it deletes only leaves the function's list.
TEST(TVars, ListsOfFunctionsCreateInTheLabelAndOnlyDetach) {
  TLabel label;
  addVar(label, 1, "A");
  // A list built with a label looks its variables up there by ID. That is why a second 1 is
  // refused as a duplicate and 9 as unknown to the label.
  TVars inputs(&label);
  ASSERT_TRUE(inputs.AddVar(1));
  EXPECT_FALSE(inputs.AddVar(1));
  EXPECT_FALSE(inputs.AddVar(9));

  TVar* made = inputs.Create("Made");
  // ID 2 is the lowest that is free in the label, and the new variable can be found through both
  // lists.
  EXPECT_EQ(made->ID, 2);
  EXPECT_EQ(label.GetVariables().FindByID(2), made);
  EXPECT_EQ(inputs.FindByID(2), made);

  EXPECT_TRUE(inputs.DeleteVar(1));
  EXPECT_EQ(inputs.FindByID(1), nullptr);
  // Reading the name afterwards shows that the variable itself still exists and was only taken out
  // of the function's list.
  ASSERT_NE(label.GetVariables().FindByID(1), nullptr);
  EXPECT_EQ(label.GetVariables().FindByID(1)->LongName, "A");

  // The order matters: the label's list destroys the variable, so the function's list has to let
  // go of it first or keep a dangling pointer.
  EXPECT_TRUE(inputs.RemoveVar(2));
  EXPECT_TRUE(label.GetVariables().DeleteVar(2));
  EXPECT_EQ(label.GetVariables().FindByID(2), nullptr);
  EXPECT_FALSE(label.GetVariables().DeleteVar(10000));
}

class FunctionLists : public ::testing::Test, protected ErrorServerSandbox {};

// Automation adds a function's inputs and outputs through its lists.
TEST_F(FunctionLists, AddVarLinksThroughTheFunctionAndRefusesACircle) {
  TLabel label;
  TVar* a = addVar(label, 1, "A");
  addVar(label, 2, "B");
  TVar* c = addVar(label, 3, "C");
  auto* first = new TOperator(&label, 1);
  auto* second = new TOperator(&label, 2);
  label.GetOperators().Add(first);
  label.GetOperators().Add(second);
  // Adding through a function's own list also links the other way: the variable records the
  // function among its dependants.
  ASSERT_TRUE(first->InputVars.AddVar(1));
  EXPECT_TRUE(a->DependantOperators.Contains(first));
  ASSERT_TRUE(first->OutputVars.AddVar(2));  // A -> first -> B
  ASSERT_TRUE(second->InputVars.AddVar(2));
  ASSERT_TRUE(second->OutputVars.AddVar(3));  // B -> second -> C

  // A as an output of second, or C as an input of first, would compute a variable from itself.
  EXPECT_FALSE(second->OutputVars.AddVar(1));
  // A refused link returns false, sets the silent error code and leaves the list unchanged, so no
  // half-made link remains.
  EXPECT_EQ(SilentError.nErrorID, TOperator::kCyclicLink);
  EXPECT_EQ(second->OutputVars.FindByID(1), nullptr);
  // Without this reset the code of the first refusal would satisfy the check after the second one.
  SilentError = {};
  EXPECT_FALSE(first->InputVars.AddVar(3));
  EXPECT_EQ(SilentError.nErrorID, TOperator::kCyclicLink);
  EXPECT_EQ(first->InputVars.FindByID(3), nullptr);
  EXPECT_FALSE(c->DependantOperators.Contains(first));
  EXPECT_TRUE(reports.empty());
  // A copy of a function's list is a plain list again.
  TVars copy = first->InputVars;
  // The copy accepts the very variable that the function's list refused, because it neither looks
  // for circles nor records a dependant.
  EXPECT_TRUE(copy.AddVar(3));
  EXPECT_FALSE(c->DependantOperators.Contains(first));
}

class SetValues : public ::testing::Test, protected ErrorServerSandbox {};

TEST_F(SetValues, SetsLineByLineAndStopsAtAnUnknownName) {
  TLabel label;
  TVar* a = addVar(label, 1, "A");
  TVar* b = addVar(label, 2, "B");
  // Each line assigns one variable, and the blank line between them is skipped.
  EXPECT_EQ(label.GetVariables().SetValues(TVoraContents("A=1\r\n\r\nB=2")), 0);
  EXPECT_EQ(a->CurrentValue.GetNarrow(), "1");
  EXPECT_EQ(b->CurrentValue.GetNarrow(), "2");
  EXPECT_EQ(a->InputType, InputOverloaded);

  // Lines take effect one at a time and are not rolled back: A already has its 5 when the unknown
  // X stops the run, and B keeps 2 because its line is never reached.
  EXPECT_EQ(label.GetVariables().SetValues(TVoraContents("A=5\r\nX=2\r\nB=3")), VarUnknownName);
  EXPECT_EQ(SilentError.nErrorID, VarUnknownName);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(a->CurrentValue.GetNarrow(), "5");
  EXPECT_EQ(b->CurrentValue.GetNarrow(), "2");

  // Quotes around name and value are removed, and the equals sign inside the quotes belongs to the
  // value.
  EXPECT_EQ(label.GetVariables().SetValues(TVoraContents(QStringLiteral("\"A\"=\"x=y\""))), 0);
  EXPECT_EQ(a->CurrentValue.GetWide(), QStringLiteral("x=y"));
}

// Positive settings are multiplied by the argument, 2 times 3 for the count and 5 times 4 for the
// lifetime. Negative ones come back unchanged, since multiplying would turn -1 into -3.
TEST(TVar, CountsAndLifetimesMultiplyOnlyPositiveSettings) {
  TVar var(nullptr);
  var.Count = 2;
  EXPECT_EQ(var.GetCount(3), 6);
  var.Count = -1;
  EXPECT_EQ(var.GetCount(3), -1);
  var.Lifetime = -10;
  EXPECT_EQ(var.GetLifetime(4), -10);
  var.Lifetime = 5;
  EXPECT_EQ(var.GetLifetime(4), 20);
}

TEST(TVar, NewVariablesTakeTheirPromptOrderFromTheLabel) {
  TLabel label;
  addVar(label, 1, "A");
  TVar fresh(&label);
  EXPECT_EQ(fresh.ID, -1);
  // The variable has no ID yet, but its order already uses the one the label would give next: 1000
  // plus 2. Without a label it is the bare 1000, and with a given ID it is 1000 plus that ID.
  EXPECT_EQ(fresh.PromptOrder, 1002);
  TVar withoutLabel(nullptr);
  EXPECT_EQ(withoutLabel.PromptOrder, 1000);
  TVar withID(&label, 7);
  EXPECT_EQ(withID.PromptOrder, 1007);
}

TEST(TVar, CopiesKeepTheDesignAndDropTheRunState) {
  TLabel label;
  TVar source(&label, 4);
  source.LongName = "Weight";
  // These four flags are set to the opposite of what a copy should have, so any that were carried
  // over would show below.
  source.bVarQuantity = true;
  source.bStrictChecking = true;
  source.bDisabled = true;
  source.bTraceOn = false;
  source.nLines = 3;
  source.Justification = 2;
  source.CurrentValue = TVoraContents("12");
  source.Set_PictureType(PictureDate);
  source.InputPicture->Picture = "DD.MM.YYYY";
  // The output text differs from the input text, so a copy that filled both pictures from one of
  // them would be noticed.
  source.OutputPicture->Picture = "YYYY";
  source.OutputPicture->bAutoFill = true;

  // Clone hands over a new object, which the caller has to delete.
  std::unique_ptr<TVar> copy(source.Clone());
  EXPECT_EQ(copy->ID, 4);
  EXPECT_EQ(copy->LongName, "Weight");
  EXPECT_FALSE(copy->bVarQuantity);
  EXPECT_FALSE(copy->bStrictChecking);
  EXPECT_FALSE(copy->bDisabled);
  EXPECT_TRUE(copy->bTraceOn);
  EXPECT_EQ(copy->nLines, 3);
  EXPECT_EQ(copy->Justification, 2);
  EXPECT_TRUE(copy->CurrentValue.IsEmpty());
  EXPECT_EQ(copy->OutputPicture->Type, PictureDate);
  EXPECT_EQ(copy->InputPicture->Picture, "DD.MM.YYYY");
  EXPECT_EQ(copy->OutputPicture->Picture, "YYYY");
  EXPECT_TRUE(copy->OutputPicture->bAutoFill);
  // The copy needs pictures of its own. With shared ones, a change to the copy's picture would
  // alter the source as well.
  EXPECT_NE(copy->InputPicture.get(), source.InputPicture.get());
}

TEST(TVar, CopiesKeepTheCurrencyOfMoneyPictures) {
  TLabel label;
  TVar var(&label, 1);
  var.Set_PictureType(PictureMoney);
  // Symbol and placement exist only in the money class, so a copy made as a plain picture would
  // lose them. The reference cast throws if the picture is of another class.
  auto& output = dynamic_cast<TMoneyPicture&>(*var.OutputPicture);
  output.CurrencySymbol = QStringLiteral("CHF");
  output.Placement = TMoneyPicture::SymbolAfterSpaced;
  const TVar copy(var);
  const auto& copied = dynamic_cast<const TMoneyPicture&>(*copy.OutputPicture);
  EXPECT_EQ(copied.CurrencySymbol, QStringLiteral("CHF"));
  EXPECT_EQ(copied.Placement, TMoneyPicture::SymbolAfterSpaced);
}

TEST(TVar, PromptedCopiesKeepTheirPrompt) {
  TPromptVar source(nullptr, 1);
  source.Prompt = "Lot?";
  source.DefaultType = 2;
  source.DefaultValue = TVoraContents("L1");
  source.bValueRequired = false;
  // Being overloaded belongs to the run and not to the design, so the clone goes back to being
  // prompted.
  source.InputType = InputOverloaded;
  std::unique_ptr<TVar> copy(source.Clone());
  auto* prompted = dynamic_cast<TPromptVar*>(copy.get());
  ASSERT_NE(prompted, nullptr);
  EXPECT_EQ(prompted->Prompt, "Lot?");
  EXPECT_EQ(prompted->DefaultType, 2);
  EXPECT_EQ(prompted->DefaultValue.GetNarrow(), "L1");
  EXPECT_FALSE(prompted->bValueRequired);
  EXPECT_EQ(prompted->InputType, InputPrompted);
}

TEST(TVar, UndefineBringsBackTheRealKind) {
  TVar var(nullptr, 1);
  var.InputType = InputFunctionOutput;
  var.Lifetime = 4;
  TIncStep keep;
  // The step -9999 leaves the increment settings alone, so only value, kind and lifetime are
  // affected.
  keep.StepInt = -9999;
  int count = 0;
  TVoraContents value("x");
  ASSERT_EQ(var.OverLoad(value, keep, count), 0);
  EXPECT_EQ(var.InputType, InputOverloaded);
  // Overloading sets the lifetime to -1 and puts the former 4 aside, so that Undefine can restore
  // it together with the kind.
  EXPECT_EQ(var.Lifetime, -1);
  EXPECT_TRUE(var.Undefine());
  EXPECT_EQ(var.InputType, InputFunctionOutput);
  EXPECT_EQ(var.Lifetime, 4);
}

}  // namespace

namespace {

TEST(TVar, PromptAccessorsReachOnlyPromptedVariables) {
  TPromptVar output(nullptr, 1);
  // The class alone is not enough. While the kind is not a prompted one, the setters drop what
  // they are given and the getter returns an empty text.
  output.InputType = InputFunctionOutput;
  output.Set_Prompt("Ignored?");
  output.Set_DefType(2);
  EXPECT_TRUE(output.Prompt.isEmpty());
  EXPECT_EQ(output.DefaultType, 0);
  EXPECT_TRUE(output.Get_Prompt().isEmpty());

  TPromptVar overloaded(nullptr, 2);
  overloaded.InputType = InputOverloaded;
  // For an overloaded variable the saved kind counts, so the prompt of a prompted variable stays
  // within reach while a set value is in force.
  overloaded.SavedInputType = InputPrompted;
  overloaded.Set_Prompt("Lot?");
  overloaded.Set_bValueRequired(false);
  overloaded.Set_DefaultValue(TVoraContents("L1"));
  EXPECT_EQ(overloaded.Get_Prompt(), "Lot?");
  EXPECT_FALSE(overloaded.Get_bValueRequired());
  EXPECT_EQ(overloaded.Get_DefaultValue().GetNarrow(), "L1");

  // The reverse case: the kind is prompted, but a plain TVar has no prompt to store, so the text
  // is dropped.
  TVar plain(nullptr, 3);
  plain.InputType = InputPrompted;
  plain.Set_Prompt("none");
  EXPECT_TRUE(plain.Get_Prompt().isEmpty());
}

TEST(TVar, TracesFollowTheLifetime) {
  TVar var(nullptr, 1);
  // A variable that is not in use is never traced, even when the argument asks for it.
  EXPECT_FALSE(var.ShouldTraceNow(true));
  var.UseCount = 1;
  EXPECT_TRUE(var.ShouldTraceNow(true));
  EXPECT_FALSE(var.ShouldTraceNow(false));
  // With a positive lifetime the counter decides instead of the argument: no trace at 2 despite
  // true, a trace at 0 despite false. Switching bTraceOn off overrides both.
  var.Lifetime = 5;
  var.CurrentLifetime = 2;
  EXPECT_FALSE(var.ShouldTraceNow(true));
  var.CurrentLifetime = 0;
  EXPECT_TRUE(var.ShouldTraceNow(false));
  var.bTraceOn = false;
  EXPECT_FALSE(var.ShouldTraceNow(true));
}

TEST(TVar, UnknownFormatIDsFallBackToFormatZero) {
  TLabel label;
  TVar var(&label, 1);
  var.Set_FormatID(123456);
  EXPECT_EQ(var.Get_FormatID(), 0);
  var.Set_PictureType(PictureMoney);
  EXPECT_EQ(var.Get_PictureType(), PictureMoney);
  EXPECT_EQ(var.OutputPicture->Type, PictureMoney);
  // A picture type that does not exist falls back to PicturePlain, just as an unknown format ID
  // falls back to 0.
  var.Set_PictureType(42);
  EXPECT_EQ(var.Get_PictureType(), PicturePlain);
}

}  // namespace
