#include "platform/SpoolerJobWatch.h"

#include "platform/CupsConnection.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {
SpoolerJobWatch*& CurrentWatch() {
  static SpoolerJobWatch* watch = nullptr;
  return watch;
}
}  // namespace

// A job followed, with the server and user its print asked as (libcups keeps them per thread).
struct SpoolerJobWatch::Followed {
  CupsPrinters::JobFollow follow;
  CupsCaller caller;
  QDeadlineTimer nextLook;
  QDeadlineTimer notice;
  bool noticed = false;
};

// What the watch and its thread share.
struct SpoolerJobWatch::Shared {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<std::unique_ptr<Followed>> jobs;
  std::atomic<int> ending = 0;  // set under the mutex; the connection's waits read it
  // Takes the thread's reports while the watch lives; cleared, under the mutex, when it goes.
  std::function<void(Report)> tell;
  std::thread thread;  // started with the first job

  void run();
};

SpoolerJobWatch::SpoolerJobWatch(Listener listener)
    : listener_(std::move(listener)), shared_(std::make_shared<Shared>()) {
  // Reports are delivered on the thread that made the watch; what is still on its way when the
  // watch goes is dropped with its receiver.
  shared_->tell = [this](Report report) {
    QMetaObject::invokeMethod(&receiver_, [this, report = std::move(report)] { listener_(report); }, Qt::QueuedConnection);
  };
  CurrentWatch() = this;
}

SpoolerJobWatch::~SpoolerJobWatch() {
  if (CurrentWatch() == this)
    CurrentWatch() = nullptr;
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->ending = 1;
    shared_->tell = nullptr;
  }
  shared_->wake.notify_all();
  // A look in progress ends within a look of its connection (platform/CupsConnection.h).
  if (shared_->thread.joinable())
    shared_->thread.join();
}

SpoolerJobWatch* SpoolerJobWatch::Current() { return CurrentWatch(); }

void SpoolerJobWatch::follow(const QString& printer, int job, int noticeAfterMs) {
  auto followed = std::make_unique<Followed>(Followed{CupsPrinters::JobFollow(printer, job), CupsCaller::OfThisThread(),
                                                      QDeadlineTimer(0), QDeadlineTimer(noticeAfterMs)});
  {
    const std::lock_guard lock(shared_->mutex);
    shared_->jobs.push_back(std::move(followed));
    if (!shared_->thread.joinable()) {
      shared_->thread = std::thread([shared = shared_] { shared->run(); });
      pthread_setname_np(shared_->thread.native_handle(), kThreadName);
    }
  }
  shared_->wake.notify_all();
}

int SpoolerJobWatch::pending() const {
  const std::lock_guard lock(shared_->mutex);
  return int(shared_->jobs.size());
}

void SpoolerJobWatch::Shared::run() {
  CupsConnection connection(ending);
  std::unique_lock lock(mutex);
  while (!ending) {
    const auto due = std::min_element(jobs.begin(), jobs.end(),
                                      [](const auto& a, const auto& b) { return a->nextLook < b->nextLook; });
    if (due == jobs.end()) {
      wake.wait(lock);
      continue;
    }
    if (!(*due)->nextLook.hasExpired()) {
      wake.wait_for(lock, std::chrono::milliseconds((*due)->nextLook.remainingTime()));
      continue;
    }
    // Only this thread removes jobs: the one looked at stays while the lock is let go.
    Followed& job = **due;
    lock.unlock();
    connection.Serve(job.caller);
    // A look begun while the watch goes would wait on libcups's own connection.
    if (ending) {
      lock.lock();
      break;
    }
    QString message;
    const std::optional<CupsPrinters::JobEnd> end = job.follow.look(&message);
    const CupsPrinters::JobFollow& follow = job.follow;
    std::optional<Report> report;
    if (end) {
      const QString text = *end == CupsPrinters::JobEnd::Printed
                               ? QStringLiteral("Job %1 printed on %2.").arg(follow.job()).arg(follow.printer())
                               : message;
      report = Report{follow.printer(), follow.job(), *end, true, text};
    } else if (!job.noticed && job.notice.hasExpired()) {
      job.noticed = true;
      report = Report{follow.printer(), follow.job(), CupsPrinters::JobEnd::Submitted, false, follow.notPrintedYet()};
    }
    if (!end)
      job.nextLook.setRemainingTime(job.follow.nextPauseMs());
    lock.lock();
    if (report && tell)
      tell(std::move(*report));
    if (end)
      jobs.erase(std::find_if(jobs.begin(), jobs.end(), [&](const auto& followed) { return followed.get() == &job; }));
  }
}
