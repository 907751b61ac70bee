#pragma once
// The socket a database driver connected through, found among the process's descriptors: the one
// socket opened while the driver connected whose peer is the server's. Ending it makes a driver's
// call that waits on the server return with the connection lost, which is how a query the server
// does not stop when cancelled (PostgreSQL building one long value looks at no cancel) still ends.

#include <set>

class DriverSocket {
public:
  // Notes the sockets open before the driver connects.
  DriverSocket();

  // Takes the one socket opened since whose peer listens on the port: a TCP socket, or a Unix socket
  // named ".s.PGSQL.<port>" as PostgreSQL names its own. None when there is not exactly one.
  void FindPostgres(int port);
  bool Found() const { return socket_ >= 0; }
  // Ends the connection both ways; the descriptor stays the driver's, to close.
  void End() const;

private:
  std::set<int> before_;
  int socket_ = -1;
};
