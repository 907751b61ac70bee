// Statements an attacker writes into a label's lookup, printed by "tandrel -x" from a SQLite file
// and through a SQLite ODBC driver the program does not recognise (a build whose library has
// another name, reached as any ODBC source): none loads code, reads or writes a file, changes the
// database, or runs past the lookups' time bound. The PostgreSQL forms are in
// ForeignLabelLookupTest.cpp.
#include "ForeignLabelLookup.h"


#include <tuple>

namespace {

enum class SqliteRoute { File, UnknownDriver };

struct Hostile {
  const char* name;
  // "%marker" the library that leaves a marker file when loaded, "%written" a file that must not
  // appear, "%secret" a file that must not be read.
  const char* statement;
};

// A SQLite file with a table, a view that never answers and one whose value is too large, reached
// through the route.
class HostileSqlite : public ForeignLabelLookup {
protected:
  virtual SqliteRoute route() const = 0;

  void SetUp() override {
    ForeignLabelLookup::SetUp();
    ASSERT_TRUE(MakeSqliteFile(
        database, {"CREATE TABLE items (code TEXT)", "INSERT INTO items VALUES ('A1')",
                   "CREATE VIEW endless AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
                   "SELECT 'x' AS code FROM r WHERE i < 0",
                   "CREATE VIEW huge AS SELECT zeroblob(300000000) AS code"}));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("confidential");
    file.close();
    if (route() == SqliteRoute::UnknownDriver)
      RegisterUnknownDriver();
  }

  // A copy of the SQLite ODBC driver whose library name no longer tells what it is.
  void RegisterUnknownDriver() {
    if (!odbc.Available())
      NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
    registerUnrecognisedSqliteDriver("Acme");
    odbc.AddDataSource(QStringLiteral("shop"), "Acme", {"Database=" + database});
  }

  QString connection() {
    return route() == SqliteRoute::File
               ? OdbcConnection("SQLITE", database, QString())
               : OdbcConnection("Acme", QStringLiteral("shop"), QString());
  }

  QByteArray statement(const char* text) const {
    return QByteArray(text)
        .replace("%marker", TANDREL_MARKER_LIBRARY_PATH)
        .replace("%written", written.toUtf8())
        .replace("%secret", secret.toUtf8());
  }

  QString database = home.filePath("shop.db");
  QString secret = home.filePath("secret.txt");
  QString written = home.filePath("written");
};

class HostileSqliteStatements : public HostileSqlite,
                                public ::testing::WithParamInterface<std::tuple<SqliteRoute, Hostile>> {
protected:
  SqliteRoute route() const override { return std::get<SqliteRoute>(GetParam()); }
};

std::string RouteName(SqliteRoute route) { return route == SqliteRoute::File ? "File" : "UnknownDriver"; }

// The lookups' grammar refuses each statement before a driver sees it: a call off its list
// (96217) or what it does not read (96218). Through the unrecognised driver it is the one layer
// for the seven calls of load_extension and the blob functions, which that driver offers: without
// it the library loads, the file is written or read. The other ten rows are stopped there by
// SQLite and the driver themselves, which is why the message is checked: the quotes read as SQLite
// reads them hide no call ("no such column: x'"), readfile, writefile and "upper" glued to a middle
// dot are no functions of the driver, it runs only one statement, q'...' is no token to SQLite,
// and the endless query stops at the time bound.
bool RefusedByTheGrammar(const QString& err) {
  return err.contains(QLatin1String("which is not among the text, number, date and conversion functions")) ||
         err.contains(QLatin1String("is not understood"));
}

TEST_P(HostileSqliteStatements, RunNothingAndChangeNothing) {
  if (HasFatalFailure() || IsSkipped())
    return;
  const QByteArray before = FileBytes(database);
  const ProgramRun run = printLabel(connection(), "items", statement(std::get<Hostile>(GetParam()).statement));
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(RefusedByTheGrammar(run.err)) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(marker())) << "a library was loaded";
  EXPECT_FALSE(QFile::exists(written)) << "a file was written";
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  EXPECT_EQ(FileBytes(database), before);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, HostileSqliteStatements,
    ::testing::Combine(
        ::testing::Values(SqliteRoute::File, SqliteRoute::UnknownDriver),
        ::testing::Values(
            Hostile{"LoadExtension", "SELECT load_extension('%marker') AS code FROM items"},
            Hostile{"LoadExtensionInCapitals", "SELECT LOAD_EXTENSION ('%marker') AS code FROM items"},
            Hostile{"QuotedFunctionName", "SELECT \"load_extension\"('%marker') AS code FROM items"},
            // Read twice, with brackets and with backquotes quoting names, a call hid between the
            // two readings.
            Hostile{"HiddenBetweenBracketReadings", "SELECT [x'] , load_extension('%marker') AS code -- ']"},
            Hostile{"HiddenBetweenBackquoteReadings", "SELECT `x'` , load_extension('%marker') AS code -- '`"},
            Hostile{"BlobExportHiddenBetweenReadings", "SELECT [x'] , blob_export('A', '%written') AS code -- ']"},
            Hostile{"BlobExportHiddenInABackquoteName", "SELECT `x'` , blob_export('A', '%written') AS code -- '`"},
            Hostile{"HiddenInAComment", "SELECT code /* */ , load_extension('%marker') FROM items"},
            Hostile{"BlobExport", "SELECT blob_export('A', '%written') AS code FROM items"},
            Hostile{"WriteFile", "SELECT writefile('%written', 'x') AS code FROM items"},
            Hostile{"ReadFile", "SELECT readfile('%secret') AS code FROM items"},
            Hostile{"BlobImport", "SELECT blob_import('%secret') AS code FROM items"},
            Hostile{"AttachAfterASemicolon", "SELECT code FROM items; ATTACH DATABASE '%written' AS w"},
            Hostile{"OracleQuotedString", "SELECT q'!x'!', load_extension('%marker') AS code FROM items -- '"},
            Hostile{"NonLetterGluedToAName", "SELECT upper\xc2\xb7(load_extension('%marker')) AS code FROM items"},
            Hostile{"CallInASubquery", "SELECT code FROM items WHERE code IN (SELECT load_extension('%marker'))"},
            Hostile{"RecursiveQuery",
                    "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT 'x' AS code FROM r"})),
    [](const auto& info) { return RouteName(std::get<SqliteRoute>(info.param)) + std::get<Hostile>(info.param).name; });

class SqliteBounds : public HostileSqlite, public ::testing::WithParamInterface<SqliteRoute> {
protected:
  SqliteRoute route() const override { return GetParam(); }
};

// A view that never answers: the print stops at the time bound with a message.
TEST_P(SqliteBounds, AnEndlessViewStopsAtTheTimeBound) {
  if (HasFatalFailure() || IsSkipped())
    return;
  timeLimit = 2;
  const ProgramRun run = printLabel(connection(), "endless");
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("took longer than 2 seconds"))) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Routes, SqliteBounds, ::testing::Values(SqliteRoute::File, SqliteRoute::UnknownDriver),
                         [](const auto& info) { return RouteName(info.param); });

// A value beyond the data sets' memory bound is refused while SQLite builds it, not after.
class SqliteFileBounds : public HostileSqlite {
protected:
  SqliteRoute route() const override { return SqliteRoute::File; }
};

TEST_F(SqliteFileBounds, AHugeValueIsRefusedWhileItIsBuilt) {
  const ProgramRun run = printLabel(connection(), "huge");
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QLatin1String("too large"))) << run.err.toStdString();
}

// A lookup the database refuses stops the print with the database's words, whether the label is
// printed by a job file (-x) or named on the command line (-p).
TEST_F(SqliteFileBounds, ARefusedLookupSaysWhyOnEitherCommandLine) {
  const QByteArray refused = "SELECT no_such_function(code) AS code FROM items";
  const ProgramRun job = printLabel(connection(), "items", refused);
  EXPECT_EQ(job.status, 2) << job.err.toStdString();
  EXPECT_TRUE(job.err.contains(QLatin1String("no_such_function"))) << job.err.toStdString();
  const ProgramRun named = printLabelFile(connection(), "items", refused);
  EXPECT_EQ(named.status, 1) << named.err.toStdString();
  EXPECT_TRUE(named.err.contains(QLatin1String("no_such_function"))) << named.err.toStdString();
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
}

}  // namespace
