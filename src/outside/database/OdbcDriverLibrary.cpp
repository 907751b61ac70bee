/*
 * Reads a data source's driver entry through the ODBC installer library, finds the files it leads
 * to and tells whether one of them is the SQLite ODBC driver. Of does the ini lookups and fills
 * name first, then files from that name. IsSqliteDriver works on those two results alone, so a
 * later change to the ini files shows only after a new call of Of.
 */
#include "outside/database/OdbcDriverLibrary.h"

#include "outside/database/ElfSoname.h"
#include "outside/database/OdbcCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <dlfcn.h>

namespace {

// The folders where a library named by its file name alone is looked for, in the loader's order.
QStringList LibraryFolders() {
  QStringList folders;
  Dl_info info{};
  // dladdr tells which file SQLConnect was loaded from, so a manager at /opt/x/libodbc.so gives
  // /opt/x/odbc, then /opt/x. If a step fails, those two are left out and the folders below still
  // apply.
  if (OdbcLibrary().Open() && dladdr(reinterpret_cast<void*>(SQLConnect), &info) && info.dli_fname) {
    const QString managerFolder = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    folders << managerFolder + QStringLiteral("/odbc") << managerFolder;
  }
  for (const char* variable : {"LTDL_LIBRARY_PATH", "LD_LIBRARY_PATH"})
    folders += QFile::decodeName(qgetenv(variable)).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  folders << QStringLiteral("/usr/local/lib") << QStringLiteral("/lib64") << QStringLiteral("/usr/lib64")
          << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
  return folders;
}

// The file a library name or path stands for, links followed; empty when there is none.
QString ExistingFile(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isDir() ? info.canonicalFilePath() : QString();
}

QStringList FilesOfLibrary(const QString& library) {
  if (library.contains(QLatin1Char('/'))) {
    const QString file = ExistingFile(library);
    return file.isEmpty() ? QStringList() : QStringList{file};
  }
  QStringList files;
  // Files are compared after links are followed, so where /lib links to /usr/lib the same file is
  // listed once.
  for (const QString& folder : LibraryFolders())
    if (const QString file = ExistingFile(QDir(folder).filePath(library)); !file.isEmpty() && !files.contains(file))
      files << file;
  return files;
}

bool IsSqliteDriverName(const QString& name) {
  static const QRegularExpression driver(QStringLiteral("^libsqlite[0-9]*odbc"));
  return driver.match(name).hasMatch();
}

bool IsSqliteDriverFile(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives an empty SONAME and is judged by its file name, like one
  // without a SONAME.
  const QString soname = file.open(QIODevice::ReadOnly) ? ElfSoname(file) : QString();
  return IsSqliteDriverName(soname.isEmpty() ? QFileInfo(path).fileName() : soname);
}

} // namespace

QString OdbcIniValue(const QString& section, const char* key, const char* file) {
  if (!OdbcInstallerLibrary().Open())
    return QString();
  char value[4096] = {};
  const int length = SQLGetPrivateProfileString(section.toUtf8().constData(), key, "", value, sizeof value, file);
  // An absent key yields the default "" and so length 0; a larger count is capped at 4095 to keep
  // the read inside value.
  return length > 0 ? QString::fromUtf8(value, std::min<int>(length, sizeof value - 1)) : QString();
}

OdbcDriverLibrary OdbcDriverLibrary::Of(const QString& dataSource) {
  QString driver = OdbcIniValue(dataSource, "Driver", "odbc.ini");
  if (driver.isEmpty())
    driver = OdbcIniValue(QStringLiteral("Default"), "Driver", "odbc.ini");
  OdbcDriverLibrary library;
  if (driver.startsWith(QLatin1Char('/'))) {
    library.name = driver;
  } else if (!driver.isEmpty()) {
    if (sizeof(void*) == 8)
      library.name = OdbcIniValue(driver, "Driver64", "odbcinst.ini");
    if (library.name.isEmpty())
      library.name = OdbcIniValue(driver, "Driver", "odbcinst.ini");
  }
  if (!library.name.isEmpty())
    library.files = FilesOfLibrary(library.name);
  return library;
}

bool OdbcDriverLibrary::IsSqliteDriver() const {
  if (files.isEmpty())
    return IsSqliteDriverName(QFileInfo(name).fileName());
  return std::any_of(files.begin(), files.end(), IsSqliteDriverFile);
}
