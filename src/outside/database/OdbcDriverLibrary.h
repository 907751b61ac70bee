#pragma once
// The library unixODBC loads for a data source, found as the driver manager finds it, and whether
// that library is the SQLite ODBC driver.
//
// unixODBC reads the data source's "Driver" (a user data source before a system one; the data
// source "Default" when the name has none). A path there is the library; any other value names a
// driver of odbcinst.ini, whose "Driver64" (read first on 64-bit systems) or else "Driver" gives
// the library. A library given by file name alone is looked for where the driver manager's loader
// looks: the driver folder beside the driver manager (odbc/ next to libodbc), LTDL_LIBRARY_PATH,
// LD_LIBRARY_PATH and the system's library folders; every file found there counts.
//
// The driver is recognised by the library itself, whatever the file is called or links to: its
// ELF SONAME (libsqlite3odbc-0.9998.so, which a renamed copy keeps), or, for a library without
// one, its file name once links are followed. A name none of whose files can be found is judged
// by that name.

#include <QString>
#include <QStringList>

struct OdbcDriverLibrary {
  QString name;       // as the ini files give it; empty when the data source names no library
  QStringList files;  // the files it is loaded from, links followed

  static OdbcDriverLibrary Of(const QString& dataSource);
  // Whether the file (or, without files, the name) is a build of the SQLite ODBC driver.
  bool IsSqliteDriver() const;
};

// A value of an ODBC ini file ("odbc.ini" for data sources, "odbcinst.ini" for drivers); empty when
// it has none.
QString OdbcIniValue(const QString& section, const char* key, const char* file);
