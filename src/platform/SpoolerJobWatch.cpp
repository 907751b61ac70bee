#include "platform/SpoolerJobWatch.h"

#include "platform/CupsCalls.h"

#include <QDeadlineTimer>
#include <QMetaObject>

#include <algorithm>
#include <chrono>

namespace {
SpoolerJobWatch*& CurrentWatch() {
  static SpoolerJobWatch* watch = nullptr;
  return watch;
}
}  // namespace

// A job followed, with the server and user its print asked as (libcups keeps them per thread).
struct SpoolerJobWatch::Followed {
  CupsPrinters::JobFollow follow;
  QByteArray server;
  QByteArray user;
  QDeadlineTimer nextLook;
  QDeadlineTimer notice;
  bool noticed = false;
};

SpoolerJobWatch::SpoolerJobWatch(Listener listener)
    : listener_(std::move(listener)) {
  CurrentWatch() = this;
}

SpoolerJobWatch::~SpoolerJobWatch() {
  if (CurrentWatch() == this)
    CurrentWatch() = nullptr;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable())
    thread_.join();
}

SpoolerJobWatch* SpoolerJobWatch::Current() { return CurrentWatch(); }

void SpoolerJobWatch::follow(const QString& printer, int job, int noticeAfterMs) {
  auto followed = std::make_unique<Followed>(Followed{CupsPrinters::JobFollow(printer, job), cupsServer(), cupsUser(),
                                                      QDeadlineTimer(0), QDeadlineTimer(noticeAfterMs)});
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(followed));
    if (!thread_.joinable())
      thread_ = std::thread([this] { run(); });
  }
  wake_.notify_all();
}

int SpoolerJobWatch::pending() const {
  const std::lock_guard lock(mutex_);
  return int(jobs_.size());
}

void SpoolerJobWatch::tell(Report report) {
  QMetaObject::invokeMethod(&receiver_, [this, report = std::move(report)] { listener_(report); }, Qt::QueuedConnection);
}

void SpoolerJobWatch::run() {
  QByteArray server, user;
  std::unique_lock lock(mutex_);
  while (!ending_) {
    const auto due = std::min_element(jobs_.begin(), jobs_.end(),
                                      [](const auto& a, const auto& b) { return a->nextLook < b->nextLook; });
    if (due == jobs_.end()) {
      wake_.wait(lock);
      continue;
    }
    if (!(*due)->nextLook.hasExpired()) {
      wake_.wait_for(lock, std::chrono::milliseconds((*due)->nextLook.remainingTime()));
      continue;
    }
    // Only this thread removes jobs: the one looked at stays while the lock is let go.
    Followed& job = **due;
    lock.unlock();
    if (job.server != server)
      cupsSetServer((server = job.server).constData());
    if (job.user != user)
      cupsSetUser((user = job.user).constData());
    QString message;
    const std::optional<CupsPrinters::JobEnd> end = job.follow.look(&message);
    const CupsPrinters::JobFollow& follow = job.follow;
    if (end) {
      const QString text = *end == CupsPrinters::JobEnd::Printed
                               ? QStringLiteral("Job %1 printed on %2.").arg(follow.job()).arg(follow.printer())
                               : message;
      tell({follow.printer(), follow.job(), *end, true, text});
    } else if (!job.noticed && job.notice.hasExpired()) {
      job.noticed = true;
      tell({follow.printer(), follow.job(), CupsPrinters::JobEnd::Submitted, false, follow.notPrintedYet()});
    }
    if (!end)
      job.nextLook.setRemainingTime(job.follow.nextPauseMs());
    lock.lock();
    if (end)
      jobs_.erase(std::find_if(jobs_.begin(), jobs_.end(), [&](const auto& followed) { return followed.get() == &job; }));
  }
}
