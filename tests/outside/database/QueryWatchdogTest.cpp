// The time bound's thread of a connection stays asleep while a job's queries follow each other.

#include "outside/database/QueryWatchdog.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The voluntary context switches of the thread of that name so far; -1 when there is none.
long VoluntarySwitches(const QByteArray& thread) {
  QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (tasks.hasNext()) {
    const QString task = tasks.next();
    QFile comm(task + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != thread)
      continue;
    QFile status(task + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
      return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("voluntary_ctxt_switches:"))
        return line.mid(line.indexOf(':') + 1).trimmed().toLong();
  }
  return -1;
}

// Arming, the driver calls and disarming wake the thread for none of the queries: it looks every
// tenth of a second while they run, and may wait for the lock at a look.
TEST(QueryWatchdogTest, AJobsQueriesDoNotWakeItsThread) {
  QueryWatchdog watchdog([] {});
  { const QueryWatchdog::Armed first(watchdog, SQL_NULL_HSTMT); }
  const long before = VoluntarySwitches("query watchdog");
  ASSERT_GE(before, 0);
  QElapsedTimer elapsed;
  elapsed.start();
  constexpr int kQueries = 20000;
  for (int query = 0; query < kQueries; ++query) {
    const QueryWatchdog::Armed armed(watchdog, SQL_NULL_HSTMT);
    for (int call = 0; call < 3; ++call)
      ASSERT_EQ(watchdog.Run([] { return SQLRETURN(SQL_SUCCESS); }), SQL_SUCCESS);
  }
  const long woken = VoluntarySwitches("query watchdog") - before;
  const qint64 looks = elapsed.elapsed() / 100 + 2;
  EXPECT_LE(woken, 2 * looks) << kQueries << " queries in " << elapsed.elapsed() << " ms";
}

}  // namespace
