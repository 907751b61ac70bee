#pragma once
// While a StopSignals lives, SIGTERM, SIGINT (Ctrl+C), SIGHUP (the terminal or the ssh connection
// went away) and SIGQUIT do not end the program on the spot: they ask the work under way (a job
// file's run, a print) to stop after the step it is in, which it does as its Cancel would, leaving
// nothing half-written behind. A signal the program was started with ignored (by nohup, or by a
// shell for a job it runs in the background) stays ignored. The steps that wait (for another run's
// lock, for the spooler) or copy at length look at the request while they do. The handlers there
// were before come back when the outermost one ends, and the request ends with it.

#include <csignal>

class QLockFile;

class StopSignals {
public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // A stop was asked for since the outermost StopSignals began.
  static bool Requested();
  // The name of the signal that asked for it ("SIGTERM"); empty while none did.
  static const char* SignalName();
  // QLockFile::tryLock(waitMs) that gives up as soon as a stop is asked for.
  static bool TryLock(QLockFile& lock, int waitMs);
};
