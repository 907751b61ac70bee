#pragma once
// The thread a CUPS printer source asks the server on, so that no caller waits longer than it
// chose for a server that accepts and never answers (a cupsd that hangs: libcups waits a minute
// for each request, and asks again). Questions are answered one
// after another, each on the server and as the user of the thread that asked (libcups keeps both
// per thread). A caller waits for its answer up to its bound; a question whose caller stopped
// waiting goes on in the background, and until it ends the server counts as not answering: a
// later question is not queued behind it and gets no answer at once. When the CupsThread goes, a
// thread still in a question is left to end on its own, so that nobody waits for the server; what
// the question needs it holds itself.

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>

// Where a thread's CUPS calls go and as whom (libcups keeps both per thread), taken along to another
// thread that asks for it.
struct CupsCaller {
  QByteArray server;  // as CUPS_SERVER names it: a socket's path, or a host with its port
  QByteArray user;

  // The calling thread's; needs the CUPS client library open.
  static CupsCaller OfThisThread();
  // Points the calling thread's CUPS calls where the caller's go; `current` is where they go now,
  // kept up to date.
  void ApplyTo(CupsCaller& current) const;
};

class CupsThread {
public:
  // A bound that waits as long as libcups does.
  static constexpr int kUnbounded = -1;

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

private:
  struct State;
  // Queues the task: its number; none when the server is not answering or there is no library.
  std::optional<quint64> post(std::function<void()> task);
  // Whether the task's answer came after all (`came`); if not, the server counts as not answering
  // until the task ends.
  bool cameAfterAll(quint64 task, const std::function<bool()>& came);

  std::shared_ptr<State> state_;
};
