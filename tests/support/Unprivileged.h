#pragma once
// Checks that need a user whom file modes bind. Run by the superuser (as on CI), they run in a
// forked child that becomes "nobody" first, after the folder they work in was given to that user;
// run by anyone else, they run in place.

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// checks answers what went wrong, or an empty text; so does the call.
inline QString RunUnprivileged(const QString& folder, const std::function<QString()>& checks) {
  if (geteuid() != 0)
    return checks();
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr)
    return QStringLiteral("there is no user \"nobody\" to run as");
  const uid_t uid = nobody->pw_uid;
  const gid_t gid = nobody->pw_gid;
  if (lchown(QFile::encodeName(folder).constData(), uid, gid) != 0)
    return QStringLiteral("%1 cannot be given to \"nobody\"").arg(folder);
  for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    if (lchown(QFile::encodeName(it.next()).constData(), uid, gid) != 0)
      return QStringLiteral("%1 cannot be given to \"nobody\"").arg(it.filePath());
  int channel[2];
  if (pipe(channel) != 0)
    return QStringLiteral("no pipe to the child");
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const bool dropped = setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
    const QByteArray failure = dropped ? checks().toUtf8() : QByteArray("the child cannot become \"nobody\"");
    const bool sent = write(channel[1], failure.constData(), static_cast<size_t>(failure.size())) == failure.size();
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  QByteArray failure;
  char buffer[512];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
    failure.append(buffer, n);
  close(channel[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return QStringLiteral("the unprivileged child ended with status %1: %2").arg(status).arg(QString::fromUtf8(failure));
  return QString::fromUtf8(failure);
}
