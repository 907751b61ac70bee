#pragma once
// A pseudo-terminal pair standing in for a serial line: the code under test opens the slave device
// as its port, the test reads (or refuses to read) the master.

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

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
    CloseMaster();
    if (slave_ >= 0)
      close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool IsOpen() const { return master_ >= 0 && !slaveName_.isEmpty(); }
  const QString& SlaveName() const { return slaveName_; }

  // Everything the slave's writer has sent so far.
  QByteArray ReadAll() {
    QByteArray bytes;
    char buffer[4096];
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, 50) > 0 && (ready.revents & POLLIN)) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0)
        break;
      bytes.append(buffer, qsizetype(got));
    }
    return bytes;
  }
  void CloseMaster() {
    if (master_ >= 0)
      close(master_);
    master_ = -1;
  }

private:
  int master_ = -1;
  int slave_ = -1;
  QString slaveName_;
};
