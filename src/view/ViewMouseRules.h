#pragma once
// The design view's mouse rules that need no window: which object a tool creates, where the
// pointer jumps to when a new object is sized by dragging, which edge point a dragged handle
// starts at, the axis a Ctrl-held move keeps to, which context menu a click shows, and which of
// the view's cursors a state shows.

#include "platform/Geometry.h"
#include "view/voraView.h"

#include <array>

namespace ViewMouse {

// The view's states, by the names the view gives them.
using ViewState = voraView::ViewState;
using enum voraView::ViewState;

// How a tool creates its object.
enum class ToolGroup { None, Shape, Text, PictureOrBarcode };
struct Tool {
  ToolGroup group = ToolGroup::None;
  int kind = 0;
  unsigned short flags = 0;
};
// The tool of a state; group None for states that are no tool.
Tool ToolOf(int state);

// Where the pointer jumps, from the press point, when the tool's new object asks to be sized by
// dragging: past its far corner by 2 pixels, to the middle of the right end of a line, to the top
// right of a diagonal line. size is the new selection's size in pixels.
TSize SizingPointerOffset(int state, const TSize& size);

// The point of the selection rectangle (without handles) that a resize handle drags: the left or
// right edge and the top or bottom edge its action code names (3-11); the other axis keeps point.
TPoint DraggedEdgePoint(int action, const TRect& selection, const TPoint& point);

// A Ctrl-held move keeps to the axis of the larger distance from the start (vertical on a tie);
// without Ctrl it is free.
struct AxisLock {
  bool horizontalOnly = false;
  bool verticalOnly = false;
};
AxisLock MoveAxisLock(const TSize& distance, bool ctrl);

// Popup menus of the language module, by what the right button was released over.
enum ContextMenu : int {
  MenuObject = 650, MenuLabelArea = 651, MenuBarcode = 652, MenuGuideLine = 655, MenuOleObject = 32405,
};
// The string that follows an OLE object's type name in its verb popup.
constexpr int kOleVerbsCaption = 32600;
// The menu for an object of the kind (0: no object) or, without one, for the action code.
int ContextMenuFor(bool oleObject, int objectKind, int action);
// The object menu loses its items at these positions (8 first) for lines and inverse areas.
constexpr std::array<int, 2> kItemsRemovedForShapes{8, 7};
bool RemovesShapeItems(int objectKind);

// The view's cursors, in the order they are loaded: program resources by name, but the I-beam.
enum CursorIndex : int {
  CursorRectangle, CursorLine, CursorEllipse, CursorInverse, CursorText, CursorIBeam, CursorParagraph,
  CursorRichText, CursorGraphics, CursorBarcode, CursorZoom, CursorUnzoom, CursorMove, CursorDragMove,
  CursorDragCopy, CursorDragDelete, CursorDragNo, CursorHand, CursorSplitH, CursorSplitV, CursorCurvedText,
  CursorCount,
};
// The resource name of a cursor; empty for the I-beam, which is the system's.
const char* CursorResource(int index);

// What decides the cursor.
struct CursorInput {
  int state = StateSelect;
  int action = 0;
  int dragDropState = 0;
  bool panning = false;
  bool alt = false;
  // For the text and paragraph tools: the object under the point is a text (for the text tools)
  // or a paragraph (for the paragraph tools) with fixed contents.
  bool overFixedText = false;
};
// The cursor: an index of the table, or one of these.
constexpr int kCursorArrow = -1;
constexpr int kCursorUnchanged = -2;
// The sizing cursor of handle action code (3-11): kCursorSizing + the handle's grid index.
constexpr int kCursorSizing = 100;
int CursorFor(const CursorInput& input);

}  // namespace ViewMouse
