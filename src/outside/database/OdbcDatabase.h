#pragma once
// An ODBC data source (through the unixODBC driver manager) as a data source of the session. The
// connection asks the driver for read-only access, a statement must pass CheckReadingStatement and
// its values come bound as parameters of their types; the password goes to the driver and nowhere
// else. A data source of the SQLite ODBC driver is not opened here but read as the SQLite file it
// names (SqliteFileOf), under the SQLite source's own restrictions.

#include "outside/database/DatabaseBackend.h"

#include <memory>

class OdbcDatabase : public DatabaseBackend {
public:
  // Connects to the data source; throws kCannotOpen with the driver's reason.
  OdbcDatabase(const QString& dataSource, const QString& password);
  ~OdbcDatabase() override;

  QStringList Tables() override;
  std::vector<DatabaseField> Fields(const QString& table) override;
  DataRows Query(const QString& sql, const std::vector<QueryParameter>& parameters) override;

  // The data sources the driver manager knows, and the driver of one (empty when unknown).
  static QStringList DataSources();
  static QString DriverOf(const QString& dataSource);
  // The ODBC connection text: DSN and PWD; a value holding ";", braces or the like stands between
  // braces with a closing brace doubled.
  static QString ConnectionText(const QString& dataSource, const QString& password);
  // The database file of a data source whose driver is the SQLite ODBC driver (its library, as the
  // driver's entry of odbcinst.ini names it, or as the data source names it); empty for any other.
  static QString SqliteFileOf(const QString& dataSource);

private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  QString password_;
};
