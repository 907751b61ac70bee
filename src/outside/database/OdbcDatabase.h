#pragma once
// An ODBC data source (through the unixODBC driver manager) as a data source of the session. The
// connection asks the driver for read-only access, and a statement must be one SELECT whose values
// come bound as parameters; the password goes to the driver and nowhere else.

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
  // Whether a statement is one SELECT: it starts with SELECT and holds no ";" outside quotes and
  // comments except at its end.
  static bool IsOneSelect(const QString& sql);

private:
  struct Handles;
  std::unique_ptr<Handles> handles_;
  QString password_;
};
