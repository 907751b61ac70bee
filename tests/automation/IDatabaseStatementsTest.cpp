// What a client puts into a lookup reaches the database only as a reading statement: a table name
// is quoted as a name, a hand-written statement runs only when it is one SELECT, and an unknown
// relation compares for equality. A real SQLite file shows that nothing was changed.
#include "support/AutomationCalls.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/SqliteFileMaker.h"
#include "support/SqliteLookup.h"

#include "functions/TSeekParam.h"
#include "variables/TVar.h"

#include <QTemporaryDir>

namespace {

using namespace automationcalls;

class LookupStatements : public DatabaseSessionTest, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    path = dir.filePath("stock.db");
    ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE Items (Code TEXT, Name TEXT)",
                                      "INSERT INTO Items VALUES ('A1', 'Apple'), ('B1', 'Banana')"}));
    lookup = AddSqliteLookup(label, path, "Items", TSeekOperator::SeekFirst, {"Code", "Name"});
    object = lookup->GetUnknown();
    before = FileBytes(path);
  }
  int check() {
    Put(object, "IsChecked", AutoVariant(qint32(0)));
    return Invoke(object, "Check", AutoCallKind::Method).ToLong();
  }

  QTemporaryDir dir;
  QString path;
  QByteArray before;
  TLabel label;
  TSeekOperator* lookup = nullptr;
  AutoObjectPtr object;
};

TEST_F(LookupStatements, WritingStatementsNeverRun) {
  struct Case {
    const char* member;
    const char* value;
  };
  for (const Case& c : {Case{"SQL", "DELETE FROM Items"}, Case{"SQL", "SELECT * FROM Items; DELETE FROM Items"},
                        Case{"Table", "Items; DROP TABLE Items"}, Case{"Order", "Code; DROP TABLE Items"}}) {
    SCOPED_TRACE(std::string(c.member) + " " + c.value);
    Put(object, c.member, Text(c.value));
    check();
    EXPECT_EQ(FileBytes(path), before);
  }
}

TEST_F(LookupStatements, AConditionValueIsBoundAndAnUnknownRelationCompares) {
  TVar* code = label.GetVariables().Create("Code");
  code->InputType = InputHeldValue;
  code->CurrentValue = TVoraContents("A1' OR '1'='1");
  const AutoObjectPtr parameters = Invoke(object, "Parameters", AutoCallKind::PropertyGet).ToObject();
  const AutoObjectPtr condition =
      Invoke(parameters, "Create", AutoCallKind::Method, {Text("Code")}).ToObject();
  ASSERT_EQ(Invoke(condition, "SetVariable", AutoCallKind::Method, {AutoVariant(qint32(code->ID))}),
            AutoVariant(qint32(0)));
  Put(condition, "Relation", AutoVariant(qint32(99)));
  Put(object, "HasFilter", AutoVariant(qint32(1)));
  lookup->CreateSQLStatement();
  EXPECT_TRUE(lookup->SQL.contains(" = ")) << lookup->SQL.toStdString();
  check();
  EXPECT_EQ(FileBytes(path), before);
}

}  // namespace
