// The GS1-128 function: the data and human-readable texts, its checks and errors, the design-time
// value, its record in the three forms, paste and the printer's definition.
#include "FunctionTestLabel.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "QueuedErrors.h"
#include "functions/AppIDCheck.h"
#include "functions/TAppID.h"
#include "functions/TEan128Operator.h"
#include "support/LabelLinks.h"
#include "support/RecordForms.h"
#include "variables/TFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

// Runs a GS1-128 function on a label against a small identifier table and compares its two output
// texts, queued errors, stored record and printer definition with expected values. The fixture
// writes the table to a temporary file, loads it into the global AppIDList and puts a new function
// on the label. Tests give the function entries, evaluate it, then read the output variables or
// the error queue. AppIDList, ExtVoraError and DeskTop are shared by the whole process, so the
// fixtures clear or restore them when a test ends.
const QByteArray kFnc1(1, '\xbc');

// 01: item, n14 with check digit; 10: batch, an..20; 310n: weight with a multiplier; 91 with a group
// of two one-character parts; 21: n5 with the separator bit; 99: an5 fixed with check digit.
const QByteArray kAppIDs = "[AI1]\nID=1\nAppID=01\nMaxLen=14\nAttributes=3\nCheckDigit=1\n"
                           "[AI2]\nID=2\nAppID=10\nMaxLen=20\n"
                           "[AI3]\nID=3\nAppID=310\nMaxLen=6\nAttributes=3\nUseMultiplier=1\n"
                           "[AI4]\nID=4\nAppID=91\nMaxLen=30\nGroup=G\n"
                           "[G1]\nID=101\nAppID=91\nMaxLen=1\n[G2]\nID=102\nAppID=91\nMaxLen=1\n"
                           "[AI5]\nID=5\nAppID=21\nMaxLen=5\nAttributes=11\n"
                           "[AI6]\nID=6\nAppID=99\nMaxLen=5\nAttributes=1\nCheckDigit=1\n";

class Ean128 : public FunctionTestLabel {
protected:
  // The folder is saved here for Ean128Export, which changes it; this class's destructor runs
  // after the derived one and puts it back.
  Ean128() : savedFolder(DeskTop.sSystemDir) {
    const QString path = folder.filePath("APPI.DEF");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kAppIDs);
    // Closed before the load, so that the buffered text is on disk when InitAppIDList opens the
    // same path.
    file.close();
    InitAppIDList(path, "ENG");
    numeric.CharSet = CharacterSet::None();
    for (char c = '0'; c <= '9'; ++c)
      numeric.CharSet.Add(c);
    label.GetFormats().push_back(&numeric);
    op = new TEan128Operator(&label, nextID(), label.GetVariables());
    label.GetOperators().Add(op);
    ExtVoraError.Done();
  }
  ~Ean128() override {
    // The list holds a pointer to the member numeric, which is destroyed right after this body, so
    // the pointer has to leave the label first.
    label.GetFormats().clear();
    AppIDList.clear();
    ExtVoraError.Done();
    DeskTop.sSystemDir = savedFolder;
  }
  // Each call makes a new variable, In1, In2 and so on, so two entries never share an input. A
  // failed ASSERT here leaves only this helper; the test itself goes on.
  void add(int appID, const char* value, int multiplier = 0) {
    TVar* var = addValue(QByteArray("In" + QByteArray::number(++inputs)).constData(), value, 30);
    ASSERT_EQ(op->AppendEntry(var, appID, multiplier), 0);
  }
  QByteArray value(TVar* var) { return var->CurrentValue.GetNarrow(); }

  QTemporaryDir folder;
  QString savedFolder;
  TFormat numeric{1, TVoraContents("Numeric")};
  TEan128Operator* op = nullptr;
  int inputs = 0;
};

// The name prefixes matter beyond display: after a paste the outputs are found again by name.
TEST_F(Ean128, ANewFunctionHasItsTwoOutputs) {
  ASSERT_TRUE(op->OutGen && op->OutHuman);
  EXPECT_EQ(op->Kind, OperatorGS1);
  EXPECT_EQ(op->OutGen->LongName.left(3), QByteArray("EAN"));
  EXPECT_EQ(op->OutHuman->LongName.left(7), QByteArray("TextEAN"));
  EXPECT_EQ(op->OutGen->FormatID, TEan128Operator::kDataFormatID);
  EXPECT_EQ(op->OutputVars.GetItemsInContainer(), 2);
}

struct EntryValue {
  int appID;
  const char* value;
  int multiplier;
};

// One evaluation: the entries in order, then the text expected for the barcode and the one for
// people. A bracket of 0 leaves that bracket out of the readable text.
struct TextCase {
  const char* name;
  std::vector<EntryValue> entries;
  QByteArray data, human;
  char left = '(', right = ')';
};

class Ean128Texts : public Ean128, public ::testing::WithParamInterface<TextCase> {};

// The lengths are set to those of the texts just built, FNC1 bytes included: ItemAndBatch gives 1
// + 16 + 5 = 22 for the data and 25 for the readable text.
TEST_P(Ean128Texts, BuildsBothTexts) {
  const TextCase& c = GetParam();
  for (const EntryValue& e : c.entries)
    add(e.appID, e.value, e.multiplier);
  op->LeftSeparator = c.left;
  op->RightSeparator = c.right;
  ASSERT_EQ(op->F(), 0) << ::testing::PrintToString(QueuedErrorIDs());
  EXPECT_EQ(value(op->OutGen), c.data);
  EXPECT_EQ(value(op->OutHuman), c.human);
  EXPECT_EQ(op->OutGen->Length, c.data.size());
  EXPECT_EQ(op->OutHuman->Length, c.human.size());
}

// The data starts with FNC1, and another follows a variable-length element or one with the
// separator bit, but not after the last element. For 0123456789012 the weighted digit sum is 92,
// so the check digit 8 is appended; letters have no such sum and give a star. Multiplier 3 turns
// code 310 into 3103. Identifiers 101 and 102 are parts of one group, so code 91 is written once,
// before both values.
INSTANTIATE_TEST_SUITE_P(
    Texts, Ean128Texts,
    ::testing::Values(
        TextCase{"ItemAndBatch", {{1, "0123456789012", 0}, {2, "ABC", 0}}, kFnc1 + "0101234567890128" "10ABC",
                 "(01)01234567890128(10)ABC"},
        TextCase{"BatchBeforeItemGetsASeparator", {{2, "ABC", 0}, {1, "01234567890128", 0}},
                 kFnc1 + "10ABC" + kFnc1 + "0101234567890128", "(10)ABC(01)01234567890128"},
        TextCase{"FixedWithSeparatorBit", {{5, "12345", 0}, {2, "X", 0}}, kFnc1 + "2112345" + kFnc1 + "10X",
                 "(21)12345(10)X"},
        TextCase{"LetterGivesStar", {{6, "ABCD", 0}}, kFnc1 + "99ABCD*", "(99)ABCD*"},
        TextCase{"Multiplier", {{3, "001250", 3}}, kFnc1 + "3103001250", "(3103)001250"},
        TextCase{"BracketsOff", {{1, "0123456789012", 0}, {2, "ABC", 0}}, kFnc1 + "0101234567890128" "10ABC",
                 "010123456789012810ABC", 0, 0},
        TextCase{"GroupMakesOneElement", {{101, "A", 0}, {102, "B", 0}}, kFnc1 + "91AB", "(91)AB"},
        TextCase{"NoEntries", {}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The digits 0123456789012 need check digit 8 and the value ends in 7. The refusal is queued
// twice, once for each output.
TEST_F(Ean128, AWrongCheckDigitIsReportedForBothOutputs) {
  add(1, "01234567890127");
  op->OutGen->CurrentValue = TVoraContents("before");
  EXPECT_EQ(op->F(), TEan128Operator::kWrongCheckDigit);
  EXPECT_EQ(QueuedErrorIDs(), (std::vector<int>{TOperator::kValueRefused, TOperator::kValueRefused}));
  EXPECT_EQ(value(op->OutGen), QByteArray("before")) << "a failure leaves the outputs as they were";
}

// The queue starts with the cause, the letter in a numeric identifier, while the return value only
// says that the value was refused.
TEST_F(Ean128, AValueTheIdentifierRefusesEndsTheEvaluation) {
  add(1, "01234A");
  EXPECT_EQ(op->F(), AppIDValueRefused);
  EXPECT_EQ(QueuedErrorIDs().front(), AppIDNotNumeric);
}

// AppendEntry takes identifier 77 although the table lacks it; the gap shows only on evaluation.
// The design-time text keeps what precedes the gap, so the DEF entry after it does not appear
// either.
TEST_F(Ean128, AMissingIdentifierIsReportedAndStopsTheDesignValue) {
  add(2, "ABC");
  add(77, "X");
  add(2, "DEF");
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
  EXPECT_EQ(QueuedErrorIDs(), (std::vector<int>{TEan128Operator::kAppIDMissing, TEan128Operator::kAppIDMissingHint}));
  TVoraContents design;
  op->GetUnknownValue(op->OutHuman->ID, design);
  EXPECT_TRUE(design.GetNarrow().startsWith("(10)"));
  EXPECT_EQ(design.GetNarrow().count('('), 1) << "the text stops before the missing identifier";
}

// Before an evaluation the lengths come from the identifiers' MaxLen, not from the values: 13
// characters are entered for the item, yet it counts 14. The two parts of group G count once, as
// the 30 of their owner. The readable text has two more for each element.
TEST_F(Ean128, LengthsFollowTheIdentifiers) {
  add(1, "0123456789012");
  add(101, "A");
  add(102, "B");
  op->SetupOutputVars();
  EXPECT_EQ(op->OutGen->Length, 14 + 30) << "a group counts as its owner";
  EXPECT_EQ(op->OutHuman->Length, 16 + 32);
}

// The two entries differ in multiplier and AutoCalcs, and one bracket is 0, so a field that is
// lost or swapped in any form shows up.
TEST_F(Ean128, RecordRoundTripsInEveryForm) {
  add(1, "0123456789012");
  add(3, "001250", 3);
  op->Entries[1].AutoCalcs = true;
  op->LeftSeparator = '[';
  op->RightSeparator = 0;
  for (auto form : {recordforms::Form::Binary, recordforms::Form::Text, recordforms::Form::Xml}) {
    TOperator blank(&label);
    TEan128Operator read(blank);
    recordforms::RoundTrip(
        form, [&](TIO& io) { op->DoSave(io); }, [&](TIO& io) { ASSERT_TRUE(read.Load(io, label.GetVariables())); });
    SCOPED_TRACE(recordforms::FormName(form));
    EXPECT_EQ(read.LeftSeparator, '[');
    EXPECT_EQ(read.RightSeparator, 0);
    ASSERT_EQ(read.Entries.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(read.Entries[i].VariableID, op->Entries[i].VariableID);
      EXPECT_EQ(read.Entries[i].AppID, op->Entries[i].AppID);
      EXPECT_EQ(read.Entries[i].Multiplier, op->Entries[i].Multiplier);
      EXPECT_EQ(read.Entries[i].AutoCalcs, op->Entries[i].AutoCalcs);
    }
    // Pointers are compared: loading must find the variables already on the label by their IDs and
    // not create new ones.
    EXPECT_EQ(read.OutGen, op->OutGen);
    EXPECT_EQ(read.OutHuman, op->OutHuman);
    // The loaded function refers to the same inputs as op, so it lets go of them before it goes
    // out of scope at the end of each pass.
    read.ClearInputVars();
  }
}

TEST_F(Ean128, ARecordWithTooManyEntriesIsCut) {
  add(2, "A");
  op->Entries.assign(600, op->Entries[0]);
  TOperator blank(&label);
  TEan128Operator read(blank);
  int after = 0;
  // The record is written with 600 entries and a marker after it. Load keeps 512 but must still
  // read past the other 88, or the marker would be read from the middle of an entry.
  recordforms::RoundTrip(
      recordforms::Form::Binary,
      [&](TIO& io) {
        op->Save(io);
        io.Write(77, "After");
      },
      [&](TIO& io) {
        ASSERT_TRUE(read.Load(io, label.GetVariables()));
        io.Read(after);
      });
  EXPECT_EQ(read.Entries.size(), size_t(TEan128Operator::kMaxEntries));
  EXPECT_EQ(after, 77) << "the rest of the stream stays in step";
  read.ClearInputVars();
  // Cut to exactly the limit, so that the next AppendEntry is the first one over it.
  op->Entries.resize(TEan128Operator::kMaxEntries);
  EXPECT_EQ(op->AppendEntry(op->InputVars[0], 2), TOperator::kMissingVariable) << "the 513th entry is refused";
}

// The inputs are replaced between PrepareForPaste and AfterPaste, as in a paste that brought only
// one of two variables. The first entry takes the new variable's ID; the second has none left and
// gets -1, which the evaluation then reports as missing.
TEST_F(Ean128, APasteWithoutAnEntrysVariableLeavesItMissing) {
  add(2, "A");
  add(2, "B");
  op->PrepareForPaste();
  TVar* pasted = addValue("Pasted", "P");
  op->ClearInputVars();
  ASSERT_EQ(op->AddInputVar(pasted), 0);
  op->AfterPaste();
  EXPECT_EQ(op->Entries[0].VariableID, pasted->ID);
  EXPECT_EQ(op->Entries[1].VariableID, -1);
  EXPECT_TRUE(op->OutGen && op->OutHuman) << "found again by name";
  EXPECT_EQ(op->F(), TOperator::kMissingVariable);
}

class Ean128Export : public Ean128 {
protected:
  // Points the system folder at a temporary one whose Export.def sets no limitation, so that the
  // export tests do not depend on an installed file.
  Ean128Export() {
    QFile file(folder.filePath("Export.def"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Export0]\r\nLimitation=None\r\n");
    file.close();
    DeskTop.sSystemDir = folder.path();
  }
  // The flags are global and a test may stop early at an ASSERT, so they are reset here and not at
  // the end of the tests.
  ~Ean128Export() override { DeskTop.bExportingToTerminal = DeskTop.bExportingToForm = 0; }
  // A prompted input that the printer asks for.
  TVar* prompted(int id) {
    TVar* var = links::AddVar(label, id, InputPrompted, "Asked");
    var->ID = id;
    return var;
  }
  QByteArray exported(TVar* var) {
    TVoraContents text;
    op->AdvancedGetVCForExport(var, text);
    return text.GetNarrow();
  }
};

// Fixed IDs make the expected text constant: output 12 appears as 012 and input 5 as 005. The 038
// after the number sign counts the characters that follow it: 44 in all less the 6 up to there. In
// the shorter reference, 003 counts the three digits of the ID.
TEST_F(Ean128Export, DefinitionNamesEachElement) {
  ASSERT_EQ(op->AppendEntry(prompted(5), 2), 0);
  op->Level = 1;
  op->OutGen->ID = 12;
  const QByteArray text = exported(op->OutGen);
  EXPECT_EQ(text, QByteArray("\x1b\x1b#038996001EA8O012OBV(10)005VAan..20A0L20L0"));
  EXPECT_EQ(text.size(), 44);
  EXPECT_TRUE(op->CanBeExported(0));
  DeskTop.bExportingToTerminal = 1;
  EXPECT_EQ(exported(op->OutHuman), "\x1b\x1b#003" + QByteArray::number(op->OutHuman->ID).rightJustified(3, '0'));
}

// With no input left to ask for, the exported text is the finished value and not a definition that
// the printer would have to fill.
TEST_F(Ean128Export, FixedInputsGiveTheValue) {
  TVar* fixed = links::AddFixedPrompt(label, 7);
  fixed->DefaultValue = fixed->CurrentValue = TVoraContents("ABC");
  ASSERT_EQ(op->AppendEntry(fixed, 2), 0);
  EXPECT_TRUE(op->IsEanFixed());
  EXPECT_EQ(exported(op->OutHuman), QByteArray("(10)ABC"));
  // Exporting to a terminal or to a form, the printer still gets the value, and the flags stay.
  DeskTop.bExportingToTerminal = DeskTop.bExportingToForm = 1;
  EXPECT_EQ(exported(op->OutHuman), QByteArray("(10)ABC"));
  EXPECT_TRUE(DeskTop.bExportingToTerminal && DeskTop.bExportingToForm);
}

// Each cause is undone before the next one is set, so every refusal has a single reason.
TEST_F(Ean128Export, DefinitionsThatCannotReachThePrinterAreNotExported) {
  TVar* asked = prompted(5);
  ASSERT_EQ(op->AppendEntry(asked, 2), 0);
  asked->Prefix = TVoraContents("\x1b");
  EXPECT_FALSE(op->CanBeExported(0)) << "ESC in a prefix";
  asked->Prefix = TVoraContents();
  // The variable and the entry change together; otherwise the entry would no longer find its
  // variable and the refusal could have another cause.
  asked->ID = op->Entries[0].VariableID = 1000;
  EXPECT_FALSE(op->CanBeExported(0)) << "an ID past its three digits";
  asked->ID = op->Entries[0].VariableID = 5;
  // Twenty more entries on top of the first make 21 elements in one definition.
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(op->AppendEntry(asked, 2), 0);
  EXPECT_FALSE(op->CanBeExported(0)) << "longer than 255 characters";
}

}  // namespace
