#pragma once
// A private unixODBC configuration for a test: odbcinst.ini names Debian's SQLite ODBC driver
// (libsqliteodbc) and odbc.ini the data sources the test adds, both in a temporary folder that
// ODBCSYSINI and ODBCINI point at. Available() is false when the driver is not installed.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

#include <dlfcn.h>

class OdbcSandbox {
public:
  static constexpr const char* kSqliteDriver = "SQLite3";

  OdbcSandbox() {
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
      if (QFileInfo::exists(QDir(QString::fromLatin1(folder)).filePath("libsqlite3odbc.so")))
        driverPath_ = QDir(QString::fromLatin1(folder)).filePath("libsqlite3odbc.so");
    // The installer library keeps its parsed ini files; loaded once for the process, the leak checker
    // can name them (tools/lsan.supp).
    dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    AddDriver(kSqliteDriver, driverPath_);
    Write("odbc.ini", QByteArray());
    setenv("ODBCSYSINI", QFile::encodeName(dir_.path()).constData(), 1);
    setenv("ODBCINI", QFile::encodeName(IniPath()).constData(), 1);
  }
  ~OdbcSandbox() {
    unsetenv("ODBCSYSINI");
    unsetenv("ODBCINI");
  }

  bool Available() const { return !driverPath_.isEmpty(); }
  QString IniPath() const { return dir_.filePath("odbc.ini"); }

  void AddDriver(const char* name, const QString& library) {
    // The driver stays loaded for the process, so that the leak checker can name what the driver
    // keeps (tools/lsan.supp).
    if (!library.isEmpty())
      dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NODELETE);
    drivers_ += "[" + QByteArray(name) + "]\nDescription=" + name + "\nDriver=" + QFile::encodeName(library) + "\n\n";
    Write("odbcinst.ini", drivers_);
  }
  // A data source of the given driver with its settings ("Database=/x.db" ...).
  void AddDataSource(const QString& name, const char* driver, const QStringList& settings) {
    sources_ += "[" + name.toUtf8() + "]\nDriver=" + QByteArray(driver) + "\n";
    for (const QString& setting : settings)
      sources_ += setting.toUtf8() + "\n";
    sources_ += "\n";
    Write("odbc.ini", sources_);
  }

private:
  void Write(const char* name, const QByteArray& text) const {
    QFile file(dir_.filePath(QString::fromLatin1(name)));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      file.write(text);
  }

  QTemporaryDir dir_;
  QString driverPath_;
  QByteArray drivers_;
  QByteArray sources_;
};
