#pragma once
// While it lives, a job file's print in this process follows its CUPS job until the queue has
// printed it, however slow the machine ("SpoolerJobWait" of an hour), instead of handing over a job
// the spooler is still printing after the usual 5 s.

#include "core/TDeskTop.h"

#include <utility>

class SpoolerWaitForPrinting {
public:
  SpoolerWaitForPrinting() : kept_(std::exchange(DeskTop.nSpoolerJobWait, 3600000)) {}
  ~SpoolerWaitForPrinting() { DeskTop.nSpoolerJobWait = kept_; }
  SpoolerWaitForPrinting(const SpoolerWaitForPrinting&) = delete;
  SpoolerWaitForPrinting& operator=(const SpoolerWaitForPrinting&) = delete;

private:
  int kept_;
};
