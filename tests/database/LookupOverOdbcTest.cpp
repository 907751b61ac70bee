// A database lookup through unixODBC (Debian's SQLite ODBC driver): names that need quoting (a
// space, a reserved word, a colon) are read, and the input value is bound.
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "support/DatabaseSession.h"
#include "support/OdbcSandbox.h"
#include "support/SqliteFileMaker.h"
#include "variables/TVar.h"

#include <QTemporaryDir>

namespace {

class LookupOverOdbc : public DatabaseSessionTest {};

TEST_F(LookupOverOdbc, QuotedNamesAndBoundValues) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
  QTemporaryDir dir;
  const QString path = dir.filePath("shop.db");
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE \"Order Items\" (Code TEXT, \"Date\" TEXT, \"a:b\" TEXT)",
                                    "INSERT INTO \"Order Items\" VALUES ('A1', '2024-01-01', 'c1'), "
                                    "('B1', '2024-03-01', 'c3')"}));
  odbc.AddDataSource(QStringLiteral("shop"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
  QString connection;
  IQDSession->GetConnectionStringEx(QString::fromLatin1(OdbcSandbox::kSqliteDriver), QStringLiteral("shop"),
                                    QString(), 1, 0, '"', ',', QStringLiteral("*.txt"), connection);
  TLabel label;
  auto* lookup = new TSeekOperator(&label, 1);
  label.GetOperators().Add(lookup);
  lookup->Database->SetQDDSConnection(connection.toUtf8());
  lookup->TableName = "Order Items";
  std::vector<TVar*> outputs;
  for (const char* name : {"Code", "Date", "a:b"}) {
    TVoraField field;
    field.name = name;
    field.Number = lookup->Fields.Get_Count() + 1;
    TVar* var = label.GetVariables().Create(QByteArray("Out") + QByteArray::number(field.Number));
    var->InputType = InputDatabaseField;
    var->Length = 20;
    var->UseCount = 1;
    ASSERT_EQ(lookup->AddOutputVar(var), 0);
    field.bSelected = true;
    field.Variable = var;
    field.VarID = var->ID;
    lookup->Fields.Add(field);
    outputs.push_back(var);
  }
  TVar* wanted = label.GetVariables().Create("Wanted");
  wanted->InputType = InputHeldValue;
  wanted->Length = 20;
  wanted->CurrentValue = TVoraContents("2024-03-01' OR '1'='1");
  ASSERT_EQ(lookup->AddInputVar(wanted), 0);
  auto condition = lookup->Parameters.Create("Date");
  condition->Variable = wanted;
  lookup->Parameters.Add(std::move(condition));
  lookup->bUseFilter = true;
  lookup->CreateSQLStatement();
  ASSERT_EQ(lookup->Init(1, false), 0) << QueuedMessages().join('|').toStdString();
  EXPECT_EQ(lookup->F(), TSeekOperator::kQueryFailed) << "the value is compared as it stands";
  wanted->CurrentValue = TVoraContents("2024-03-01");
  ExtVoraError.Done();
  ASSERT_EQ(lookup->Init(1, false), 0);
  const int result = lookup->F();
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  ASSERT_EQ(result, 0) << id << " " << detail.GetNarrow().toStdString();
  EXPECT_EQ(outputs[0]->CurrentValue.GetNarrow(), "B1");
  EXPECT_EQ(outputs[1]->CurrentValue.GetNarrow(), "2024-03-01");
  EXPECT_EQ(outputs[2]->CurrentValue.GetNarrow(), "c3");
}

}  // namespace
