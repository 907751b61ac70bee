#pragma once
// Test clocks: while one lives, the program's clock reads its time; destroying it gives the system
// clock back. A SteppedClock holds a time the test sets and steps; a RacingClock moves on by its step
// at every reading, as on a machine slower than any.

#include "platform/Clock.h"

#include <atomic>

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

class RacingClock {
public:
  explicit RacingClock(qint64 stepMs) : msecs(QDateTime::currentMSecsSinceEpoch()), step(stepMs) {
    Clock::SetSource([this] { return QDateTime::fromMSecsSinceEpoch(msecs += step); });
  }
  ~RacingClock() { Clock::SetSource(nullptr); }
  RacingClock(const RacingClock&) = delete;
  RacingClock& operator=(const RacingClock&) = delete;

private:
  std::atomic<qint64> msecs;
  const qint64 step;
};
