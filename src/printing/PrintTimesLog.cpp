#include "printing/PrintTimesLog.h"

#include "core/TDeskTop.h"
#include "platform/Clock.h"
#include "platform/FileAppend.h"

#include <QLatin1String>
#include <QTime>

void NotePrintTime(const char* event) {
  const QString& path = DeskTop.sPrintTimesLog;
  if (path.isEmpty())
    return;
  const QTime now = Clock::Now().toUTC().time();
  // As the run log: appended to a regular file only, never through a link nor waiting on a pipe.
  FileAppend::append(path,
                     QStringLiteral("%1: %2:%3:%4:%5\r\n")
                         .arg(QLatin1String(event))
                         .arg(now.hour())
                         .arg(now.minute(), 2, 10, QLatin1Char('0'))
                         .arg(now.second(), 2, 10, QLatin1Char('0'))
                         .arg(now.msec(), 4, 10, QLatin1Char('0'))
                         .toLatin1(),
                     nullptr);
}
