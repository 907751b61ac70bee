#include "outside/servers/ServerFiles.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ServerFiles::ErrorLogPath() { return Folders::stateFolder() + QStringLiteral("/errors.log"); }

QString ServerFiles::StockDatabasePath() {
  const QString value = qEnvironmentVariable("XDG_DATA_HOME");
  const QString dataHome = QDir::isAbsolutePath(value) ? value : QDir::homePath() + QStringLiteral("/.local/share");
  return dataHome + QLatin1Char('/') + QLatin1String(Folders::kProductPath) + QStringLiteral("/stocks.sqlite");
}

bool ServerFiles::AppendToLog(const QString& path, const QString& text) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return false;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    return false;
  const QByteArray bytes = text.toUtf8();
  return file.write(bytes) == bytes.size();
}
