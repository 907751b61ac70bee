// The function base: the detail text, assignment, the undo copy and the automation accessors.
#include "FunctionTestLabel.h"

#include <array>
#include <cstring>

namespace {

using FunctionModel = FunctionTestLabel;

// The text must fit with its terminating zero; a buffer of exactly its length is too short.
TEST_F(FunctionModel, DetailTextNeedsRoomForItsTerminator) {
  // The detail line is 15 characters long: nine for the key with its equals sign, four for the
  // name and two for the line end.
  TOperator op(&label, 1);
  op.Name = "Conc";
  std::array<char, 32> buffer{};
  std::strcpy(buffer.data(), "keep");
  // A buffer that is too short makes the call return the length needed, without the terminator; 0
  // means the text was written.
  EXPECT_EQ(op.PrepareParams(buffer.data(), 5, false), 15);
  EXPECT_EQ(op.PrepareParams(buffer.data(), 15, false), 15);
  EXPECT_STREQ(buffer.data(), "keep") << "a short buffer is left alone";
  EXPECT_EQ(op.PrepareParams(buffer.data(), 16, false), 0);
  EXPECT_STREQ(buffer.data(), "FuncName=Conc\r\n");
  std::strcpy(buffer.data(), "A=1\r\n");
  // With true as the last argument the text is appended to what the buffer holds: 5 and 15
  // characters plus the terminator need 21 of the 32 bytes.
  EXPECT_EQ(op.PrepareParams(buffer.data(), 32, true), 0);
  EXPECT_STREQ(buffer.data(), "A=1\r\nFuncName=Conc\r\n");
}

TEST_F(FunctionModel, AssignmentTakesExactlyTheSourcesInputs) {
  TVar* a = addValue("A", "1");
  TVar* b = addValue("B", "2");
  TVar* c = addValue("C", "3");
  TVar* out = addOutput("Out");
  // The target starts with an input and an output of its own, so the assignment has one link to
  // drop and one to keep.
  auto* target = link(new TOperator(&label, 1), {a}, {out});
  TOperator source(&label, 2);
  source.Name = "Source";
  source.Lifetime = 4;
  ASSERT_EQ(source.AddInputVar(b), 0);
  ASSERT_EQ(source.AddInputVar(c), 0);
  *target = source;
  ASSERT_EQ(target->InputVars.GetItemsInContainer(), 2);
  EXPECT_EQ(target->InputVars[0], b);
  EXPECT_EQ(target->InputVars[1], c);
  EXPECT_FALSE(a->DependantOperators.Contains(target)) << "the old input no longer feeds it";
  EXPECT_TRUE(b->DependantOperators.Contains(target));
  EXPECT_TRUE(c->DependantOperators.Contains(target));
  EXPECT_EQ(target->OutputVars[0], out) << "the outputs stay";
  EXPECT_EQ(target->Name, "Source");
  // The ID is taken over as well, so the function added as 1 now carries 2.
  EXPECT_EQ(target->ID, 2);
  EXPECT_EQ(target->Lifetime, 4);
  *target = *target;
  // Dropping the old inputs before reading the source's would leave none here.
  EXPECT_EQ(target->InputVars.GetItemsInContainer(), 2) << "assigning itself changes nothing";
}

TEST_F(FunctionModel, UndoCopyKeepsTheSettingsWithoutVariables) {
  TVar* a = addValue("A", "1");
  auto* op = link(new TOperator(&label, 7), {a});
  op->Name = "Kept";
  op->Review = true;
  op->CollectLimit = 3;
  op->bPasting = true;
  TVars undo;
  // The caller owns the copy. It is declared after the undo variables and therefore destroyed
  // before them.
  std::unique_ptr<TOperator> copy(op->CloneForUndo(undo));
  EXPECT_EQ(copy->ID, 7);
  EXPECT_EQ(copy->Name, "Kept");
  EXPECT_TRUE(copy->Review);
  EXPECT_EQ(copy->CollectLimit, 3);
  // The paste flag describes a running operation, not a setting, and starts cleared in the copy.
  EXPECT_FALSE(copy->bPasting);
  EXPECT_TRUE(copy->InputVars.IsEmpty());
}

TEST_F(FunctionModel, AutomationAccessors) {
  TOperator op(&label, 3);
  // A name longer than kNameLength is cut to that length, not refused.
  op.Set_Name(QByteArray(2000, 'n'));
  EXPECT_EQ(op.Get_Name().size(), TOperator::kNameLength);
  op.Set_ReviewBeforePrint(5);
  EXPECT_TRUE(op.Get_ReviewBeforePrint());
  op.Set_IsChecked(1);
  EXPECT_EQ(op.PerformCheck(), 0);
  EXPECT_TRUE(op.Get_IsChecked());
  EXPECT_FALSE(op.Get_IsUsed()) << "no output";
  EXPECT_EQ(op.Get_ID(), 3);
}

// A function is set at the start of a run when all its inputs are.
TEST_F(FunctionModel, SetAtStartFollowsTheInputs) {
  TOperator none(&label, 1);
  // Without inputs there is nothing to wait for, so the answer is true.
  EXPECT_TRUE(none.IsSetAtStart());
  TVar* held = addValue("Held", "1");
  TVar* clock = label.GetVariables().Create("Clock");
  clock->InputType = InputComputerClock;
  auto* op = link(new TOperator(&label, 2), {held});
  EXPECT_TRUE(op->IsSetAtStart());
  // One input that is not set at the start is enough to turn the answer, although the held one
  // remains.
  ASSERT_EQ(op->AddInputVar(clock), 0);
  EXPECT_FALSE(op->IsSetAtStart());
}

}  // namespace
