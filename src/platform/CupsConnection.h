#pragma once
// The connection a thread of ours asks the CUPS server on (the printer source's questions, the job
// watch's looks), in place of libcups's default one: its waits for the server look every quarter of a
// second whether the thread is told to end, so that whoever owns the thread joins it at once however
// long the server keeps silent, and a question that the server leaves unanswered for a minute ends as
// libcups's own wait did. The thread's calls reach it through Current(); a thread without one (a
// print's caller) uses libcups's default connection.

#include <QByteArray>

#include <atomic>
#include <chrono>

typedef struct _http_s http_t;

// Where a thread's CUPS calls go and as whom (libcups keeps both per thread), taken along to another
// thread that asks for it.
struct CupsCaller {
  QByteArray server;  // as CUPS_SERVER names it: a socket's path, or a host with its port
  QByteArray user;

  // The calling thread's; needs the CUPS client library open.
  static CupsCaller OfThisThread();
  bool operator==(const CupsCaller&) const = default;
};

class CupsConnection {
public:
  // A question the server leaves unanswered this long ends, as libcups's own wait does.
  static constexpr std::chrono::milliseconds kQuestionBound{60'000};

  // `ending` is set (to 1) by the owner of the thread when it goes; every wait of the connection then ends.
  explicit CupsConnection(const std::atomic<int>& ending);
  ~CupsConnection();
  CupsConnection(const CupsConnection&) = delete;
  CupsConnection& operator=(const CupsConnection&) = delete;

  // Points the calling thread's CUPS calls at the caller's server as the caller's user, connecting anew
  // when the server changed, and starts the bound of the question that follows. The thread's calls use
  // the connection until it goes.
  void Serve(const CupsCaller& caller);

  // The calling thread's connection; null, libcups's default one, on a thread that has none or when the
  // server could not be reached.
  static http_t* Current();

private:
  static int KeepWaiting(http_t*, void* connection);
  void close();

  const std::atomic<int>& ending_;
  CupsCaller caller_;
  http_t* http_ = nullptr;
  std::chrono::steady_clock::time_point asked_;
};
