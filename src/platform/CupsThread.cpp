#include "platform/CupsThread.h"

#include "platform/CupsCalls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace {
// The questions in progress on every CupsThread's thread.
std::atomic<int> questionsInProgress{0};

// A question with the server and user of the thread that asked it.
struct Task {
  quint64 number = 0;
  CupsCaller caller;
  std::function<void()> run;
};
}  // namespace

// What the thread and the CupsThread share.
struct CupsThread::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> tasks;
  quint64 posted = 0;
  quint64 running = 0;          // the task the thread is in; 0 while it waits
  quint64 notAnsweringTill = 0;  // the server counts as not answering until this task ends; 0: it answers
  std::atomic<int> ending = 0;  // set under the mutex; the connection's waits read it
  std::thread thread;

  void serve() {
    CupsConnection connection(ending);
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return ending || !tasks.empty(); });
      if (ending)
        return;
      Task task = std::move(tasks.front());
      tasks.pop_front();
      running = task.number;
      lock.unlock();
      ++questionsInProgress;
      connection.Serve(task.caller);
      // A question begun while the thread is to end would wait on libcups's own connection.
      if (!ending)
        task.run();
      --questionsInProgress;
      lock.lock();
      running = 0;
      if (notAnsweringTill != 0 && notAnsweringTill <= task.number)
        notAnsweringTill = 0;
    }
  }
};

CupsThread::CupsThread() : state_(std::make_shared<State>()) {}

CupsThread::~CupsThread() {
  {
    const std::lock_guard lock(state_->mutex);
    state_->ending = 1;
    state_->tasks.clear();
  }
  state_->wake.notify_all();
  // A question in progress ends within a look of its connection.
  if (state_->thread.joinable())
    state_->thread.join();
}

std::optional<quint64> CupsThread::post(std::function<void()> run) {
  if (!CupsLibrary().Open())
    return std::nullopt;
  Task task{0, CupsCaller::OfThisThread(), std::move(run)};
  quint64 number = 0;
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->notAnsweringTill != 0)
      return std::nullopt;
    task.number = number = ++state_->posted;
    state_->tasks.push_back(std::move(task));
    if (!state_->thread.joinable()) {
      state_->thread = std::thread([state = state_] { state->serve(); });
      pthread_setname_np(state_->thread.native_handle(), kThreadName);
    }
  }
  state_->wake.notify_all();
  return number;
}

bool CupsThread::cameAfterAll(quint64 task, const std::function<bool()>& came) {
  const std::lock_guard lock(state_->mutex);
  // The thread marks a task done under the lock after it answered: an answer not there now comes
  // after this mark, and the task's end clears it.
  if (came())
    return true;
  state_->notAnsweringTill = std::max(state_->notAnsweringTill, task);
  return false;
}

bool CupsThread::NoQuestionInProgress() { return questionsInProgress == 0; }
