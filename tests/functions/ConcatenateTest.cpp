// The Concatenate and Subset functions: the join within the output's length, the stored separator,
// the output layout, the printer-side form, relinking, paste and the Subset's part.
#include "FunctionTestLabel.h"

#include "functions/EncodedText.h"
#include "functions/TConcOperator.h"
#include "functions/TSubsetOperator.h"
#include "objects/TObject.h"
#include "support/RecordForms.h"

#include <vector>

namespace {

// Fixture for the join tests: join builds an operator whose inputs are all named In and whose
// output has a chosen length, and result reads the text F left in that output.
class Concatenate : public FunctionTestLabel {
protected:
  // A Concatenate of the values with the separator into an output of the length.
  TConcOperator* join(const std::vector<const char*>& values, const char* separator, int length) {
    // Built with false, the operator brings no output of its own, so one is passed to link.
    auto* op = link(new TConcOperator(&label, nextID(), label.GetVariables(), false), {}, {addOutput("Out", length)});
    op->Separator = separator;
    // AppendVar links the variable as an input and also adds its ID to VarIDs, the list of entries
    // that F joins in order.
    for (const char* value : values)
      EXPECT_EQ(op->AppendVar(addValue("In", value)), 0);
    return op;
  }
  static QByteArray result(const TOperator& op) { return op.OutputVars[0]->CurrentValue.GetNarrow(); }
};

// The separator is given in its stored form, where #2C stands for a comma; length is the room in
// the output, counted after decoding.
struct JoinCase {
  const char* name;
  std::vector<const char*> values;
  const char* separator;
  int length;
  const char* expected;
};

class ConcatenateJoin : public Concatenate, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(ConcatenateJoin, JoinsWithinTheOutputLength) {
  const JoinCase& c = GetParam();
  TConcOperator* op = join(c.values, c.separator, c.length);
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(result(*op), c.expected);
  EXPECT_TRUE(op->OutputVars[0]->bChanged);
}

// An empty value in the middle keeps its separators, AB + - + - + CD, but none is written while
// the result is still empty. With 5 places ABC and the comma leave room for only the D of DEF.
// Running out of room cuts the text and is no error: F still returns 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConcatenateJoin,
    ::testing::Values(JoinCase{"EmptyMiddleKeepsBothSeparators", {"AB", "", "CD"}, "-", 10, "AB--CD"},
                      JoinCase{"NoLeadingSeparator", {"", "CD"}, "-", 10, "CD"},
                      JoinCase{"HexSeparatorWithinBudget", {"ABC", "DEF"}, "#2C", 5, "ABC,D"},
                      JoinCase{"DoubledHashIsOneHash", {"A", "B"}, "##", 10, "A#B"},
                      JoinCase{"BudgetEndsTheJoin", {"ABCDEF", "XYZ"}, "", 4, "ABCD"}),
    [](const auto& info) { return std::string(info.param.name); });

// EncodeString turns the stored form into plain text: # with hex digits becomes that character, ##
// a single #, and a # at the end stays as it is. The limit counts decoded characters, so #41#42#43
// with 2 gives AB.
TEST(EncodedText, DecodesTheStoredForm) {
  EXPECT_EQ(EncodeString(QByteArray("#2C#0D#0A"), 10), QByteArray(",\r\n"));
  EXPECT_EQ(EncodeString(QByteArray("a##b#"), 10), QByteArray("a#b#"));
  EXPECT_EQ(EncodeString(QByteArray("#41#42#43"), 2), QByteArray("AB")) << "the limit";
  // One place more than the limit of 4 passed below. A single hex digit at the end of the text is
  // enough: #9 gives a tab.
  char buffer[5];
  EncodeString("#9", buffer, 4);
  EXPECT_EQ(buffer[0], '\t');
  // Counts characters after decoding, not those stored: ##x is 2.
  EXPECT_EQ(EncodedLength("#2C"), 1);
  EXPECT_EQ(EncodedLength("##x"), 2);
  EXPECT_EQ(EncodedLength("ab#"), 3);
}

// With CR LF as separator each input stands on a line of its own.
TEST_F(Concatenate, LineSeparatorMakesAMultiLineOutput) {
  TConcOperator* op = join({"AAAAA", "BBBBB", "CCCCC"}, "\r\n", 10);
  // The layout is calculated from the inputs' lengths, not from their current values.
  for (TVar* input : op->InputVars)
    input->Length = 5;
  // Replaces the length of 10 given to join: three lines of 5 and two separators of 2 make 19.
  // With 10 the join would end in the second line.
  op->SetupOutputVars();
  const TVar& out = *op->OutputVars[0];
  EXPECT_TRUE(out.bMultiLine);
  EXPECT_EQ(out.nLines, 3);
  EXPECT_EQ(out.nLineLength, 5);
  EXPECT_EQ(out.Length, 19);
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(result(*op), "AAAAA\r\nBBBBB\r\nCCCCC");
}

TEST_F(Concatenate, SingleLineOutputTakesTheSumCappedAt4095) {
  TConcOperator* op = join({"A", "B"}, "-", 10);
  op->InputVars[0]->Length = 3;
  op->InputVars[1]->Length = 4;
  // A prefix takes up room too, so the second input counts 4 + 1 = 5.
  op->InputVars[1]->Prefix = TVoraContents("<");
  op->SetupOutputVars();
  EXPECT_EQ(op->OutputVars[0]->Length, 3 + 1 + 5);
  EXPECT_FALSE(op->OutputVars[0]->bMultiLine);
  // 3000 + 1 + 2001 would be 5002, which is cut to the maximum.
  op->InputVars[0]->Length = 3000;
  op->InputVars[1]->Length = 2000;
  op->SetupOutputVars();
  EXPECT_EQ(op->OutputVars[0]->Length, TConcOperator::kMaxLength);
}

TEST_F(Concatenate, MissingOutputOrEntryIsReported) {
  TConcOperator* op = join({"A"}, "", 10);
  // An ID that belongs to no variable of the label; the valid first entry does not save the call.
  op->VarIDs.push_back(999);
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
  // Has neither an output nor an entry.
  TConcOperator bare(&label, 50, label.GetVariables(), false);
  EXPECT_EQ(bare.F(), TOperator::kMissingVariable);
}

// A paste that does not bring an entry's variable leaves the entry without one, so that F fails
// instead of joining whatever variable has ID 1.
TEST_F(Concatenate, PasteWithoutAnInputLeavesItsEntryMissing) {
  TConcOperator* op = join({"A", "B"}, "", 10);
  TVar* kept = op->InputVars[0];
  op->PrepareForPaste();
  TVar* pasted = addValue("Pasted", "P");
  op->ClearInputVars();
  ASSERT_EQ(op->AddInputVar(pasted), 0);
  op->AfterPaste();
  EXPECT_FALSE(op->bPasting);
  ASSERT_EQ(op->VarIDs.size(), 2u);
  // Entries are refilled in order, not by name: the single pasted input takes the first one
  // although it is called Pasted.
  EXPECT_EQ(op->VarIDs[0], pasted->ID);
  EXPECT_NE(op->VarIDs[1], kept->ID);
  EXPECT_FALSE(FindVar(label.GetVariables(), op->VarIDs[1]));
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
}

// A record announcing more entries than a function holds is read to its end and cut.
TEST_F(Concatenate, RecordWithTooManyEntriesIsCut) {
  TConcOperator* op = join({"A"}, "", 10);
  // Repeats one valid ID, so that the number of entries is the only thing unusual about the
  // record.
  op->VarIDs.assign(600, op->InputVars[0]->ID);
  TConcOperator read(&label, 0, label.GetVariables(), false);
  int after = 0;
  recordforms::RoundTrip(
      recordforms::Form::Binary,
      [&](TIO& io) {
        op->Save(io);
        // A marker behind the record. If Load stopped reading at the maximum instead of at the
        // record's end, the next read would return an entry and not 77.
        io.Write(77, "After");
      },
      [&](TIO& io) {
        // A failing ASSERT leaves only this lambda; after then stays 0 and the check on it fails
        // too.
        ASSERT_TRUE(read.Load(io, label.GetVariables()));
        io.Read(after);
      });
  EXPECT_EQ(read.VarIDs.size(), static_cast<size_t>(TConcOperator::kMaxEntries));
  EXPECT_EQ(after, 77) << "the rest of the stream stays in step";
  read.ClearInputVars();
}

TEST_F(Concatenate, PrinterSideFormExpandsNestedJoins) {
  TVar* a = addValue("A", "1");
  TVar* b = addValue("B", "2");
  TVar* c = addValue("C", "3");
  a->Prefix = TVoraContents("<");
  a->Suffix = TVoraContents(">");
  TVar* inner = addOutput("Inner");
  // The variable inner is the output of this join and an input of the outer one, which is how the
  // outer join finds the nested one.
  auto* nested = link(new TConcOperator(&label, nextID(), label.GetVariables(), false), {}, {inner});
  nested->Separator = "+";
  nested->AppendVar(b);
  nested->AppendVar(c);
  auto* outer = link(new TConcOperator(&label, nextID(), label.GetVariables(), false), {}, {addOutput("Outer")});
  outer->Separator = "-";
  outer->AppendVar(a);
  outer->AppendVar(inner);
  TVoraContents hooks;
  outer->GetOperatorHook(hooks);
  // A variable is written as two escape characters, #003 and its ID padded to three digits, so ID
  // 7 ends in 007.
  const auto ref = [](const TVar* var) { return "\x1b\x1b#003" + QByteArray::number(var->ID).rightJustified(3, '0'); };
  // The prefix and suffix of A are put in as plain text around its reference. Inner gets no
  // reference of its own: the inputs of its join stand in its place, with that join's separator
  // between them.
  EXPECT_EQ(hooks.GetNarrow(), "<" + ref(a) + ">-" + ref(b) + "+" + ref(c));
}

TEST_F(Concatenate, FindsPrinterClocksAndCountersAtAnyDepth) {
  TVar* clock = label.GetVariables().Create("Clock");
  clock->InputType = InputPrinterClock;
  TVar* inner = addOutput("Inner");
  auto* nested = link(new TConcOperator(&label, nextID(), label.GetVariables(), false), {}, {inner});
  nested->AppendVar(clock);
  auto* outer = link(new TConcOperator(&label, nextID(), label.GetVariables(), false), {}, {addOutput("Outer")});
  outer->AppendVar(addValue("Plain", "x"));
  // The clock is not an input of the outer join; it is reached only through inner and the operator
  // that fills it.
  outer->AppendVar(inner);
  TVar* found = nullptr;
  EXPECT_TRUE(outer->HasRTCLinked(&found));
  EXPECT_EQ(found, clock);
  EXPECT_FALSE(outer->HasHWCounterLinked(&found));
  // The pointer still held the clock from the call before, so a search without a result has to
  // reset it.
  EXPECT_EQ(found, nullptr);
}

// The object wizards relink the inputs through the names of the objects that show them.
TEST_F(Concatenate, RelinksInputsByObjectName) {
  TConcOperator* op = join({"A", "B"}, "", 10);
  TVar* a = op->InputVars[0];
  TVar* b = op->InputVars[1];
  auto* first = new TObject(&label);
  first->Name = "First";
  first->SetVar(a);
  auto* second = new TObject(&label);
  second->Name = "Second";
  second->SetVar(b);
  label.AttachObject(first);
  label.AttachObject(second);
  // Stores the names of the objects that show the inputs, in input order, and then unlinks the
  // inputs on both sides: from the operator's list and from each variable's dependants.
  op->SaveLinkedData(nullptr);
  EXPECT_TRUE(op->InputVars.IsEmpty());
  EXPECT_FALSE(a->DependantOperators.Contains(op));
  EXPECT_EQ(op->LinkedObjectNames, (std::vector<QByteArray>{"First", "Second"}));
  TVar* replaced = addValue("New", "N");
  // The object keeps its name but shows another variable now, so looking up Second must lead to
  // the new one.
  second->SetVar(replaced);
  op->UpdateLinkedData(nullptr, "");
  EXPECT_EQ(op->VarIDs, (std::vector<std::int32_t>{a->ID, replaced->ID}));
  EXPECT_TRUE(replaced->DependantOperators.Contains(op));
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(result(*op), "AN");
}

// With delimited set, field picks the part, counted from 1; otherwise offset, counted from 0, and
// length do.
struct SubsetCase {
  const char* name;
  const char* value;
  int offset;
  int length;
  bool delimited;
  int field;
  const char* expected;
};

class SubsetPart : public FunctionTestLabel, public ::testing::WithParamInterface<SubsetCase> {};

TEST_P(SubsetPart, TakesARangeOrAField) {
  const SubsetCase& c = GetParam();
  auto* op = link(new TSubsetOperator(&label, 1, label.GetVariables(), true), {addValue("In", c.value, 20)});
  op->Offset = c.offset;
  op->Length = c.length;
  op->Delimited = c.delimited;
  op->FieldNumber = c.field;
  ASSERT_EQ(op->F(), 0);
  EXPECT_EQ(op->OutputVars[0]->CurrentValue.GetNarrow(), c.expected);
}

// From offset 2 only five characters are left, so a length of 10 gives CDEFG. A comma inside
// quotes does not split, and the quotes are dropped: field 2 is b,c. An offset at the end or a
// field past the last gives an empty text, not an error.
INSTANTIATE_TEST_SUITE_P(Cases, SubsetPart,
                         ::testing::Values(SubsetCase{"Range", "ABCDEFG", 2, 10, false, 1, "CDEFG"},
                                           SubsetCase{"OffsetAtTheEnd", "ABCDE", 5, 3, false, 1, ""},
                                           SubsetCase{"QuotedField", "a,\"b,c\",d", 0, 10, true, 2, "b,c"},
                                           SubsetCase{"FieldPastTheEnd", "a,b", 0, 10, true, 4, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FunctionTestLabel, SubsetMakesItsOutputAndNeedsAnInput) {
  // Built with true and never linked: the constructor alone makes the output.
  TSubsetOperator op(&label, 1, label.GetVariables(), true);
  ASSERT_EQ(op.OutputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(op.OutputVars[0]->LongName, "Subset");
  EXPECT_EQ(op.OutputVars[0]->InputType, InputFunctionOutput);
  op.Length = 4;
  // F sizes the output before it looks for the input, so the length is set although the call
  // fails.
  EXPECT_EQ(op.F(), TOperator::kMissingVariable);
  EXPECT_EQ(op.OutputVars[0]->Length, 4) << "the output follows the length";
}

}  // namespace
