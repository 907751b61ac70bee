#pragma once
// A SQLite database as a data source of the session: a file opened read-only, or a database in
// memory that the text-file source fills and then closes for writing. Queries pass an authorizer that
// lets through reading and nothing else, so one SELECT is all a statement can do.

#include "outside/database/DatabaseBackend.h"

#include <memory>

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
  DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) override;

  // Adds a table of text columns and its rows (only before ReadOnly).
  void AddTable(const QString& name, const std::vector<DatabaseField>& fields,
                const std::vector<std::vector<QVariant>>& rows);
  // From now on only reading statements are run.
  void ReadOnly();

private:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  void Execute(const QString& sql);
  void TakeValueLengths(const QString& query, std::vector<DatabaseField>& fields);

  sqlite3* db_;
  QString refusedCall_;  // the function the authorizer last refused
};

// The session's type code of a column declared with the given SQL type, and its length ("CHAR(20)"
// gives 20).
DatabaseField SqlDeclaredField(const QString& name, const QString& declaredType);
