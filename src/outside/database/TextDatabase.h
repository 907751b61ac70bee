#pragma once
// A folder of text files as a data source: every file that matches the file mask is a table,
// described by its schema file or by field definitions the client hands over. A query loads the
// tables it names into a SQLite database in memory and runs there, read-only. The loaded tables are
// kept for the next query that names the same tables while each file's size, time and schema stay;
// a query's rows are read from them as its data set reaches them, and the rows of a query keep the
// tables it read from while the next query loads others.

#include "outside/database/TextSchema.h"

#include <QDateTime>

#include <map>
#include <memory>

class SqliteDatabase;

class TextDatabase : public DatabaseBackend {
public:
  // Throws kCannotOpen when the folder does not exist.
  TextDatabase(const QString& folder, const QString& fileMask);
  ~TextDatabase() override;

  QStringList Tables() override;
  // kNeedsDefinitions for a table with neither a schema nor definitions.
  std::vector<DatabaseField> Fields(const QString& table) override;
  DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) override;

  // Field definitions that describe a table in place of its schema file; empty text removes them.
  void SetDefinitions(const QString& table, const QByteArray& definitions);
  const QString& Folder() const { return folder_; }

private:
  // What a loaded table was read from: equal keys give equal rows.
  struct LoadedTable {
    QString table;
    qint64 size = 0;
    QDateTime modified;
    TextSchema schema;
    bool operator==(const LoadedTable&) const = default;
  };

  TextSchema SchemaOf(const QString& table);
  // The memory database holding the tables the statement names, loaded again when they changed.
  std::shared_ptr<SqliteDatabase> Loaded(const QString& sql);

  QString folder_;
  QStringList masks_;
  std::map<QString, TextSchema> definitions_;  // by table name as listed
  std::vector<LoadedTable> loaded_;
  std::shared_ptr<SqliteDatabase> memory_;
};
