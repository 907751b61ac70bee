// The data view at design time: a lookup on a real SQLite file shows its record on the label while
// the view mode is 1 and placeholders after it went back to 0; showing the label changes no data;
// a circle of functions read from a damaged file ends.
#include "core/TDeskTop.h"
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/SqliteFileMaker.h"
#include "support/SqliteLookup.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QTemporaryDir>

namespace {

class DataView : public DatabaseSessionTest, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    savedMode = DeskTop.nVariableViewMode;
    path = dir.filePath("stock.db");
    ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE Items (Code TEXT, Name TEXT)",
                                      "INSERT INTO Items VALUES ('A1', 'Apple'), ('B1', 'Banana')"}));
    lookup = AddSqliteLookup(label, path, "Items", TSeekOperator::SeekFirst, {"Code", "Name"});
    name = label.GetVariables().Create("ItemName");
    name->InputType = InputDatabaseField;
    name->Length = 10;
    ASSERT_EQ(lookup->AddOutputVar(name), 0);
    TVoraField& field = lookup->Fields[lookup->FindField("Name")];
    field.bSelected = true;
    field.Variable = name;
    field.VarID = name->ID;
    text = new TText(&label, label.IncObjectCount());
    label.AttachObject(text);
    ASSERT_EQ(text->SetVariable(name->ID), 0);
    lookup->CreateSQLStatement();
  }
  void TearDown() override {
    DeskTop.nVariableViewMode = savedMode;
    DatabaseSessionTest::TearDown();
  }
  void show(int mode) {
    DeskTop.nVariableViewMode = mode;
    label.UpdateUnknownValues(nullptr, false, false);
  }

  int savedMode = 0;
  QTemporaryDir dir;
  QString path;
  TLabel label;
  TSeekOperator* lookup = nullptr;
  TVar* name = nullptr;
  TText* text = nullptr;
};

TEST_F(DataView, ShowsTheRecordThenPlaceholders) {
  show(1);
  EXPECT_EQ(text->Get_Contents().trimmed(), QStringLiteral("Apple"));
  EXPECT_FALSE(label.GetUpdateFlag());
  EXPECT_FALSE(label.GetDataViewFlag());

  show(0);
  EXPECT_NE(text->Get_Contents().trimmed(), QStringLiteral("Apple"));
  EXPECT_FALSE(text->Get_Contents().isEmpty());
  EXPECT_EQ(lookup->Cursor, nullptr);  // the lookup was closed
  EXPECT_EQ(label.GetLastDataViewMode(), 0);
}

// A statement written by hand that would change the table is refused by the read-only session:
// the view empties the outputs and the file stays as it was.
TEST_F(DataView, ShowingTheLabelChangesNoData) {
  const QByteArray before = FileBytes(path);
  lookup->CustomSQL = true;
  lookup->SQL = "DELETE FROM Items";
  show(1);
  EXPECT_TRUE(name->LastSetValue.IsEmpty());
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  show(0);
  EXPECT_EQ(FileBytes(path), before);
}

// Two functions feeding each other (only a damaged file holds that): the update ends.
TEST_F(DataView, ACircleOfFunctionsEnds) {
  TVar* first = label.GetVariables().Create("First");
  TVar* second = label.GetVariables().Create("Second");
  first->InputType = second->InputType = InputFunctionOutput;
  auto* one = new TConcOperator(&label, 2, label.GetVariables(), false);
  auto* two = new TConcOperator(&label, 3, label.GetVariables(), false);
  label.GetOperators().Add(one);
  label.GetOperators().Add(two);
  ASSERT_EQ(one->AddOutputVar(first), 0);
  ASSERT_EQ(two->AddOutputVar(second), 0);
  ASSERT_EQ(two->AppendVar(first), 0);
  // The link back, as a damaged record leaves it.
  one->InputVars.Add(second);
  second->DependantOperators.Add(one);
  DeskTop.nVariableViewMode = 1;
  label.UpdateUnknownValues(one, true, false);
  EXPECT_EQ(label.GetLastDataViewMode(), 1);
  EXPECT_FALSE(label.GetUpdateFlag());
  // Unlinked again, so that the label can let them go.
  one->InputVars.Detach(*second);
  second->DependantOperators.Detach(one);
}

}  // namespace
