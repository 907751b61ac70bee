// One table read through every kind of data source the session reaches (a SQLite file, an ODBC
// data source, text folders of delimited and fixed-width files with their schema files, and a
// private PostgreSQL server when one is installed) gives the same tables, fields and records
// through TVoraDatabase and TVoraCursor, and binds query values of each type alike.

#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "outside/database/DatabaseBackend.h"
#include "platform/CodePages.h"
#include "support/DatabaseSession.h"
#include "support/LoopbackForwarder.h"
#include "support/OdbcSandbox.h"
#include "support/PostgresDatabase.h"
#include "support/Prerequisites.h"
#include "support/SqliteFileMaker.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

struct Source {
  const char* name;
  // Makes the data source in the folder; the connection text and the table's name, or a reason to
  // skip in the table's name and an empty connection.
  std::function<std::pair<QString, QString>(const QTemporaryDir&, OdbcSandbox&, PostgresDatabase&)> make;
};

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QString Connection(const char* driver, const QString& alias, bool delimited = false) {
  QString text;
  IQDSession->GetConnectionStringEx(QString::fromLatin1(driver), alias, QString(), 1, delimited, '"', ',',
                                    QStringLiteral("*.txt"), text);
  return text;
}

const QStringList kRows = {"CREATE TABLE products (code VARCHAR(8), name VARCHAR(20), qty INTEGER)",
                           "INSERT INTO products VALUES ('A001', 'Apple', 3), ('A002', 'Pear', 5), "
                           "('A003', 'Plum, red', 1)",
                           "CREATE TABLE stock (code VARCHAR(8), qty INTEGER, made DATE)",
                           "INSERT INTO stock VALUES ('S1', 2, '2024-03-01'), ('S2', 3, '2024-04-01')"};

// The stock table of a text folder, delimited whatever the folder's other tables are.
void WriteTextStock(const QTemporaryDir& dir) {
  Write(dir.filePath("stock.txt"), "S1,2,2024-03-01\r\nS2,3,2024-04-01\r\n");
  Write(dir.filePath("STOCK.SCH"), "[STOCK]\r\nField1=code,CHAR,4,0,0\r\nField2=qty,CHAR,2,0,0\r\n"
                                   "Field3=made,CHAR,10,0,0\r\nFileType=VARYING\r\n");
}

std::pair<QString, QString> SqliteSource(const QTemporaryDir& dir, OdbcSandbox&, PostgresDatabase&) {
  const QString path = dir.filePath("shop.db");
  EXPECT_TRUE(MakeSqliteFile(path, kRows));
  return {Connection("SQLITE", path), QStringLiteral("products")};
}

std::pair<QString, QString> OdbcSource(const QTemporaryDir& dir, OdbcSandbox& odbc, PostgresDatabase&) {
  if (!odbc.Available())
    return {QString(), QStringLiteral("the SQLite ODBC driver (libsqliteodbc) is not installed")};
  const QString path = dir.filePath("shop.db");
  EXPECT_TRUE(MakeSqliteFile(path, kRows));
  odbc.AddDataSource(QStringLiteral("shop"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
  return {Connection(OdbcSandbox::kSqliteDriver, QStringLiteral("shop")), QStringLiteral("products")};
}

const QByteArray kSchemaFields = "Field1=code,CHAR,4,0,0\r\nField2=name,CHAR,10,0,5\r\nField3=qty,CHAR,2,0,16\r\n";

std::pair<QString, QString> CsvSource(const QTemporaryDir& dir, OdbcSandbox&, PostgresDatabase&) {
  Write(dir.filePath("products.txt"), "A001,Apple,3\r\nA002,Pear,5\r\nA003,\"Plum, red\",1\r\n");
  Write(dir.filePath("PRODUCTS.SCH"), "[PRODUCTS]\r\n" + kSchemaFields + "FileType=VARYING\r\nDelimiter=\"\r\nSeparator=,\r\n");
  WriteTextStock(dir);
  return {Connection("TEXT", dir.path(), true), QStringLiteral("products.txt")};
}

std::pair<QString, QString> FixedSource(const QTemporaryDir& dir, OdbcSandbox&, PostgresDatabase&) {
  Write(dir.filePath("products.txt"), "A001 Apple      3\nA002 Pear       5\nA003 Plum, red  1\n");
  Write(dir.filePath("products.sch"), "[PRODUCTS]\r\n" + kSchemaFields + "FileType=FIXED\r\n");
  WriteTextStock(dir);
  return {Connection("TEXT", dir.path()), QStringLiteral("products.txt")};
}

std::pair<QString, QString> PostgresSource(const QTemporaryDir&, OdbcSandbox& odbc, PostgresDatabase& postgres) {
  const QString why = postgres.Create(kRows);
  if (!why.isEmpty()) {
    // A skip the brief test output would not show.
    std::fprintf(stderr, "The private PostgreSQL server does not run: %s\n", qPrintable(why));
    return {QString(), why};
  }
  odbc.AddDriver("PostgreSQL Unicode", postgres.OdbcDriver());
  odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode", postgres.DataSourceSettings());
  // PostgreSQL's tables are listed with their schema.
  return {Connection("PostgreSQL Unicode", QStringLiteral("pgshop")), QStringLiteral("public.products")};
}

class DataSourceTest : public DatabaseSessionTest, public ::testing::WithParamInterface<Source> {
protected:
  QTemporaryDir dir;
  OdbcSandbox odbc;
  PostgresDatabase postgres;
  TLabel label;
};

QByteArray Value(TVoraCursor& cursor, const char* field) {
  TVoraContents value;
  EXPECT_TRUE(cursor.GetField(field, value)) << field;
  return value.GetNarrow();
}

TEST_P(DataSourceTest, GivesTheSameTablesFieldsAndRecords) {
  const auto [connection, table] = GetParam().make(dir, odbc, postgres);
  if (connection.isEmpty())
    NOT_AVAILABLE(table);
  const QByteArray tableName = table.toUtf8();
  TVoraDatabase database(&label);
  database.SetQDDSConnection(CodePages::toNarrow(connection));
  QString reason;
  if (!database.Open(0, false, nullptr))
    IQDSession->ErrorMessageEx(reason);
  ASSERT_TRUE(reason.isEmpty()) << reason.toStdString();
  EXPECT_TRUE(database.GetTables(0).split(',').contains(tableName)) << database.GetTables(0).toStdString();
  EXPECT_TRUE(database.CheckTable(tableName));
  EXPECT_FALSE(database.CheckTable("nothing"));

  TFieldArray fields;
  EXPECT_EQ(database.GetFields(0, tableName, &fields, nullptr, true, nullptr), "code,name,qty");
  ASSERT_EQ(fields.Get_Count(), 3);
  EXPECT_EQ(fields[2].Number, 3);

  TVoraCursor cursor(&database);
  ASSERT_EQ(cursor.OpenTable(tableName, "", 1, 0, false, nullptr), 0) << QueuedMessages().join('\n').toStdString();
  EXPECT_EQ(cursor.RecordCount, TVoraCursor::kRecordCountAll);
  EXPECT_EQ(cursor.Fields.Get_Count(), 3);
  // The first fetch stays on the first record.
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value(cursor, "name"), "Apple");
  cursor.MarkPosition();
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value(cursor, "NAME"), "Pear");
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value(cursor, "name"), "Plum, red");
  EXPECT_EQ(Value(cursor, "qty"), "1");
  EXPECT_FALSE(cursor.GetNextRecord());
  cursor.GotoMarkedPosition();
  EXPECT_EQ(Value(cursor, "code"), "A001");
  EXPECT_TRUE(cursor.GetLastRecord());
  EXPECT_EQ(Value(cursor, "code"), "A003");
  EXPECT_TRUE(cursor.Close());

  // A bound value is only a value: it matches nothing, and the set is empty.
  const QByteArray sql = "SELECT * FROM \"" + tableName + "\" WHERE code = ?";
  cursor.SetParameters({{1, "x' OR '1'='1"}});
  ASSERT_EQ(cursor.OpenSQL(sql, tableName, "", 0, 0, false, nullptr), 0);
  EXPECT_EQ(cursor.RecordCount, 1);
  EXPECT_TRUE(cursor.IsEmpty());
  EXPECT_FALSE(cursor.GetNextRecord());
  cursor.SetParameters({{1, "A002"}});
  ASSERT_EQ(cursor.OpenSQL(sql, tableName, "", 0, 0, false, nullptr), 0);
  EXPECT_FALSE(cursor.IsEmpty());
  ASSERT_TRUE(cursor.GetNextRecord());
  EXPECT_EQ(Value(cursor, "name"), "Pear");
  EXPECT_FALSE(cursor.GetNextRecord());
  EXPECT_TRUE(database.Close());
  EXPECT_FALSE(database.Opened());
}

// A value bound as its type: the stock code it finds, or none when it is refused.
struct TypedValue {
  const char* name;
  short type;
  QByteArray value;
  const char* field;
  QByteArray code;
};

TEST_P(DataSourceTest, BindsEachValueAsItsTypeAlike) {
  const auto [connection, table] = GetParam().make(dir, odbc, postgres);
  if (connection.isEmpty())
    NOT_AVAILABLE(table);
  const QByteArray stock = table.endsWith(QLatin1String(".txt")) ? "stock.txt" : "stock";
  TVoraDatabase database(&label);
  database.SetQDDSConnection(CodePages::toNarrow(connection));
  ASSERT_TRUE(database.Open(0, false, nullptr));
  const TypedValue values[] = {
      {"integer", FieldInteger, "3", "qty", "S2"},
      {"integer with a zero fraction", FieldInteger, "2.0", "qty", "S1"},
      {"date", FieldDate, "2024-03-01", "made", "S1"},
      {"text", FieldText, "S2", "code", "S2"},
      {"text with a NUL", FieldText, QByteArray("S2\0x", 4), "code", ""},
  };
  for (const TypedValue& typed : values) {
    SCOPED_TRACE(typed.name);
    TVoraCursor cursor(&database);
    cursor.SetParameters({{typed.type, typed.value}});
    const QByteArray sql = "SELECT code FROM \"" + stock + "\" WHERE " + typed.field + " = ?";
    const int opened = cursor.OpenSQL(sql, stock, "", 0, 0, false, nullptr);
    QString reason;
    IQDSession->ErrorMessageEx(reason);
    if (typed.code.isEmpty()) {
      EXPECT_NE(opened, 0);
      EXPECT_TRUE(reason.contains(QLatin1String("does not fit its type"))) << reason.toStdString();
      continue;
    }
    ASSERT_EQ(opened, 0) << reason.toStdString();
    ASSERT_TRUE(cursor.GetNextRecord());
    EXPECT_EQ(Value(cursor, "code"), typed.code);
    EXPECT_FALSE(cursor.GetNextRecord());
  }
}

// Lookups on the private PostgreSQL server, told by the server's own counts of the table's scans
// and of the rows they read, which reach its view as the session's connection ends.
class PostgresScans : public DatabaseSessionTest {
protected:
  struct Scans {
    qint64 sequential = 0;
    qint64 rowsRead = 0;  // by the sequential scans
    qint64 indexed = 0;
  };

  // The database with the table "items", and the data source "pgshop" on it (through the loopback
  // port when one is given); why not, when it cannot be.
  QString create(const QStringList& statements, int loopbackPort = 0) {
    const QString why = postgres.Create(statements);
    if (!why.isEmpty())
      return why;
    odbc.AddDriver("PostgreSQL Unicode", postgres.OdbcDriver());
    odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode", postgres.DataSourceSettings(loopbackPort));
    database.SetQDDSConnection(CodePages::toNarrow(Connection("PostgreSQL Unicode", QStringLiteral("pgshop"))));
    return QString();
  }

  Scans scans() {
    const QStringList counts = postgres.Value(QStringLiteral("SELECT concat_ws(' ', seq_scan, seq_tup_read, "
                                                             "coalesce(idx_scan, 0)) FROM pg_stat_user_tables "
                                                             "WHERE relname = 'items'"))
                                   .split(QLatin1Char(' '));
    return {counts.value(0).toLongLong(), counts.value(1).toLongLong(), counts.value(2).toLongLong()};
  }

  // The counts once the database is closed and the scans made since before have reached the
  // server's view, as differences.
  Scans scansSince(const Scans& before, qint64 made) {
    database.Close();
    Scans now = scans();
    for (int asked = 0; asked < 10000 && now.sequential + now.indexed - before.sequential - before.indexed < made; ++asked)
      now = scans();
    return {now.sequential - before.sequential, now.rowsRead - before.rowsRead, now.indexed - before.indexed};
  }

  OdbcSandbox odbc;
  PostgresDatabase postgres;
  TLabel label;
  TVoraDatabase database{&label};
};

// A lookup keyed on a number (a counter, a variable of number format) binds a whole number as an
// integer: PostgreSQL finds the row through the key's index, where a double would have it convert
// the key of every row and read the whole table.
TEST_F(PostgresScans, ANumberKeyIsFoundThroughTheIndex) {
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 20000) AS i",
                              "ANALYZE items"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const Scans before = scans();
  ASSERT_TRUE(database.Open(0, false, nullptr));
  for (const char* key : {"3", "4.0", "5"}) {
    TVoraCursor cursor(&database);
    cursor.SetParameters({{FieldNumber, key}});
    ASSERT_EQ(cursor.OpenSQL("SELECT code FROM items WHERE id = ?", "items", "", 0, 0, false, nullptr), 0) << key;
    ASSERT_TRUE(cursor.GetNextRecord()) << key;
    EXPECT_EQ(Value(cursor, "code"), "C" + QByteArray(key).left(1));
  }
  const Scans made = scansSince(before, 3);
  EXPECT_EQ(made.indexed, 3);
  EXPECT_EQ(made.sequential, 0);
}

// A label's keyed lookups after the first, each the same statement with another key, send the
// server the key and not the statement again (the server prepared each once and keeps its plan), in
// one round trip each: the transaction's begin, the query and the transaction's end in one message.
TEST_F(PostgresScans, KeyedLookupsSendTheirStatementsOnce) {
  const LoopbackForwarder forwarder(postgres.Socket());
  ASSERT_NE(forwarder.Port(), 0);
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 100) AS i"},
                             forwarder.Port());
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  ASSERT_TRUE(database.Open(0, false, nullptr));
  // Two lookups asked in turn, each statement longer than all that the lookups measured may send.
  const QByteArray other(4000, 'x');
  const QByteArray statements[] = {"SELECT code FROM items WHERE id = ? AND code <> '" + other + "'",
                                   "SELECT code FROM items WHERE code <> '" + other + "' AND id = ?"};
  const auto lookUp = [&](int key) {
    TVoraCursor cursor(&database);
    cursor.SetParameters({{FieldInteger, QByteArray::number(key)}});
    ASSERT_EQ(cursor.OpenSQL(statements[key % 2], "items", "", 0, 0, false, nullptr), 0) << key;
    ASSERT_TRUE(cursor.GetNextRecord()) << key;
    EXPECT_EQ(Value(cursor, "code"), "C" + QByteArray::number(key));
    EXPECT_FALSE(cursor.GetNextRecord()) << key;
  };
  // The first lookup reads the table list, which names the table with its schema from the second on.
  for (int key = 1; key <= 3; ++key)
    lookUp(key);
  const long sendsBefore = forwarder.ClientSends();
  const long bytesBefore = forwarder.ClientBytes();
  constexpr int kLookups = 6;
  for (int key = 4; key < 4 + kLookups; ++key)
    lookUp(key);
  EXPECT_EQ(forwarder.ClientSends() - sendsBefore, kLookups);
  EXPECT_LT(forwarder.ClientBytes() - bytesBefore, other.size());
}

// A lookup gives every row in the query's order, whether it has fewer rows than a fetch brings,
// as many, or more.
TEST_F(PostgresScans, ALookupGivesEveryRowInOrder) {
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 100) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const struct {
    const char* name;
    int after;  // the rows are those after the key, to 100
  } cases[] = {{"one row", 99}, {"a fetch's rows", 84}, {"a row more than a fetch's", 83}, {"many rows", 30}};
  ASSERT_TRUE(database.Open(0, false, nullptr));
  for (const auto& lookup : cases) {
    TVoraCursor cursor(&database);
    cursor.SetParameters({{FieldInteger, QByteArray::number(lookup.after)}});
    ASSERT_EQ(cursor.OpenSQL("SELECT code FROM items WHERE id > ? ORDER BY id", "items", "", 0, 0, false, nullptr), 0)
        << lookup.name;
    for (int id = lookup.after + 1; id <= 100; ++id) {
      ASSERT_TRUE(cursor.GetNextRecord()) << lookup.name << ": " << id;
      EXPECT_EQ(Value(cursor, "code"), "C" + QByteArray::number(id)) << lookup.name;
    }
    EXPECT_FALSE(cursor.GetNextRecord()) << lookup.name;
  }
}

// Lookups asked one after another with keys of other types compare each key as its type.
TEST_F(PostgresScans, EachKeyIsComparedAsItsType) {
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8), made DATE, start TIME, "
                              "stamp TIMESTAMP)",
                              "INSERT INTO items SELECT i, 'C' || i, DATE '2024-01-01' + i, TIME '08:00' + i * "
                              "INTERVAL '1 minute', TIMESTAMP '2024-01-01 08:00' + i * INTERVAL '1 hour' "
                              "FROM generate_series(1, 100) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const struct {
    const char* name;
    const char* condition;
    std::pair<short, QByteArray> key;
    QByteArray code;  // empty for none
  } cases[] = {
      {"a whole number", "id = ?", {FieldNumber, "3"}, "C3"},
      {"a fraction", "id = ?", {FieldNumber, "3.5"}, ""},
      {"an integer", "id = ?", {FieldInteger, "4"}, "C4"},
      {"a text", "id = ?", {FieldText, "5"}, "C5"},
      {"a date", "made = ?", {FieldDate, "2024-01-07"}, "C6"},
      {"a time", "start = ?", {FieldTime, "08:07:00"}, "C7"},
      {"a date and time", "stamp = ?", {FieldDateTime, "2024-01-01T16:00:00"}, "C8"},
      {"a whole number again", "id = ?", {FieldNumber, "9"}, "C9"},
  };
  ASSERT_TRUE(database.Open(0, false, nullptr));
  for (const auto& lookup : cases) {
    TVoraCursor cursor(&database);
    cursor.SetParameters({lookup.key});
    ASSERT_EQ(cursor.OpenSQL(QByteArray("SELECT code FROM items WHERE ") + lookup.condition, "items", "", 0, 0, false,
                             nullptr),
              0)
        << lookup.name << ": " << QueuedMessages().join('\n').toStdString();
    if (lookup.code.isEmpty()) {
      EXPECT_FALSE(cursor.GetNextRecord()) << lookup.name;
      continue;
    }
    ASSERT_TRUE(cursor.GetNextRecord()) << lookup.name;
    EXPECT_EQ(Value(cursor, "code"), lookup.code) << lookup.name;
  }
}

// A value whose type the server cannot tell from the statement alone is read as the text it is, as
// the driver writes it into the statement.
TEST_F(PostgresScans, AValueTheStatementDoesNotTypeIsReadAsItsText) {
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 100) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  ASSERT_TRUE(database.Open(0, false, nullptr));
  for (const QByteArray& given : {QByteArray("first"), QByteArray("second")}) {
    TVoraCursor cursor(&database);
    cursor.SetParameters({{FieldInteger, "3"}, {FieldText, given}});
    ASSERT_EQ(cursor.OpenSQL("SELECT code FROM items WHERE id = ? AND ? IS NOT NULL", "items", "", 0, 0, false, nullptr), 0)
        << QueuedMessages().join('\n').toStdString();
    ASSERT_TRUE(cursor.GetNextRecord());
    EXPECT_EQ(Value(cursor, "code"), "C3");
  }
}

// Between lookups the connection holds no transaction open (one would keep its locks on the tables
// and its snapshot for as long as the label stays open): after the table list, after a lookup read to
// its end, after one whose data set closed before its end, after one read whole and after one that
// failed.
TEST_F(PostgresScans, NoTransactionStaysOpenBetweenLookups) {
  const QString why = create({"CREATE TABLE items (id INTEGER PRIMARY KEY, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 100) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  // Reads records of the rows to the last.
  const auto read = [&](int last, int records) {
    TVoraCursor cursor(&database);
    ASSERT_EQ(cursor.OpenSQL("SELECT code FROM items WHERE id <= " + QByteArray::number(last), "items", "", 1, 0, false,
                             nullptr),
              0);
    for (int record = 0; record < records; ++record)
      ASSERT_TRUE(cursor.GetNextRecord()) << record;
  };
  const struct {
    const char* name;
    std::function<void()> step;
  } steps[] = {
      {"the table list", [&] { EXPECT_TRUE(database.GetTables(0).contains("items")); }},
      {"a lookup read to its end", [&] { read(40, 40); }},
      {"a lookup closed before its end", [&] { read(40, 1); }},
      {"a lookup of fewer rows than a fetch brings", [&] { read(3, 3); }},
      {"a lookup that failed",
       [&] {
         TVoraCursor cursor(&database);
         EXPECT_NE(cursor.OpenSQL("SELECT code FROM items WHERE id / 0 = 1", "items", "", 1, 0, false, nullptr), 0);
       }},
      {"a lookup after the failed one", [&] { read(3, 3); }},
  };
  ASSERT_TRUE(database.Open(0, false, nullptr));
  for (const auto& step : steps) {
    step.step();
    EXPECT_EQ(postgres.Value(QStringLiteral("SELECT string_agg(state, ',') FROM pg_stat_activity "
                                            "WHERE datname = current_database() AND pid <> pg_backend_pid()")),
              QStringLiteral("idle"))
        << step.name;
  }
}

// A job that prints the first records of a large table reads those from the server, not the table:
// its first rows once asked whole, then through the cursor.
TEST_F(PostgresScans, TheFirstRecordsOfALargeTableAreAllThatIsRead) {
  const QString why = create({"CREATE TABLE items (id INTEGER, code VARCHAR(8))",
                              "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 100000) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const Scans before = scans();
  ASSERT_TRUE(database.Open(0, false, nullptr));
  {
    TVoraCursor cursor(&database);
    ASSERT_EQ(cursor.OpenTable("public.items", "", 1, 0, false, nullptr), 0);
    for (int record = 1; record <= 20; ++record) {
      ASSERT_TRUE(cursor.GetNextRecord()) << record;
      EXPECT_EQ(Value(cursor, "code"), "C" + QByteArray::number(record));
    }
  }
  const Scans made = scansSince(before, 2);
  EXPECT_EQ(made.sequential, 2);
  EXPECT_LT(made.rowsRead, 1000);
}

// Rows read as the records are reached: one the server refuses (over the row bound) fails that
// move with the session's reason, and is never taken for the end of the records.
TEST_F(PostgresScans, ARowThatCannotBeReadIsNoEndOfTheRecords) {
  const QString why = create({"CREATE TABLE items (id INTEGER, code TEXT)",
                              "INSERT INTO items SELECT i, CASE WHEN i = 30 THEN repeat('x', 5000000) ELSE 'C' || i "
                              "END FROM generate_series(1, 40) AS i"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  ASSERT_TRUE(database.Open(0, false, nullptr));
  TVoraCursor cursor(&database);
  // In the table's own order: a sort would have the server look at every row before the first.
  ASSERT_EQ(cursor.OpenSQL("SELECT code FROM items", "items", "", 1, 0, false, nullptr), 0)
      << QueuedMessages().join('\n').toStdString();
  int read = 0;
  while (cursor.GetNextRecord())
    ++read;
  EXPECT_GT(read, 0);
  EXPECT_LT(read, 30);
  EXPECT_TRUE(cursor.ReadFailed());
  EXPECT_TRUE(QueuedMessages().join('\n').contains(QLatin1String("too large"))) << QueuedMessages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, DataSourceTest,
                         ::testing::Values(Source{"Sqlite", SqliteSource}, Source{"Odbc", OdbcSource},
                                           Source{"DelimitedText", CsvSource}, Source{"FixedWidthText", FixedSource},
                                           Source{"PostgreSql", PostgresSource}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
