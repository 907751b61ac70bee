// A database lookup through unixODBC (Debian's SQLite ODBC driver): names that need quoting (a
// space, a reserved word, a colon) are read, and the input value is bound. The driver's data
// sources are read as their SQLite files, where no statement loads a library.
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "outside/database/OdbcDatabase.h"
#include "support/DatabaseSession.h"
#include "support/OdbcSandbox.h"
#include "support/Prerequisites.h"
#include "support/SqliteFileMaker.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QTemporaryDir>

#include <cstdlib>

#include <dlfcn.h>

namespace {

class LookupOverOdbc : public DatabaseSessionTest {
protected:
  // The connection text of the data source "shop" of the SQLite ODBC driver, on a SQLite file made
  // by the statements.
  QString ShopSource(const QStringList& statements) {
    const QString path = dir.filePath("shop.db");
    EXPECT_TRUE(MakeSqliteFile(path, statements));
    odbc.AddDataSource(QStringLiteral("shop"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
    QString connection;
    IQDSession->GetConnectionStringEx(QString::fromLatin1(OdbcSandbox::kSqliteDriver), QStringLiteral("shop"),
                                      QString(), 1, 0, '"', ',', QStringLiteral("*.txt"), connection);
    return connection;
  }

  OdbcSandbox odbc;
  QTemporaryDir dir;
};

TEST_F(LookupOverOdbc, QuotedNamesAndBoundValues) {
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  const QString connection =
      ShopSource({"CREATE TABLE \"Order Items\" (Code TEXT, \"Date\" TEXT, \"a:b\" TEXT)",
                  "INSERT INTO \"Order Items\" VALUES ('A1', '2024-01-01', 'c1'), ('B1', '2024-03-01', 'c3')"});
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

TEST_F(LookupOverOdbc, TheSqliteDriversSourceIsReadAsItsFileWhereLoadingALibraryIsRefused) {
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  const QString connection = ShopSource({"CREATE TABLE t (\"Größe\" TEXT)", "INSERT INTO t VALUES ('L')"});
  const QString marker = dir.filePath("loaded");
  setenv("TANDREL_MARKER_FILE", QFile::encodeName(marker).constData(), 1);
  const QByteArray statement = "SELECT load_extension('" TANDREL_MARKER_LIBRARY_PATH "')";

  TLabel label;
  TVoraDatabase database(&label);
  database.SetQDDSConnection(connection.toUtf8());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  TFieldArray fields;
  // Read as the file, a name that is not ASCII comes back whole.
  EXPECT_EQ(QString::fromUtf8(database.GetFields(0, "t", &fields, nullptr, true, nullptr)), QStringLiteral("Größe"));
  TVoraCursor cursor(&database);
  EXPECT_NE(cursor.OpenSQL(statement, "t", "", 0, 0, false, nullptr), 0);
  QString reason;
  IQDSession->ErrorMessageEx(reason);
  EXPECT_TRUE(reason.contains(QLatin1String("load_extension"))) << reason.toStdString();
  // Reached through the driver itself, the statement is refused: the function is not on the list
  // a lookup may call. Nor does a password that the driver would read as further settings of its
  // connection text reach it as such.
  {
    OdbcDatabase direct(QStringLiteral("shop"), QStringLiteral("x;LoadExt=" TANDREL_MARKER_LIBRARY_PATH ";"));
    try {
      direct.Query(QString::fromUtf8(statement), {});
      ADD_FAILURE() << "ran";
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), DatabaseErrors::kNotAllowedCall) << failure.Text().toStdString();
    }
    DataRows rows = direct.Query(QStringLiteral("SELECT upper('l') FROM t"), {});
    rows.ReadAll();
    EXPECT_EQ(rows.rows.size(), 1u);
  }
  EXPECT_FALSE(QFile::exists(marker)) << "the library was loaded";
  // The library does leave its marker when something loads it.
  void* loaded = dlopen(TANDREL_MARKER_LIBRARY_PATH, RTLD_NOW);
  ASSERT_NE(loaded, nullptr) << dlerror();
  EXPECT_TRUE(QFile::exists(marker));
  dlclose(loaded);
  unsetenv("TANDREL_MARKER_FILE");
}

// unixODBC keeps the folder of its ini files from its first call in the process. Reached before any
// sandbox (the database wizard lists the data sources), it still reads and writes the test
// program's own folder: a sandbox's driver lands there and not in the machine's odbcinst.ini, where
// test programs running side by side would remove each other's drivers.
TEST(OdbcSandboxFolder, ADriverIsWrittenInTheTestProgramsOwnFolderWhateverReachedOdbcFirst) {
  OdbcDatabase::DataSources();
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  odbc.AddDriver("Probe", odbc.SqliteDriverPath());
  QFile own(QFile::decodeName(qgetenv("ODBCSYSINI")) + QStringLiteral("/odbcinst.ini"));
  ASSERT_TRUE(own.open(QIODevice::ReadOnly)) << own.fileName().toStdString();
  EXPECT_TRUE(own.readAll().contains("[Probe]"));
}

}  // namespace
