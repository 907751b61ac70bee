// The database lookup's editing services: renaming its parameter marks, variables through a paste,
// the printer's reference to an output, the detail text and the condition list.
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"

#include "FunctionTestLabel.h"

namespace {

// Members are initialised in the order of their declaration, after the base's label. The lookup
// must therefore stay below the two variables it is linked to.
class LookupModel : public FunctionTestLabel {
protected:
  TVar* code = addValue("Code", "A1");
  TVar* out = addOutput("Name");
  TSeekOperator* lookup = link(new TSeekOperator(&label, 1), {code}, {out});
};

TEST_F(LookupModel, RenamingAVariableRenamesItsMarks) {
  TVar* key = addValue("Key", "B1");
  auto param = lookup->Parameters.Create("Code");
  param->Variable = code;
  lookup->Parameters.Add(std::move(param));
  lookup->SQL = "SELECT a\r\nFROM t\r\nWHERE Code  =  :Code AND\r\n          b  =  :Code2";
  lookup->ChangeVar(code, key);
  EXPECT_EQ(lookup->Parameters.Item(1)->Variable, key);
  // The column Code has no colon and keeps its name. The mark :Code2 begins with the old mark's
  // text and becomes :Key2.
  EXPECT_EQ(lookup->SQL, "SELECT a\r\nFROM t\r\nWHERE Code  =  :Key AND\r\n          b  =  :Key2");
}

TEST_F(LookupModel, PasteFindsTheVariablesByName) {
  TVoraField field;
  field.name = "Name";
  field.Variable = out;
  lookup->Fields.Add(field);
  // This field has no variable and must still have none after the paste.
  TVoraField unbound;
  unbound.name = "Other";
  lookup->Fields.Add(unbound);
  auto param = lookup->Parameters.Create("Code");
  param->Variable = code;
  lookup->Parameters.Add(std::move(param));
  // The names must be noted while the variables are still bound, since the pointers are cleared
  // below and the IDs no longer match.
  lookup->PrepareForPaste();
  // The pasted copies of the variables take new IDs.
  code->ID = 40;
  out->ID = 41;
  lookup->Parameters.Item(1)->Variable = nullptr;
  lookup->Fields[0].Variable = nullptr;
  lookup->AfterPaste();
  EXPECT_EQ(lookup->Parameters.Item(1)->Variable, code);
  EXPECT_EQ(lookup->Fields[0].Variable, out);
  // The field's stored ID follows the variable that was found, here from the old one to 41.
  EXPECT_EQ(lookup->Fields[0].VarID, 41);
  EXPECT_EQ(lookup->Fields[1].Variable, nullptr);
}

TEST_F(LookupModel, Answers) {
  out->ID = 7;
  TVoraContents text;
  lookup->AdvancedGetVCForExport(out, text);
  EXPECT_EQ(text.GetNarrow(), QByteArray("\x1b\x1b#003007"));
  // The variable is an input, not an output of the lookup. The contents still hold the reference
  // from the call before, so the empty result shows that they are cleared.
  lookup->AdvancedGetVCForExport(code, text);
  EXPECT_EQ(text.GetNarrow(), "");
  EXPECT_EQ(lookup->GetFunctionIDForExport(), 0);
  EXPECT_FALSE(lookup->CanBeExported(0));
  lookup->Name = "Items";
  lookup->TableName = "Order Items";
  lookup->SQL = "SELECT";
  lookup->Database->Alias = "/data/shop.db";
  lookup->Database->Name = "Shop";
  char small[8] = "kept";
  const QByteArray expected =
      "FuncName=Items\r\nFuncDatabase=/data/shop.db\r\nFuncDatabaseName=Shop\r\nFuncTable=Order Items\r\nFuncSQL=SELECT\r\n";
  // The text has 106 characters, far more than the eight bytes given, so the needed length comes
  // back and the buffer stays as it was.
  EXPECT_EQ(lookup->PrepareParams(small, sizeof small, false), expected.size());
  EXPECT_STREQ(small, "kept");
  char buffer[200] = {};
  EXPECT_EQ(lookup->PrepareParams(buffer, sizeof buffer, false), 0);
  EXPECT_EQ(QByteArray(buffer), expected);
  for (int type : {0, 1, 3})
    EXPECT_EQ((lookup->SeekType = type, lookup->GetSelectedRecordCount()), -1);
  // Set_SQL compares with the text already held; just a different one marks the statement as
  // custom.
  lookup->Set_SQL("SELECT");
  EXPECT_FALSE(lookup->CustomSQL) << "the same text";
  lookup->Set_SQL("SELECT 1");
  EXPECT_TRUE(lookup->CustomSQL);
}

TEST_F(LookupModel, ConditionList) {
  for (const char* field : {"A", "B"})
    lookup->Parameters.Add(lookup->Parameters.Create(field));
  // Positions count from 1, and 0 gives the first condition too. A position past the end gives
  // null.
  EXPECT_EQ(lookup->Parameters.Item(0)->Field, "A");
  EXPECT_EQ(lookup->Parameters.Item(2)->Field, "B");
  EXPECT_EQ(lookup->Parameters.Item(3), nullptr);
  // An ID that no variable of the label has is answered with -1; a known one binds the variable
  // and returns 0.
  EXPECT_EQ(lookup->Parameters.Item(1)->SetVariable(4711), -1);
  EXPECT_EQ(lookup->Parameters.Item(1)->SetVariable(code->ID), 0);
  EXPECT_EQ(lookup->Parameters.Item(1)->Variable, code);
}

}  // namespace
