#include "platform/CupsThread.h"

#include "platform/CupsCalls.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {
// A question with the server and user of the thread that asked it.
struct Task {
  quint64 number = 0;
  CupsCaller caller;
  std::function<void()> run;
};
}  // namespace

CupsCaller CupsCaller::OfThisThread() {
  // cupsServer() names the host alone; the port is the thread's own too.
  QByteArray server = cupsServer();
  if (!server.startsWith('/'))
    server += ':' + QByteArray::number(ippPort());
  return {server, cupsUser()};
}

void CupsCaller::ApplyTo(CupsCaller& current) const {
  if (server != current.server)
    cupsSetServer((current.server = server).constData());
  if (user != current.user)
    cupsSetUser((current.user = user).constData());
}

// What the thread and the CupsThread share; the thread holds it for as long as it runs.
struct CupsThread::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Task> tasks;
  quint64 posted = 0;
  quint64 running = 0;          // the task the thread is in; 0 while it waits
  quint64 notAnsweringTill = 0;  // the server counts as not answering until this task ends; 0: it answers
  bool ending = false;
  std::thread thread;

  void serve() {
    CupsCaller current;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return ending || !tasks.empty(); });
      if (ending)
        return;
      Task task = std::move(tasks.front());
      tasks.pop_front();
      running = task.number;
      lock.unlock();
      task.caller.ApplyTo(current);
      task.run();
      lock.lock();
      running = 0;
      if (notAnsweringTill != 0 && notAnsweringTill <= task.number)
        notAnsweringTill = 0;
    }
  }
};

CupsThread::CupsThread() : state_(std::make_shared<State>()) {}

CupsThread::~CupsThread() {
  std::unique_lock lock(state_->mutex);
  state_->ending = true;
  state_->tasks.clear();
  if (!state_->thread.joinable())
    return;
  // A thread in a question may wait minutes for the server: it ends on its own, holding the state.
  const bool inQuestion = state_->running != 0;
  lock.unlock();
  state_->wake.notify_all();
  if (inQuestion)
    state_->thread.detach();
  else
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
    if (!state_->thread.joinable())
      state_->thread = std::thread([state = state_] { state->serve(); });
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
