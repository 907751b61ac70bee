#include "platform/StopSignals.h"

#include <QElapsedTimer>
#include <QLockFile>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<int, 4> kStopSignals{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
// A lock is tried again this often while its wait looks at the stop request.
constexpr int kLockSliceMs = 100;

volatile std::sig_atomic_t stopAsked = 0;
int depth = 0;
std::array<struct sigaction, kStopSignals.size()> oldHandlers{};

void AskToStop(int signal) { stopAsked = signal; }

}  // namespace

StopSignals::StopSignals() {
  if (depth++ > 0)
    return;
  stopAsked = 0;
  struct sigaction ask {};
  ask.sa_handler = AskToStop;
  sigemptyset(&ask.sa_mask);
  for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i], nullptr, &oldHandlers[i]);
    // A signal the program was started with ignored stays ignored: "nohup" ignores SIGHUP so that
    // the run outlives its terminal, and a shell ignores SIGINT and SIGQUIT for a job it starts in
    // the background.
    if (oldHandlers[i].sa_handler != SIG_IGN)
      sigaction(kStopSignals[i], &ask, nullptr);
  }
}

StopSignals::~StopSignals() {
  if (--depth > 0)
    return;
  for (std::size_t i = 0; i < kStopSignals.size(); ++i)
    sigaction(kStopSignals[i], &oldHandlers[i], nullptr);
  stopAsked = 0;
}

bool StopSignals::Requested() { return stopAsked != 0; }

const char* StopSignals::SignalName() {
  switch (stopAsked) {
  case SIGTERM:
    return "SIGTERM";
  case SIGINT:
    return "SIGINT";
  case SIGHUP:
    return "SIGHUP";
  case SIGQUIT:
    return "SIGQUIT";
  default:
    return "";
  }
}

bool StopSignals::TryLock(QLockFile& lock, int waitMs) {
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const int left = std::max(0, waitMs - int(waited.elapsed()));
    if (lock.tryLock(std::min(left, kLockSliceMs)))
      return true;
    if (lock.error() != QLockFile::LockFailedError || left == 0 || Requested())
      return false;
  }
}
