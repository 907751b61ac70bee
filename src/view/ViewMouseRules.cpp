/*
 * Turns the design view's state numbers, action codes and distances into plain answers: a tool, an
 * offset, an edge point, an axis lock, a menu number or a cursor code. The functions keep no state
 * and touch no window, so the caller gathers the input and carries out the answer. Most of them
 * stand alone; CursorFor alone is layered, asking ToolCursor first and DragDropCursor only for
 * action 1. Action codes 3 to 11 are resize handles numbered row by row on a three by three grid,
 * which both DraggedEdgePoint and CursorFor rely on.
 */
#include "view/ViewMouseRules.h"

#include "objects/TObject.h"

#include <cstdlib>

namespace ViewMouse {

namespace {

constexpr int kPointerGap = 2;
constexpr int kFirstHandle = 3;
constexpr int kLastHandle = 11;
constexpr int kHorizontalGuideLine = 20;
constexpr int kVerticalGuideLine = 21;

}  // namespace

// The plain and the variable tool of a kind share group and kind and differ only in flags:
// StateTextTool gives 0 and StateVarTextTool gives 1.
Tool ToolOf(int state) {
  using enum ToolGroup;
  switch (state) {
  case StateRectangleTool: return {Shape, TObject::KindRectangle, 0};
  case StateLineTool:
  case StateDiagonalLineTool: return {Shape, TObject::KindLine, 0};
  case StateInverseTool: return {Shape, TObject::KindInverse, 0};
  case StateEllipseTool: return {Shape, TObject::KindEllipse, 0};
  case StateParagraphTool: return {Shape, TObject::KindParagraph, 0};
  case StateVarParagraphTool: return {Shape, TObject::KindParagraph, 1};
  case StateRTFTool: return {Shape, TObject::KindRichText, 0};
  case StateCurvedTextTool: return {Shape, TObject::KindCurvedText, 0};
  case StateTextTool: return {Text, TObject::KindText, 0};
  case StateVarTextTool: return {Text, TObject::KindText, 1};
  case StatePictureTool: return {PictureOrBarcode, TObject::KindPicture, 0};
  case StateVarPictureTool: return {PictureOrBarcode, TObject::KindPicture, 1};
  case StateClipArtTool: return {PictureOrBarcode, TObject::KindPicture, 4};
  case StateBarcodeTool: return {PictureOrBarcode, TObject::KindBarcode, 0};
  case StateVarBarcodeTool: return {PictureOrBarcode, TObject::KindBarcode, 1};
  default: return {};
  }
}

TSize SizingPointerOffset(int state, const TSize& size) {
  switch (state) {
  case StateLineTool: return TSize(size.cx + kPointerGap, size.cy / 2);
  case StateDiagonalLineTool: return TSize(size.cx + kPointerGap, 0);
  default: return TSize(size.cx + kPointerGap, size.cy + kPointerGap);
  }
}

TPoint DraggedEdgePoint(int action, const TRect& selection, const TPoint& point) {
  TPoint edge = point;
  // The handle's grid index: the remainder by 3 is its column, the quotient its row. Action 8
  // gives 5, so column 2 (right edge) and row 1, which leaves y at the pointer.
  const int where = action - kFirstHandle;
  // Without this check action 2 would give -1, whose quotient by 3 is 0, and the point would jump
  // to the top edge.
  if (where < 0 || where > kLastHandle - kFirstHandle)
    return edge;
  if (where % 3 == 0)
    edge.x = selection.left;
  else if (where % 3 == 2)
    edge.x = selection.right;
  if (where / 3 == 0)
    edge.y = selection.top;
  else if (where / 3 == 2)
    edge.y = selection.bottom;
  return edge;
}

AxisLock MoveAxisLock(const TSize& distance, bool ctrl) {
  if (!ctrl)
    return {};
  // The signs are dropped, so (-10, 4) locks to horizontal. A distance of zero is a tie and
  // already locks to vertical.
  const bool horizontal = std::abs(distance.cy) < std::abs(distance.cx);
  return {horizontal, !horizontal};
}

int ContextMenuFor(bool oleObject, int objectKind, int action) {
  // Tested before the kind, so an OLE object gets its own menu whatever objectKind says.
  if (oleObject)
    return MenuOleObject;
  if (objectKind == TObject::KindBarcode)
    return MenuBarcode;
  if (objectKind != 0)
    return MenuObject;
  return action == kHorizontalGuideLine || action == kVerticalGuideLine ? MenuGuideLine : MenuLabelArea;
}

bool RemovesShapeItems(int objectKind) {
  return objectKind == TObject::KindLine || objectKind == TObject::KindInverse;
}

const char* CursorResource(int index) {
  // The names must stay in the order of CursorIndex; the empty one sits at CursorIBeam. The array
  // is sized by CursorCount, so an enumerator added without a name leaves a null pointer at the
  // end.
  static constexpr std::array<const char*, CursorCount> names{
      "IDC_RECTANGLE", "IDC_LINE",   "IDC_ELLIPSE", "IDC_INVERSE", "IDC_TEXT",     "",
      "IDC_PARAGRAPH", "IDC_RTF",    "IDC_GRAPHICS", "IDC_BARCODE", "IDC_ZOOM",    "IDC_UNZOOM",
      "IDC_MOVE",      "IDC_DDMOVE", "IDC_DDCOPY",  "IDC_DDDELETE", "IDC_DDNO",    "IDC_HAND",
      "IDC_SPLITH",    "IDC_SPLITV", "IDC_CURVEDT",
  };
  return index >= 0 && index < CursorCount ? names[index] : "";
}

namespace {

// The cursor of a tool state, or kCursorUnchanged for states that are no tool.
int ToolCursor(const CursorInput& input) {
  switch (input.state) {
  case StateRectangleTool: return CursorRectangle;
  case StateLineTool:
  case StateDiagonalLineTool: return CursorLine;
  case StateEllipseTool: return CursorEllipse;
  case StateInverseTool: return CursorInverse;
  case StateTextTool:
  case StateVarTextTool: return input.overFixedText ? CursorIBeam : CursorText;
  case StateParagraphTool:
  case StateVarParagraphTool: return input.overFixedText ? CursorIBeam : CursorParagraph;
  case StateRTFTool: return CursorRichText;
  case StatePictureTool:
  case StateVarPictureTool:
  case StateClipArtTool: return CursorGraphics;
  case StateBarcodeTool:
  case StateVarBarcodeTool: return CursorBarcode;
  case StateZoomTool:
  case StateZoomBand: return input.alt ? CursorUnzoom : CursorZoom;
  case StateCurvedTextTool: return CursorCurvedText;
  default: return kCursorUnchanged;
  }
}

int DragDropCursor(int dragDropState) {
  switch (dragDropState) {
  case 0: return CursorMove;
  case 1: return CursorDragMove;
  case 2: return CursorDragCopy;
  case 3: return CursorDragDelete;
  case 4: return CursorDragNo;
  default: return kCursorUnchanged;
  }
}

}  // namespace

int CursorFor(const CursorInput& input) {
  // A tool's cursor wins over panning and over the action under the pointer.
  if (const int tool = ToolCursor(input); tool != kCursorUnchanged)
    return tool;
  if (input.panning)
    return CursorHand;
  switch (input.action) {
  case 0:
  case 2: return kCursorArrow;
  case 1: return DragDropCursor(input.dragDropState);
  case kHorizontalGuideLine: return CursorSplitV;
  case kVerticalGuideLine: return CursorSplitH;
  // Action 5 gives 100 + 5 - 3 = 102, well above the table's indexes, so the caller can tell the
  // two ranges apart.
  default: return kCursorSizing + input.action - kFirstHandle;
  }
}

}  // namespace ViewMouse
