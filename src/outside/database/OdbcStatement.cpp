/*
 * Makes the driver calls of one statement handle and turns return codes, diagnostics and column
 * data into the program's errors, fields and rows. A query runs through ExecuteBound, moves on
 * with SkipToRows, gets its columns from ResultFields and then calls FetchRow until it returns
 * false. Check and CheckQuery read the handle's diagnostics, so they have to come before the next
 * call on the handle replaces them. The byte total and the wide flag are the caller's and pass by
 * reference through FetchRow, Text and Read, so both carry over from one row to the next.
 */
#include "outside/database/OdbcStatement.h"

#include "outside/database/OdbcText.h"
#include "outside/database/QueryWatchdog.h"

namespace {

DatabaseField FieldOfSqlType(const QString& name, SQLSMALLINT type, SQLULEN size) {
  DatabaseField field;
  field.name = name;
  switch (type) {
  case SQL_SMALLINT: case SQL_INTEGER: case SQL_TINYINT: case SQL_BIGINT:
    field.type = FieldInteger; break;
  case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_NUMERIC: case SQL_DECIMAL:
    field.type = FieldNumber; break;
  case SQL_TYPE_DATE: case SQL_DATE:
    field.type = FieldDate; break;
  case SQL_TYPE_TIME: case SQL_TIME:
    field.type = FieldTime; break;
  case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP:
    field.type = FieldDateTime; break;
  case SQL_BIT:
    field.type = FieldLogical; break;
  case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
    field.type = FieldBinary; break;
  case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR:
    field.type = FieldLongText; break;
  default:
    field.type = FieldText;
  }
  // A size of 0 or from 65536 up is stored as 0, so the cast to qint32 cannot overflow: 255 stays
  // 255, 65536 becomes 0.
  field.length = size > 0 && size < 65536 ? qint32(size) : 0;
  return field;
}

// The states of a statement stopped at its time: ODBC's timeout and cancel, PostgreSQL's
// query_canceled (statement_timeout).
bool IsTimeoutState(const QString& state) {
  return state == QLatin1String("HYT00") || state == QLatin1String("HY008") || state == QLatin1String("57014");
}

}  // namespace

QString OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, const QString& password) {
  QStringList messages;
  for (SQLSMALLINT record = 1; record <= 5; ++record) {
    SQLWCHAR state[6] = {};
    SQLWCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRecW(type, handle, record, state, &native, message, 1024, &length)))
      break;
    // The driver reports the full length of a message even when it cut it to fit, so the length is
    // limited to the 1023 characters the buffer holds beside the terminator.
    messages << FromOdbc(message, ClampedLength(length, 1023));
  }
  QString text = messages.join(QLatin1Char(' '));
  // Replacing an empty string would insert "***" around every character, so an empty password is
  // left out.
  if (!password.isEmpty())
    text.replace(password, QStringLiteral("***"));
  return text;
}

OdbcStatement::OdbcStatement(SQLHDBC connection, const QString& password) : password_(password) {
  SQLAllocHandle(SQL_HANDLE_STMT, connection, &statement_);
}

OdbcStatement::~OdbcStatement() { SQLFreeHandle(SQL_HANDLE_STMT, statement_); }

void OdbcStatement::Check(SQLRETURN rc) const {
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
    FailDatabase(DatabaseErrors::kQueryFailed, {Messages()});
}

QString OdbcStatement::State() const {
  SQLWCHAR state[6] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  // Without a message buffer the driver may answer SQL_SUCCESS_WITH_INFO, which SQL_SUCCEEDED
  // accepts; the state is filled in all the same.
  if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, statement_, 1, state, &native, nullptr, 0, &length)))
    return QString();
  return FromOdbc(state, 5);
}

std::optional<QString> OdbcStatement::Text(SQLUSMALLINT column, qint64& total, bool& wide) const {
  if (wide) {
    const std::optional<QByteArray> units = Read(column, SQL_C_WCHAR, total, &wide);
    // Read returns nothing both for a null and for refused wide text. Only wide tells them apart:
    // still true means the result stands, false means the column is read again below as
    // SQL_C_CHAR.
    if (wide)
      return units ? std::optional(QString::fromUtf16(reinterpret_cast<const char16_t*>(units->constData()),
                                                       units->size() / qsizetype(sizeof(char16_t))))
                   : std::nullopt;
  }
  const std::optional<QByteArray> bytes = Read(column, SQL_C_CHAR, total, nullptr);
  return bytes ? std::optional(QString::fromUtf8(*bytes)) : std::nullopt;
}

std::optional<QByteArray> OdbcStatement::Read(SQLUSMALLINT column, SQLSMALLINT cType, qint64& total, bool* wide) const {
  const qsizetype unit = cType == SQL_C_WCHAR ? qsizetype(sizeof(SQLWCHAR)) : 1;
  const qint64 weight = cType == SQL_C_WCHAR ? 1 : 2;
  QByteArray value;
  char buffer[4096];
  bool counted = false;  // the whole value, from the length the driver told
  for (bool first = true;; first = false) {
    SQLLEN length = 0;
    const SQLRETURN rc = SQLGetData(statement_, column, cType, buffer, sizeof buffer, &length);
    if (rc == SQL_NO_DATA)
      break;
    // Only the first piece can switch the form. Later on, part of the value has already been read
    // and counted, so the same state is an ordinary failure.
    if (first && wide && !SQL_SUCCEEDED(rc) && State() == QLatin1String("07006")) {
      *wide = false;
      return std::nullopt;
    }
    Check(rc);
    if (length == SQL_NULL_DATA)
      return std::nullopt;
    const bool whole = length != SQL_NO_TOTAL && length < SQLLEN(sizeof buffer);
    // length is what remained before this call. If it does not fit, the driver fills the buffer up
    // to a terminator, which is dropped: a wide value of 10000 bytes arrives as 4094, 4094 and
    // 1812.
    const qsizetype bytes = whole ? qsizetype(length) : qsizetype(sizeof buffer) - unit;
    // A length told at the first piece is counted once for the whole value, and later pieces add
    // nothing. With SQL_NO_TOTAL at first, each piece adds its own bytes, so nothing counts twice.
    if (first && length != SQL_NO_TOTAL) {
      counted = true;
      total += qint64(length) * weight;
    } else if (!counted) {
      total += bytes * weight;
    }
    // The bound is checked before reserve, so a huge reported length fails here instead of being
    // allocated.
    if (total > DatabaseBackend::kMaxDataBytes)
      FailDatabase(DatabaseErrors::kTooLarge);
    if (first && counted)
      value.reserve(qsizetype(length));
    value.append(buffer, bytes);
    if (rc == SQL_SUCCESS)
      break;
  }
  return value;
}

void OdbcStatement::CheckQuery(SQLRETURN rc) const {
  // Reading diagnostic records does not remove them, so State, Messages and Check can look at the
  // same failure in turn.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA && IsTimeoutState(State()))
    FailDatabase(DatabaseErrors::kTimedOut, {QString::number(DatabaseBackend::TimeLimit())});
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA && Messages().contains(QLatin1String(kRowTooLarge)))
    FailDatabase(DatabaseErrors::kTooLarge);
  Check(rc);
}

void OdbcStatement::ExecuteBound(QueryWatchdog& watchdog, std::vector<BoundValue>& values) const {
  for (size_t i = 0; i < values.size(); ++i)
    Check(values[i].Bind(statement_, SQLUSMALLINT(i + 1)));
  const QueryWatchdog::Armed armed(watchdog, statement_);
  CheckQuery(watchdog.Run([&] { return SQLExecute(statement_); }));
  // Drops the driver's pointers into values, which belongs to the caller and may be gone before
  // the statement is used again.
  SQLFreeStmt(statement_, SQL_RESET_PARAMS);
}

void OdbcStatement::SkipToRows() const {
  SQLSMALLINT columns = 0;
  // Stops at the first result that has columns. When the results run out first, the statement is
  // left without columns and ResultFields then fails with kReadOnly.
  while (SQL_SUCCEEDED(SQLNumResultCols(statement_, &columns)) && columns == 0) {
    const SQLRETURN rc = SQLMoreResults(statement_);
    if (rc == SQL_NO_DATA)
      return;
    CheckQuery(rc);
  }
}

std::vector<DatabaseField> OdbcStatement::ResultFields() const {
  SQLSMALLINT columns = 0;
  Check(SQLNumResultCols(statement_, &columns));
  if (columns <= 0)
    FailDatabase(DatabaseErrors::kReadOnly);
  std::vector<DatabaseField> fields;
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeColW(statement_, column, name, 256, &nameLength, &type, &size, &digits, &nullable));
    fields.push_back(FieldOfSqlType(FromOdbc(name, ClampedLength(nameLength, 255)), type, size));
  }
  return fields;
}

// Does not arm the watchdog itself: the time bound covers the fetch only while the caller holds an
// Armed for this statement.
bool OdbcStatement::FetchRow(QueryWatchdog& watchdog, SQLUSMALLINT columns, std::vector<DataRow>& rows, qint64& bytes,
                             bool& wide) const {
  const SQLRETURN rc = watchdog.Run([&] { return SQLFetch(statement_); });
  if (rc == SQL_NO_DATA)
    return false;
  CheckQuery(rc);
  CountDataRow(bytes);
  DataRow row;
  row.reserve(columns);
  // Columns are read in ascending order because many drivers allow SQLGetData only that way.
  for (SQLUSMALLINT column = 1; column <= columns; ++column) {
    const std::optional<QString> value = Text(column, bytes, wide);
    row.push_back(value ? QVariant(*value) : QVariant());
    // The value's own share and its block; its characters counted as they arrived.
    CountDataBytes(bytes, value ? QVariant(QString()) : QVariant());
  }
  rows.push_back(std::move(row));
  return true;
}
