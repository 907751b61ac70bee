// The ODBC data sources the driver manager knows, and the SQLite file a SQLite source names.
#include "outside/database/OdbcDatabase.h"

#include "outside/database/OdbcCalls.h"
#include "outside/database/OdbcDriverLibrary.h"
#include "outside/database/OdbcText.h"

#include <utility>
#include <vector>

namespace {

// Each data source with its driver's name.
std::vector<std::pair<QString, QString>> DataSourceList() {
  // Stays empty when the driver manager cannot be opened, just as when it knows no sources.
  std::vector<std::pair<QString, QString>> sources;
  SQLHENV environment = SQL_NULL_HENV;
  // Open() comes first because the SQL calls go through the library it loads.
  if (!OdbcLibrary().Open() || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
    return sources;
  // The ODBC version has to be set before the environment is used for a listing.
  SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLWCHAR name[256], driver[256];
  SQLSMALLINT nameLength = 0, driverLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (SQL_SUCCEEDED(SQLDataSourcesW(environment, direction, name, 256, &nameLength, driver, 256, &driverLength))) {
    // ODBC reports a name's full length even when it cut the name to fit, so the length is held to
    // the 255 characters beside the terminator.
    sources.emplace_back(FromOdbc(name, ClampedLength(nameLength, 255)),
                         FromOdbc(driver, ClampedLength(driverLength, 255)));
    // Asking for the first again would return the same source without end.
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, environment);
  return sources;
}

} // namespace

QStringList OdbcDatabase::DataSources() {
  QStringList names;
  for (const auto& [name, driver] : DataSourceList())
    names << name;
  return names;
}

// An empty answer means that no source has this name, or that the list could not be read.
QString OdbcDatabase::DriverOf(const QString& dataSource) {
  for (const auto& [name, driver] : DataSourceList())
    if (name.compare(dataSource, Qt::CaseInsensitive) == 0)
      return driver;
  return QString();
}

// Empty means the source's driver is not SQLite; a SQLite source that names no file throws
// instead, so the two cases stay apart.
QString OdbcDatabase::SqliteFileOf(const QString& dataSource) {
  if (!OdbcDriverLibrary::Of(dataSource).IsSqliteDriver())
    return QString();
  const QString database = OdbcIniValue(dataSource, "Database", "odbc.ini");
  if (database.isEmpty())
    FailDatabase(DatabaseErrors::kNoDatabase);
  return database;
}
