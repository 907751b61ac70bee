// Data sources only read: a statement that would write, a second statement or a pragma is refused
// and the file keeps its bytes; values are bound, so a value never changes what a query does.

#include "outside/database/OdbcDatabase.h"
#include "outside/database/SqliteDatabase.h"
#include "support/OdbcSandbox.h"
#include "support/SqliteFileMaker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Refused {
  const char* name;
  const char* sql;
};

class SqliteReadOnlyTest : public ::testing::TestWithParam<Refused> {
protected:
  void SetUp() override {
    ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE items (code TEXT, qty INTEGER)",
                                      "INSERT INTO items VALUES ('A', 1), ('B', 2)"}));
  }
  QTemporaryDir dir;
  QString path = dir.filePath("items.db");
};

TEST_P(SqliteReadOnlyTest, IsRefusedAndTheFileIsUnchanged) {
  const QByteArray before = FileBytes(path);
  {
    auto database = SqliteDatabase::OpenFile(path);
    try {
      database->Query(QString::fromUtf8(GetParam().sql), {});
      ADD_FAILURE() << "ran";
    } catch (const DatabaseFailure& failure) {
      EXPECT_EQ(failure.Id(), DatabaseErrors::kReadOnly) << failure.Text().toStdString();
    }
    EXPECT_EQ(database->Query(QStringLiteral("SELECT count(*) FROM items"), {}).rows[0][0].toLongLong(), 2);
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
  EXPECT_TRUE(database->Query(sql, {{FieldText, QStringLiteral("x' OR '1'='1")}}).rows.empty());
  EXPECT_EQ(database->Query(sql, {{FieldText, QStringLiteral("B")}}).rows.size(), 1u);
  EXPECT_EQ(database->Query(QStringLiteral("SELECT code FROM items WHERE qty = ?"), {{FieldInteger, "2"}}).rows.size(), 1u);
  EXPECT_THROW(database->Query(QStringLiteral("SELECT code FROM items WHERE qty = ?"), {{FieldInteger, "two"}}),
               DatabaseFailure);
}

TEST_F(SqliteReadOnlyTest, TableNamesAreQuotedAndMustExist) {
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE \"odd \"\"name\" (a TEXT)", "INSERT INTO \"odd \"\"name\" VALUES ('x')"}));
  auto database = SqliteDatabase::OpenFile(path);
  EXPECT_EQ(database->Tables(), QStringList({"odd \"name"}));
  EXPECT_EQ(database->Query(database->TableQuery(QStringLiteral("ODD \"NAME")), {}).rows.size(), 1u);
  try {
    database->TableQuery(QStringLiteral("items; DROP TABLE x"));
    ADD_FAILURE() << "unknown table taken";
  } catch (const DatabaseFailure& failure) {
    EXPECT_EQ(failure.Id(), DatabaseErrors::kNoSuchTable);
  }
}

TEST(SqliteDatabaseTest, AMissingOrForeignFileCannotBeOpened) {
  QTemporaryDir dir;
  EXPECT_THROW(SqliteDatabase::OpenFile(dir.filePath("missing.db")), DatabaseFailure);
  EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
  QFile text(dir.filePath("text.db"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("this is no database, only some text of sufficient length to look at\n");
  text.close();
  EXPECT_THROW(SqliteDatabase::OpenFile(dir.filePath("text.db")), DatabaseFailure);
}

TEST(OdbcDatabaseTest, OnlyOneSelectIsSentToTheDriver) {
  EXPECT_TRUE(OdbcDatabase::IsOneSelect(QStringLiteral("SELECT a FROM t WHERE b = ';'")));
  EXPECT_TRUE(OdbcDatabase::IsOneSelect(QStringLiteral(" select * from t ;")));
  EXPECT_FALSE(OdbcDatabase::IsOneSelect(QStringLiteral("SELECT 1; DELETE FROM t")));
  EXPECT_FALSE(OdbcDatabase::IsOneSelect(QStringLiteral("DELETE FROM t")));
  EXPECT_FALSE(OdbcDatabase::IsOneSelect(QStringLiteral("SELECTED")));
  EXPECT_FALSE(OdbcDatabase::IsOneSelect(QStringLiteral("SELECT 1 -- ;\nDELETE FROM t")));
  EXPECT_FALSE(OdbcDatabase::IsOneSelect(QStringLiteral("SELECT 'open")));
  EXPECT_EQ(OdbcDatabase::ConnectionText(QStringLiteral("my}dsn"), QStringLiteral("p;w}d")),
            QStringLiteral("DSN={my}}dsn};PWD={p;w}}d};"));
  EXPECT_EQ(OdbcDatabase::ConnectionText(QStringLiteral("shop"), QStringLiteral("pw")), QStringLiteral("DSN=shop;PWD=pw;"));
}

TEST(OdbcDatabaseTest, ARefusedStatementLeavesTheDataSourceUnchanged) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) is not installed";
  QTemporaryDir dir;
  const QString path = dir.filePath("items.db");
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE items (code TEXT)", "INSERT INTO items VALUES ('A')"}));
  odbc.AddDataSource(QStringLiteral("items"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
  const QByteArray before = FileBytes(path);
  {
    OdbcDatabase database(QStringLiteral("items"), QString());
    EXPECT_EQ(database.Tables(), QStringList({"items"}));
    for (const char* sql : {"DELETE FROM items", "SELECT 1; DELETE FROM items", "PRAGMA user_version = 3"}) {
      try {
        database.Query(QString::fromLatin1(sql), {});
        ADD_FAILURE() << sql;
      } catch (const DatabaseFailure& failure) {
        EXPECT_EQ(failure.Id(), DatabaseErrors::kReadOnly) << sql;
      }
    }
    const QString sql = QStringLiteral("SELECT code FROM items WHERE code = ?");
    EXPECT_TRUE(database.Query(sql, {{FieldText, QStringLiteral("x' OR '1'='1")}}).rows.empty());
    EXPECT_EQ(database.Query(sql, {{FieldText, QStringLiteral("A")}}).rows.size(), 1u);
  }
  EXPECT_EQ(FileBytes(path), before);
}

} // namespace
