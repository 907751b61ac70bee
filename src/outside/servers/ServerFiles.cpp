#include "outside/servers/ServerFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr const char* kProductPath = "Quendal/Corvane/5.0";

QString XdgFolder(const char* variable, const QString& fallback) {
  const QString value = qEnvironmentVariable(variable);
  return QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

} // namespace

QString ServerFiles::ErrorLogPath() {
  return XdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state")) + QLatin1Char('/') +
         QLatin1String(kProductPath) + QStringLiteral("/errors.log");
}

QString ServerFiles::StockDatabasePath() {
  return XdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QLatin1Char('/') +
         QLatin1String(kProductPath) + QStringLiteral("/stocks.sqlite");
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
