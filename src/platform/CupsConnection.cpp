#include "platform/CupsConnection.h"

#include "platform/CupsCalls.h"

#include <sys/socket.h>

namespace {
// How often a wait for the server looks whether its thread is to end.
constexpr double kLookEverySeconds = 0.25;
// How long a connection is tried before the server counts as unreachable.
constexpr int kConnectMs = 30'000;

thread_local CupsConnection* current = nullptr;
}  // namespace

CupsCaller CupsCaller::OfThisThread() {
  // cupsServer() names the host alone; the port is the thread's own too.
  QByteArray server = cupsServer();
  if (!server.startsWith('/'))
    server += ':' + QByteArray::number(ippPort());
  return {server, cupsUser()};
}

CupsConnection::CupsConnection(const std::atomic<int>& ending) : ending_(ending) { current = this; }

CupsConnection::~CupsConnection() {
  close();
  if (current == this)
    current = nullptr;
}

void CupsConnection::Serve(const CupsCaller& caller) {
  if (caller.user != caller_.user)
    cupsSetUser(caller.user.constData());
  if (caller.server != caller_.server || !http_) {
    close();
    cupsSetServer(caller.server.constData());
    // libcups reads the cancel flag as a plain int; the atomic holds one and nothing else.
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
    int* cancel = const_cast<int*>(reinterpret_cast<const int*>(&ending_));
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, cancel);
    if (http_)
      httpSetTimeout(http_, kLookEverySeconds, KeepWaiting, this);
  }
  caller_ = caller;
  asked_ = std::chrono::steady_clock::now();
}

http_t* CupsConnection::Current() { return current ? current->http_ : nullptr; }

int CupsConnection::KeepWaiting(http_t*, void* data) {
  const auto* connection = static_cast<const CupsConnection*>(data);
  return connection->ending_ == 0 && std::chrono::steady_clock::now() - connection->asked_ < kQuestionBound;
}

void CupsConnection::close() {
  if (http_)
    httpClose(http_);
  http_ = nullptr;
}
