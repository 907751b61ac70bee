#pragma once
// The design view's response table: every command, command enabler, window message, view event and
// notification the view answers, each bound to its handler through a dispatcher that unpacks the
// message for the handler's arguments. The view's actions and context menus, the child frame's
// messages and the frame's idle enabling reach the view through it (voraView::Respond); Qt's own
// mouse, key and focus events call the same handlers directly. The first entry of a kind and id
// wins; no two entries share both.

#include "platform/Geometry.h"

#include <span>

class TCommandEnabler;
class voraView;

namespace ViewResponses {

enum class ResponseKind { Command, Enabler, WindowMessage, OcEvent, Notification, ChildNotification };

// Window messages of the table (the ids of its WindowMessage entries).
enum WindowMessageId : int {
  WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008, WM_SETCURSOR = 0x0020, WM_GETMINMAXINFO = 0x0024,
  WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
  WM_HSCROLL = 0x0114, WM_VSCROLL = 0x0115, WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONUP = 0x0205, WM_MOUSEWHEEL = 0x020A,
  WM_MDIACTIVATE = 0x0222, WM_IME_CHAR = 0x0286, WM_USER = 0x0400,
  // The view's own: a dropped part is turned into a label object; the side bars' colour and barcode.
  WM_RESCANOLE = WM_USER + 200, WM_SIDEBARSETCOLOR = WM_USER + 0x1F6, WM_SIDEBARNEWBARCODE = WM_USER + 0x1F7,
};

// The view events of the OLE layer (OcEvent ids) and the document's commit notification.
enum EventId : int {
  OC_VIEWDROP = 518, OC_VIEWPASTEOBJECT = 521, OC_VIEWGETSITERECT = 522, OC_VIEWSETSITERECT = 523,
  OC_VIEWGETSCALE = 525, OC_VIEWSHOWTOOLS = 803, VN_COMMIT = 5,
};
// The child control whose selection changes are told (the in-place rich-text editor).
constexpr int kRichEditChild = 2345;

// One message to the view. What the fields carry depends on the message: the command or event id,
// the enabler, the word and long parameters (key code and repeat count, mouse-key flags and the
// wheel's delta, scroll code, the typed character, the side bars' values), the client point of the
// mouse messages, a record the handler fills (the size limits, a site rectangle, the scale in
// percent), and the handler's result.
struct ViewMessage {
  ResponseKind kind = ResponseKind::Command;
  int id = 0;
  TCommandEnabler* enabler = nullptr;
  unsigned wParam = 0;
  long lParam = 0;
  TPoint point{};
  void* record = nullptr;
  long result = 0;
};

struct ViewResponse {
  ResponseKind kind;
  int id;
  // The handler's name, as the view declares it.
  const char* handler;
  void (*dispatch)(voraView& view, ViewMessage& message);
};

// The table in its order.
std::span<const ViewResponse> Table();
// The entry for a message; none when the view does not answer it.
const ViewResponse* Find(ResponseKind kind, int id);

}  // namespace ViewResponses
