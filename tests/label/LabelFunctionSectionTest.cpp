// The label's function section: one function of each kind comes back in every form, the version
// gates and the stock leave blocks out, and a circle read from a file is reported and kept.
#include "database/TVoraDatabase.h"
#include "functions/TAlgoOperator.h"
#include "functions/TConcOperator.h"
#include "functions/TDateAddOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TLinFuncOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSubsetOperator.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "platform/ByteStream.h"
#include "printer/TSVisor.h"
#include "support/ErrorServerSandbox.h"
#include "support/EveryFunctionKind.h"
#include "support/FunctionSectionForms.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <array>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

// The form parameter exists only in the TEST_P runs. The gate tests further down use the same
// class through an alias with TEST_F, so they must not call GetParam() and name their form
// themselves.
class FunctionSection : public ::testing::TestWithParam<Form>, protected ErrorServerSandbox {
protected:
  TVar* addVar(TLabel& label, const char* name, int inputType = InputHeldValue) {
    return AddHeldVariable(label, name, inputType);
  }
  void fill(TLabel& label) { AddEveryFunctionKind(label); }
  void roundTrip(Form form, TLabel& from, TLabel& to) { result = RoundTripFunctions(form, from, to); }
  // The functions' records in the binary form, for comparing two labels.
  static QByteArray records(TLabel& label) {
    // Each stream writes into a byte array of its own. The io gets plain pointers to the outputs,
    // which are declared before it and so outlive it.
    auto bytes = std::make_shared<QByteArray>();
    MemoryByteOutput main(bytes);
    std::array<std::shared_ptr<QByteArray>, TIO::kStreamCount> subBytes;
    std::array<std::unique_ptr<MemoryByteOutput>, TIO::kStreamCount> subs;
    TIO io;
    io.AttachOutStream(0, &main);
    for (int n = 1; n < TIO::kStreamCount; ++n) {
      subBytes[n] = std::make_shared<QByteArray>();
      subs[n] = std::make_unique<MemoryByteOutput>(subBytes[n]);
      io.AttachOutStream(n, subs[n].get());
    }
    label.SaveOperators(label.GetOperators(), io, false);
    QByteArray all = *bytes;
    // The separator keeps the stream borders visible: without it "ab" and "c" would join to the
    // same bytes as "a" and "bc", and a value saved in the wrong stream could go unnoticed.
    for (int n = 1; n < TIO::kStreamCount; ++n)
      all += "|" + *subBytes[n];
    return all;
  }
  // Kinds are not IDs: the currency function has ID 6 but kind 8. The lists expected below hold
  // kinds, while FindByID() takes the ID.
  static std::vector<int> kinds(const TLabel& label) {
    std::vector<int> found;
    for (const TOperator* op : label.GetOperators())
      found.push_back(op->Kind);
    return found;
  }

  // Starts at -1 so that a load that never ran cannot pass for the 0 of a good one.
  int result = -1;
};

TEST_P(FunctionSection, EveryKindComesBack) {
  TLabel from;
  fill(from);
  QTemporaryDir dir;
  const TSeekOperator* lookup = AddLookupWithDatabase(from, dir.filePath("items.db"));
  TLabel to;
  roundTrip(GetParam(), from, to);
  EXPECT_EQ(result, 0);
  // Kind 4 is the lookup added above; the tests that only call fill() do not expect it.
  EXPECT_EQ(kinds(to), (std::vector<int>{1, 2, 3, 4, 6, 7, 8}));
  // Both labels are saved in binary here, whatever form was tested, so this also compares the
  // saved values that have no check of their own below.
  EXPECT_EQ(records(to), records(from));
  // The lookup keeps its own description of its database.
  auto* lookupRead = dynamic_cast<TSeekOperator*>(to.GetOperators().FindByID(7));
  ASSERT_TRUE(lookupRead && lookupRead->Database);
  EXPECT_EQ(lookupRead->Database->Name, "Shop");
  EXPECT_EQ(lookupRead->Database->GetQDDSConnection(), lookup->Database->GetQDDSConnection());
  EXPECT_EQ(lookupRead->SQL, lookup->SQL);
  auto* conc = dynamic_cast<TConcOperator*>(to.GetOperators().FindByID(1));
  ASSERT_TRUE(conc);
  EXPECT_EQ(conc->Description, "joined");
  EXPECT_EQ(conc->VarIDs.size(), 3u);
  EXPECT_TRUE(conc->BasedOnQuantity && conc->Review);
  // Loading must restore the link in both directions: the function lists its input variable, and
  // the variable lists the function as depending on it.
  EXPECT_TRUE(conc->InputVars[0]->DependantOperators.Contains(conc));
  auto* linear = dynamic_cast<TLinFuncOperator*>(to.GetOperators().FindByID(3));
  ASSERT_TRUE(linear && linear->InVar.Var && linear->VarB.Var);
  EXPECT_EQ(linear->VarB.Var->LongName, "B");
}

INSTANTIATE_TEST_SUITE_P(Forms, FunctionSection, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

using FunctionSectionGates = FunctionSection;

TEST_F(FunctionSectionGates, Version17ReadsTheFlagsFalse) {
  TLabel from;
  fill(from);
  // Fill set both flags, as the full round trip shows, so the false values below come from the
  // version gate. Writer and reader get the same version because they must agree on which values a
  // binary record holds.
  from.SetVersion(17);
  TLabel to;
  to.SetVersion(17);
  roundTrip(Form::Binary, from, to);
  const TOperator* conc = to.GetOperators().FindByID(1);
  ASSERT_TRUE(conc);
  EXPECT_FALSE(conc->BasedOnQuantity);
  EXPECT_FALSE(conc->Review);
}

TEST_F(FunctionSectionGates, Version21HasNoCheckDigitBlock) {
  TLabel from;
  fill(from);
  from.SetVersion(21);
  TLabel to;
  to.SetVersion(21);
  roundTrip(Form::Binary, from, to);
  // Only kind 6 is missing. Kinds 7 and 8 still arrive, so the reader skips the same block that
  // the writer left out; otherwise it would take later values for that block.
  EXPECT_EQ(kinds(to), (std::vector<int>{1, 2, 3, 7, 8}));
  const auto* dates = dynamic_cast<const TDateAddOperator*>(to.GetOperators().FindByID(5));
  ASSERT_TRUE(dates);
  EXPECT_EQ(dates->Days.Constant, 3);
}

TEST_F(FunctionSectionGates, StockKeepsNoCurrencyFunctions) {
  for (Form form : {Form::Binary, Form::Text}) {
    TLabel from(true);
    fill(from);
    TLabel to(true);
    roundTrip(form, from, to);
    // Kind 8 is dropped by the stock. Kind 4 is absent for another reason: no lookup was added
    // here.
    EXPECT_EQ(kinds(to), (std::vector<int>{1, 2, 3, 6, 7})) << recordforms::FormName(form);
  }
}

TEST_F(FunctionSectionGates, XmlWritesNoCounts) {
  TLabel from;
  fill(from);
  QTemporaryDir dir;
  const QString path = dir.filePath("functions.xml");
  {
    TXmlIO writer(path);
    from.SaveOperators(from.GetOperators(), writer, false);
    // Closed before the same file is opened for reading, so that the whole document is there.
    writer.Close();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray xml = file.readAll();
  const qsizetype section = xml.indexOf("<Operators>");
  ASSERT_GE(section, 0);
  // The section tag is 11 characters long, so the text checked runs from its end to the first
  // function's tag. With the section at 100 and the first function at 115, that is 4 characters
  // from 111, and they may only be white space. The search for the first function cannot stop at
  // the section tag, which has an "s" before its bracket.
  EXPECT_EQ(xml.mid(section + 11, xml.indexOf("<Operator>") - section - 11).trimmed(), "");
  EXPECT_EQ(xml.count("<Operator>"), 6);
}

TEST_F(FunctionSectionGates, SubsetWithoutItsSubStreamTakesTheDefaults) {
  TLabel from;
  fill(from);
  TLabel to;
  // Variables are saved and loaded ahead of the functions, because a function's record refers to
  // variables that the reading label must already have.
  RoundTrip(
      Form::Binary, [&](TIO& io) { from.SaveVars(io); from.SaveOperators(from.GetOperators(), io, false); },
      [&](TIO& io) { to.LoadVars(io); to.LoadOperators(to.GetOperators(), io, false); }, 4);
  const auto* subset = dynamic_cast<const TSubsetOperator*>(to.GetOperators().FindByID(2));
  ASSERT_TRUE(subset);
  EXPECT_EQ(subset->Offset, 2);
  EXPECT_FALSE(subset->Delimited);
  EXPECT_EQ(subset->Delimiter, '"');
  EXPECT_EQ(subset->Separator, ',');
  EXPECT_EQ(subset->FieldNumber, 1);
}

// Variables that the reading side lacks are left out of the lists, turn a variable choice off, or
// make the record of a linear function with a chosen x unusable; the records after it still read.
TEST_F(FunctionSectionGates, MissingVariablesAreSkippedOrTurnChoicesOff) {
  TLabel from;
  fill(from);
  auto* linear = dynamic_cast<TLinFuncOperator*>(from.GetOperators().FindByID(3));
  TVar* b = linear->VarB.Var;
  // The linear function now takes its x from B, the one variable withheld on the reading side,
  // which makes its whole record unusable.
  linear->InVar.Var = b;
  TLabel to;
  TVars pasted;
  RoundTrip(
      Form::Binary, [&](TIO& io) { from.SaveVars(io); from.SaveOperators(from.GetOperators(), io, true); },
      [&](TIO& io) {
        to.LoadVars(io);
        // The label itself loads every variable; only the list handed to LoadOperators() lacks B.
        // The functions must therefore look in that list and not in the label's own variables.
        for (TVar* var : to.GetVariables()) {
          if (var->LongName != "B")
            pasted.Add(var);
        }
        result = to.LoadOperators(to.GetOperators(), io, true, &pasted);
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(kinds(to), (std::vector<int>{1, 2, 6, 7, 8})) << "the linear function's x is gone";
  const auto* conc = dynamic_cast<const TConcOperator*>(to.GetOperators().FindByID(1));
  ASSERT_TRUE(conc);
  EXPECT_EQ(conc->InputVars.GetItemsInContainer(), 1);
  EXPECT_EQ(conc->VarIDs.size(), 3u) << "the entries stay as read";
  const auto* dates = dynamic_cast<const TDateAddOperator*>(to.GetOperators().FindByID(5));
  ASSERT_TRUE(dates);
  EXPECT_FALSE(dates->Years.FromVar);
  EXPECT_TRUE(dates->InVar.Var);
  // The currency function comes after the dropped linear one. Its rounding of 3 shows that the
  // unusable record was still read to its end.
  EXPECT_EQ(dynamic_cast<const TEuroOperator*>(to.GetOperators().FindByID(6))->Rounding, 3);
}

TEST_F(FunctionSectionGates, SectionCutShortKeepsWhatWasRead) {
  TLabel from;
  fill(from);
  TLabel to;
  RoundTrip(
      Form::Binary,
      [&](TIO& io) {
        from.SaveVars(io);
        // The count promises three functions but only one record follows, so the stream ends where
        // the second should start. LoadOperators() must stop there without letting an exception
        // out, return 0 and keep the first.
        io.Write(3, nullptr);
        from.GetOperators().FindByID(1)->Save(io);
      },
      [&](TIO& io) {
        to.LoadVars(io);
        EXPECT_NO_THROW(result = to.LoadOperators(to.GetOperators(), io, false));
      });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(kinds(to), (std::vector<int>{1}));
}

// A later writer's extra value in a sub-stream stays with its own record: the next function still
// reads its own description, and a currency function in its block's sub-stream reads its values.
TEST_F(FunctionSectionGates, ExtraSubStreamValuesStayWithTheirRecord) {
  TLabel from;
  fill(from);
  TLabel to;
  TOperator* conc = from.GetOperators().FindByID(1);
  TOperator* euro = from.GetOperators().FindByID(6);
  RoundTrip(
      Form::Binary,
      [&](TIO& io) {
        from.SaveVars(io);
        // The section is written by hand, starting with a count of 1 for the first block. DoSave()
        // stands between BeginRecord() and EndRecord() in place of Save(), so that the extra value
        // can be added while the record is still open.
        io.Write(1, nullptr);
        io.BeginRecord();
        conc->DoSave(io);
        io.SetCurrentStream(34);
        io.Write(std::string("from a later version"), "Extra", 1);
        io.ResetCurrentStream();
        io.EndRecord();
        // Zero counts for the blocks that stay empty; the reader expects a count even where no
        // function follows.
        for (int empty = 0; empty < 6; ++empty)
          io.Write(0, nullptr);
        // The currency block has its own count and record in sub-stream 5, away from the main
        // stream.
        io.SetCurrentStream(5);
        io.Write(1, nullptr);
        euro->Save(io);
        io.ResetCurrentStream();
        io.SetCurrentStream(10);
        io.Write(0, nullptr);
        io.ResetCurrentStream();
      },
      [&](TIO& io) {
        to.LoadVars(io);
        result = to.LoadOperators(to.GetOperators(), io, false);
      });
  EXPECT_EQ(result, 0);
  ASSERT_EQ(kinds(to), (std::vector<int>{1, 8}));
  EXPECT_EQ(to.GetOperators().FindByID(1)->Description, "joined");
  const auto* loaded = dynamic_cast<const TEuroOperator*>(to.GetOperators().FindByID(6));
  ASSERT_TRUE(loaded);
  // This function has no description. Had the extra string been left over for the next reader, it
  // would turn up here.
  EXPECT_EQ(loaded->Description, "");
  EXPECT_EQ(loaded->InCurrency, "EUR");
  EXPECT_EQ(loaded->Rounding, 3);
}

// A file may hold functions that feed each other; they load, are reported, and never run.
TEST_F(FunctionSectionGates, CircleFromAFileIsReportedAndKept) {
  TLabel from;
  TVar* a = addVar(from, "A", InputFunctionOutput);
  TVar* b = addVar(from, "B", InputFunctionOutput);
  a->UseCount = 1;
  auto* first = new TConcOperator(&from, 1, from.GetVariables(), false);
  auto* second = new TConcOperator(&from, 2, from.GetVariables(), false);
  from.GetOperators().Add(first);
  from.GetOperators().Add(second);
  // The circle runs from A through the first function to B, and from B through the second back to
  // A.
  ASSERT_EQ(first->AppendVar(a), 0);
  ASSERT_EQ(first->AddOutputVar(b), 0);
  ASSERT_EQ(second->AppendVar(b), 0);
  EXPECT_EQ(second->AddOutputVar(a), TOperator::kCyclicLink) << "the editing refuses the circle";
  // Added straight to the list, since AddOutputVar() has just refused it; this is how the test
  // gets a circle into the saved data.
  second->OutputVars.Add(a);
  TLabel to;
  roundTrip(Form::Binary, from, to);
  // The code reports the circle but does not mean that the load was given up: both functions are
  // in the label afterwards.
  EXPECT_EQ(result, TOperator::kCyclicLink);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().id, TOperator::kCyclicLink);
  EXPECT_EQ(to.GetOperators().GetItemsInContainer(), 2);
  // Levels give the order of calculation. Neither function of a circle can come first, so both
  // must end up with level -1.
  to.GetSupervisor().SetupVariableLevels(to);
  for (const TOperator* op : to.GetOperators())
    EXPECT_EQ(op->Level, -1);
}

}  // namespace
