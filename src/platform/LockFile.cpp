#include "platform/LockFile.h"

#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// A lock file holds a few short lines; anything longer is not one.
constexpr qint64 kLargestLockFile = 4096;
// A lock is its owner's alone to read and write.
constexpr mode_t kLockMode = S_IRUSR | S_IWUSR;

// The file name of the program a process runs, as QLockFile names it; empty when the system does
// not say (a process of another account, one that has ended).
QString ProgramOf(qint64 pid) {
  const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
  char target[4096];
  const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
  if (length <= 0)
    return {};
  QByteArray path(target, length);
  const QByteArray deleted = " (deleted)";
  if (path.endsWith(deleted))
    path.chop(deleted.size());
  return QFileInfo(QFile::decodeName(path)).fileName();
}

// The moment this computer started, from the seconds it has been up.
QDateTime BootTime() {
  QFile uptime(QStringLiteral("/proc/uptime"));
  if (!uptime.open(QIODevice::ReadOnly))
    return {};
  bool ok = false;
  const double seconds = uptime.read(64).split(' ').value(0).toDouble(&ok);
  return ok ? QDateTime::currentDateTime().addMSecs(-qint64(seconds * 1000)) : QDateTime();
}

QByteArray Contents() {
  const qint64 pid = ::getpid();
  return QByteArray::number(pid) + '\n' + ProgramOf(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
         '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// The lines of a lock file without their line ends.
QList<QByteArray> Lines(const QByteArray& bytes) {
  QList<QByteArray> lines = bytes.split('\n');
  for (QByteArray& line : lines)
    if (line.endsWith('\r'))
      line.chop(1);
  return lines;
}

}  // namespace

LockFile::Attempt LockFile::tryLock(QString* error) {
  unlock();
  const QByteArray name = QFile::encodeName(path_);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kLockMode);
  if (fd < 0 && errno == EEXIST)
    return Attempt::Held;
  if (fd < 0) {
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return Attempt::Failed;
  }
  // Whatever the umask: no one else may write the lock, nor empty it to make it look stale.
  ::fchmod(fd, kLockMode);
  // Held while this program lives, as QLockFile holds its own: a lock whose flock can be taken has
  // no live holder on this computer.
  ::flock(fd, LOCK_EX | LOCK_NB);
  const QByteArray contents = Contents();
  if (!WriteAll(fd, contents.constData(), contents.size())) {
    *error = QString::fromLocal8Bit(std::strerror(errno));
    ::unlink(name.constData());
    ::close(fd);
    return Attempt::Failed;
  }
  ::fdatasync(fd);
  fd_ = fd;
  return Attempt::Taken;
}

void LockFile::unlock() {
  if (fd_ < 0)
    return;
  const QByteArray name = QFile::encodeName(path_);
  struct stat mine {};
  struct stat named {};
  if (::fstat(fd_, &mine) == 0 && ::lstat(name.constData(), &named) == 0 && mine.st_dev == named.st_dev &&
      mine.st_ino == named.st_ino)
    ::unlink(name.constData());
  ::close(fd_);
  fd_ = -1;
}

bool LockFile::readHolder(const QString& path, std::optional<Holder>& holder, QString* error) {
  holder.reset();
  std::optional<RegularFile::Contents> file;
  if (!RegularFile::read(path, kLargestLockFile, file, error)) {
    // A regular file this account may not read (another account's, mode 0600) names no holder.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
      return false;
    file = RegularFile::Contents{QByteArray(), info};
  }
  if (!file)
    return true;
  Holder read;
  const QList<QByteArray> lines = Lines(file->bytes);
  bool number = false;
  read.pid = lines.value(0).toLongLong(&number);
  read.named = number && read.pid > 0 && read.pid <= std::numeric_limits<pid_t>::max() && lines.size() > 1;
  if (read.named) {
    read.program = QString::fromUtf8(lines.value(1));
    read.host = QString::fromUtf8(lines.value(2));
    read.hostId = lines.value(3);
    read.bootId = lines.value(4);
  }
  read.made = QDateTime::fromSecsSinceEpoch(file->info.st_mtim.tv_sec);
  read.owner = file->info.st_uid;
  read.device = file->info.st_dev;
  read.inode = file->info.st_ino;
  holder = read;
  return true;
}

LockFile::Place LockFile::placeOf(const Holder& holder) {
  const bool thisComputer = (holder.host.isEmpty() || holder.host == QSysInfo::machineHostName()) &&
                            (holder.hostId.isEmpty() || holder.hostId == QSysInfo::machineUniqueId());
  if (!thisComputer)
    return Place::Elsewhere;
  if (holder.bootId.isEmpty() || holder.bootId == QSysInfo::bootUniqueId())
    return Place::ThisStart;
  return holder.made < BootTime() ? Place::EarlierStart : Place::Elsewhere;
}

bool LockFile::hasEnded(const Holder& holder) {
  if (!holder.named)
    return false;
  switch (placeOf(holder)) {
    case Place::Elsewhere: return false;
    case Place::EarlierStart: return true;
    case Place::ThisStart: break;
  }
  if (::kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH)
    return true;
  // The process number was given again, to another program.
  const QString running = ProgramOf(holder.pid);
  return !running.isEmpty() && !holder.program.isEmpty() && running != holder.program;
}

bool LockFile::removeStale(const QString& path, const Holder& holder) {
  const QByteArray name = QFile::encodeName(path);
  const FileDescriptor fd(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  struct stat named {};
  // The flock, held while the removal is made, keeps a second remover of the same stale file from
  // taking a new lock made in its place for the stale one.
  return fd.isOpen() && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
         opened.st_dev == holder.device && opened.st_ino == holder.inode && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
         ::lstat(name.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
         ::unlink(name.constData()) == 0;
}
