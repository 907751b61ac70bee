#pragma once
// A TCP port on the loopback address that forwards every connection to a Unix socket, as an SSH
// tunnel or a connection pooler in front of a server does: a client connected through it has a
// peer whose port is the forwarder's, not the server's. One thread serves it until the forwarder
// is destroyed; a connection ends both ways when either side ends it. It counts what the clients
// send, which tells the round trips of a client that waits for each answer before it asks again.

#include <QByteArray>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

class LoopbackForwarder {
public:
  explicit LoopbackForwarder(const QByteArray& unixSocket) : target_(unixSocket) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        pipe2(stop_, O_CLOEXEC) != 0)
      return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackForwarder() {
    if (thread_.joinable()) {
      const char byte = 0;
      (void)!write(stop_[1], &byte, 1);
      thread_.join();
    }
    for (const int fd : {listener_, stop_[0], stop_[1]})
      if (fd >= 0)
        close(fd);
  }
  LoopbackForwarder(const LoopbackForwarder&) = delete;
  LoopbackForwarder& operator=(const LoopbackForwarder&) = delete;

  // The port on 127.0.0.1; 0 when it could not listen.
  int Port() const { return port_; }
  // The pieces the clients have sent, each read whole before its answer comes back.
  long ClientSends() const { return clientSends_; }
  // The bytes the clients have sent.
  long ClientBytes() const { return clientBytes_; }

private:
  struct Pair {
    int client;
    int server;
  };

  int ConnectTarget() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, target_.constData(), sizeof address.sun_path - 1);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
      return fd;
    if (fd >= 0)
      close(fd);
    return -1;
  }

  // Moves what one side sent to the other, counting its bytes into moved when given; false when the
  // side ended.
  static bool Pass(int from, int to, std::atomic<long>* moved = nullptr) {
    char buffer[65536];
    const ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0)
      return false;
    if (moved)
      *moved += got;
    for (ssize_t sent = 0; sent < got;) {
      const ssize_t n = write(to, buffer + sent, size_t(got - sent));
      if (n <= 0)
        return false;
      sent += n;
    }
    return true;
  }

  void Serve() {
    std::vector<Pair> pairs;
    for (;;) {
      std::vector<pollfd> fds = {{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
      for (const Pair& pair : pairs) {
        fds.push_back({pair.client, POLLIN, 0});
        fds.push_back({pair.server, POLLIN, 0});
      }
      if (poll(fds.data(), fds.size(), -1) < 0)
        continue;
      if (fds[0].revents)
        break;
      std::vector<Pair> kept;
      for (size_t i = 0; i < pairs.size(); ++i) {
        const short clientEvents = fds[2 + 2 * i].revents, serverEvents = fds[3 + 2 * i].revents;
        const bool clientSent = clientEvents && Pass(pairs[i].client, pairs[i].server, &clientBytes_);
        if (clientSent)
          ++clientSends_;
        const bool ended = (clientEvents && !clientSent) || (serverEvents && !Pass(pairs[i].server, pairs[i].client));
        if (ended) {
          close(pairs[i].client);
          close(pairs[i].server);
        } else {
          kept.push_back(pairs[i]);
        }
      }
      pairs = std::move(kept);
      if (fds[1].revents & POLLIN) {
        const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = client >= 0 ? ConnectTarget() : -1;
        if (server >= 0)
          pairs.push_back({client, server});
        else if (client >= 0)
          close(client);
      }
    }
    for (const Pair& pair : pairs) {
      close(pair.client);
      close(pair.server);
    }
  }

  QByteArray target_;
  int listener_ = -1;
  int stop_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<long> clientSends_ = 0;
  std::atomic<long> clientBytes_ = 0;
  std::thread thread_;
};
