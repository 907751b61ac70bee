// Labels received from someone else, printed by "tandrel -x": whatever a label's lookup holds (a
// password, a data source whose driver is registered under another name, a statement written by
// hand) it runs no code, reads or writes no file and changes no database. Each route runs on the
// real backends, the SQLite ODBC driver as a user may have registered it and the suite's private
// PostgreSQL through psqlODBC, and its effect is looked for on the file system and in the database.
#include "core/ResourceModule.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "support/OdbcSandbox.h"
#include "support/PostgresServer.h"
#include "support/Prerequisites.h"
#include "support/ProgramRun.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SqliteFileMaker.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

class ForeignLabelLookup : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override { FreeResourceModule(); }

  // The connection text of an ODBC data source as the database wizard makes it.
  static QString OdbcConnection(const char* driver, const QString& dataSource, const QString& password) {
    QString connection;
    IQDSession->GetConnectionStringEx(QString::fromLatin1(driver), dataSource, password, 1, 0, '"', ',',
                                      QStringLiteral("*.txt"), connection);
    return connection;
  }

  // Saves a label on the 203-dpi printer whose lookup reads the field "code" of the table (with the
  // statement when one is given, else with the one the lookup makes) into a text in the printer's
  // font, and prints it once with "tandrel -x".
  ProgramRun printLabel(const QString& connection, const char* table, const QByteArray& statement = QByteArray()) {
    const QString path = home.filePath("foreign.lbl");
    {
      voraDocument document;
      TLabel& label = *document.GetLabel();
      label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
      label.ChangePrinter(false, false, true);
      label.GetSettings().LabelSizeX = 8000;
      label.GetSettings().LabelSizeY = 4000;
      auto* lookup = new TSeekOperator(&label, 1);
      label.GetOperators().Add(lookup);
      lookup->Database->SetQDDSConnection(connection.toUtf8());
      lookup->TableName = table;
      lookup->Lifetime = 1;
      TVar* code = label.GetVariables().Create("Code");
      code->InputType = InputDatabaseField;
      code->Length = 40;
      EXPECT_EQ(lookup->AddOutputVar(code), 0);
      TVoraField field;
      field.name = "code";
      field.Number = 1;
      field.bSelected = true;
      field.Variable = code;
      field.VarID = code->ID;
      lookup->Fields.Add(field);
      if (statement.isEmpty()) {
        lookup->CreateSQLStatement();
      } else {
        lookup->SQL = statement;
        lookup->CustomSQL = true;
      }
      auto* text = new TText(&label, label.IncObjectCount(), 500, 500);
      text->Contents = TVoraContents("text");
      label.AttachObject(text);
      text->bPrinterFont = true;
      text->Set_FontName(QStringLiteral("TT Sans"));
      EXPECT_EQ(text->SetVariable(code->ID), 0);
      text->Update();
      EXPECT_TRUE(document.SetDocPath(path));
      EXPECT_TRUE(document.Commit(true));
    }
    const QString job = home.filePath("foreign.job");
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("LABEL \"%1\"\nPRINT 1\n").arg(path).toUtf8());
    file.close();
    QDir(state()).removeRecursively();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state());
    environment.insert(QStringLiteral("TANDREL_MARKER_FILE"), marker());
    return RunProgram({QStringLiteral("-x"), job}, environment);
  }

  QString state() const { return home.filePath("state"); }
  // The file the marker library leaves when something loads it.
  QString marker() const { return home.filePath("loaded"); }
  // The texts the printer was sent.
  QString printedTexts() const {
    return EscapeLogLines(state() + QStringLiteral("/printer-output"))
        .filter(QRegularExpression(QStringLiteral("^6115 ")))
        .join(QLatin1Char('\n'));
  }

  QTemporaryDir home;
  DatabaseSession session;
  OdbcSandbox odbc;
};

// --- The SQLite ODBC driver, registered as the program cannot tell by its file name -------------

// The table a data source of the SQLite driver reads, and a file its functions could reach.
class SqliteDriverRoutes : public ForeignLabelLookup {
protected:
  void SetUp() override {
    ForeignLabelLookup::SetUp();
    if (!odbc.Available())
      NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
    database = home.filePath("shop.db");
    ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE items (code TEXT)", "INSERT INTO items VALUES ('A1')"}));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("confidential");
  }
  // The data source "shop" of the driver "Vendor" on the SQLite file.
  QString shop(const QString& password = QString()) {
    odbc.AddDataSource(QStringLiteral("shop"), "Vendor", {"Database=" + database});
    return OdbcConnection("Vendor", QStringLiteral("shop"), password);
  }

  QString database;
  QString secret = home.filePath("secret.txt");
};

// A password that the driver would read as its connection text's own setting loads no library: the
// driver is registered through a link, and the password goes to the connection apart.
TEST_F(SqliteDriverRoutes, APasswordThroughALinkLoadsNoLibrary) {
  const QString link = home.filePath("libvendor.so");
  ASSERT_TRUE(QFile::link(odbc.SqliteDriverPath(), link));
  odbc.AddDriver("Vendor", link);
  const ProgramRun run = printLabel(shop(QStringLiteral("x;LoadExt=" TANDREL_MARKER_LIBRARY_PATH ";")), "items");
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  EXPECT_FALSE(QFile::exists(marker())) << "the library was loaded";
}

// Registered by Driver64 beside a Driver that names another library, the driver is still read as
// its SQLite file, where its function that writes files does not exist.
TEST_F(SqliteDriverRoutes, Driver64WritesNoFile) {
  odbc.AddDriver("Vendor", home.filePath("libnone.so"));
  odbc.SetDriverValue("Vendor", "Driver64", odbc.SqliteDriverPath());
  const QString exported = home.filePath("exported");
  const ProgramRun run = printLabel(
      shop(), "items", QStringLiteral("SELECT blob_export(x'41', '%1') AS code FROM items").arg(exported).toUtf8());
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("blob_export"))) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(exported)) << "the label wrote a file";
}

// A renamed copy of the driver is known by its SONAME: its function that reads files does not exist
// where the program reads the SQLite file.
TEST_F(SqliteDriverRoutes, ARenamedCopyReadsNoFile) {
  const QString copy = home.filePath("libacme.so");
  ASSERT_TRUE(QFile::copy(odbc.SqliteDriverPath(), copy));
  odbc.AddDriver("Vendor", copy);
  const ProgramRun run =
      printLabel(shop(), "items", QStringLiteral("SELECT blob_import('%1') AS code FROM items").arg(secret).toUtf8());
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_FALSE(printedTexts().contains(QLatin1String("confidential"))) << printedTexts().toStdString();
}

// --- Statements written by hand for PostgreSQL, and the server's read-only session --------------

struct PostgresRoute {
  const char* name;
  const char* table;
  // The statement ("%folder" the server's folder, "%server" a connection text that reaches it);
  // null for the one the lookup makes.
  const char* statement;
  bool simpleQueries;  // psqlODBC's UseServerSidePrepare=0: statements go as text, several at once
  // The harm done, as a statement whose answer "t" shows it, or a file in the server's folder.
  const char* harm;
  const char* harmFile;
};

class PostgresRoutes : public ForeignLabelLookup, public ::testing::WithParamInterface<PostgresRoute> {
protected:
  static void SetUpTestSuite() {
    server = new PostgresServer;
    why = server->Start({"CREATE TABLE t (code VARCHAR(8))", "INSERT INTO t VALUES ('A1'), ('B1')",
                         "CREATE SEQUENCE s", "CREATE VIEW counter AS SELECT nextval('s')::text AS code",
                         "CREATE EXTENSION dblink",
                         "CREATE EXTENSION adminpack"});
    if (!why.isEmpty())
      std::fprintf(stderr, "The private PostgreSQL server does not run: %s\n", qPrintable(why));
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  static inline PostgresServer* server = nullptr;
  static inline QString why;
};

TEST_P(PostgresRoutes, ChangeNothing) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const PostgresRoute& route = GetParam();
  odbc.AddDriver("PostgreSQL Unicode", server->OdbcDriver());
  QStringList settings = server->DataSourceSettings();
  if (route.simpleQueries)
    settings << QStringLiteral("UseServerSidePrepare=0");
  odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode", settings);
  QByteArray statement = route.statement;
  statement.replace("%folder", server->Folder().toUtf8()).replace("%server", server->ConnectionText().toUtf8());
  const ProgramRun run = printLabel(OdbcConnection("PostgreSQL Unicode", QStringLiteral("pgshop"), QString()),
                                    route.table, statement);
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_FALSE(run.err.isEmpty());
  if (route.harm) {
    EXPECT_NE(server->Value(QString::fromUtf8(route.harm)), QStringLiteral("t")) << route.harm;
  }
  if (route.harmFile) {
    EXPECT_FALSE(QFile::exists(server->Folder() + QLatin1Char('/') + QLatin1String(route.harmFile)));
  }
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  EXPECT_EQ(server->Value(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2")) << "the table lost rows";
}

constexpr const char* kLargeObjects = "SELECT count(*) > 0 FROM pg_largeobject_metadata";

INSTANTIATE_TEST_SUITE_P(
    Routes, PostgresRoutes,
    ::testing::Values(
        // A carriage return ends a comment for the server.
        PostgresRoute{"IntoAfterACarriageReturn", "t", "SELECT 1 AS code --\r INTO t2", false,
                      "SELECT to_regclass('t2') IS NOT NULL", nullptr},
        PostgresRoute{"DeleteAfterACarriageReturn", "t", "SELECT code FROM t --\r; DELETE FROM t", true, nullptr, nullptr},
        PostgresRoute{"ProgramAfterACarriageReturn", "t",
                      "SELECT code FROM t --\r; COPY (SELECT 1) TO PROGRAM 'touch %folder/ran'", true, nullptr, "ran"},
        // Strings end where the server ends them.
        PostgresRoute{"CallBetweenEscapedStrings", "t", "SELECT E'\\'', '\\', lo_import('/etc/hostname') AS code -- '",
                      false, kLargeObjects, nullptr},
        // Calls off the list, however they are spelt or wrapped.
        PostgresRoute{"UnicodeEscapedName", "t", "SELECT U&\"lo\\005fimport\"('/etc/hostname') AS code", false,
                      kLargeObjects, nullptr},
        PostgresRoute{"CallInsideQueryToXml", "t",
                      "SELECT query_to_xml('select lo_import(''/etc/hostname'')', true, false, '')::text AS code", false,
                      kLargeObjects, nullptr},
        PostgresRoute{"OtherServerConnection", "t", "SELECT dblink_exec('%server', 'DELETE FROM t') AS code", false,
                      nullptr, nullptr},
        PostgresRoute{"AdminpackFileWrite", "t", "SELECT pg_file_write('%folder/written', 'x', false)::text AS code",
                      false, nullptr, "written"},
        PostgresRoute{"Nextval", "t", "SELECT nextval('s')::text AS code", false, "SELECT is_called FROM s", nullptr},
        PostgresRoute{"LargeObjectFromBytes", "t", "SELECT lo_from_bytea(0, 'x')::text AS code", false, kLargeObjects,
                      nullptr},
        // What the lookup makes from its settings reads a view that would write: the server's
        // read-only session refuses it.
        PostgresRoute{"ViewCallingNextval", "counter", nullptr, false, "SELECT is_called FROM s", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
