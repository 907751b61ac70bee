#include "core/RunLog.h"

#include "core/ProjectRCVersion.h"
#include "platform/Clock.h"
#include "platform/FileAppend.h"
#include "platform/PlatformLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <optional>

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
  FileAppend::append(LogFileName, timeText(takeStamp()) + ' ' + text, nullptr);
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
  FileAppend::append(DriverLogFileName, prefix + text + error + "\r\n", nullptr);
}

void SetLogClock(std::function<QDateTime()> clock) {
  logClock = std::move(clock);
  referenceTime.reset();
}

void OpenRunLogFromSwitch(const QString& programFolder, const QString& stateFolder) {
  QString path = runLogIn(programFolder);
  // Appending nothing makes the log or tells that it cannot be written there.
  if (!FileAppend::append(path, {}, nullptr))
    path = stateRunLog(stateFolder);
  LogFileName = path;
  writeOpeningEntries();
}

void OpenRunLogFromPreferences(bool bRunLogging, const QString& directory, const QString& stateFolder) {
  if (!bRunLogging || !LogFileName.isEmpty())
    return;
  LogFileName = directory.isEmpty() ? stateRunLog(stateFolder) : runLogIn(directory);
}
