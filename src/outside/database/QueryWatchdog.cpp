/*
 * Bounds the time of driver calls with a second thread that shares its state with the querying
 * thread under mutex_. Armed sets the deadline and clears the flags, Run marks when a call is in
 * progress, and Watch sets fired_ or stopped_, which Run turns into a failure before or after the
 * call.
 */
#include "outside/database/QueryWatchdog.h"

#include "outside/database/DatabaseBackend.h"
#include "platform/StopSignals.h"

#include <algorithm>

QueryWatchdog::QueryWatchdog(std::function<void()> endConnection)
    : endConnection_(std::move(endConnection)), thread_([this] { Watch(); }) {}

QueryWatchdog::~QueryWatchdog() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

QueryWatchdog::Armed::Armed(QueryWatchdog& watchdog, SQLHSTMT statement) : watchdog_(watchdog) {
  {
    std::lock_guard lock(watchdog_.mutex_);
    watchdog_.statement_ = statement;
    watchdog_.deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(DatabaseBackend::TimeLimit());
    watchdog_.armed_ = true;
    watchdog_.fired_ = false;
    watchdog_.stopped_ = false;
  }
  watchdog_.wake_.notify_all();
}

QueryWatchdog::Armed::~Armed() {
  {
    std::lock_guard lock(watchdog_.mutex_);
    watchdog_.armed_ = false;
  }
  watchdog_.wake_.notify_all();
}

void QueryWatchdog::FailWhenFired() const {
  if (stopped_)
    FailStopped();
  if (fired_)
    FailDatabase(DatabaseErrors::kTimedOut, {QString::number(DatabaseBackend::TimeLimit())});
}

// While armed, looks at the stop request every tenth of a second until the time bound; fires once
// for each arming.
void QueryWatchdog::Watch() {
  std::unique_lock lock(mutex_);
  while (!ended_) {
    if (!armed_ || fired_) {
      wake_.wait(lock, [this] { return ended_ || (armed_ && !fired_); });
      continue;
    }
    const auto now = std::chrono::steady_clock::now();
    if (wake_.wait_until(lock, std::min(deadline_, now + std::chrono::milliseconds(100)),
                         [this] { return ended_ || !armed_; }))
      continue;
    stopped_ = StopSignals::Requested();
    if (!stopped_ && std::chrono::steady_clock::now() < deadline_)
      continue;
    fired_ = true;
    // With no call running there is nothing to cancel; fired_ stays set and makes the next Run
    // fail before its call.
    if (!inCall_)
      continue;
    // mutex_ is held here, so Run cannot return and Armed cannot end while the handle is used. The
    // same holds for endConnection_, which therefore must not call Run.
    SQLCancel(statement_);
    if (!wake_.wait_for(lock, kCancelGrace, [this] { return ended_ || !inCall_; }))
      endConnection_();
  }
}
