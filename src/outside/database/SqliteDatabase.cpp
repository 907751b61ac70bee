#include "outside/database/SqliteDatabase.h"

#include "outside/database/SqlRendering.h"
#include "outside/database/SqliteCalls.h"

#include "platform/StopSignals.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>


#include <array>

namespace {

// Functions of SQLite and its extensions that reach files, load code or hand out a pointer of the
// process: load_extension, the shell's file functions, the SQLite ODBC driver's BLOB file functions
// and FTS3's tokenizer (which answers the address of its code).
constexpr std::array<const char*, 7> kRefusedSqliteFunctions = {
    "load_extension", "readfile", "writefile", "edit", "blob_export", "blob_import", "fts3_tokenizer"};

bool IsRefusedSqliteFunction(const QString& name) {
  for (const char* refused : kRefusedSqliteFunctions)
    if (name.compare(QLatin1String(refused), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// Lets statements read tables and call functions other than those that reach files or load code;
// writing, attaching other files, pragmas and transactions are denied, so preparing such a statement
// fails. A refused function's name is kept for the error.
int AllowReadingOnly(void* refusedCall, int action, const char*, const char* function, const char*, const char*) {
  switch (action) {
  case SQLITE_FUNCTION:
    if (function && IsRefusedSqliteFunction(QString::fromUtf8(function))) {
      *static_cast<QString*>(refusedCall) = QString::fromUtf8(function);
      return SQLITE_DENY;
    }
    return SQLITE_OK;
  case SQLITE_SELECT:
  case SQLITE_READ:
  case SQLITE_RECURSIVE:
    return SQLITE_OK;
  default:
    return SQLITE_DENY;
  }
}

class Statement {
public:
  Statement(sqlite3* db, const QString& sql, QString* refusedCall = nullptr) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    if (refusedCall)
      refusedCall->clear();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement_, &tail) != SQLITE_OK) {
      const QString error = QString::fromUtf8(sqlite3_errmsg(db));
      if (refusedCall && !refusedCall->isEmpty())
        FailDatabase(DatabaseErrors::kRefusedCall, {*refusedCall});
      if (sqlite3_errcode(db) == SQLITE_AUTH)
        FailDatabase(DatabaseErrors::kReadOnly);
      FailDatabase(DatabaseErrors::kQueryFailed, {error});
    }
    // Nothing but blanks and semicolons may follow the one statement.
    const QByteArray rest = tail ? QByteArray(tail).trimmed() : QByteArray();
    if (!statement_ || !QByteArray(rest).replace(';', "").trimmed().isEmpty() || !sqlite3_stmt_readonly(statement_)) {
      sqlite3_finalize(statement_);
      FailDatabase(DatabaseErrors::kReadOnly);
    }
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void Bind(int index, const QueryParameter& parameter) {
    int rc = SQLITE_OK;
    if (parameter.type == FieldInteger) {
      rc = sqlite3_bind_int64(statement_, index, IntegerParameter(index, parameter));
    } else if (parameter.type == FieldNumber) {
      rc = sqlite3_bind_double(statement_, index, NumberParameter(index, parameter));
    } else {
      const QByteArray utf8 = ParameterText(index, parameter).toUtf8();
      rc = sqlite3_bind_text(statement_, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK)
      FailDatabase(DatabaseErrors::kBadParameter, {QString::number(index)});
  }

  // SQLITE_ROW, SQLITE_DONE, or a failure thrown: kTimedOut when the progress handler stopped the
  // statement at its deadline, kTooLarge when SQLite's heap or length limit was reached.
  bool Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW)
      return true;
    if (rc == SQLITE_INTERRUPT && StopSignals::Requested())
      FailStopped();
    if (rc == SQLITE_INTERRUPT)
      FailDatabase(DatabaseErrors::kTimedOut, {QString::number(DatabaseBackend::TimeLimit())});
    if (rc == SQLITE_NOMEM || rc == SQLITE_TOOBIG)
      FailDatabase(DatabaseErrors::kTooLarge);
    if (rc != SQLITE_DONE)
      FailDatabase(DatabaseErrors::kQueryFailed, {QString::fromUtf8(sqlite3_errmsg(db_))});
    return false;
  }

  int Columns() const { return sqlite3_column_count(statement_); }
  QString Name(int column) const { return QString::fromUtf8(sqlite3_column_name(statement_, column)); }
  QString DeclaredType(int column) const { return QString::fromUtf8(sqlite3_column_decltype(statement_, column)); }

  QVariant Value(int column) const {
    switch (sqlite3_column_type(statement_, column)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(statement_, column)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(statement_, column));
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                                 sqlite3_column_bytes(statement_, column)));
    default:
      return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                        sqlite3_column_bytes(statement_, column)));
    }
  }

private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

// The field lists carry lengths as 16-bit numbers.
constexpr qlonglong kLongestText = 32767;

// Stops the statement running once its deadline has passed, or when the program is asked to stop.
int PastDeadline(void* deadline) {
  return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() || StopSignals::Requested() ? 1 : 0;
}

// The name SQLite opens the file by: immutable when IsQuietWalDatabase.
QByteArray OpenedName(const QString& path) {
  const QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  if (!IsQuietWalDatabase(path))
    return name;
  QByteArray uri = "file:";
  for (const char c : name)
    uri += c == '%' || c == '?' || c == '#' ? QByteArray("%") + QByteArray::number(uchar(c), 16) : QByteArray(1, c);
  return uri + "?immutable=1";
}

std::vector<DatabaseField> StatementFields(const Statement& statement) {
  std::vector<DatabaseField> fields;
  for (int column = 0; column < statement.Columns(); ++column)
    fields.push_back(SqlDeclaredField(statement.Name(column), statement.DeclaredType(column)));
  return fields;
}

} // namespace

bool IsQuietWalDatabase(const QString& path) {
  QFile file(path);
  const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(20) : QByteArray();
  return header.size() == 20 && header[18] == 2 && header[19] == 2 && !QFileInfo::exists(path + QStringLiteral("-wal"));
}

void LimitSqliteHeap() {
  if (!SqliteLibrary().Open())
    return;
  static const bool limited = (sqlite3_hard_heap_limit64(DatabaseBackend::kMaxDataBytes), true);
  Q_UNUSED(limited);
}

DatabaseField SqlDeclaredField(const QString& name, const QString& declaredType) {
  DatabaseField field;
  field.name = name;
  const QString type = declaredType.toUpper();
  static const QRegularExpression length(QStringLiteral("\\(\\s*(\\d{1,6})"));
  const QRegularExpressionMatch match = length.match(type);
  if (type.contains(QLatin1String("INT")))
    field.type = FieldInteger;
  else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
           type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUMERIC")) ||
           type.contains(QLatin1String("DECIMAL")))
    field.type = FieldNumber;
  else if (type.contains(QLatin1String("TIMESTAMP")) || type.contains(QLatin1String("DATETIME")))
    field.type = FieldDateTime;
  else if (type.contains(QLatin1String("DATE")))
    field.type = FieldDate;
  else if (type.contains(QLatin1String("TIME")))
    field.type = FieldTime;
  else if (type.contains(QLatin1String("BOOL")))
    field.type = FieldLogical;
  else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY")))
    field.type = FieldBinary;
  else if (type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("MEMO")) ||
           type.contains(QLatin1String("LONG")))
    field.type = FieldLongText;
  if (match.hasMatch())
    field.length = match.captured(1).toInt();
  else if (field.type == FieldInteger)
    field.length = 11;
  else if (field.type == FieldNumber)
    field.length = 20;
  return field;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenFile(const QString& path) {
  CheckDatabaseFile(path);
  if (const QString missing = SqliteLibrary().Require(); !missing.isEmpty())
    FailDatabase(DatabaseErrors::kCannotOpen, {path, missing});
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(OpenedName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    const QString error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    FailDatabase(DatabaseErrors::kCannotOpen, {path, error});
  }
  std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(db));
  database->ReadOnly();
  try {
    database->Tables();  // a file that is no database fails here
  } catch (const DatabaseFailure& failure) {
    FailDatabase(DatabaseErrors::kCannotOpen, {path, failure.Text()});
  }
  return database;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::OpenMemory() {
  if (const QString missing = SqliteLibrary().Require(); !missing.isEmpty())
    FailDatabase(DatabaseErrors::kCannotOpen, {QStringLiteral(":memory:"), missing});
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    FailDatabase(DatabaseErrors::kCannotOpen, {QStringLiteral(":memory:"), QString()});
  }
  return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(db));
}

SqliteDatabase::SqliteDatabase(sqlite3* db) : db_(db) {
  LimitSqliteHeap();
  sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, int(kMaxDataBytes / 2));
  // A name between double quotes is a name, never a string when no column has it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_progress_handler(db_, 1000, PastDeadline, &deadline_);
}

void SqliteDatabase::StartDeadline() { deadline_ = QDeadlineTimer(qint64(TimeLimit()) * 1000); }

void SqliteDatabase::ReadOnly() {
  sqlite3_exec(db_, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
  sqlite3_set_authorizer(db_, AllowReadingOnly, &refusedCall_);
}

QStringList SqliteDatabase::Tables() {
  StartDeadline();
  Statement statement(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                          "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
  QStringList tables;
  while (statement.Step())
    tables << statement.Value(0).toString();
  return tables;
}

std::vector<DatabaseField> SqliteDatabase::Fields(const QString& table) {
  const QString query = TableQuery(table);
  StartDeadline();
  std::vector<DatabaseField> fields;
  {
    Statement statement(db_, query);
    fields = StatementFields(statement);
  }
  TakeValueLengths(query, fields);
  return fields;
}

// A text column declared without a length ("TEXT", "VARCHAR") is as long as its longest value, so
// that a variable made of it holds every value; a table without values leaves the length unsaid.
void SqliteDatabase::TakeValueLengths(const QString& query, std::vector<DatabaseField>& fields) {
  QStringList longest;
  std::vector<DatabaseField*> unsaid;
  for (DatabaseField& field : fields) {
    if (field.type != FieldText || field.length != 0)
      continue;
    longest << QStringLiteral("max(length(%1))").arg(QuoteName(field.name));
    unsaid.push_back(&field);
  }
  if (unsaid.empty())
    return;
  try {
    Statement lengths(db_, QStringLiteral("SELECT %1 FROM (%2)").arg(longest.join(QLatin1Char(',')), query));
    if (!lengths.Step())
      return;
    for (int column = 0; column < int(unsaid.size()); ++column)
      unsaid[size_t(column)]->length = qint32(std::min<qlonglong>(lengths.Value(column).toLongLong(), kLongestText));
  } catch (const DatabaseFailure&) {
    // A length that cannot be measured stays unsaid.
  }
}

// A query's rows read as its data set asks for them, kRowsPerRead at a time and each read under the
// time bound afresh: a job that prints the first rows of a large table reads those. The statement
// ends at the last row or at a failure, and when its database closes first.
class SqliteDatabase::Rows : public RowSource {
public:
  static constexpr int kRowsPerRead = 16;

  Rows(SqliteDatabase& database, std::unique_ptr<Statement> statement)
      : database_(&database), statement_(std::move(statement)) {
    database_->open_.push_back(this);
  }
  ~Rows() override { Detach(); }
  Rows(const Rows&) = delete;
  Rows& operator=(const Rows&) = delete;

  bool ReadMore(std::vector<DataRow>& rows) override {
    if (!statement_)
      return false;
    database_->StartDeadline();
    const size_t before = rows.size();
    try {
      for (int read = 0; read < kRowsPerRead && statement_; ++read) {
        if (!statement_->Step()) {
          Detach();
          break;
        }
        rows.push_back(takeRow());
      }
    } catch (const DatabaseFailure&) {
      Detach();
      throw;
    }
    return rows.size() > before;
  }

  void Detach() {
    if (!database_)
      return;
    std::erase(database_->open_, this);
    database_ = nullptr;
    statement_.reset();
  }

private:
  DataRow takeRow() {
    CountDataRow(bytes_);
    DataRow row;
    row.reserve(size_t(statement_->Columns()));
    for (int column = 0; column < statement_->Columns(); ++column) {
      row.push_back(statement_->Value(column));
      CountDataBytes(bytes_, row.back());
    }
    return row;
  }

  SqliteDatabase* database_;
  std::unique_ptr<Statement> statement_;
  qint64 bytes_ = 0;  // what the rows read cost, against the data set's bound
};

// A query still being read ends here: its statement goes before the connection.
SqliteDatabase::~SqliteDatabase() {
  while (!open_.empty())
    open_.back()->Detach();
  sqlite3_close(db_);
}

DataRows SqliteDatabase::Query(const QString& sql, const std::vector<QueryParameter>& parameters) {
  const QString text = LookupStatementText(sql, SqlDialect::OfSqlite());
  StartDeadline();
  auto statement = std::make_unique<Statement>(db_, text, &refusedCall_);
  for (size_t i = 0; i < parameters.size(); ++i)
    statement->Bind(int(i + 1), parameters[i]);
  DataRows rows;
  rows.fields = StatementFields(*statement);
  rows.more = std::make_unique<Rows>(*this, std::move(statement));
  return rows;
}

void SqliteDatabase::Execute(const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const QString text = QString::fromUtf8(error);
    sqlite3_free(error);
    FailDatabase(DatabaseErrors::kQueryFailed, {text});
  }
}

void SqliteDatabase::AddTable(const QString& name, const std::vector<DatabaseField>& fields,
                              const std::vector<std::vector<QVariant>>& rows) {
  deadline_ = QDeadlineTimer(QDeadlineTimer::Forever);  // filling the tables is the program's own work
  QStringList columns, placeholders;
  for (const DatabaseField& field : fields) {
    columns << QuoteName(field.name) + QStringLiteral(" TEXT");
    placeholders << QStringLiteral("?");
  }
  Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteName(name), columns.join(QLatin1Char(','))));
  Execute(QStringLiteral("BEGIN"));
  const QByteArray insert =
      QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteName(name), placeholders.join(QLatin1Char(','))).toUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, insert.constData(), int(insert.size()), &statement, nullptr) != SQLITE_OK)
    FailDatabase(DatabaseErrors::kQueryFailed, {QString::fromUtf8(sqlite3_errmsg(db_))});
  for (const std::vector<QVariant>& row : rows) {
    sqlite3_reset(statement);
    for (size_t i = 0; i < fields.size(); ++i) {
      const QByteArray utf8 = i < row.size() ? row[i].toString().toUtf8() : QByteArray();
      sqlite3_bind_text(statement, int(i + 1), utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    sqlite3_step(statement);
  }
  sqlite3_finalize(statement);
  Execute(QStringLiteral("COMMIT"));
}
