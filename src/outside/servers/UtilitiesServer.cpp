/*
 * Makes shortcuts as symbolic links, for member-table callers and C++ code alike, building each
 * link under a temporary name before it takes its final one.
 */
#include "outside/servers/UtilitiesServer.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

UtilitiesServer::UtilitiesServer() {
  const AutoParam text = AutoIn(AutoType::String), number = AutoIn(AutoType::Long);
  AddMethod("CreateShortCut", 1, {text, text, text, text, number, text, number}, [](AutoArgs& a) {
    CreateShortCut(a[0].ToString(), a[1].ToString());
    return AutoVariant();
  });
}

void UtilitiesServer::CreateShortCut(const QString& shortcutPath, const QString& target) {
  QString path = shortcutPath;
  if (path.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
    path.chop(4);
  // An older link is replaced; a real folder of that name is not.
  const QFileInfo existing(path);
  // isDir follows links, so a link to a folder looks like a folder too; isSymLink lets such a link
  // be replaced.
  if (path.isEmpty() || target.isEmpty() || (existing.isDir() && !existing.isSymLink()))
    throw AutoError(AutoErrorCode::ServerFailure,
                    QStringLiteral("Cannot make a shortcut \"%1\" to \"%2\".").arg(shortcutPath, target));
  // Made under a temporary name and renamed into place, replacing an older link of that name.
  const QByteArray finalName = QFile::encodeName(path);
  // Beside the final name, because a rename cannot cross file systems; the process id keeps two
  // processes apart.
  const QByteArray temporary = finalName + ".tmp-" + QByteArray::number(getpid());
  const QByteArray targetName = QFile::encodeName(target);
  if (symlink(targetName.constData(), temporary.constData()) != 0 ||
      std::rename(temporary.constData(), finalName.constData()) != 0) {
    // Read before unlink, which may overwrite errno.
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    unlink(temporary.constData());
    throw AutoError(AutoErrorCode::ServerFailure,
                    QStringLiteral("Cannot make the shortcut \"%1\": %2").arg(path, reason));
  }
}
