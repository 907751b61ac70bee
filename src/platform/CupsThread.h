#pragma once
// The thread a CUPS printer source asks the server on, so that no caller waits longer than it
// chose for a server that accepts and never answers (a cupsd that hangs: libcups waits a minute
// for each request, and asks again). Questions are answered one
// after another, each on the server and as the user of the thread that asked (libcups keeps both
// per thread). A caller waits for its answer up to its bound; a question whose caller stopped
// waiting goes on in the background, and until it ends the server counts as not answering: a
// later question is not queued behind it and gets no answer at once. The thread asks on a connection
// of its own (platform/CupsConnection.h), whose waits end when the CupsThread goes: the thread is
// joined then, in a question or not, so that nobody waits for the server and no thread outlives its
// owner.

#include "platform/CupsConnection.h"

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class CupsThread {
public:
  // A bound that waits as long as libcups does.
  static constexpr int kUnbounded = -1;
  // The thread's name, as ps and a debugger show it.
  static constexpr const char* kThreadName = "cups questions";

  CupsThread();
  ~CupsThread();
  CupsThread(const CupsThread&) = delete;
  CupsThread& operator=(const CupsThread&) = delete;

  // Runs the question on the thread: its answer, or none when it did not come within waitMs, when
  // the server is not answering or when there is no CUPS client library.
  template <class Answer>
  std::optional<Answer> ask(std::function<Answer()> question, int waitMs) {
    auto answer = std::make_shared<std::promise<Answer>>();
    std::future<Answer> future = answer->get_future();
    const std::optional<quint64> task = post([answer, question = std::move(question)] { answer->set_value(question()); });
    if (!task)
      return std::nullopt;
    if (waitMs == kUnbounded)
      return future.get();
    const auto came = [&future] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (future.wait_for(std::chrono::milliseconds(waitMs)) != std::future_status::ready && !cameAfterAll(*task, came))
      return std::nullopt;
    return future.get();
  }

  // Whether no thread of any CupsThread is in a question: the answers asked for have all come.
  static bool NoQuestionInProgress();

private:
  struct State;
  // Queues the task: its number; none when the server is not answering or there is no library.
  std::optional<quint64> post(std::function<void()> task);
  // Whether the task's answer came after all (`came`); if not, the server counts as not answering
  // until the task ends.
  bool cameAfterAll(quint64 task, const std::function<bool()>& came);

  std::shared_ptr<State> state_;
};
