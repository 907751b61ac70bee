// The database lookup on a real SQLite file through the database session: navigation, skipping,
// collecting, the filter with bound values, the refusals and their messages, the data view and
// the end of a run.
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "core/TProdInfo.h"
#include "outside/servers/DatabaseDialogs.h"
#include "printing/TProduction.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/SqliteFileMaker.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QTemporaryDir>

namespace {

class Lookup : public DatabaseSessionTest, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    path = dir.filePath("shop.db");
    ASSERT_TRUE(MakeSqliteFile(
        path, {"CREATE TABLE \"Order Items\" (Code TEXT, Name TEXT, \"Date\" TEXT, \"a:b\" TEXT, \"Größe\" TEXT, "
               "Qty INTEGER, AZ_N_INT_QUANTITY INTEGER)",
               "INSERT INTO \"Order Items\" VALUES ('A1', 'Apple', '2024-01-01', 'c1', 'S', 1, 5), "
               "('A2', 'Apricot', '2024-02-01', 'c2', 'M', 2, 1), ('B1', 'O''Neil', '2024-03-01', 'c3', 'L', 3, 1), "
               "('abc1', 'Abacus', '2024-04-01', 'c4', 'XL', 4, 1)",
               "CREATE TABLE t (x INTEGER)", "INSERT INTO t VALUES (7)"}));
    lookup = new TSeekOperator(&label, 1);
    lookup->Name = "Items";
    label.GetOperators().Add(lookup);
    lookup->Database->SetQDDSConnection("Driver=SQLITE\r\nDatabase=" + path.toUtf8() + "\r\n");
    lookup->TableName = "Order Items";
    for (const char* field : {"Code", "Name", "Date", "a:b", "Größe", "Qty"})
      addField(field);
  }
  // A table field; with an output it is selected and feeds a used variable of that name.
  TVar* addField(const char* name) {
    TVoraField field;
    field.name = name;
    field.Number = lookup->Fields.Get_Count() + 1;
    lookup->Fields.Add(field);
    return nullptr;
  }
  TVar* output(const char* field) {
    TVar* var = label.GetVariables().Create(QByteArray("Out") + field);
    var->InputType = InputDatabaseField;
    var->Length = 40;
    var->UseCount = 1;
    EXPECT_EQ(lookup->AddOutputVar(var), 0);
    TVoraField& entry = lookup->Fields[lookup->FindField(field)];
    entry.bSelected = true;
    entry.Variable = var;
    entry.VarID = var->ID;
    return var;
  }
  TVar* input(const char* name, const char* value, int inputType = InputHeldValue) {
    TVar* var = label.GetVariables().Create(name);
    var->InputType = inputType;
    var->Length = 40;
    var->CurrentValue = TVoraContents(value);
    EXPECT_EQ(lookup->AddInputVar(var), 0);
    return var;
  }
  void condition(const char* field, TVar* var, int relation = 0) {
    auto param = lookup->Parameters.Create(field);
    param->Variable = var;
    param->Relation = relation;
    lookup->Parameters.Add(std::move(param));
    lookup->bUseFilter = true;
  }
  // Builds the statement, starts a run and evaluates once.
  int start() {
    lookup->CreateSQLStatement();
    EXPECT_EQ(lookup->Init(1, false), 0);
    return lookup->F();
  }
  std::vector<QByteArray> taken(TVar* var, int evaluations) {
    std::vector<QByteArray> values;
    for (int i = 0; i < evaluations; ++i) {
      EXPECT_EQ(lookup->F(), 0) << i;
      values.push_back(var->CurrentValue.GetNarrow());
    }
    return values;
  }
  QStringList queuedIds() {
    QStringList ids;
    for (int i = 0; i < ExtVoraError.GetErrorCount(); ++i) {
      int id = 0;
      TVoraContents text;
      ExtVoraError.GetError(id, text, i);
      ids << QString::number(id);
    }
    return ids;
  }

  QTemporaryDir dir;
  QString path;
  TLabel label;
  TSeekOperator* lookup = nullptr;
};

TEST_F(Lookup, NavigationTypes) {
  TVar* code = output("Code");
  lookup->CreateSQLStatement();
  struct Row {
    int seekType;
    std::vector<QByteArray> values;
  };
  for (const Row& row : {Row{TSeekOperator::SeekFirst, {"A1", "A1", "A1"}},
                         Row{TSeekOperator::SeekNext, {"A1", "A2", "B1", "abc1", "A1"}},
                         Row{TSeekOperator::SeekLast, {"abc1", "abc1"}}}) {
    lookup->SeekType = row.seekType;
    lookup->Lifetime = -1;
    ASSERT_EQ(lookup->Init(1, false), 0);
    EXPECT_EQ(taken(code, int(row.values.size())), row.values) << row.seekType;
    lookup->Close();
  }
}

// Record selection answered by the test with the given selection.
struct ScriptedSelection : DatabaseDialogs {
  explicit ScriptedSelection(const char* answer) : answer(QString::fromLatin1(answer)) { InstallDatabaseDialogs(this); }
  ~ScriptedSelection() override { InstallDatabaseDialogs(nullptr); }
  bool BrowseDatabase(qint32, QString&, QString&) override { return false; }
  bool DefineFields(qint32, const QString&, const QString&, QString&) override { return false; }
  bool DefineOrder(qint32, const QString&, const QStringList&, QString&) override { return false; }
  bool SelectRecords(qint32, const RecordSelectionView&, bool, bool, QString& selection) override {
    selection = answer;
    return true;
  }
  QString answer;
};

TEST_F(Lookup, SelectedRecordsAreTakenInTheirOrder) {
  ScriptedSelection selection("3,1");
  TVar* code = output("Code");
  lookup->SeekType = TSeekOperator::SeekSelected;
  lookup->Lifetime = -1;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "B1");
  EXPECT_EQ(lookup->SelectionText, "3,1");
  EXPECT_EQ(taken(code, 1), std::vector<QByteArray>{"A1"});
}

// The designer's record selection opens the query, lets the user pick and shows the first pick.
TEST_F(Lookup, DoSelectRecordsCountsThePicks) {
  ScriptedSelection selection("4,2,1");
  TVar* code = output("Code");
  lookup->CreateSQLStatement();
  EXPECT_EQ(lookup->DoSelectRecords(0), 0) << "not a selecting lookup";
  lookup->SeekType = TSeekOperator::SeekSelected;
  EXPECT_EQ(lookup->DoSelectRecords(0), 3);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "abc1");
  EXPECT_EQ(lookup->GetSelectedRecordCount(), 3);
  EXPECT_FALSE(label.GetDataViewFlag());
}

TEST_F(Lookup, SkippingRecords) {
  TVar* code = output("Code");
  TVar* wanted = input("Wanted", "3");
  condition("Qty", wanted, 3);
  lookup->SkipRecords = 1;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "A2") << "one record skipped";
  // Two records skipped on a query of one record, and on one of two.
  lookup->SkipRecords = 2;
  wanted->CurrentValue = TVoraContents("2");
  ExtVoraError.Done();
  EXPECT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(lookup->F(), TSeekOperator::kSeeQueue);
  EXPECT_EQ(queuedIds(), QStringList{"15013"});
  EXPECT_EQ(QueuedMessages(), QStringList{"Database Module: Items:\r\n" + path + ", Order Items"});
  wanted->CurrentValue = TVoraContents("3");
  ExtVoraError.Done();
  EXPECT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(lookup->F(), TSeekOperator::kQueryFailed);
  EXPECT_EQ(queuedIds(), QStringList{"15014"});
}

TEST_F(Lookup, CollectingJoinsRecordsAndLeavesTheCursorOnTheSecond) {
  TVar* code = output("Code");
  lookup->bCollect = true;
  lookup->CollectLimit = 3;
  lookup->CollectSeparator = "#2C";
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "A1,A2,B1");
  TVoraContents value;
  ASSERT_TRUE(lookup->Cursor->GetField("Code", value));
  EXPECT_EQ(value.GetNarrow(), "A2");
}

// The values are bound, never written into the statement: marks of longer names first, LIKE
// patterns, apostrophes, and texts that would change the statement find nothing and change nothing.
TEST_F(Lookup, FilterBindsTheInputValues) {
  TVar* name = output("Name");
  TVar* code = input("Code", "A");
  TVar* code2 = input("Code2", "A2");
  condition("Code", code, 6);
  condition("Code", code2);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "Apricot");
  EXPECT_EQ(lookup->RunSQL.count('?'), 2);
  const QByteArray before = FileBytes(path);
  lookup->Parameters.Flush();
  condition("Name", code);
  struct Row {
    const char* value;
    int result;
    const char* found;
  };
  for (const Row& row : {Row{"O'Neil", 0, "O'Neil"}, Row{"x' OR '1'='1", TSeekOperator::kQueryFailed, ""},
                         Row{"1; DROP TABLE t", TSeekOperator::kQueryFailed, ""}}) {
    code->CurrentValue = TVoraContents(row.value);
    name->CurrentValue = TVoraContents();
    ExtVoraError.Done();
    EXPECT_EQ(start(), row.result) << row.value;
    EXPECT_EQ(name->CurrentValue.GetNarrow(), row.found) << row.value;
  }
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(Lookup, LikeMatchesTheBeginningOrEverything) {
  TVar* name = output("Name");
  TVar* wanted = input("Wanted", "abc");
  condition("Code", wanted, 6);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "Abacus");
  wanted->CurrentValue = TVoraContents("");
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "Apple") << "an empty value matches every record";
}

TEST_F(Lookup, NamesThatNeedQuotingAreRead) {
  TVar* date = output("Date");
  TVar* colon = output("a:b");
  TVar* size = output("Größe");
  TVar* wanted = input("Wanted", "2024-03-01");
  condition("Date", wanted);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(date->CurrentValue.GetNarrow(), "2024-03-01");
  EXPECT_EQ(colon->CurrentValue.GetNarrow(), "c3");
  EXPECT_EQ(size->CurrentValue.GetNarrow(), "L");
}

// The statement runs as it was made, not read back from its text: a colon inside a quoted name is
// no mark even where a variable has the name after it.
TEST_F(Lookup, AColonFieldOnlyInTheConditionIsNoMark) {
  TVar* code = output("Code");
  condition("a:b", input("b", "c3"));
  EXPECT_EQ(start(), 0) << QueuedMessages().join('|').toStdString();
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "B1");
  EXPECT_EQ(lookup->RunSQL.count('?'), 1);
  EXPECT_TRUE(lookup->SQL.contains("T.\"a::b\" ")) << lookup->SQL.toStdString();
}

// A statement written by hand has marks only where the lookups' grammar reads them: ":Code" inside
// a string or a quoted name stays as written.
TEST_F(Lookup, MarksInsideStringsAndNamesStay) {
  TVar* name = output("Name");
  input("Code", "B1");
  input("b", "c3");
  lookup->SQL = "SELECT Name FROM \"Order Items\" WHERE Code = :Code AND Name <> ':Code' AND \"a:b\" = :b";
  lookup->CustomSQL = true;
  ASSERT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(lookup->F(), 0) << QueuedMessages().join('|').toStdString();
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "O'Neil");
  EXPECT_EQ(lookup->RunSQL.count('?'), 2) << lookup->RunSQL.toStdString();
  EXPECT_TRUE(lookup->RunSQL.contains("':Code'")) << lookup->RunSQL.toStdString();
}

TEST_F(Lookup, RecordsUsedUpAndRefusedQueries) {
  TVar* code = output("Code");
  lookup->SeekType = TSeekOperator::SeekNext;
  lookup->Lifetime = 1;
  lookup->CreateSQLStatement();
  ASSERT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(taken(code, 4), (std::vector<QByteArray>{"A1", "A2", "B1", "abc1"}));
  EXPECT_EQ(lookup->F(), TSeekOperator::kSeeQueue) << "the records are used up";
  EXPECT_EQ(queuedIds(), QStringList{"15012"});
  // A table the source lacks: without a filter 1087, with one 1271 and the session's reason.
  lookup->Close();
  lookup->TableName = "missing";
  ExtVoraError.Done();
  EXPECT_EQ(start(), TSeekOperator::kCannotOpenQuery);
  condition("Code", input("Wanted", "A1"));
  ExtVoraError.Done();
  EXPECT_EQ(start(), TSeekOperator::kQueryFailed);
  const QStringList messages = QueuedMessages();
  EXPECT_TRUE(messages.contains("Database Module: Code = A1")) << messages.join('|').toStdString();
  EXPECT_TRUE(messages.contains("Database Module: Items:\r\n" + path + ", missing")) << messages.join('|').toStdString();
}

TEST_F(Lookup, CustomStatementsOnlyRead) {
  output("Code");
  const QByteArray before = FileBytes(path);
  lookup->Set_SQL("DELETE FROM t");
  EXPECT_TRUE(lookup->CustomSQL);
  ASSERT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(lookup->F(), TSeekOperator::kCannotOpenQuery);
  EXPECT_FALSE(QueuedMessages().isEmpty());
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(Lookup, ACustomStatementLoadingCodeIsRefusedNamingTheLookup) {
  output("Code");
  lookup->Set_SQL("SELECT load_extension('" + dir.filePath("x.so").toUtf8() + "')");
  ASSERT_EQ(lookup->Init(1, false), 0);
  EXPECT_EQ(lookup->F(), TSeekOperator::kCannotOpenQuery);
  const QString messages = QueuedMessages().join('|');
  EXPECT_TRUE(messages.contains(QLatin1String("Items"))) << messages.toStdString();
  EXPECT_TRUE(messages.contains(QLatin1String("load_extension"))) << messages.toStdString();
}

TEST_F(Lookup, QuantityOfEachRecord) {
  output("Code");
  TVar* quantity = label.GetVariables().Create(TSeekOperator::kQuantityVariable);
  quantity->InputType = InputHeldValue;
  quantity->Length = 5;
  lookup->bEnteredForEachRecord = true;
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(quantity->CurrentValue.GetNarrow(), "5");
}

TEST_F(Lookup, DataViewShowsTheTableWhenTheFilterFindsNothing) {
  TVar* code = output("Code");
  condition("Code", input("Wanted", "none"));
  label.SetDataViewFlag(true);
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "A1");
  label.SetDataViewFlag(false);
}

TEST_F(Lookup, AnInputChangeOpensTheQueryAgain) {
  TVar* name = output("Name");
  // An input that changes during the run (not set at its start).
  TVar* wanted = input("Wanted", "A1", InputNotSet);
  condition("Code", wanted);
  lookup->Lifetime = -1;
  // A shown counter makes the run end; an endless one would stop at the records taken.
  TVar* counter = label.GetVariables().Create("Counter");
  counter->IncrementType = 1;
  auto* text = new TText(&label, label.IncObjectCount());
  label.AttachObject(text);
  ASSERT_EQ(text->SetVariable(counter->ID), 0);
  ASSERT_FALSE(label.IsEndlessPrint());
  EXPECT_EQ(start(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "Apple");
  wanted->CurrentValue = TVoraContents("B1");
  EXPECT_EQ(lookup->F(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "O'Neil");

  // Printing without end, the filter refuses to take records again.
  counter->IncrementType = 0;
  ASSERT_TRUE(label.IsEndlessPrint());
  wanted->CurrentValue = TVoraContents("A1");
  EXPECT_EQ(lookup->F(), 5500);
}

// A run that remembered the cursor's position (print type 2, or asked to) leaves it there at the
// end; the cursor stays open for the data view.
TEST_F(Lookup, CloseReturnsToTheMarkedRecord) {
  TVar* code = output("Code");
  lookup->Lifetime = -1;
  label.SetDataViewFlag(true);
  EXPECT_EQ(start(), 0);
  ASSERT_EQ(lookup->Next(), 0);
  EXPECT_EQ(code->CurrentValue.GetNarrow(), "A2");
  label.SetDataViewFlag(false);
  {
    TProdInfo job;
    TProduction run(label, PrintSimulationStep, job, 1);
    ASSERT_EQ(lookup->Init(1, false), 0);
    EXPECT_TRUE(lookup->bPositionMarked);
    EXPECT_EQ(taken(code, 2), (std::vector<QByteArray>{"A2", "B1"})) << "the run goes on from the open query";
    EXPECT_EQ(lookup->Close(), 0);
  }
  ASSERT_TRUE(lookup->Cursor && lookup->Cursor->bOpen);
  TVoraContents value;
  ASSERT_TRUE(lookup->Cursor->GetField("Code", value));
  EXPECT_EQ(value.GetNarrow(), "A2");
}

// With a filter the run opens its own queries; Close opens the query the position was marked on,
// with its values, and goes back to that record.
TEST_F(Lookup, CloseOpensTheMarkedQueryAgain) {
  TVar* name = output("Name");
  TVar* wanted = input("Wanted", "A", InputNotSet);
  condition("Code", wanted, 6);
  lookup->Lifetime = -1;
  label.SetDataViewFlag(true);
  EXPECT_EQ(start(), 0);
  ASSERT_EQ(lookup->Next(), 0);
  EXPECT_EQ(name->CurrentValue.GetNarrow(), "Apricot");
  label.SetDataViewFlag(false);
  {
    TProdInfo job;
    TProduction run(label, PrintSimulationStep, job, 1);
    ASSERT_EQ(lookup->Init(1, false), 0);
    wanted->CurrentValue = TVoraContents("B");
    EXPECT_EQ(lookup->F(), 0);
    EXPECT_EQ(name->CurrentValue.GetNarrow(), "O'Neil");
    EXPECT_EQ(lookup->Close(), 0);
  }
  TVoraContents value;
  ASSERT_TRUE(lookup->Cursor && lookup->Cursor->GetField("Name", value));
  EXPECT_EQ(value.GetNarrow(), "Apricot");
}

}  // namespace
