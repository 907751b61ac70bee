#include "outside/database/OdbcDatabase.h"

#include "outside/database/DriverSocket.h"
#include "outside/database/DriverSqliteOpens.h"
#include "outside/database/OdbcCalls.h"
#include "outside/database/OdbcDriverLibrary.h"
#include "outside/database/OdbcParameters.h"
#include "outside/database/OdbcStatement.h"
#include "outside/database/OdbcText.h"
#include "outside/database/QueryWatchdog.h"
#include "outside/database/SqlParser.h"
#include "outside/database/SqlRendering.h"
#include "outside/database/SqliteDatabase.h"

#include <algorithm>

namespace {

// psqlODBC reads a query's whole result before SQLExecute returns, unless it fetches through a
// cursor: its own connection attributes (SQL_ATTR_PGOPT_USE_DECLAREFETCH and SQL_ATTR_PGOPT_FETCH
// of psqlodbc.h) have it fetch kFetchRows rows at a time.
constexpr SQLINTEGER kPsqlOdbcUseDeclareFetch = 65539;
constexpr SQLINTEGER kPsqlOdbcFetch = 65541;
constexpr SQLULEN kFetchRows = 16;
// Without SQL_ATTR_PGOPT_SERVER_SIDE_PREPARE psqlODBC writes the values into the statement's text;
// the program prepares the statements it asks again on the server itself.
constexpr SQLINTEGER kPsqlOdbcServerSidePrepare = 65540;

// The query limited to one row more than a fetch brings: read whole, it tells whether the query has
// more. Outermost, so that the bound on a row's size still holds for each row.
QString FirstRows(const QString& sql) { return sql + QStringLiteral(" LIMIT %1").arg(kFetchRows + 1); }

// The statements of a query read whole run with psqlODBC's cursors off, so that it reads their
// whole results at once, and in its autocommit mode, so that it begins no transaction for them: they
// begin and end their own.
class OwnTransactions {
public:
  explicit OwnTransactions(SQLHDBC connection) : connection_(connection) {
    SQLSetConnectAttr(connection_, kPsqlOdbcUseDeclareFetch, reinterpret_cast<SQLPOINTER>(0), 0);
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  }
  ~OwnTransactions() {
    SQLSetConnectAttr(connection_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    SQLSetConnectAttr(connection_, kPsqlOdbcUseDeclareFetch, reinterpret_cast<SQLPOINTER>(1), 0);
  }
  OwnTransactions(const OwnTransactions&) = delete;
  OwnTransactions& operator=(const OwnTransactions&) = delete;

private:
  SQLHDBC connection_;
};

// The largest row, in bytes of its text as PostgreSQL writes it, that a query on PostgreSQL may
// answer: the server stops a query with a larger one before sending it, so that no single row can
// take more memory than the rows a fetch brings are allowed to.
constexpr qint64 kLargestPostgresRow = 4 * 1024 * 1024;

// The query, whose rows PostgreSQL sends in its order as long as none is over kLargestPostgresRow; a
// larger one fails the cast to an integer of kRowTooLarge and the row's stored size, in the server's
// message (made of the row, so that the server cannot fold the cast before any row is read).
QString BoundedRows(const QString& sql) {
  return QStringLiteral("SELECT \"bounded\".* FROM (%1) AS \"bounded\" WHERE (CASE WHEN "
                        "(pg_catalog.octet_length(CAST(ROW(\"bounded\".*) AS pg_catalog.text)) OPERATOR(pg_catalog.>) %2) "
                        "THEN CAST(('%3: ' OPERATOR(pg_catalog.||) pg_catalog.pg_column_size(ROW(\"bounded\".*))) AS "
                        "pg_catalog.int4) ELSE 0 END) OPERATOR(pg_catalog.=) 0")
      .arg(sql, QString::number(kLargestPostgresRow), QLatin1String(kRowTooLarge));
}

} // namespace

// Freed with the database, and also when its constructor fails after allocating them.
struct OdbcDatabase::Handles {
  Handles() = default;
  Handles(const Handles&) = delete;
  Handles& operator=(const Handles&) = delete;
  ~Handles() {
    if (environment == SQL_NULL_HENV)
      return;
    if (connected)
      SQLDisconnect(connection);
    SQLFreeHandle(SQL_HANDLE_DBC, connection);
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
  }

  SQLHENV environment = SQL_NULL_HENV;
  SQLHDBC connection = SQL_NULL_HDBC;
  bool connected = false;
};

OdbcDatabase::OdbcDatabase(const QString& dataSource, const QString& password)
    : handles_(std::make_unique<Handles>()), password_(password) {
  if (dataSource.isEmpty())
    FailDatabase(DatabaseErrors::kNoDatabase);
  if (const QString missing = OdbcLibrary().Require(); !missing.isEmpty())
    FailDatabase(DatabaseErrors::kCannotOpen, {dataSource, missing});
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handles_->environment);
  SQLSetEnvAttr(handles_->environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, handles_->environment, &handles_->connection);
  // A driver that links SQLite (the SQLite ODBC driver under a name the program does not know) builds
  // its values under the process's SQLite heap limit.
  LimitSqliteHeap();
  SQLSetConnectAttr(handles_->connection, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
  socket_ = std::make_unique<DriverSocket>();
  // The name and the password go as SQLConnect's own arguments: no connection text is made of them,
  // which a driver that reads the text itself could take further attributes from.
  std::u16string name = ToOdbc(dataSource);
  std::u16string user;
  std::u16string secret = ToOdbc(password);
  SQLRETURN rc = SQL_ERROR;
  {
    // A driver that opens a SQLite file opens it to read, leaving its folder as it was.
    const DriverSqliteOpens sqliteOpens;
    rc = SQLConnectW(handles_->connection, OdbcText(name), SQLSMALLINT(name.size()), OdbcText(user), 0,
                     OdbcText(secret), SQLSMALLINT(secret.size()));
  }
  if (!SQL_SUCCEEDED(rc))
    FailDatabase(DatabaseErrors::kCannotOpen,
                 {dataSource, OdbcDiagnostics(SQL_HANDLE_DBC, handles_->connection, password)});
  handles_->connected = true;
  dialect_ = DriverDialect();
  if (dialect_.kind == SqlDialect::PostgreSql) {
    FetchInPieces(dataSource);
    SetUpPostgresSession(dataSource);
  }
}

// Through psqlODBC (by the name its library reports, the Unicode or the ANSI one) rows come
// kFetchRows at a time; a connection where the driver refuses that is refused.
void OdbcDatabase::FetchInPieces(const QString& dataSource) {
  if (!InfoText(SQL_DRIVER_NAME).startsWith(QLatin1String("psqlodbc"), Qt::CaseInsensitive))
    return;
  SQLHDBC connection = handles_->connection;
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(connection, kPsqlOdbcUseDeclareFetch, reinterpret_cast<SQLPOINTER>(1), 0)) ||
      !SQL_SUCCEEDED(SQLSetConnectAttr(connection, kPsqlOdbcFetch, reinterpret_cast<SQLPOINTER>(kFetchRows), 0)) ||
      !SQL_SUCCEEDED(SQLSetConnectAttr(connection, kPsqlOdbcServerSidePrepare, reinterpret_cast<SQLPOINTER>(0), 0)))
    FailDatabase(DatabaseErrors::kCannotOpen, {dataSource, OdbcDiagnostics(SQL_HANDLE_DBC, connection, password_)});
  psqlOdbc_ = true;
}

// PostgreSQL by the DBMS name its driver reports; any other source by the quote and the letter case
// its driver reports for names (a quote other than " or ` is taken for none).
SqlDialect OdbcDatabase::DriverDialect() const {
  if (InfoText(SQL_DBMS_NAME).startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
    return SqlDialect::OfPostgreSql();
  SqlDialect dialect{SqlDialect::Other, QChar(), SqlNameCase::AsWritten};
  const QString quote = InfoText(SQL_IDENTIFIER_QUOTE_CHAR);
  if (quote == QLatin1String("\"") || quote == QLatin1String("`"))
    dialect.quote = quote[0];
  SQLUSMALLINT identifierCase = 0;
  if (SQL_SUCCEEDED(SQLGetInfoW(handles_->connection, SQL_IDENTIFIER_CASE, &identifierCase, sizeof identifierCase, nullptr)))
    dialect.nameCase = identifierCase == SQL_IC_UPPER   ? SqlNameCase::Upper
                       : identifierCase == SQL_IC_LOWER ? SqlNameCase::Lower
                                                        : SqlNameCase::AsWritten;
  return dialect;
}

QString OdbcDatabase::InfoText(unsigned short item) const {
  SQLWCHAR text[256] = {};
  SQLSMALLINT length = 0;
  if (!SQL_SUCCEEDED(SQLGetInfoW(handles_->connection, item, text, sizeof text, &length)))
    return QString();
  return FromOdbc(text, ClampedLength(length / qsizetype(sizeof(SQLWCHAR)), 255));
}

// psqlODBC does not pass the read-only attribute on, so the server is asked to refuse writes for the
// session; strings are read as the program writes them, a backslash being a character; and text
// travels as UTF-8, which the ANSI driver hands over as it stands (it gives no wide text, which the
// first value read tells); the server stops a statement at the time bound (statement_timeout).
void OdbcDatabase::SetUpPostgresSession(const QString& dataSource) {
  try {
    for (const char16_t* sql : {u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY",
                                u"SET standard_conforming_strings = on", u"SET client_encoding = 'UTF8'"})
      Execute(sql);
    Execute(QStringLiteral("SET statement_timeout = %1").arg(qint64(TimeLimit()) * 1000).toStdU16String());
    Setting(u"client_encoding");
  } catch (const DatabaseFailure& failure) {
    FailDatabase(DatabaseErrors::kCannotOpen, {dataSource, failure.Text()});
  }
  try {
    PinSearchPath();
  } catch (const DatabaseFailure& failure) {
    FailDatabase(DatabaseErrors::kCannotOpen, {dataSource, failure.Text()});
  }
  socket_->FindConnection();
  // From here on the driver begins a transaction with the first statement after the last one ended,
  // in the same message as that statement, and the program ends it.
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(handles_->connection, SQL_ATTR_AUTOCOMMIT,
                                       reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
    FailDatabase(DatabaseErrors::kCannotOpen, {dataSource, OdbcDiagnostics(SQL_HANDLE_DBC, handles_->connection, password_)});
}

namespace {

// The schemas of a search_path setting as the server writes it (names separated by commas, a name
// with other characters between double quotes), without "$user".
QStringList PathWithoutUserSchema(const QString& path) {
  QStringList schemas;
  QString schema;
  bool quoted = false;
  for (const QChar c : path + QLatin1Char(',')) {
    if (c == QLatin1Char('"'))
      quoted = !quoted;
    if (c != QLatin1Char(',') || quoted) {
      schema += c;
      continue;
    }
    schema = schema.trimmed();
    if (!schema.isEmpty() && schema != QLatin1String("\"$user\"") && schema != QLatin1String("$user"))
      schemas << schema;
    schema.clear();
  }
  return schemas;
}

} // namespace

// The session's path as the server or the account set it, without "$user"; set as a string of the
// program's own, its quotes doubled.
void OdbcDatabase::PinSearchPath() {
  QString path = PathWithoutUserSchema(Setting(u"search_path")).join(QStringLiteral(", "));
  path.replace(QLatin1Char('\''), QStringLiteral("''"));
  Execute(QStringLiteral("SELECT pg_catalog.set_config('search_path', '%1', false)").arg(path).toStdU16String());
}

QString OdbcDatabase::Setting(const std::u16string& name) {
  OdbcStatement statement(handles_->connection, password_);
  std::u16string sql = u"SHOW " + name;
  statement.Check(SQLExecDirectW(statement.Handle(), OdbcText(sql), SQLINTEGER(sql.size())));
  statement.Check(SQLFetch(statement.Handle()));
  qint64 bytes = 0;
  return statement.Text(1, bytes, wide_).value_or(QString());
}

void OdbcDatabase::Execute(const std::u16string& sql) {
  OdbcStatement statement(handles_->connection, password_);
  std::u16string text(sql);
  statement.Check(SQLExecDirectW(statement.Handle(), OdbcText(text), SQLINTEGER(text.size())));
}

// On PostgreSQL the list is read in the read-only transaction of a query whose rows are being read,
// leaving its cursor open (psqlODBC begins none for it); elsewhere the query's rest is read first.
QStringList OdbcDatabase::Tables() {
  if (dialect_.kind != SqlDialect::PostgreSql)
    Settle();
  OdbcStatement statement(handles_->connection, password_);
  std::u16string types = u"TABLE,VIEW";
  statement.Check(SQLTablesW(statement.Handle(), nullptr, 0, nullptr, 0, nullptr, 0, OdbcText(types),
                             SQLSMALLINT(types.size())));
  QStringList tables;
  listed_.clear();
  qint64 bytes = 0;
  while (SQL_SUCCEEDED(SQLFetch(statement.Handle()))) {
    const std::optional<QString> schema = statement.Text(2, bytes, wide_);
    const std::optional<QString> name = statement.Text(3, bytes, wide_);
    if (!name)
      continue;
    if (dialect_.kind == SqlDialect::PostgreSql && schema) {
      listed_.emplace_back(*schema, *name);
      tables << *schema + QLatin1Char('.') + *name;
    } else {
      tables << *name;
    }
  }
  tables.sort(Qt::CaseInsensitive);
  return tables;
}

QString OdbcDatabase::ExistingTable(const QString& table) {
  if (dialect_.kind != SqlDialect::PostgreSql)
    return DatabaseBackend::ExistingTable(table);
  for (const QString& name : Tables())
    if (name.compare(table, Qt::CaseInsensitive) == 0)
      return name;
  for (const auto& [schema, name] : listed_)
    if (name.compare(table, Qt::CaseInsensitive) == 0)
      return name;
  FailDatabase(DatabaseErrors::kNoSuchTable, {table});
}

std::optional<std::pair<QString, QString>> OdbcDatabase::ListedTable(const QString& name) {
  const auto find = [&]() -> std::optional<std::pair<QString, QString>> {
    for (const auto& listed : listed_)
      if (listed.first + QLatin1Char('.') + listed.second == name)
        return listed;
    return std::nullopt;
  };
  if (!name.contains(QLatin1Char('.')))
    return std::nullopt;
  if (const auto listed = find())
    return listed;
  // A table made since the list was read.
  Tables();
  return find();
}

// The schemas on the session's path (pg_catalog and the session's temporary schema among them, as
// the server searches them) that hold a relation of the name, in the path's order, with the
// relation's owner. The catalog's operators are named with their schema, as every name on the path
// could be another account's.
std::vector<std::pair<QString, QString>> OdbcDatabase::SchemasHolding(const QString& name) {
  OdbcStatement statement(handles_->connection, password_);
  std::u16string sql =
      u"SELECT n.nspname, pg_catalog.pg_get_userbyid(c.relowner) "
      u"FROM pg_catalog.unnest(pg_catalog.current_schemas(true)) WITH ORDINALITY AS p(entry, place) "
      u"JOIN pg_catalog.pg_namespace n ON n.nspname OPERATOR(pg_catalog.=) p.entry "
      u"JOIN pg_catalog.pg_class c ON c.relnamespace OPERATOR(pg_catalog.=) n.oid "
      u"WHERE c.relname OPERATOR(pg_catalog.=) CAST(? AS pg_catalog.name) ORDER BY p.place";
  statement.Check(SQLPrepareW(statement.Handle(), OdbcText(sql), SQLINTEGER(sql.size())));
  std::vector<BoundValue> values = BoundValues({QueryParameter{FieldText, name}}, wide_);
  std::vector<DataRow> rows;
  qint64 bytes = 0;
  statement.ExecuteBound(Watchdog(), values);
  while (statement.FetchRow(Watchdog(), 2, rows, bytes, wide_)) {
  }
  SQLFreeStmt(statement.Handle(), SQL_CLOSE);
  // Asked while a query's rows are read, it is part of that query's transaction, which goes on.
  if (!open_)
    RollBack();
  std::vector<std::pair<QString, QString>> schemas;
  for (const DataRow& row : rows)
    schemas.emplace_back(row[0].toString(), row[1].toString());
  return schemas;
}

// A relation that more than one schema on the path holds may be another account's shadow of the
// one meant: refused, naming each. Asked once for each name on the connection.
std::optional<QString> OdbcDatabase::SchemaOnPath(const QString& name) {
  auto known = schemasHolding_.find(name);
  if (known == schemasHolding_.end())
    known = schemasHolding_.emplace(name, SchemasHolding(name)).first;
  const std::vector<std::pair<QString, QString>>& schemas = known->second;
  if (schemas.empty())
    return std::nullopt;
  if (schemas.size() > 1) {
    QStringList holders;
    for (const auto& [schema, owner] : schemas)
      holders << QStringLiteral("%1.%2 of %3").arg(schema, name, owner);
    FailDatabase(DatabaseErrors::kAmbiguousTable, {name, holders.join(QStringLiteral(", "))});
  }
  return schemas.front().first;
}

void OdbcDatabase::QualifyTables(SqlStatement& statement) {
  const auto qualify = [this](SqlTable& table) {
    if (table.names.size() != 1)
      return;
    if (const auto listed = ListedTable(table.names.front()))
      table.names = QStringList{listed->first, listed->second};
    else if (const std::optional<QString> schema = SchemaOnPath(table.names.front()))
      table.names = QStringList{*schema, table.names.front()};
  };
  for (SqlFromItem& item : statement.from) {
    qualify(item.table);
    for (SqlJoin& join : item.joins)
      qualify(join.table);
  }
}

// Asked again at every opening of a data set, a table's fields are read once for the connection.
// On PostgreSQL, asked while a query's rows are being read (just after its data set opened), they
// are read by a statement of their own in that query's read-only transaction, which leaves its
// cursor open; elsewhere the query's rest is read first.
std::vector<DatabaseField> OdbcDatabase::Fields(const QString& table) {
  const auto known = fieldsOf_.find(table);
  if (known != fieldsOf_.end())
    return known->second;
  const QString sql = TableQuery(table) + QStringLiteral(" WHERE 1 = 0");
  std::vector<DatabaseField> fields;
  if (open_ && dialect_.kind == SqlDialect::PostgreSql) {
    OdbcStatement statement(handles_->connection, password_);
    std::u16string text = ToOdbc(Rendered(sql));
    statement.Check(SQLPrepareW(statement.Handle(), OdbcText(text), SQLINTEGER(text.size())));
    std::vector<BoundValue> none;
    statement.ExecuteBound(*watchdog_, none);
    fields = statement.ResultFields();
  } else {
    fields = Query(sql, {}).fields;
  }
  fieldsOf_[table] = fields;
  return fields;
}

// A statement prepared last, with the text it was prepared from.
struct OdbcDatabase::Prepared {
  Prepared(SQLHDBC connection, const QString& password, const QString& sql) : statement(connection, password), text(sql) {}

  OdbcStatement statement;
  QString text;
};

QString OdbcDatabase::Rendered(const QString& sql) {
  if (rendered_.first == sql && !sql.isEmpty())
    return rendered_.second;
  QString text;
  if (dialect_.kind == SqlDialect::PostgreSql) {
    SqlStatement statement = ParseLookupStatement(sql, dialect_.nameCase);
    QualifyTables(statement);
    text = BoundedRows(RenderLookupStatement(statement, dialect_));
  } else {
    text = LookupStatementText(sql, dialect_);
  }
  rendered_ = {sql, text};
  return text;
}

// A query's rows read as its data set asks for them, kFetchRows at a time through the prepared
// statement's cursor, each block under a time bound of its own. The query ends (its cursor closed
// and, on PostgreSQL, its transaction rolled back) after its last row, when another statement needs
// the connection (Settle: the rest is read first, to be given as the data set asks, a failure of
// it at the data set's next read), or with its data set.
class OdbcDatabase::Rows : public RowSource {
public:
  Rows(OdbcDatabase& database, SQLUSMALLINT columns, bool transaction)
      : database_(&database), columns_(columns), transaction_(transaction) {}
  ~Rows() override {
    try {
      End();
    } catch (const DatabaseFailure&) {
      // The connection is gone; the server ends the transaction with it.
    }
  }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  bool ReadMore(std::vector<DataRow>& rows) override {
    if (!settled_.empty()) {
      std::move(settled_.begin(), settled_.end(), std::back_inserter(rows));
      settled_.clear();
      return true;
    }
    if (failure_) {
      const DatabaseFailure failure = *failure_;
      failure_.reset();
      throw failure;
    }
    const size_t before = rows.size();
    Read(rows, qsizetype(kFetchRows));
    return rows.size() > before;
  }

  void Settle() {
    try {
      Read(settled_, -1);
    } catch (const DatabaseFailure& failure) {
      failure_ = failure;
    }
  }

  // The database is gone first: nothing is left to end.
  void Detach() { database_ = nullptr; }

private:
  // Reads up to most rows (all when negative); a failure ends the query and drops the statement.
  void Read(std::vector<DataRow>& rows, qsizetype most) {
    if (!database_)
      return;
    OdbcDatabase& database = *database_;
    const OdbcStatement& statement = database.prepared_->statement;
    try {
      const QueryWatchdog::Armed armed(*database.watchdog_, statement.Handle());
      for (qsizetype read = 0; most < 0 || read < most; ++read)
        if (!statement.FetchRow(*database.watchdog_, columns_, rows, bytes_, database.wide_))
          return End();
    } catch (const DatabaseFailure&) {
      if (database_) {
        Detach();
        database.open_ = nullptr;
        database.prepared_.reset();
        if (transaction_)
          database.RollBack();
      }
      throw;
    }
  }

  void End() {
    if (!database_)
      return;
    OdbcDatabase& database = *database_;
    Detach();
    database.open_ = nullptr;
    // Closed after its transaction's end, the cursor is gone already: the server is not asked again.
    if (transaction_)
      database.RollBack();
    SQLFreeStmt(database.prepared_->statement.Handle(), SQL_CLOSE);
  }

  OdbcDatabase* database_;
  SQLUSMALLINT columns_;
  bool transaction_;
  qint64 bytes_ = 0;  // what the rows read cost, against the data set's bound
  std::vector<DataRow> settled_;
  std::optional<DatabaseFailure> failure_;
};

OdbcDatabase::~OdbcDatabase() {
  if (open_)
    open_->Detach();
}

// Another statement on the connection: the open query's rest is read first.
void OdbcDatabase::Settle() {
  if (open_)
    open_->Settle();
}

// A connection that is gone fails it, the server having ended the transaction with the connection;
// with no transaction begun the driver asks the server nothing.
void OdbcDatabase::RollBack() { SQLEndTran(SQL_HANDLE_DBC, handles_->connection, SQL_ROLLBACK); }

// On PostgreSQL each query runs in a transaction of its own, read-only as the session's are (the
// session's statement_timeout is the time bound, so the server stops it also when the program is
// gone), which begins in the query's own message (the driver's before a cursor, the program's before
// a statement it prepared on the server); the transaction is rolled back, so that nothing a statement
// made or changed outlives it, which also drops the query's cursor.
DataRows OdbcDatabase::Query(const QString& sql, const std::vector<QueryParameter>& parameters) {
  Settle();
  const QString text = Rendered(sql);
  const bool transaction = dialect_.kind == SqlDialect::PostgreSql;
  try {
    if (psqlOdbc_)
      if (std::optional<DataRows> whole = RunWhole(text, parameters))
        return std::move(*whole);
    return Run(text, parameters, transaction);
  } catch (const DatabaseFailure&) {
    if (transaction)
      RollBack();
    throw;
  }
}

// The statement is prepared once for as long as the queries ask it again; one that failed is
// dropped, its state being the driver's.
void OdbcDatabase::Prepare(std::unique_ptr<Prepared>& prepared, const QString& sql) {
  if (prepared && prepared->text == sql)
    return;
  prepared.reset();
  auto made = std::make_unique<Prepared>(handles_->connection, password_, sql);
  const SQLHSTMT handle = made->statement.Handle();
  // PostgreSQL's session bounds every statement already (statement_timeout); with a query timeout
  // psqlODBC would set and reset that setting around each query, two round trips more.
  if (dialect_.kind != SqlDialect::PostgreSql)
    SQLSetStmtAttr(handle, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(TimeLimit())), 0);
  std::u16string text = ToOdbc(sql);
  made->statement.Check(SQLPrepareW(handle, OdbcText(text), SQLINTEGER(text.size())));
  prepared = std::move(made);
  Watchdog();
}

QueryWatchdog& OdbcDatabase::Watchdog() {
  if (!watchdog_)
    watchdog_ = std::make_unique<QueryWatchdog>([this] { socket_->End(); });
  return *watchdog_;
}

// The name of the statement prepared on the server from the text: prepared when it is not yet, in
// place of the one prepared longest ago when kServerStatements are. None when the server refuses to
// prepare it: a value whose type the statement does not tell (? IS NULL) is only known once written
// into the text, as the cursor's statement has it.
std::optional<QString> OdbcDatabase::ServerStatement(const QString& sql) {
  if (sql == unprepared_)
    return std::nullopt;
  const auto name = [](size_t slot) { return QStringLiteral("\"lookup%1\"").arg(slot + 1); };
  const auto known = std::find(serverStatements_.begin(), serverStatements_.end(), sql);
  if (known != serverStatements_.end())
    return name(size_t(known - serverStatements_.begin()));
  auto slot = size_t(std::find(serverStatements_.begin(), serverStatements_.end(), QString()) - serverStatements_.begin());
  if (slot == serverStatements_.size() && slot == kServerStatements) {
    slot = replacedNext_;
    replacedNext_ = (replacedNext_ + 1) % kServerStatements;
    Execute((QStringLiteral("DEALLOCATE ") + name(slot)).toStdU16String());
    serverStatements_[slot].clear();
  }
  if (slot == serverStatements_.size())
    serverStatements_.emplace_back();
  try {
    Execute((QStringLiteral("PREPARE %1 AS %2").arg(name(slot), sql)).toStdU16String());
  } catch (const DatabaseFailure&) {
    unprepared_ = sql;
    return std::nullopt;
  }
  serverStatements_[slot] = sql;
  return name(slot);
}

// Through psqlODBC a query is first asked for one row more than a fetch brings, without a cursor,
// by a statement that the server prepared once (it keeps its plan) and that is asked again while
// the values keep their types, in one message with its read-only transaction's begin and end: one
// round trip. None when the query has more or the server would not prepare it, whose rows are then
// read through the cursor. A failed query leaves its transaction open (the end after it is not run),
// which the driver knows from the server's answer: Query ends it.
std::optional<DataRows> OdbcDatabase::RunWhole(const QString& sql, const std::vector<QueryParameter>& parameters) {
  std::vector<BoundValue> values = BoundValues(parameters, wide_);
  const OwnTransactions ownTransactions(handles_->connection);
  const std::optional<QString> statementName = ServerStatement(ServerParameters(FirstRows(sql), values));
  if (!statementName)
    return std::nullopt;
  Prepare(whole_, QStringLiteral("BEGIN READ ONLY; EXECUTE %1%2; ROLLBACK").arg(*statementName, ExecutionValues(values.size())));
  const OdbcStatement& statement = whole_->statement;
  DataRows rows;
  try {
    statement.ExecuteBound(*watchdog_, values);
    statement.SkipToRows();
    rows.fields = statement.ResultFields();
    const QueryWatchdog::Armed armed(*watchdog_, statement.Handle());
    qint64 bytes = 0;
    while (rows.rows.size() <= kFetchRows &&
           statement.FetchRow(*watchdog_, SQLUSMALLINT(rows.fields.size()), rows.rows, bytes, wide_)) {
    }
  } catch (const DatabaseFailure&) {
    SQLFreeStmt(statement.Handle(), SQL_CLOSE);
    whole_.reset();
    throw;
  }
  SQLFreeStmt(statement.Handle(), SQL_CLOSE);
  if (rows.rows.size() > kFetchRows)
    return std::nullopt;
  return rows;
}

// The rows are read as the data set asks for them.
DataRows OdbcDatabase::Run(const QString& sql, const std::vector<QueryParameter>& parameters, bool transaction) {
  Prepare(prepared_, sql);
  const OdbcStatement& statement = prepared_->statement;
  std::vector<BoundValue> values = BoundValues(parameters, wide_);
  DataRows rows;
  try {
    statement.ExecuteBound(*watchdog_, values);
    rows.fields = statement.ResultFields();
  } catch (const DatabaseFailure&) {
    SQLFreeStmt(statement.Handle(), SQL_CLOSE);
    prepared_.reset();
    throw;
  }
  auto source = std::make_unique<Rows>(*this, SQLUSMALLINT(rows.fields.size()), transaction);
  open_ = source.get();
  rows.more = std::move(source);
  return rows;
}
