#pragma once
// A SQLite database as a data source of the session: a file opened read-only, or a database in
// memory that the text-file source fills and then closes for writing. A query is the rendering of a
// statement the lookups' grammar read (SqlRendering), run under an authorizer that lets through
// reading and nothing else, a progress handler that stops it at its deadline and SQLite's heap and
// value length limits.

#include "outside/database/DatabaseBackend.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

struct sqlite3;

class SqliteDatabase : public DatabaseBackend {
public:
  // Throws kCannotOpen when the file is missing or is no SQLite database.
  static std::unique_ptr<SqliteDatabase> OpenFile(const QString& path);
  // An empty database in memory that takes tables until ReadOnly() is called.
  static std::unique_ptr<SqliteDatabase> OpenMemory();
  ~SqliteDatabase() override;

  QStringList Tables() override;
  std::vector<DatabaseField> Fields(const QString& table) override;
  // The rows are read as the data set reaches them, through a statement kept open until its last
  // row (which holds SQLite's read lock on a file in rollback mode meanwhile).
  DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) override;

  // Adds a table of text columns and its rows (only before ReadOnly).
  void AddTable(const QString& name, const std::vector<DatabaseField>& fields,
                const std::vector<std::vector<QVariant>>& rows);
  // From now on only reading statements are run.
  void ReadOnly();

private:
  class Rows;

  explicit SqliteDatabase(sqlite3* db);
  // Statements stop with kTimedOut TimeLimit() seconds from now.
  void StartDeadline();
  void Execute(const QString& sql);
  void TakeValueLengths(const QString& query, std::vector<DatabaseField>& fields);

  sqlite3* db_;
  QDeadlineTimer deadline_{QDeadlineTimer::Forever};
  QString refusedCall_;  // the function the authorizer last refused
  std::vector<Rows*> open_;  // the queries whose rows are still being read
};

// Limits SQLite's own memory to the data sets' bound, for every connection of the process and of
// any library that links SQLite: a statement that builds values beyond it fails with SQLITE_NOMEM
// instead of growing the process. Called before a data source connects.
void LimitSqliteHeap();

// Whether the file is a database in WAL mode (its header's read and write versions 2) that no one
// writes to at the moment (no -wal beside it). Such a file is read immutable, since reading it
// otherwise makes -wal and -shm files beside it; one being written is read through its writer's
// files, and a database in rollback mode, which reading leaves alone, under SQLite's locks.
bool IsQuietWalDatabase(const QString& path);

// The session's type code of a column declared with the given SQL type, and its length ("CHAR(20)"
// gives 20).
DatabaseField SqlDeclaredField(const QString& name, const QString& declaredType);
