#pragma once
// A pseudo-terminal pair standing in for a serial line: the code under test opens the slave device
// as its port, the test reads (or refuses to read) the master.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

class PseudoTerminal {
public:
  PseudoTerminal() {
    char name[128] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) {
      slaveName_ = QString::fromLocal8Bit(name);
      // The slave stays open here too, so that the line keeps its settings between two opens.
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PseudoTerminal() {
    StopReading();
    CloseMaster();
    if (slave_ >= 0)
      close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0 && !slaveName_.isEmpty(); }
  const QString& SlaveName() const { return slaveName_; }

  // Everything the slave's writer has sent so far (with StartReading, since it started).
  QByteArray ReadAll() {
    StopReading();
    std::lock_guard lock(mutex_);
    Drain();
    return std::exchange(received_, QByteArray());
  }
  // Reads the line from a thread of its own, as a terminal would, so that more than the
  // pseudo-terminal holds can be sent.
  void StartReading() {
    reading_ = true;
    reader_ = std::thread([this] {
      while (reading_) {
        std::lock_guard lock(mutex_);
        Drain();
      }
    });
  }
  void CloseMaster() {
    if (master_ >= 0)
      close(master_);
    master_ = -1;
  }

private:
  void Drain() {
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0)
        break;
      received_.append(buffer, qsizetype(got));
    }
  }
  void StopReading() {
    reading_ = false;
    if (reader_.joinable())
      reader_.join();
  }

  std::atomic<bool> reading_{false};
  std::thread reader_;
  std::mutex mutex_;
  QByteArray received_;
  int master_ = -1;
  int slave_ = -1;
  QString slaveName_;
};
