#pragma once
// The print client's response table: every command, command enabler and window message the MDI
// client answers, in the order they are searched, each bound to its handler through a dispatcher
// that unpacks the message for it. The client's window hands its messages and the frame's command
// enabling to the client (voraClient::Respond); what the table does not hold goes to the window's
// own handling. The first entry of a kind and id wins; no two entries share both.

#include <QStringList>

#include <span>

class TCommandEnabler;
class voraClient;

namespace ClientResponses {

enum class ResponseKind { Command, Enabler, WindowMessage };

// Window messages of the table (the ids of its WindowMessage entries).
enum WindowMessageId : int {
  WM_ERASEBKGND = 0x0014, WM_SYSCOLORCHANGE = 0x0015, WM_TIMER = 0x0113, WM_DROPFILES = 0x0233,
};

// One message to the client: the command, enabler or message id, the enabler, the timer id in the
// word parameter, the dropped files, and the handler's result.
struct ClientMessage {
  ResponseKind kind = ResponseKind::Command;
  int id = 0;
  TCommandEnabler* enabler = nullptr;
  unsigned wParam = 0;
  QStringList files{};
  long result = 0;
};

struct ClientResponse {
  ResponseKind kind;
  int id;
  // The handler's name, as the client declares it.
  const char* handler;
  void (*dispatch)(voraClient& client, ClientMessage& message);
};

// The table in its order.
std::span<const ClientResponse> Table();
// The entry for a message; none when the client does not answer it.
const ClientResponse* Find(ResponseKind kind, int id);

}  // namespace ClientResponses
