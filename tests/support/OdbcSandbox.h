#pragma once
// A private unixODBC configuration for a test: odbcinst.ini names Debian's SQLite ODBC driver
// (libsqliteodbc) and odbc.ini the data sources the test adds, both in the test program's private
// folder that ODBCSYSINI and ODBCINI point at (tests/support/TestMain.cpp). Available() is false
// when the driver is not installed.
//
// unixODBC reads ODBCSYSINI once for the life of the process and keeps the ini files it has read
// until the next write through its installer. So the test program's main sets it before any test
// runs, every sandbox of a process uses that folder, starts and ends with empty files there, and
// writes its entries through the installer: each test sees its own entries, whatever ran before it
// in the process, and no test writes the machine's ini files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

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
    void* installer = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    // Bound by name: its header's Windows types clash with the program's own.
    write_ = installer ? reinterpret_cast<WriteProfile>(dlsym(installer, "SQLWritePrivateProfileString")) : nullptr;
    if (Folder().isEmpty() || IniPath() != QFile::decodeName(qgetenv("ODBCINI")))
      write_ = nullptr;  // not the folder main set up: the writes could reach the machine's files
    Clear();
    AddDriver(kSqliteDriver, driverPath_);
  }
  ~OdbcSandbox() { Clear(); }
  OdbcSandbox(const OdbcSandbox&) = delete;
  OdbcSandbox& operator=(const OdbcSandbox&) = delete;

  bool Available() const { return !driverPath_.isEmpty() && write_; }
  QString IniPath() const { return Folder() + QStringLiteral("/odbc.ini"); }

  void AddDriver(const char* name, const QString& library) {
    // The driver stays loaded for the process, so that the leak checker can name what the driver
    // keeps (tools/lsan.supp).
    if (!library.isEmpty())
      dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_NODELETE);
    Write(name, "Description", name, "odbcinst.ini");
    Write(name, "Driver", QFile::encodeName(library).constData(), "odbcinst.ini");
  }
  // One more value of a driver's entry ("Driver64", "Setup" ...).
  void SetDriverValue(const char* name, const char* key, const QString& value) {
    Write(name, key, QFile::encodeName(value).constData(), "odbcinst.ini");
  }
  // The library file of the SQLite ODBC driver; empty when it is not installed.
  const QString& SqliteDriverPath() const { return driverPath_; }
  // A data source of the given driver with its settings ("Database=/x.db" ...).
  void AddDataSource(const QString& name, const char* driver, const QStringList& settings) {
    const QByteArray section = name.toUtf8();
    Write(section.constData(), "Driver", driver, "odbc.ini");
    for (const QString& setting : settings) {
      const qsizetype equals = setting.indexOf(QLatin1Char('='));
      Write(section.constData(), setting.left(equals).toUtf8().constData(),
                                   setting.mid(equals + 1).toUtf8().constData(), "odbc.ini");
    }
  }

private:
  using WriteProfile = int (*)(const char* section, const char* key, const char* value, const char* file);

  void Write(const char* section, const char* key, const char* value, const char* file) const {
    if (write_)
      write_(section, key, value, file);
  }
  static QString Folder() { return QFile::decodeName(qgetenv("ODBCSYSINI")); }
  // Empty files, and a write through the installer so that it drops what it read before.
  void Clear() const {
    for (const char* name : {"odbcinst.ini", "odbc.ini"}) {
      QFile file(Folder() + QLatin1Char('/') + QLatin1String(name));
      if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
      Write(kSqliteDriver, nullptr, nullptr, name);
    }
  }

  QString driverPath_;
  WriteProfile write_ = nullptr;
};
