/*
 * Builds the paths of the servers' files and appends UTF-8 text to a log, reporting success only
 * when every byte was written.
 */
#include "outside/servers/ServerFiles.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

QString ServerFiles::ErrorLogPath() { return Folders::stateFolder() + QStringLiteral("/errors.log"); }

QString ServerFiles::StockDatabasePath() {
  const QString value = qEnvironmentVariable("XDG_DATA_HOME");
  // An unset, empty or relative XDG_DATA_HOME is not absolute, so all three fall back to the home
  // folder.
  const QString dataHome = QDir::isAbsolutePath(value) ? value : QDir::homePath() + QStringLiteral("/.local/share");
  return dataHome + QLatin1Char('/') + QLatin1String(Folders::kProductPath) + QStringLiteral("/stocks.sqlite");
}

bool ServerFiles::AppendToLog(const QString& path, const QString& text) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    return false;
  // Never through a symbolic link: the log is the user's own file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                        0600);
  if (fd < 0)
    return false;
  const QByteArray bytes = text.toUtf8();
  qsizetype written = 0;
  // One write may take only part of the bytes, so the rest is offered again; after an error, what
  // was already written stays in the log.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
    if (n <= 0)
      break;
    written += n;
  }
  ::close(fd);
  return written == bytes.size();
}
