#pragma once
// What the user sees while a print from the window waits for another program's run of the same
// label, which holds the file its counters are kept in: the windows install a maker, whose window
// shows who holds the file and lets the user stop waiting. Without a maker (a job file,
// automation, a program without windows) the wait runs to its end unseen.

#include <QString>

#include <functional>
#include <memory>

class CounterLockWait {
public:
  virtual ~CounterLockWait() = default;
  CounterLockWait() = default;
  CounterLockWait(const CounterLockWait&) = delete;
  CounterLockWait& operator=(const CounterLockWait&) = delete;

  // Called while the wait goes on, about every tenth of a second; false once the user stopped it.
  virtual bool Waiting(int waitedMs, int waitMs) = 0;

  // holder: the lock file and its holder in words.
  using Maker = std::function<std::unique_ptr<CounterLockWait>(const QString& holder)>;
  static void SetMaker(Maker maker);
  // The wait the user sees; null without a maker.
  static std::unique_ptr<CounterLockWait> Make(const QString& holder);
};
