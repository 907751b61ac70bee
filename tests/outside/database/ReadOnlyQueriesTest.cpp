// Data sources only read: a statement that would write, a second statement or a pragma is refused
// and the file keeps its bytes; values are bound, so a value never changes what a query does.

#include "outside/database/OdbcDatabase.h"
#include "outside/database/SqliteDatabase.h"
#include "support/OdbcSandbox.h"
#include "support/Prerequisites.h"
#include "support/SqliteFileMaker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace DatabaseErrors;

// Runs statements against small SQLite files, directly through SqliteDatabase and through the ODBC
// driver, and checks what is refused, with which error, and that the file's bytes stay equal. A
// refusal is expected from Query itself, before a row is read. Accepted queries return DataRows
// that fill as they are read, so the tests call ReadAll or Reaches before looking at the rows. The
// fixture makes a fresh items table with the rows A, 1 and B, 2, which the expected counts and
// codes rely on.
struct Refused {
  const char* name;
  const char* sql;
};

class ItemsFile : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running without its file.
    ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE items (code TEXT, qty INTEGER)",
                                      "INSERT INTO items VALUES ('A', 1), ('B', 2)"}));
  }
  QTemporaryDir dir;
  // Declared after dir because its initializer uses it; members are initialised in the order of
  // declaration.
  QString path = dir.filePath("items.db");
};

// Every row of a query: a source reads them as they are reached.
std::vector<DataRow> AllRows(DataRows data) {
  data.ReadAll();
  // The move is written out because a member of a local object is not moved implicitly: without it
  // the rows would be copied.
  return std::move(data.rows);
}

// ItemsFile already derives from testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base. The TEST_F tests on this class have no
// parameter and must not call GetParam.
class SqliteReadOnlyTest : public ItemsFile, public ::testing::WithParamInterface<Refused> {};

TEST_P(SqliteReadOnlyTest, IsRefusedAndTheFileIsUnchanged) {
  // Read before the database is opened and compared after the inner block has closed it, so that
  // writes at opening or closing would show as well.
  const QByteArray before = FileBytes(path);
  {
    auto database = SqliteDatabase::OpenFile(path);
    try {
      database->Query(QString::fromUtf8(GetParam().sql), {});
      ADD_FAILURE() << "ran";
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), DatabaseErrors::kNotUnderstood) << failure.Text().toStdString();
    }
    // The connection must still work after the refusal, and count the two rows of SetUp.
    EXPECT_EQ(AllRows(database->Query(QStringLiteral("SELECT count(*) FROM items"), {})).at(0).at(0).toLongLong(), 2);
  }
  EXPECT_EQ(FileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SqliteReadOnlyTest,
    ::testing::Values(Refused{"Delete", "DELETE FROM items"},
                      Refused{"TwoStatements", "SELECT * FROM items; DELETE FROM items"},
                      Refused{"WritingPragma", "PRAGMA user_version = 7"},
                      Refused{"ReadingPragma", "PRAGMA table_info(items)"},
                      Refused{"Attach", "ATTACH DATABASE 'other.db' AS other"},
                      Refused{"Update", "UPDATE items SET qty = 0"},
                      Refused{"Transaction", "BEGIN"},
                      Refused{"Nothing", "  ;  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteReadOnlyTest, ABoundValueIsOnlyAValue) {
  auto database = SqliteDatabase::OpenFile(path);
  const QString sql = QStringLiteral("SELECT code FROM items WHERE code = ?");
  // Pasted between quotes this would read code = 'x' OR '1'='1' and match both rows; as a bound
  // value it equals no code. The next check finds B, so the empty result is not due to binding
  // that fails.
  EXPECT_TRUE(AllRows(database->Query(sql, {{FieldText, QStringLiteral("x' OR '1'='1")}})).empty());
  EXPECT_EQ(AllRows(database->Query(sql, {{FieldText, QStringLiteral("B")}})).size(), 1u);
  EXPECT_EQ(AllRows(database->Query(QStringLiteral("SELECT code FROM items WHERE qty = ?"), {{FieldInteger, "2"}})).size(), 1u);
  EXPECT_THROW(database->Query(QStringLiteral("SELECT code FROM items WHERE qty = ?"), {{FieldInteger, "two"}}),
               DatabaseFailure);
}

// How each kind of parameter binds: the code of the matching item, or the error.
struct Bound {
  const char* name;
  QueryParameter parameter;
  const char* sql;
  QString code;
  // 0 means the query must succeed and give the code; otherwise the id of the expected failure,
  // and the code is not looked at.
  qint32 error = 0;
};

class SqliteBindingTest : public ItemsFile, public ::testing::WithParamInterface<Bound> {};

TEST_P(SqliteBindingTest, BindsTheValueAsItsType) {
  auto database = SqliteDatabase::OpenFile(path);
  try {
    const std::vector<DataRow> rows = AllRows(database->Query(QString::fromLatin1(GetParam().sql), {GetParam().parameter}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), GetParam().code);
    // Reached when nothing was thrown, so a case that expects an error fails here at the latest.
    EXPECT_EQ(GetParam().error, 0);
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), GetParam().error) << failure.Text().toStdString();
  }
}

// Integers may have spaces around them or a zero fraction: " 2 " and "2.0" both find B. 2.5 is not
// rounded, and 1e30 exceeds the 64-bit range of about 9.2e18. A NUL is refused, not taken as the
// end: "A", NUL, "x" cut there would wrongly match item A.
INSTANTIATE_TEST_SUITE_P(
    Values, SqliteBindingTest,
    ::testing::Values(
        Bound{"Integer", {FieldInteger, " 2 "}, "SELECT code FROM items WHERE qty = ?", "B"},
        Bound{"IntegerWithAZeroFraction", {FieldInteger, "2.0"}, "SELECT code FROM items WHERE qty = ?", "B"},
        Bound{"IntegerWithAFraction", {FieldInteger, "2.5"}, "SELECT code FROM items WHERE qty = ?", "", kBadParameter},
        Bound{"IntegerBeyondTheRange", {FieldInteger, "1e30"}, "SELECT code FROM items WHERE qty = ?", "", kBadParameter},
        Bound{"Number", {FieldNumber, "1.0"}, "SELECT code FROM items WHERE qty = ?", "A"},
        Bound{"TextWithANul", {FieldText, QStringLiteral("A") + QChar(0) + QStringLiteral("x")},
              "SELECT code FROM items WHERE code = ?", "", kBadParameter},
        Bound{"IntegerWithANul", {FieldInteger, QStringLiteral("2") + QChar(0)}, "SELECT code FROM items WHERE qty = ?",
              "", kBadParameter}),
    [](const auto& info) { return std::string(info.param.name); });

// A query's rows are read as they are reached; one whose database closes first ends there.
TEST_F(SqliteReadOnlyTest, RowsAreReadAsTheyAreReached) {
  // The view counts from 1 to 1000, so the row at index n holds n + 1.
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE VIEW numbers AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n LIMIT 1000) SELECT i FROM n"}));
  auto database = SqliteDatabase::OpenFile(path);
  DataRows rows = database->Query(QStringLiteral("SELECT i FROM numbers"), {});
  ASSERT_TRUE(rows.Reaches(40));
  // Some reading ahead is allowed, but far from the 1000 rows: index 40 needs 41 of them.
  EXPECT_LT(rows.rows.size(), 100u);
  EXPECT_EQ(rows.rows[40][0].toLongLong(), 41);
  // The rows outlive their database here. Index 999 exists in the view, yet asking for it must
  // answer false and not touch the closed connection.
  database.reset();
  EXPECT_FALSE(rows.Reaches(999));
}

TEST_F(SqliteReadOnlyTest, TableNamesAreQuotedAndMustExist) {
  // The list expected below holds this table alone, so the test counts on MakeSqliteFile replacing
  // the file from SetUp. Undoubled, the name is odd "name.
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE \"odd \"\"name\" (a TEXT)", "INSERT INTO \"odd \"\"name\" VALUES ('x')"}));
  auto database = SqliteDatabase::OpenFile(path);
  EXPECT_EQ(database->Tables(), QStringList({"odd \"name"}));
  EXPECT_EQ(AllRows(database->Query(database->TableQuery(QStringLiteral("ODD \"NAME")), {})).size(), 1u);
  try {
    // TableQuery itself must throw: the name is looked up among the tables before a statement is
    // built from it.
    database->TableQuery(QStringLiteral("items; DROP TABLE x"));
    ADD_FAILURE() << "unknown table taken";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), DatabaseErrors::kNoSuchTable);
  }
}

TEST(SqliteDatabaseTest, AMissingOrForeignFileCannotBeOpened) {
  QTemporaryDir dir;
  EXPECT_THROW(SqliteDatabase::OpenFile(dir.filePath("missing.db")), DatabaseFailure);
  // Opening must not leave an empty database behind, as SQLite does when it may create files.
  EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
  QFile text(dir.filePath("text.db"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("this is no database, only some text of sufficient length to look at\n");
  text.close();
  // SQLite's own open call succeeds on such a file and notices at the first read, so OpenFile has
  // to read from it to fail here.
  EXPECT_THROW(SqliteDatabase::OpenFile(dir.filePath("text.db")), DatabaseFailure);
}

// Loading code, and FTS3's tokenizer, which answers an address of the process as a value: off the
// lookups' list.
TEST_F(SqliteReadOnlyTest, FunctionsThatReachCodeAreRefusedByName) {
  auto database = SqliteDatabase::OpenFile(path);
  for (const char* call : {"load_extension('/nothing/x.so')", "fts3_tokenizer('simple')", "FTS3_TOKENIZER('porter')"}) {
    try {
      database->Query(QStringLiteral("SELECT %1").arg(QLatin1String(call)), {});
      ADD_FAILURE() << call << " ran";
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), DatabaseErrors::kNotAllowedCall) << failure.Text().toStdString();
      // The part before the bracket is the function's name, such as load_extension; case is
      // ignored because the message may spell it differently from the query.
      EXPECT_TRUE(failure.Text().contains(QString::fromLatin1(call).section('(', 0, 0), Qt::CaseInsensitive))
          << failure.Text().toStdString();
    }
  }
}

TEST(OdbcDatabaseTest, ARefusedStatementLeavesTheDataSourceUnchanged) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  QTemporaryDir dir;
  const QString path = dir.filePath("items.db");
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE items (code TEXT)", "INSERT INTO items VALUES ('A')"}));
  odbc.AddDataSource(QStringLiteral("items"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
  const QByteArray before = FileBytes(path);
  {
    // The block ends the connection before the bytes are compared below.
    OdbcDatabase database(QStringLiteral("items"), QString());
    EXPECT_EQ(database.Tables(), QStringList({"items"}));
    for (const char* sql : {"DELETE FROM items", "SELECT 1; DELETE FROM items", "PRAGMA user_version = 3"}) {
      try {
        database.Query(QString::fromLatin1(sql), {});
        ADD_FAILURE() << sql;
      } catch (const DatabaseFailure& failure) {
        EXPECT_EQ(failure.Id(), DatabaseErrors::kNotUnderstood) << sql;
      }
    }
    const QString sql = QStringLiteral("SELECT code FROM items WHERE code = ?");
    // Reaches(0) asks for a first row, so false means the query found none.
    EXPECT_FALSE(database.Query(sql, {{FieldText, QStringLiteral("x' OR '1'='1")}}).Reaches(0));
    DataRows found = database.Query(sql, {{FieldText, QStringLiteral("A")}});
    found.ReadAll();
    EXPECT_EQ(found.rows.size(), 1u);
  }
  EXPECT_EQ(FileBytes(path), before);
}

} // namespace
