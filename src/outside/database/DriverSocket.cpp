#include "outside/database/DriverSocket.h"

#include <QByteArray>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::set<int> OpenSockets() {
  std::set<int> sockets;
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors)
    return sockets;
  while (const dirent* entry = readdir(descriptors)) {
    char* end = nullptr;
    const long fd = strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd == dirfd(descriptors))
      continue;
    char target[64] = {};
    const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
    if (readlink(link.constData(), target, sizeof target - 1) > 0 && strncmp(target, "socket:", 7) == 0)
      sockets.insert(int(fd));
  }
  closedir(descriptors);
  return sockets;
}

// Whether the socket's peer is a server listening on the port.
bool PeerListensOn(int fd, int port) {
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0)
    return false;
  switch (peer.ss_family) {
  case AF_INET:
    return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port) == port;
  case AF_INET6:
    return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port) == port;
  case AF_UNIX: {
    const sockaddr_un& local = reinterpret_cast<const sockaddr_un&>(peer);
    const qsizetype size = qsizetype(strnlen(local.sun_path, sizeof local.sun_path));
    return QByteArray(local.sun_path, size).endsWith("/.s.PGSQL." + QByteArray::number(port));
  }
  default:
    return false;
  }
}

} // namespace

DriverSocket::DriverSocket() : before_(OpenSockets()) {}

void DriverSocket::FindPostgres(int port) {
  std::vector<int> found;
  for (const int fd : OpenSockets())
    if (!before_.count(fd) && PeerListensOn(fd, port))
      found.push_back(fd);
  socket_ = found.size() == 1 ? found.front() : -1;
}

void DriverSocket::End() const {
  if (socket_ >= 0)
    shutdown(socket_, SHUT_RDWR);
}
