/*
 * Finds the driver's connection by comparing two listings of the process's sockets. The object
 * must be constructed before the driver connects and FindConnection called afterwards; until that
 * has found a socket, End does nothing.
 */
#include "outside/database/DriverSocket.h"

#include <QByteArray>

#include <dirent.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Empty when /proc cannot be read.
std::set<int> OpenSockets() {
  std::set<int> sockets;
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors)
    return sockets;
  while (const dirent* entry = readdir(descriptors)) {
    char* end = nullptr;
    const long fd = strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are no numbers, and the descriptor this listing itself holds open.
    if (end == entry->d_name || *end != '\0' || fd == dirfd(descriptors))
      continue;
    // readlink writes no terminator; the zeroed buffer, with one byte held back, supplies it.
    char target[64] = {};
    const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
    if (readlink(link.constData(), target, sizeof target - 1) > 0 && strncmp(target, "socket:", 7) == 0)
      sockets.insert(int(fd));
  }
  closedir(descriptors);
  return sockets;
}

// Whether the socket is a stream connected to a peer (TCP or a Unix socket).
bool ConnectedStream(int fd) {
  int type = 0;
  socklen_t typeLength = sizeof type;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  // getpeername fails for a listening or unconnected socket, which rules those out.
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeLength) == 0 && type == SOCK_STREAM &&
         getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}

} // namespace

DriverSocket::DriverSocket() : before_(OpenSockets()) {}

void DriverSocket::FindConnection() {
  std::vector<int> found;
  for (const int fd : OpenSockets())
    if (!before_.count(fd) && ConnectedStream(fd))
      found.push_back(fd);
  // With two candidates nothing tells which is the driver's, so neither is taken.
  socket_ = found.size() == 1 ? found.front() : -1;
}

void DriverSocket::End() const {
  if (socket_ >= 0)
    shutdown(socket_, SHUT_RDWR);
}
