#pragma once
// A CUPS server that accepts and never answers: a listener on the loopback interface, served on a
// thread of its own, that begins an answer to every request it takes and never ends it, one header
// line a second, so that libcups, which gives up after a minute of silence and tries again, waits
// for as long as the server lives. It tells how many requests it holds and how many of them the
// client gave up (closed) while the server held them. Start points this thread's CUPS calls at it;
// when it goes, the calls point at the system's server again and every connection is closed, which
// ends whatever still waits for it.

#include <QByteArray>
#include <QString>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

class SilentCupsServer {
public:
  SilentCupsServer() = default;
  SilentCupsServer(const SilentCupsServer&) = delete;
  SilentCupsServer& operator=(const SilentCupsServer&) = delete;
  ~SilentCupsServer() {
    if (serving_.joinable()) {
      stop_ = true;
      serving_.join();
    }
    for (const auto& [connection, held] : connections_)
      ::close(connection);
    if (listener_ >= 0) {
      ::close(listener_);
      cupsSetServer(nullptr);
    }
  }

  // Listens and points this thread's CUPS calls at the server; false when it cannot listen.
  bool Start() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return false;
    name_ = QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port));
    cupsSetServer(name_.toLatin1().constData());
    serving_ = std::thread([this] { serve(); });
    return true;
  }
  // The server as CUPS_SERVER names it.
  const QString& Name() const { return name_; }
  // The requests held unanswered so far.
  int Held() const { return held_; }
  // The requests the client gave up while the server held them.
  int GivenUp() const { return givenUp_; }

private:
  static constexpr int kLineEveryMs = 1000;

  void serve() {
    while (!stop_) {
      std::vector<pollfd> watched{{listener_, POLLIN, 0}};
      for (const auto& [connection, held] : connections_)
        watched.push_back({connection, POLLIN, 0});
      if (::poll(watched.data(), watched.size(), kLineEveryMs) == 0) {
        for (const auto& [connection, held] : connections_)
          if (held)
            (void)!::send(connection, "X-Held: still\r\n", 15, MSG_NOSIGNAL);
        continue;
      }
      if (watched[0].revents & POLLIN)
        if (const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0)
          connections_[connection] = false;
      for (std::size_t i = 1; i < watched.size(); ++i)
        if (watched[i].revents & (POLLIN | POLLHUP | POLLERR))
          take(watched[i].fd);
    }
  }

  // Reads what the client sent: the first bytes of a request begin the answer that never ends; an
  // end of the connection is a request given up.
  void take(int connection) {
    char bytes[65536];
    const ssize_t read = ::recv(connection, bytes, sizeof bytes, 0);
    bool& held = connections_[connection];
    if (read > 0 && !held) {
      held = true;
      ++held_;
      (void)!::send(connection, "HTTP/1.1 200 OK\r\n", 17, MSG_NOSIGNAL);
    }
    if (read > 0)
      return;
    if (held)
      ++givenUp_;
    ::close(connection);
    connections_.erase(connection);
  }

  int listener_ = -1;
  QString name_;
  std::map<int, bool> connections_;  // each connection, and whether it sent a request
  std::atomic<int> held_ = 0;
  std::atomic<int> givenUp_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread serving_;
};
