#pragma once
// The socket a database driver connected through, found among the process's descriptors: the one
// connected stream socket opened since the driver began to connect, whatever its peer (the server's
// own port or socket, or a forwarder's, a tunnel's or a pooler's in front of it). Ending it makes a driver's
// call that waits on the server return with the connection lost, which is how a query the server
// does not stop when cancelled (PostgreSQL building one long value looks at no cancel) still ends.

#include <set>

class DriverSocket {
public:
  // Notes the sockets open before the driver connects.
  DriverSocket();

  // Takes the one connected stream socket opened since: none when there is not exactly one.
  void FindConnection();
  bool Found() const { return socket_ >= 0; }
  // Ends the connection both ways; the descriptor stays the driver's, to close.
  void End() const;

private:
  std::set<int> before_;
  int socket_ = -1;
};
