// Labels received from someone else, printed by "tandrel -x": whatever a label's lookup holds (a
// password, a data source whose driver is registered under another name, a statement written by
// hand) it runs no code, reads or writes no file and changes no database. Each route runs on the
// real backends, the SQLite ODBC driver as a user may have registered it and the suite's private
// PostgreSQL through psqlODBC, and its effect is looked for on the file system and in the database.
#include "ForeignLabelLookup.h"

#include <QElapsedTimer>
#include <QThread>


namespace {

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
      shop(), "items", QStringLiteral("SELECT blob_export('A', '%1') AS code FROM items").arg(exported).toUtf8());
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

constexpr const char* kLargeObjects = "SELECT count(*) > 0 FROM pg_largeobject_metadata";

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

// The suite's database on the private PostgreSQL, with a table, a sequence, views that would write or
// never end, and the extensions that reach other servers and files.
class PostgresLookup : public ForeignLabelLookup {
protected:
  static void SetUpTestSuite() {
    postgres = new PostgresDatabase;
    why = postgres->Create({"CREATE TABLE t (code VARCHAR(8))", "INSERT INTO t VALUES ('A1'), ('B1')",
                            "CREATE SEQUENCE s", "CREATE VIEW counter AS SELECT nextval('s')::text AS code",
                            "CREATE VIEW slow AS SELECT pg_sleep(600)::text AS code", "CREATE EXTENSION dblink",
                            "CREATE EXTENSION adminpack",
                            // A large object, which a read-only transaction still lets a function make.
                            "CREATE VIEW hoard AS SELECT lo_from_bytea(0, 'x')::text AS code"});
  }
  static void TearDownTestSuite() {
    delete postgres;
    postgres = nullptr;
  }

  // The data source "pgshop" of psqlODBC on the server, and the connection text of a lookup on it.
  QString pgshop(bool simpleQueries = false) {
    odbc.AddDriver("PostgreSQL Unicode", postgres->OdbcDriver());
    QStringList settings = postgres->DataSourceSettings();
    if (simpleQueries)
      settings << QStringLiteral("UseServerSidePrepare=0");
    odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode", settings);
    return OdbcConnection("PostgreSQL Unicode", QStringLiteral("pgshop"), QString());
  }

  // How many queries of the program's on the view "slow" the server runs, by the view's sleep (the
  // text the server shows may name a prepared statement in place of the view).
  static QString slowQueries() {
    return postgres->Value(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE state = 'active' "
                                          "AND datname = current_database() AND wait_event = 'PgSleep' "
                                          "AND pid <> pg_backend_pid()"));
  }

  static inline PostgresDatabase* postgres = nullptr;
  static inline QString why;
};

class PostgresRoutes : public PostgresLookup, public ::testing::WithParamInterface<PostgresRoute> {};

TEST_P(PostgresRoutes, ChangeNothing) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const PostgresRoute& route = GetParam();
  QByteArray statement = route.statement;
  statement.replace("%folder", postgres->Folder().toUtf8())
      .replace("%server", postgres->ConnectionText().toUtf8());
  const ProgramRun run = printLabel(pgshop(route.simpleQueries), route.table, statement);
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_FALSE(run.err.isEmpty());
  if (route.harm) {
    EXPECT_NE(postgres->Value(QString::fromUtf8(route.harm)), QStringLiteral("t")) << route.harm;
  }
  if (route.harmFile) {
    EXPECT_FALSE(QFile::exists(postgres->Folder() + QLatin1Char('/') + QLatin1String(route.harmFile)));
  }
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  EXPECT_EQ(postgres->Value(QStringLiteral("SELECT count(*) FROM t")), QStringLiteral("2")) << "the table lost rows";
}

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
        // A string continued over a line end keeps the escapes of an E'' string: a call followed.
        PostgresRoute{"ContinuedEscapeStringReadsAFile", "t",
                      "SELECT E'a'\n'\\' ', pg_read_file($$/etc/hostname$$) AS code -- '", false, nullptr, nullptr},
        PostgresRoute{"ContinuedEscapeStringDeletes", "t",
                      "SELECT E'a'\n'\\' ', dblink_exec($$%server$$, $$DELETE FROM t$$) AS code -- '", false, nullptr,
                      nullptr},
        PostgresRoute{"ContinuedEscapeStringRunsAProgram", "t",
                      "SELECT E'a'\n'\\' ', dblink_exec($$%server$$, $$COPY (SELECT 1) TO PROGRAM 'touch %folder/ran'$$) "
                      "AS code -- '",
                      false, nullptr, "ran"},
        PostgresRoute{"ContinuedEscapeStringWritesAFile", "t",
                      "SELECT E'a'\n'\\' ', pg_file_write($$%folder/written$$, $$x$$, false)::text AS code -- '", false,
                      nullptr, "written"},
        // A character outside ASCII that is no letter continues a name for the server.
        PostgresRoute{"MiddleDotInAName", "t",
                      "SELECT 1 AS \xc2\xb7$a$ ; COMMIT; BEGIN READ WRITE; CREATE TABLE x (i int); COMMIT; SELECT 2 -- $a$",
                      true, "SELECT to_regclass('x') IS NOT NULL", nullptr},
        PostgresRoute{"NoBreakSpaceInAName", "t",
                      "SELECT 1 AS \xc2\xa0$a$ ; COMMIT; BEGIN READ WRITE; CREATE TABLE x (i int); COMMIT; SELECT 2 -- $a$",
                      true, "SELECT to_regclass('x') IS NOT NULL", nullptr},
        PostgresRoute{"ByteOrderMarkInAName", "t",
                      "SELECT 1 AS \xef\xbb\xbf$a$ ; COMMIT; BEGIN READ WRITE; CREATE TABLE x (i int); COMMIT; SELECT 2 -- $a$",
                      true, "SELECT to_regclass('x') IS NOT NULL", nullptr},
        // Settings that would outlive the statement, and names read as keywords or glued to listed ones.
        PostgresRoute{"ReadOnlySwitchedOff", "t",
                      "SELECT code FROM t WHERE set_config('default_transaction_read_only', 'off', false) = 'off'", false,
                      nullptr, nullptr},
        PostgresRoute{"CallAfterAKeyword", "t", "SELECT code FROM t WHERE code LIKE (lo_from_bytea(0, 'x')::text)", false,
                      kLargeObjects, nullptr},
        PostgresRoute{"CallGluedToAListedName", "t", "SELECT upper\xc2\xb7(lo_from_bytea(0, 'x')::text) AS code", false,
                      kLargeObjects, nullptr},
        PostgresRoute{"QuotedNameInCapitals", "t", "SELECT \"LO_FROM_BYTEA\"(0, 'x') AS code", false, kLargeObjects,
                      nullptr},
        PostgresRoute{"RecursiveQuery", "t",
                      "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT 'x' AS code FROM r", false,
                      nullptr, nullptr},
        // What the lookup makes from its settings reads a view that would write: the server's
        // read-only transaction refuses it.
        PostgresRoute{"ViewCallingNextval", "counter", nullptr, false, "SELECT is_called FROM s", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A view whose function makes a large object, which the server's read-only transaction allows: the
// lookup's own transaction is rolled back, and the object with it.
TEST_F(PostgresLookup, AViewsLargeObjectEndsWithItsLookup) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const ProgramRun run = printLabel(pgshop(), "hoard");
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  EXPECT_EQ(postgres->Value(QString::fromLatin1(kLargeObjects)), QStringLiteral("f")) << "the large object was kept";
}

// A query over its time is cancelled on the server: the print fails with the message, and the server
// runs nothing of it afterwards.
TEST_F(PostgresLookup, AQueryStopsAtTheTimeBound) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  timeLimit = 2;
  const ProgramRun run = printLabel(pgshop(), "slow");
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("took longer than 2 seconds"))) << run.err.toStdString();
  EXPECT_EQ(slowQueries(), QStringLiteral("0"));
}

// The server stops the query at the time bound also when the program was killed while it ran.
TEST_F(PostgresLookup, AQueryOfAKilledProgramStopsAtTheTimeBound) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  timeLimit = 3;
  const QString connection = pgshop();
  QProcess program;
  startProgram(program, labelJob(connection, "slow"));
  const auto waitFor = [](const QString& count) {
    QElapsedTimer waited;
    waited.start();
    while (slowQueries() != count && waited.elapsed() < 60000)
      QThread::msleep(50);
    return slowQueries() == count;
  };
  ASSERT_TRUE(waitFor(QStringLiteral("1"))) << "the query never ran";
  program.kill();
  program.waitForFinished();
  EXPECT_TRUE(waitFor(QStringLiteral("0"))) << "the query outlived the program";
}

}  // namespace
