#include "platform/StopSignals.h"

namespace {

volatile std::sig_atomic_t stopAsked = 0;
int depth = 0;
struct sigaction oldTerminate {};
struct sigaction oldInterrupt {};

void AskToStop(int) { stopAsked = 1; }

}  // namespace

StopSignals::StopSignals() {
  if (depth++ > 0)
    return;
  stopAsked = 0;
  struct sigaction ask {};
  ask.sa_handler = AskToStop;
  sigemptyset(&ask.sa_mask);
  sigaction(SIGTERM, &ask, &oldTerminate);
  sigaction(SIGINT, &ask, &oldInterrupt);
}

StopSignals::~StopSignals() {
  if (--depth > 0)
    return;
  sigaction(SIGTERM, &oldTerminate, nullptr);
  sigaction(SIGINT, &oldInterrupt, nullptr);
  stopAsked = 0;
}

bool StopSignals::Requested() { return stopAsked != 0; }
