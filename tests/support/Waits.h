#pragma once
// How long a test waits for what another process does (a server that starts, a script that writes,
// the window manager that frames a window, cupsd that logs a request) or for a window to open: a bound
// that a two-core machine busy with the rest of the suite meets, so that a wait runs out only when
// what it waits for never comes. A wait for it ends as soon as it comes.

#include <QDeadlineTimer>
#include <QProcess>

inline constexpr int kOutsideWaitMs = 60'000;

// Waits until done() holds or the process has ended, at most boundMs; true when done() holds at the
// end. Between two looks it waits for the process itself, so that its end is seen at once.
template <class Done>
bool WaitUntilOrEnded(QProcess& process, Done done, int boundMs = 2 * kOutsideWaitMs) {
  const QDeadlineTimer deadline(boundMs);
  while (!done() && process.state() == QProcess::Running && !deadline.hasExpired())
    process.waitForFinished(10);
  return done();
}
