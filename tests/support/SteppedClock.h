#pragma once
// A test clock: while it lives, the program's clock reads the time it holds, which the test sets and
// steps; destroying it gives the system clock back.

#include "platform/Clock.h"

class SteppedClock {
public:
  explicit SteppedClock(const QDateTime& start) : now(start) {
    Clock::SetSource([this] { return now; });
  }
  ~SteppedClock() { Clock::SetSource(nullptr); }
  SteppedClock(const SteppedClock&) = delete;
  SteppedClock& operator=(const SteppedClock&) = delete;

  void Set(const QDateTime& time) { now = time; }
  void AdvanceSeconds(qint64 seconds) { now = now.addSecs(seconds); }
  void AdvanceDays(qint64 days) { now = now.addDays(days); }
  const QDateTime& Time() const { return now; }

private:
  QDateTime now;
};
