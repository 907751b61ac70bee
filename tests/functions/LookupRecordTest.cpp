// The database lookup's record in the three forms, with the rules for older versions: the
// database named by "DatabaseName", offsets summed from the lengths, and the lifetime of a lookup
// stored without one.
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "support/DatabaseSession.h"
#include "support/FunctionSectionForms.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

namespace {

using recordforms::Form;
using recordforms::RoundTrip;

// The parameter is the form of the record. The tests fill one label, send its variables and
// functions through that form into a second label and compare the two lookups.
class LookupRecord : public DatabaseSessionTest, public ::testing::WithParamInterface<Form> {
protected:
  TVar* addVar(TLabel& label, const char* name, int inputType) {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = inputType;
    return var;
  }
  // A lookup with fields (one feeding an output), two conditions and every setting changed.
  TSeekOperator* fill(TLabel& label) {
    // The ID 4 is the one by which roundTrip finds the lookup again.
    auto* lookup = new TSeekOperator(&label, 4);
    label.GetOperators().Add(lookup);
    lookup->Name = "Items";
    lookup->Database->Name = "Shop";
    // The Database entry of this connection is what the version test later expects as the alias,
    // /data/shop.db.
    lookup->Database->SetQDDSConnection("Driver=SQLITE\r\nDatabase=/data/shop.db\r\n");
    lookup->TableName = "Order Items";
    TVar* out = addVar(label, "Name", InputDatabaseField);
    EXPECT_EQ(lookup->AddOutputVar(out), 0);
    int number = 1;
    for (const char* name : {"Code", "Name", "Qty"}) {
      TVoraField field;
      field.Number = number++;
      field.name = name;
      field.Length = 10 * field.Number;
      // The offsets 101, 102 and 103 deliberately differ from the sums of the lengths, which would
      // be 0, 10 and 30, so a test can tell stored offsets from computed ones.
      field.Offset = 100 + field.Number;
      field.Type = static_cast<short>(field.Number);
      lookup->Fields.Add(field);
    }
    // Just the second field is selected and bound, which lets the tests see that the link returns
    // to the right field.
    lookup->Fields[1].bSelected = true;
    lookup->Fields[1].Variable = out;
    lookup->Fields[1].VarID = out->ID;
    TVar* code = addVar(label, "Code", InputHeldValue);
    TVar* size = addVar(label, "Size", InputHeldValue);
    EXPECT_EQ(lookup->AddInputVar(code), 0);
    EXPECT_EQ(lookup->AddInputVar(size), 0);
    for (auto [field, var, relation] : {std::tuple{"Code", code, 6}, {"Qty", size, 2}}) {
      auto param = lookup->Parameters.Create(field);
      param->Variable = var;
      param->Relation = relation;
      lookup->Parameters.Add(std::move(param));
    }
    lookup->Index = "Code";
    lookup->AdvancedOrder = "Qty DESC";
    lookup->SeekType = TSeekOperator::SeekLast;
    lookup->Lifetime = 4;
    lookup->bUseFilter = true;
    // The statement is built from the fields, conditions, order and filter set above, so it must
    // come after them. Since it is built and not typed in, the lookup does not count as having
    // custom SQL.
    lookup->CreateSQLStatement();
    lookup->FieldDefs = "Field1=Code,CHAR,10,0,0";
    lookup->SkipRecords = 2;
    lookup->SelectionText = "2*3";
    lookup->bEnteredForEachRecord = lookup->bCollect = true;
    lookup->CollectLimit = 7;
    lookup->CollectSeparator = "#2C";
    return lookup;
  }
  // The result is null when the reading label has no function 4 or one of another kind, so callers
  // check it before use.
  TSeekOperator* roundTrip(Form form, TLabel& from, TLabel& to) {
    RoundTripFunctions(form, from, to);
    return dynamic_cast<TSeekOperator*>(to.GetOperators().FindByID(4));
  }
};

TEST_P(LookupRecord, ComesBack) {
  TLabel from;
  const TSeekOperator* saved = fill(from);
  TLabel to;
  const TSeekOperator* loaded = roundTrip(GetParam(), from, to);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Database->Name, "Shop");
  // The connection is compared with the saved lookup's own text, not with the literal in fill,
  // because setting it may bring it into another shape.
  EXPECT_EQ(loaded->Database->GetQDDSConnection(), saved->Database->GetQDDSConnection());
  EXPECT_EQ(loaded->TableName, "Order Items");
  ASSERT_EQ(loaded->Fields.Get_Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded->Fields[i].name, saved->Fields[i].name);
    EXPECT_EQ(loaded->Fields[i].Length, saved->Fields[i].Length);
    EXPECT_EQ(loaded->Fields[i].Offset, saved->Fields[i].Offset);
    EXPECT_EQ(loaded->Fields[i].Type, saved->Fields[i].Type);
  }
  // The link is restored to a variable of the reading label, so it is checked by name and not by
  // comparing pointers.
  ASSERT_TRUE(loaded->Fields[1].Variable);
  EXPECT_EQ(loaded->Fields[1].Variable->LongName, "Name");
  EXPECT_FALSE(loaded->bFieldTypesUnknown);
  ASSERT_EQ(loaded->Parameters.Get_Count(), 2);
  // Positions in the condition list count from 1, so 2 is the second condition.
  EXPECT_EQ(loaded->Parameters.Item(2)->Field, "Qty");
  EXPECT_EQ(loaded->Parameters.Item(2)->Relation, 2);
  EXPECT_EQ(loaded->Parameters.Item(2)->Variable->LongName, "Size");
  EXPECT_EQ(loaded->Index, "Code");
  EXPECT_EQ(loaded->AdvancedOrder, "Qty DESC");
  EXPECT_EQ(loaded->SeekType, TSeekOperator::SeekLast);
  EXPECT_EQ(loaded->Lifetime, 4);
  EXPECT_EQ(loaded->SQL, saved->SQL);
  EXPECT_FALSE(loaded->CustomSQL);
  EXPECT_EQ(loaded->FieldDefs, saved->FieldDefs);
  EXPECT_EQ(loaded->SkipRecords, 2);
  EXPECT_EQ(loaded->SelectionText, GetParam() == Form::Binary ? "2*3" : "") << "kept by the binary form only";
  EXPECT_TRUE(loaded->bUseFilter && loaded->bEnteredForEachRecord && loaded->bCollect);
  EXPECT_EQ(loaded->CollectLimit, 7);
  EXPECT_EQ(loaded->CollectSeparator, "#2C");
}

// The form's name becomes the ending of the test's name, so a failure tells which form lost a
// setting.
INSTANTIATE_TEST_SUITE_P(Forms, LookupRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

using LookupRecordVersions = LookupRecord;

// Version 24 names the label's database; 27 sums the offsets from the lengths.
TEST_F(LookupRecordVersions, OlderRecords) {
  // These tests are declared with TEST_F and have no parameter, so GetParam must not be called
  // here; the form is passed by hand.
  for (const int version : {24, 27, 28}) {
    TLabel from;
    // The version decides the layout of the record, so the writing and the reading label must be
    // given the same one.
    from.SetVersion(version);
    fill(from);
    TLabel to;
    to.SetVersion(version);
    // The reading label owns a database with the lookup's name but another file. It has to be in
    // place before the read, because a version 24 record finds its database by that name.
    auto stored = std::make_unique<TVoraDatabase>(&to);
    stored->Name = "Shop";
    stored->SetQDDSConnection("Driver=SQLITE\r\nDatabase=/data/stored.db\r\n");
    to.GetDatabases().push_back(std::move(stored));
    const TSeekOperator* loaded = roundTrip(Form::Binary, from, to);
    ASSERT_TRUE(loaded) << version;
    // From 27 on the record brings its own connection, so the label's database of the same name is
    // not taken.
    EXPECT_EQ(loaded->Database->Alias, version == 24 ? "/data/stored.db" : "/data/shop.db") << version;
    EXPECT_EQ(loaded->SkipRecords, version == 24 ? 0 : 2) << version;
    // The sums start at 0 and add the length of the field before: 0, then 0 + 10 = 10, then 10 +
    // 20 = 30. Version 28 brings back the offsets that fill stored.
    const std::vector<int> offsets = version < 28 ? std::vector<int>{0, 10, 30} : std::vector<int>{101, 102, 103};
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(loaded->Fields[i].Offset, offsets[static_cast<size_t>(i)]) << version;
  }
}

// A lookup stored without a lifetime lives one label, or as long as the last condition variable
// with a lifetime of its own; a condition whose variable is gone disappears.
TEST_F(LookupRecordVersions, LifetimeAndLostConditions) {
  TLabel from;
  TSeekOperator* lookup = fill(from);
  // With -1 the lookup counts as having no lifetime, and the reader has to work one out.
  lookup->Lifetime = -1;
  TLabel to;
  TSeekOperator* loaded = roundTrip(Form::Binary, from, to);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Lifetime, 1);
  // Size belongs to the second and last condition, so its 3 replaces the default of 1. The saved
  // lookup still holds -1.
  FindVar(from.GetVariables(), "Size", -1)->Lifetime = 3;
  TLabel again;
  loaded = roundTrip(Form::Binary, from, again);
  EXPECT_EQ(loaded->Lifetime, 3);
  // The reading label lacks the variable Size.
  TLabel without;
  // The steps are written out here because the variable has to disappear between reading the
  // variables and reading the functions. Both sides must handle the two parts in the same order.
  RoundTrip(
      Form::Binary, [&](TIO& io) { from.SaveVars(io); from.SaveOperators(from.GetOperators(), io, false); },
      [&](TIO& io) {
        without.LoadVars(io);
        without.GetVariables().DeleteVar(FindVar(without.GetVariables(), "Size", -1)->ID);
        without.LoadOperators(without.GetOperators(), io, false);
      });
  loaded = dynamic_cast<TSeekOperator*>(without.GetOperators().FindByID(4));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Parameters.Get_Count(), 1);
  EXPECT_EQ(loaded->Parameters.Item(0)->Field, "Code");
}

// The old database section holds the description of each lookup; a description equal to a
// lookup's is in use.
TEST_F(LookupRecordVersions, DatabaseSectionAndUse) {
  for (const Form form : {Form::Binary, Form::Text, Form::Xml}) {
    TLabel label;
    fill(label);
    std::vector<std::unique_ptr<TVoraDatabase>> read;
    // A text profile needs its section named before use, with the same names for writing and
    // reading. For another kind of io the cast gives null and nothing is set.
    const auto section = [](TIO& io) {
      if (auto* text = dynamic_cast<TProfileIO*>(&io))
        text->SetSection("DATABASES", "databases");
    };
    RoundTrip(
        form,
        [&](TIO& io) {
          section(io);
          EXPECT_TRUE(label.SaveDatabases(io, false));
        },
        [&](TIO& io) {
          section(io);
          EXPECT_TRUE(label.LoadDatabases(read, io, false));
        });
    // The label has one lookup, so one description is written and read back.
    ASSERT_EQ(read.size(), 1u) << recordforms::FormName(form);
    EXPECT_EQ(read[0]->Name, "Shop");
    // The description is read into a local list, but the same label still holds the lookup made by
    // fill, and that is what it is matched with.
    EXPECT_TRUE(read[0]->IsUsed());
    // The name still agrees; the changed file alone makes the description differ from the
    // lookup's.
    read[0]->Alias = "/data/other.db";
    EXPECT_FALSE(read[0]->IsUsed());
  }
}

}  // namespace
