#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

namespace {

QString environmentFolder(const char* name) {
  const QString value = qEnvironmentVariable(name);
  return value.isEmpty() ? QString() : QDir::cleanPath(value);
}

// An XDG base folder: the variable when it holds an absolute path, else the given folder below home.
QString xdgBase(const char* name, const char* belowHome) {
  // A relative value is ignored like an unset one: XDG_DATA_HOME=data still gives .local/share
  // below home.
  const QString value = environmentFolder(name);
  if (QDir::isAbsolutePath(value))
    return value;
  return QDir::cleanPath(QDir::homePath() + "/" + belowHome);
}

QString productFolder(const QString& base) { return base + "/" + kProductPath; }

// The variable's value is the whole path; the product's sub-folder is not added to it.
QString overridden(const char* name, const QString& fallback) {
  const QString value = environmentFolder(name);
  return value.isEmpty() ? fallback : value;
}

QString& systemFolderStandIn() {
  static QString standIn;
  return standIn;
}

QString executableFolder() {
  // applicationDirPath needs the application object; before that exists, the path comes from the
  // link in /proc.
  if (QCoreApplication::instance())
    return QCoreApplication::applicationDirPath();
  return QFileInfo(QFileInfo("/proc/self/exe").canonicalFilePath()).absolutePath();
}

}  // namespace

QString programFolder() {
  const QString value = environmentFolder("TANDREL_PROGRAM_DIR");
  return value.isEmpty() ? executableFolder() : value;
}

QString pluginFolder() {
  // A program folder of /opt/x/bin gives /opt/x/lib/tandrel/plugins.
  return overridden("TANDREL_PLUGIN_DIR", QDir::cleanPath(programFolder() + "/../lib/tandrel/plugins"));
}

QString systemFolder() {
  if (!systemFolderStandIn().isEmpty())
    return systemFolderStandIn();
  return overridden("TANDREL_SYSTEM_DIR", productFolder(xdgBase("XDG_DATA_HOME", ".local/share")) + "/system");
}

void setSystemFolderStandIn(const QString& folder) { systemFolderStandIn() = folder; }

QString desktopDataFolder() { return xdgBase("XDG_DATA_HOME", ".local/share"); }

// The default is itself overridable, so TANDREL_USER_CONFIG_DIR moves this folder too unless its
// own variable is set.
QString windowsFolder() { return overridden("TANDREL_WINDOWS_DIR", userConfigFolder()); }

QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return overridden("TANDREL_DOCUMENTS_DIR", documents.isEmpty() ? QDir::homePath() + "/Documents" : documents);
}

QString temporaryFolder() { return overridden("TANDREL_TEMP_DIR", QDir::cleanPath(QDir::tempPath())); }

QString stateFolder() { return overridden("TANDREL_STATE_DIR", productFolder(xdgBase("XDG_STATE_HOME", ".local/state"))); }

QString userConfigFolder() {
  return overridden("TANDREL_USER_CONFIG_DIR", productFolder(xdgBase("XDG_CONFIG_HOME", ".config")));
}

QString machineConfigFolder() {
  return overridden("TANDREL_MACHINE_CONFIG_DIR", productFolder("/etc/xdg"));
}

}  // namespace Folders
