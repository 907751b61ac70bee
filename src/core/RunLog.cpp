#include "core/RunLog.h"

#include "core/ProjectRCVersion.h"
#include "platform/Clock.h"
#include "platform/PlatformLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString LogFileName;
QString DriverLogFileName;

namespace {

std::function<QDateTime()> logClock;

// What the platform layer reports about the system libraries it calls goes to the run log.
[[maybe_unused]] const bool platformLogInstalled = [] {
  PlatformLog::SetWriter([](const QByteArray& line) { WriteLog(".%s\r\n", line.constData()); });
  return true;
}();

// The time of the last entry of either log; none before the first.
std::optional<QDateTime> referenceTime;

QByteArray formatText(const char* format, va_list args) {
  va_list count;
  va_copy(count, args);
  const int size = std::vsnprintf(nullptr, 0, format, count);
  va_end(count);
  if (size <= 0)
    return {};
  QByteArray text(size, '\0');
  std::vsnprintf(text.data(), size_t(size) + 1, format, args);
  return text;
}

__attribute__((format(printf, 1, 2))) QByteArray printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  QByteArray text = formatText(format, args);
  va_end(args);
  return text;
}

struct Stamp {
  QTime time;
  long long elapsedMs;
};

// The current UTC time and the milliseconds since the previous entry; moves the reference on.
Stamp takeStamp() {
  const QDateTime now = (logClock ? logClock() : Clock::Now()).toUTC();
  const QDateTime reference = referenceTime.value_or(QDateTime(now.date(), QTime(0, 0), Qt::UTC));
  referenceTime = now;
  return {now.time(), reference.msecsTo(now)};
}

QByteArray timeText(const Stamp& stamp) {
  return printed("%d:%02d:%02d:%04d:*%06lld*", stamp.time.hour(), stamp.time.minute(),
                              stamp.time.second(), stamp.time.msec(), stamp.elapsedMs);
}

// Opens a log for appending: created when missing, never through a symbolic link, only a regular
// file (a pipe or device in its place is refused without blocking). -1 on failure.
int openLog(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Appends the entry in one write, so that entries of two processes do not mix; errors are ignored.
void appendEntry(const QString& path, const QByteArray& entry) {
  const int fd = openLog(path);
  if (fd < 0)
    return;
  [[maybe_unused]] const ssize_t written = ::write(fd, entry.constData(), size_t(entry.size()));
  ::close(fd);
}

void writeOpeningEntries() {
  WriteLog("LOG FILE BEGIN\r\n");
  WriteLog("Program edition: Pellam\r\n");
  const VersionBlock version = ProjectRCVersion::ProgramVersion();
  WriteLog("Program version: %u.%u.%u Build: %u\r\n", version.fileVersionMS >> 16, version.fileVersionMS & 0xffff,
           version.fileVersionLS >> 16, version.fileVersionLS & 0xffff);
}

QString runLogIn(const QString& folder) { return QDir(folder).filePath(kRunLogName); }

// The run log in the user's state folder, which is made private to the user when it is created.
QString stateRunLog(const QString& stateFolder) {
  if (!QFileInfo::exists(stateFolder) && QDir().mkpath(stateFolder))
    QFile::setPermissions(stateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return runLogIn(stateFolder);
}

}  // namespace

void WriteLog(const char* format, ...) {
  if (LogFileName.isEmpty() || !format)
    return;
  va_list args;
  va_start(args, format);
  const QByteArray text = formatText(format, args);
  va_end(args);
  appendEntry(LogFileName, timeText(takeStamp()) + ' ' + text);
}

void WriteSendEscapeLog(const char* format, ...) {
  if (DriverLogFileName.isEmpty() || !format)
    return;
  va_list args;
  va_start(args, format);
  const QByteArray text = formatText(format, args);
  va_end(args);
  const int lastError = errno;
  const QByteArray error = printed(" Error ID: %i ", lastError);
  const QByteArray prefix = printed("PID: %d  ", int(::getpid())) + timeText(takeStamp());
  appendEntry(DriverLogFileName, prefix + text + error + "\r\n");
}

void SetLogClock(std::function<QDateTime()> clock) {
  logClock = std::move(clock);
  referenceTime.reset();
}

void OpenRunLogFromSwitch(const QString& programFolder, const QString& stateFolder) {
  QString path = runLogIn(programFolder);
  const int fd = openLog(path);
  if (fd >= 0)
    ::close(fd);
  else
    path = stateRunLog(stateFolder);
  LogFileName = path;
  writeOpeningEntries();
}

void OpenRunLogFromPreferences(bool bRunLogging, const QString& directory, const QString& stateFolder) {
  if (!bRunLogging || !LogFileName.isEmpty())
    return;
  LogFileName = directory.isEmpty() ? stateRunLog(stateFolder) : runLogIn(directory);
}
