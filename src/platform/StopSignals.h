#pragma once
// While a StopSignals lives, SIGTERM and SIGINT (Ctrl+C) do not end the program on the spot: they
// ask the work under way (a print) to stop, which it does as its Cancel would, leaving nothing
// half-written behind. The handlers there were before come back when the outermost one ends, and
// the request ends with it.

#include <csignal>

class StopSignals {
public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop was asked for since the outermost StopSignals began.
  static bool Requested();
};
