#pragma once
// Watches the spooler's list of installed printers, which Windows reports as a change of its
// "devices" settings: the sources registered and the names they list are compared every interval,
// and a change calls the handler once. CUPS queues added or removed (lpadmin, a desktop's printer
// settings) are noticed this way within one interval.

#include <QStringList>
#include <QTimer>

#include <functional>

class PrinterListWatch {
public:
  explicit PrinterListWatch(std::function<void()> changed);
  // Starts comparing the list every interval, from the list as it is now.
  void Start(int intervalMs);
  void Stop() { Timer.stop(); }
  bool IsWatching() const { return Timer.isActive(); }

private:
  // The spooler's generation of sources and the names listed.
  static QStringList CurrentList();
  void Compare();

  std::function<void()> Changed;
  QStringList Seen;
  QTimer Timer;
};
