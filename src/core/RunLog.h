#pragma once
// The two diagnostic logs: the run log (milestones of a run, written by any part of the program)
// and the driver-communication log (outcomes of private escapes, written by the driver supervisor).
// Each entry opens the file, appends and closes it again, so that it is on disk even if the process
// dies right after. A log file is never followed through a symbolic link and never truncated.
//
// Entry prefixes hold the UTC time and the milliseconds since the previous entry of either log:
//   run log:     "%d:%02d:%02d:%04d:*%06ld* " then the caller's text (which ends in "\r\n" itself)
//   driver log:  "PID: %d  %d:%02d:%02d:%04d:*%06ld*" then the text, " Error ID: %i " and "\r\n"

#include <QDateTime>
#include <QString>

#include <functional>

// The run log's path; empty means no run log.
extern QString LogFileName;
// The driver-communication log's path; empty means no such log. The preferences set it.
extern QString DriverLogFileName;

// Appends one run-log entry (printf format and arguments); nothing when LogFileName is empty.
void WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends one driver-communication entry; nothing when DriverLogFileName is empty.
void WriteSendEscapeLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The clock of both logs (UTC); none restores the system clock. Setting a clock starts a new time
// line: the next entry counts its elapsed time from the start of its UTC day, as the first entry of
// a process does.
void SetLogClock(std::function<QDateTime()> clock);

// The file name of the run log in whatever folder it is put.
inline constexpr const char* kRunLogName = "VORARUN.LOG";

// The "log" switch: VORARUN.LOG in the program folder, or in the user's state folder when the one
// in the program folder cannot be opened for writing. Sets LogFileName and writes the opening
// entries.
void OpenRunLogFromSwitch(const QString& programFolder, const QString& stateFolder);
// The preference "RunLoggingEnabled": VORARUN.LOG in the folder "RunLoggingDirectory" (the user's
// state folder when that is empty), unless the command line named the run log already.
void OpenRunLogFromPreferences(bool bRunLogging, const QString& directory, const QString& stateFolder);
