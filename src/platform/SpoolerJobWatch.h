#pragma once
// How a print waits for the spooler to finish the jobs it hands to CUPS queues, and the watch that
// follows them instead for the window, so that no window waits for the spooler.
//
// The watch asks the spooler about its jobs on a thread of its own (CupsPrinters::JobFollow, each
// job at growing pauses, on the server the print used) until each is printed, cancelled, aborted or
// no longer listed, and tells every end to its listener on the thread that made the watch. A job
// still with the spooler after its notice time is told once as submitted, with the state it is
// in, and followed on. The watch made last, while it lives, is the one prints hand their jobs to
// (without one they wait as SpoolerWait says); a job still followed when the watch goes stays with
// the spooler. A watch that goes while its thread waits for a spooler that does not answer does not
// wait with it: the thread ends on its own, and tells nothing more.

#include "platform/CupsPrinters.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// How a print waits for a job it handed to a CUPS queue: up to boundMs for the job's end, or, in
// the background, not at all when a SpoolerJobWatch follows the job.
struct SpoolerWait {
  int boundMs = CupsPrinters::kJobWaitMs;
  bool inBackground = false;
};

class SpoolerJobWatch {
public:
  struct Report {
    QString printer;
    int job = 0;
    CupsPrinters::JobEnd end = CupsPrinters::JobEnd::Submitted;
    // The job's end, not the notice of a job still with the spooler.
    bool final = false;
    QString text;
  };
  using Listener = std::function<void(const Report&)>;
  // The thread's name, as ps and a debugger show it.
  static constexpr const char* kThreadName = "spooler watch";

  explicit SpoolerJobWatch(Listener listener);
  ~SpoolerJobWatch();
  SpoolerJobWatch(const SpoolerJobWatch&) = delete;
  SpoolerJobWatch& operator=(const SpoolerJobWatch&) = delete;

  // The watch prints hand their jobs to; null while there is none.
  static SpoolerJobWatch* Current();

  // Follows the job, telling of it as submitted when it has not ended after noticeAfterMs.
  void follow(const QString& printer, int job, int noticeAfterMs);
  // The jobs followed whose end has not been told yet.
  int pending() const;

private:
  struct Followed;
  struct Shared;

  Listener listener_;
  // Reports are delivered through it, on the thread that made the watch; what is still on its way
  // when the watch goes is dropped with it.
  QObject receiver_;
  std::shared_ptr<Shared> shared_;
};
