#pragma once
// Watches the spooler's list of installed printers, which Windows reports as a change of its
// "devices" settings: the sources registered and what they list (CUPS: the queues and their states,
// one request) are compared from time to time, and a change calls the handler once. The comparison
// backs off while nothing changes: from the first interval it doubles up to the longest one, and a
// change brings it back to the first. CUPS queues added, removed, paused or refusing jobs (lpadmin, a
// desktop's printer settings) are noticed within the longest interval, a second change soon after.

#include <QStringList>
#include <QTimer>

#include <functional>

class PrinterListWatch {
public:
  // The longest wait between two comparisons, as a multiple of the first.
  static constexpr int kLongestFactor = 32;

  explicit PrinterListWatch(std::function<void()> changed);
  // Starts comparing the list, from the list as it is now: the first comparison after intervalMs.
  void Start(int intervalMs);
  void Stop() { Timer.stop(); }
  bool IsWatching() const { return Timer.isActive(); }
  // The wait before the next comparison.
  int Interval() const { return Timer.interval(); }

private:
  void Compare();

  std::function<void()> Changed;
  QStringList Seen;
  QTimer Timer;
  int FirstInterval = 0;
};
