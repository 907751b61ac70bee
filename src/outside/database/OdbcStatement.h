#pragma once
// One ODBC statement of a connection and the calls a query makes on it: the driver's messages of a
// failure (without the password should a driver repeat it), execution with bound values under the
// watchdog's time bound, the result's columns and its rows read one at a time, each value's bytes
// counted against the data set's bound as they arrive.

#include "outside/database/DatabaseBackend.h"
#include "outside/database/OdbcCalls.h"
#include "outside/database/OdbcParameters.h"

#include <QString>

#include <optional>
#include <vector>

class QueryWatchdog;

// The driver's messages of a failed call on the handle, the password replaced by "***".
QString OdbcDiagnostics(SQLSMALLINT type, SQLHANDLE handle, const QString& password);

// What a failed fetch of PostgreSQL says when a row is over the bound a query sets (see
// OdbcDatabase's BoundedRows): told as kTooLarge.
inline constexpr const char* kRowTooLarge = "a row larger than a lookup takes";

class OdbcStatement {
public:
  OdbcStatement(SQLHDBC connection, const QString& password);
  ~OdbcStatement();
  OdbcStatement(const OdbcStatement&) = delete;
  OdbcStatement& operator=(const OdbcStatement&) = delete;

  SQLHSTMT Handle() const { return statement_; }
  // Fails with kQueryFailed and the driver's messages unless the call succeeded or found no data.
  void Check(SQLRETURN rc) const;
  QString Messages() const { return OdbcDiagnostics(SQL_HANDLE_STMT, statement_, password_); }
  // The SQLSTATE of the statement's first diagnostic record.
  QString State() const;

  // The text of a column of the current row; nothing for null. Its bytes count into total as they
  // arrive, and the whole value as soon as the driver tells its length, so that kTooLarge comes
  // before a long value is read. A driver that gives no wide text (the ANSI psqlODBC driver answers
  // 07006) is asked for UTF-8 from then on (wide false).
  std::optional<QString> Text(SQLUSMALLINT column, qint64& total, bool& wide) const;

  // Fails a call of a query stopped at its time (kTimedOut) or refused for a row over the bound
  // (kTooLarge) with that reason, any other with the driver's.
  void CheckQuery(SQLRETURN rc) const;
  // Runs the prepared statement with the values bound, under the watchdog's time bound.
  void ExecuteBound(QueryWatchdog& watchdog, std::vector<BoundValue>& values) const;
  // Moves the executed statement past the results without columns of the statements before its
  // query's.
  void SkipToRows() const;
  // The columns of the executed statement's result; kReadOnly when it has none.
  std::vector<DatabaseField> ResultFields() const;
  // Adds the cursor's next row to rows, its cost counted into bytes: false at the end.
  bool FetchRow(QueryWatchdog& watchdog, SQLUSMALLINT columns, std::vector<DataRow>& rows, qint64& bytes,
                bool& wide) const;

private:
  // A column's value in pieces as the C type (SQL_C_WCHAR or SQL_C_CHAR), without its terminator.
  // A UTF-8 byte counts as the two it may take as text. When the driver refuses wide text at the
  // first piece, *wide becomes false and nothing is read.
  std::optional<QByteArray> Read(SQLUSMALLINT column, SQLSMALLINT cType, qint64& total, bool* wide) const;

  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  QString password_;
};
