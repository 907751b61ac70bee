#pragma once
// The time bound of an ODBC connection's queries, kept by one thread of the connection's own: armed
// for a query's statement when the query starts and disarmed when it ends, it cancels the
// statement's running driver call once the time bound has passed (SQLCancel, from another thread as
// ODBC allows, for drivers that do not keep SQL_ATTR_QUERY_TIMEOUT) and as soon as the program is
// asked to stop; a call made after that is not started. A call the cancel has not ended within
// kCancelGrace has its connection ended (endConnection). The query fails with kTimedOut, or as
// stopped. Between queries the thread sleeps without waking.

#include "outside/database/OdbcCalls.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QueryWatchdog {
public:
  static constexpr std::chrono::seconds kCancelGrace{2};

  explicit QueryWatchdog(std::function<void()> endConnection);
  ~QueryWatchdog();
  QueryWatchdog(const QueryWatchdog&) = delete;
  QueryWatchdog& operator=(const QueryWatchdog&) = delete;

  // Watches the statement's calls from its construction to its end, against a time bound that
  // starts anew.
  class Armed {
  public:
    Armed(QueryWatchdog& watchdog, SQLHSTMT statement);
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

  private:
    QueryWatchdog& watchdog_;
  };

  // Makes a driver call of the armed statement; kTimedOut (or stopped) when the bound passed before
  // or during it.
  template <typename Call>
  SQLRETURN Run(Call call) {
    {
      std::lock_guard lock(mutex_);
      FailWhenFired();
      inCall_ = true;
    }
    const SQLRETURN rc = call();
    std::lock_guard lock(mutex_);
    inCall_ = false;
    wake_.notify_all();
    FailWhenFired();
    return rc;
  }

private:
  void FailWhenFired() const;
  void Watch();

  std::function<void()> endConnection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  std::chrono::steady_clock::time_point deadline_;
  bool armed_ = false;
  bool ended_ = false;
  bool inCall_ = false;
  bool fired_ = false;
  bool stopped_ = false;
  std::thread thread_;  // last, so that it starts with the members above made
};
