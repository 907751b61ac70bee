/*
 * Polls the spooler on a timer and compares each list, order included, with the last one seen.
 */
#include "shell/PrinterListWatch.h"

#include "platform/Spooler.h"

#include <algorithm>

PrinterListWatch::PrinterListWatch(std::function<void()> changed) : Changed(std::move(changed)) {
  QObject::connect(&Timer, &QTimer::timeout, [this] { Compare(); });
}

void PrinterListWatch::Start(int intervalMs) {
  Seen = Spooler::ListedNames();
  FirstInterval = intervalMs;
  Timer.start(intervalMs);
}

void PrinterListWatch::Compare() {
  QStringList now = Spooler::ListedNames();
  if (now == Seen) {
    // From a first interval of 1000 the waits grow 2000, 4000, up to 32000.
    Timer.setInterval(std::min(Timer.interval() * 2, FirstInterval * kLongestFactor));
    return;
  }
  // Updated before the handler runs, so a Stop made there holds.
  Seen = std::move(now);
  Timer.setInterval(FirstInterval);
  Changed();
}
