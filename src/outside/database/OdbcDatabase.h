#pragma once
// An ODBC data source (through the unixODBC driver manager) as a data source of the session. The
// connection is made with SQLConnect from the data source's name and the password, asks the driver
// for read-only access and, on PostgreSQL, has the server refuse writes for the session; the driver
// receives the program's rendering of a statement in the source's dialect (SqlRendering) through the
// wide API, with its values bound as parameters of their types, gives the rows as the data set asks
// for them (one query's cursor open at a time: another statement first reads the rest), and stops
// at the time bound
// (SQL_ATTR_QUERY_TIMEOUT, SQLCancel, on PostgreSQL statement_timeout and, when the server does not
// answer the cancel, the end of the connection) or when the program is asked to stop; the password
// goes to the driver and nowhere else. psqlODBC fetches rows in pieces through a cursor, and
// PostgreSQL refuses a row over the bound a fetch may bring; a query is first asked for one row
// more than a fetch brings, whole, by a statement prepared once on the server, in one message with
// its read-only transaction's begin and end. A data source of the SQLite ODBC driver
// is not opened here but read as the SQLite file it names (SqliteFileOf), under the SQLite source's
// own restrictions.
//
// PostgreSQL finds a table named without its schema along the session's search_path, where a view
// that another account made earlier on the path would be read instead. So on PostgreSQL Tables()
// names each table with its schema ("schema.table"), and a statement's table named so (one name
// that equals a listed "schema.table", as the lookup writes a chosen table) is sent as the schema's
// table; the session's path is pinned at connect without "$user", a schema that anyone who may
// create in the database can make under the printing account's name. A table named bare is sent as
// the table of the one schema on the path that holds the name; a name that more than one schema on
// the path holds is refused, naming them (a view another account made in "public" ahead of the
// table's schema, or in a schema of its own on the path).

#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlDialect.h"
#include "outside/database/SqlStatement.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class DriverSocket;
class QueryWatchdog;

class OdbcDatabase : public DatabaseBackend {
public:
  // Connects to the data source; throws kCannotOpen with the driver's reason.
  OdbcDatabase(const QString& dataSource, const QString& password);
  ~OdbcDatabase() override;

  QStringList Tables() override;
  // On PostgreSQL also a table's bare name, which the session's path resolves.
  QString ExistingTable(const QString& table) override;
  std::vector<DatabaseField> Fields(const QString& table) override;
  DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) override;

  // The data sources the driver manager knows, and the driver of one (empty when unknown).
  static QStringList DataSources();
  static QString DriverOf(const QString& dataSource);
  // The database file of a data source whose driver is the SQLite ODBC driver, recognised by the
  // library unixODBC loads for it (OdbcDriverLibrary); empty for any other.
  static QString SqliteFileOf(const QString& dataSource);

private:
  // A text the driver answers to SQLGetInfo; empty when it has none.
  QString InfoText(unsigned short item) const;
  SqlDialect DriverDialect() const;
  void FetchInPieces(const QString& dataSource);
  void SetUpPostgresSession(const QString& dataSource);
  void PinSearchPath();
  // The statement's tables named by a listed "schema.table" as the schema's table, and those named
  // bare as the table of the one schema on the path that holds the name (SchemaOnPath).
  void QualifyTables(SqlStatement& statement);
  // The schema on the session's path that holds a table (or any relation) of the bare name, none
  // when no schema does; kAmbiguousTable, naming the schemas and the owners of their tables, when
  // more than one does.
  std::optional<QString> SchemaOnPath(const QString& name);
  // Each schema on the path that holds a relation of the name, with the relation's owner: one
  // catalog query.
  std::vector<std::pair<QString, QString>> SchemasHolding(const QString& name);
  // The schema and table of a listed "schema.table"; none when no table is so listed.
  std::optional<std::pair<QString, QString>> ListedTable(const QString& name);
  // The value of a setting of the PostgreSQL session (SHOW); kQueryFailed when it fails.
  QString Setting(const std::u16string& name);
  // Runs a statement of the program's own that answers no rows; kQueryFailed when it fails.
  void Execute(const std::u16string& sql);
  struct Prepared;
  void Prepare(std::unique_ptr<Prepared>& prepared, const QString& sql);
  // The watchdog of every query's time bound, made at the first.
  QueryWatchdog& Watchdog();
  std::optional<QString> ServerStatement(const QString& sql);
  // The query's rows when it has at most a fetch's, read whole; none when it has more.
  std::optional<DataRows> RunWhole(const QString& sql, const std::vector<QueryParameter>& parameters);
  DataRows Run(const QString& sql, const std::vector<QueryParameter>& parameters, bool transaction);
  void Settle();
  // Ends the query's transaction; a connection that is gone ends it too.
  void RollBack();
  // The text the source receives for a statement of a lookup.
  QString Rendered(const QString& sql);

  struct Handles;
  class Rows;
  std::unique_ptr<Handles> handles_;
  QString password_;
  std::unique_ptr<DriverSocket> socket_;  // ended when a query does not stop on its cancel
  // A run asks the same statement with other values label after label: the last one is kept
  // rendered and prepared, and one watchdog keeps every query's time bound.
  std::pair<QString, QString> rendered_;  // a statement and the text the source receives for it
  std::unique_ptr<Prepared> prepared_;
  std::unique_ptr<Prepared> whole_;  // the statement of the queries read whole (RunWhole)
  // The texts of the statements prepared on the server ("lookup1", "lookup2" ...; empty for a name
  // free), and the one replaced next when all kServerStatements are taken.
  static constexpr size_t kServerStatements = 8;
  std::vector<QString> serverStatements_;
  size_t replacedNext_ = 0;
  // The last statement the server would not prepare, read through the cursor from then on.
  QString unprepared_;
  bool psqlOdbc_ = false;  // the driver is psqlODBC, whose cursors are on between queries
  std::unique_ptr<QueryWatchdog> watchdog_;
  Rows* open_ = nullptr;  // the query whose rows are still being read, through prepared_'s cursor
  std::map<QString, std::vector<DatabaseField>> fieldsOf_;  // each table's fields as Fields() read them
  SqlDialect dialect_;
  std::vector<std::pair<QString, QString>> listed_;  // each table's schema and name, as Tables() read them
  // For each bare table name asked, the schemas on the path that hold it and the owners of their tables.
  std::map<QString, std::vector<std::pair<QString, QString>>> schemasHolding_;
  bool wide_ = true;  // the driver gives wide text (not so the ANSI psqlODBC driver)
};
