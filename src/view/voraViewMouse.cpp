// Mouse editing of the design view: the press, move and release of the left button with their
// drags (rubber bands, moving, resizing, creating by tool, guide lines, the zoom rectangle,
// panning, margin lines) and the double click; the context menus, the wheel, the cursors and the
// position display are in voraViewPointer.cpp.
//
// Qt gives a pressed window the mouse until the release (an implicit grab), so the drags need no
// capture of their own. Qt lets a window draw only while it paints, so the drag device context is an off-screen one
// that the label's move and resize steps draw into, and the window repaints the changed objects;
// the rubber band and the dragged guide or margin line are drawn over the label by
// PaintDragFeedback while they last, the lines inverting what lies under them.
#include "view/voraView.h"

#include "core/HelpUtilities.h"
#include "core/PositionDisplay.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/LabelStockLayout.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TOleObject.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/common/TMyUIHandle.h"
#include "platform/GdiTypes.h"
#include "platform/KeyState.h"
#include "platform/TMemoryDC.h"
#include "platform/TOcPart.h"
#include "platform/ui/AreaScroller.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"
#include "view/ViewMouseRules.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

using namespace ViewMouse;

// The guide and margin lines reach across any window.
constexpr int kLineReach = 9999;
// Half the height of the band repainted where a guide line was taken away.
constexpr int kGuideBand = 3;
// The rubber band: a dashed frame of one pixel, every handle bit, no anchor.
constexpr int kBandStyle = TMyUIHandle::kDashFramed;
constexpr int kBandThickness = 1;
constexpr unsigned char kBandMask = 255;
// A diagonal line is sized by its top-right handle.
constexpr int kDiagonalHandle = 2;

TPoint ClientPoint(const QPointF& position) { return TPoint(position.toPoint().x(), position.toPoint().y()); }

// The label works in scrolled coordinates and the mouse in window ones: adding the scroller offset
// takes a window point to the label, Minus brings it back. With an offset of (100, 0), window
// point (10, 20) is (110, 20) for the label.
TPoint Plus(const TPoint& point, const TSize& size) { return TPoint(point.x + size.cx, point.y + size.cy); }
TPoint Minus(const TPoint& point, const TSize& size) { return TPoint(point.x - size.cx, point.y - size.cy); }
TSize Between(const TPoint& from, const TPoint& to) { return TSize(to.x - from.x, to.y - from.y); }
// Subtracts the offset, so it takes a label rectangle into the window: a left edge of 120 with an
// offset of 100 becomes 20. FinishDrag passes the negated offset to go the other way.
TRect Shifted(const TRect& rect, const TSize& by) {
  return TRect(rect.left - by.cx, rect.top - by.cy, rect.right - by.cx, rect.bottom - by.cy);
}
// Orders two corners given in any order: a drag from (50, 40) back to (20, 60) gives (20, 40, 50,
// 60).
TRect Normalised(const TPoint& a, const TPoint& b) {
  return TRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

// Qt leaves the button just released out of buttons(), so the flags of a left release do not carry
// MK_LBUTTON.
unsigned KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned flags = 0;
  if (buttons.testFlag(Qt::LeftButton))
    flags |= voraView::MK_LBUTTON;
  if (buttons.testFlag(Qt::RightButton))
    flags |= voraView::MK_RBUTTON;
  if (modifiers.testFlag(Qt::ShiftModifier))
    flags |= voraView::MK_SHIFT;
  if (modifiers.testFlag(Qt::ControlModifier))
    flags |= voraView::MK_CONTROL;
  return flags;
}

}  // namespace

bool voraView::AltHeld() { return KeyState::IsAltHeld(); }

// --- Recurring steps -----------------------------------------------------------------------------

TRect voraView::SelectionFrame() { return Shifted(GetLabel().GetSelRect(1), GetScrollerSize()); }

// A nonzero StickyTool is itself the state to return to, so the same tool is ready for the next
// object; 0 lets the selection decide.
int voraView::ToolOrSelected() const { return StickyTool ? StickyTool : SelectOrSelected(); }

// An existing context is kept. DragDC also serves as the sign of a drag in progress: without it
// EvMouseMove neither moves nor resizes, and EvLButtonUp has no drag to finish.
void voraView::CreateDragDC() {
  if (!DragDC)
    DragDC = std::make_unique<TMemoryDC>();
}

void voraView::DeleteDragDC() { DragDC.reset(); }

// Each marker is at least one pixel long, so an empty span still shows: left 40 and right 40 give
// a length of 1.
void voraView::DrawRulerMarkers(const TRect& span) {
  if (ViewChildFrame* child = ViewData.GetChild()) {
    child->DrawMarker(true, span.left, std::max(1, span.right - span.left));
    child->DrawMarker(false, span.top, std::max(1, span.bottom - span.top));
  }
}

void voraView::MarkSelectionOnRulers() { DrawRulerMarkers(Shifted(GetLabel().GetSelRect(0), GetScrollerSize())); }

// Called when the editor answers a key or a click with something other than oseContinue. State
// must leave StateTextEdit here, or later presses would still be handled as if a text were being
// edited.
void voraView::EndInPlaceEditing() {
  GetLabel().EndOnScreenEdit();
  State = ToolOrSelected();
}

// Draws from State, DragRect, DragPoint and Action alone. The mouse handlers therefore only update
// these and invalidate the window; nothing has to be erased by hand.
void voraView::PaintDragFeedback(TDC& dc) {
  if (AppServices().GetBusyCount() != 0)
    return;
  switch (State) {
  case StateBand:
  case StateZoomBand:
  case StateAddBand: TMyUIHandle(DragRect, kBandStyle, kBandThickness, kBandMask).Paint(dc); return;
  default: break;
  }
  const bool guideLine = State == StateHorzGuide || State == StateVertGuide;
  const bool marginLine = MarginMode && Action && GetLabel().GetStockLayout().IsStocking();
  if (!guideLine && !marginLine)
    return;
  // The context belongs to the caller, so the previous drawing mode is kept and put back at the
  // end.
  const int mode = dc.SetROP2(Gdi::R2_NOT);
  if (State == StateHorzGuide) {
    dc.MoveTo(TPoint(0, DragPoint.y));
    dc.LineTo(TPoint(kLineReach, DragPoint.y));
  } else if (State == StateVertGuide) {
    dc.MoveTo(TPoint(DragPoint.x, 0));
    dc.LineTo(TPoint(DragPoint.x, kLineReach));
  } else {
    dc.SelectStockObject(Gdi::NULL_BRUSH);
    GetLabel().GetStockLayout().PaintLine(dc, Action);
    dc.RestoreBrush();
  }
  dc.SetROP2(mode);
}

// --- Qt's mouse events ---------------------------------------------------------------------------

void voraView::mousePressEvent(QMouseEvent* event) {
  // The right button does nothing on the press; its work is done on the release, in
  // mouseReleaseEvent.
  if (event->button() == Qt::LeftButton)
    EvLButtonDown(KeyFlags(event->buttons(), event->modifiers()), ClientPoint(event->position()));
}

void voraView::mouseMoveEvent(QMouseEvent* event) {
  EvMouseMove(KeyFlags(event->buttons(), event->modifiers()), ClientPoint(event->position()));
}

void voraView::mouseReleaseEvent(QMouseEvent* event) {
  const unsigned flags = KeyFlags(event->buttons(), event->modifiers());
  if (event->button() == Qt::LeftButton)
    EvLButtonUp(flags, ClientPoint(event->position()));
  else if (event->button() == Qt::RightButton)
    EvRButtonUp(flags, ClientPoint(event->position()));
}

// Qt sends this event in place of the second press, so EvLButtonDown sees only the first click of
// the pair.
void voraView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton)
    EvLButtonDblClk(KeyFlags(event->buttons(), event->modifiers()), ClientPoint(event->position()));
}

void voraView::wheelEvent(QWheelEvent* event) {
  EvMouseWheel(KeyFlags(event->buttons(), event->modifiers()), event->angleDelta().y(),
               ClientPoint(event->position()));
  event->accept();
}

// --- Left-button press ---------------------------------------------------------------------------

void voraView::EvLButtonDown(unsigned flags, const TPoint& clientPoint) {
  // A copy, because PressOnAction and CreateByShapeTool may shift the point to where the drag
  // really starts.
  TPoint p = clientPoint;
  if (!hasFocus())
    setFocus(Qt::MouseFocusReason);
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  // Margin mode comes first and returns, so that while it is on a press reaches neither the
  // objects nor the creation tools.
  if (MarginMode == 1) {
    PressMarginLine(p);
    return;
  }
  // Panning needs only its starting point. No DragDC is made, so the release changes nothing, and
  // panning lasts until the space bar is let go (EvKeyUp).
  if (bPanning) {
    DragPoint = DragStart = p;
    return;
  }
  // Taken before anything below changes the selection; the creation methods use it to repaint the
  // place the old selection's frame occupied.
  const TRect r0 = SelectionFrame();
  CreateDragDC();
  DragPoint = DragStart = p;
  DragRect = TRect(p.x, p.y, p.x, p.y);
  const bool d = CanDesign(false, false);
  const bool shift = flags & MK_SHIFT;

  // A click the editor keeps ends the handling here. Any other answer closes the editor, and the
  // press goes on with the state EndInPlaceEditing has set. Under the zoom tool the editor stays
  // open, and FinishDrag returns to it after the zoom.
  if (TOnScreenEdit* editor = label.GetOnScreenEdit(); editor && State != StateZoomTool) {
    if (editor->ProcessClick(label.GetScreenXY().DPtoLP(Plus(p, o))) == oseContinue)
      return;
    EndInPlaceEditing();
  }

  if (State == StateSelect || State == StateSelected) {
    if (!d)
      return;
    Action = label.GetAction(Plus(p, o));
    // With Shift a press on an object does not start a move. It counts as a press on nothing,
    // which keeps the selection and starts StateAddBand below.
    if (shift && Action == TLabel::kActionMove)
      Action = TLabel::kActionNone;
    // This may change State, and the switch below acts on the new value within the same press. A
    // press on an empty place, for one, turns StateSelected into StateSelect and so starts a plain
    // band.
    PressOnAction(p, shift);
  }
  switch (State) {
  case StateSelect:
    if (!d)
      return;
    State = StateBand;
    break;
  case StateSelected:
    if (!d)
      return;
    // The nine actions from kActionFirstHandle on are the sizing handles, the same range
    // PressOnAction tests. Any other action leaves the state as it is.
    if (Action == TLabel::kActionNone)
      State = StateAddBand;
    else if (Action == TLabel::kActionMove)
      State = StateMoving;
    else if (Action >= TLabel::kActionFirstHandle && Action <= TLabel::kActionFirstHandle + 8)
      State = StateResizing;
    else
      break;
    break;
  case StateZoomTool:
    State = StateZoomBand;
    break;
  case StateAnchorPick:
    label.SetNewAnchor(Plus(p, o));
    State = StateSelected;
    break;
  // Reached with a guide state already set, or right after PressOnAction has picked up an existing
  // line. Action is derived from State, so both ways leave the two in agreement for the cursor.
  case StateHorzGuide:
  case StateVertGuide:
    Action = State == StateHorzGuide ? TLabel::kActionHorizontalGuideLine : TLabel::kActionVerticalGuideLine;
    EvSetCursor();
    MarkModified();
    break;
  // The remaining states are looked up in the tool table. Each creation method reads State to
  // learn its tool and then sets the state that follows.
  default:
    switch (ToolOf(State).group) {
    case ToolGroup::Shape: CreateByShapeTool(p, r0); break;
    case ToolGroup::Text: CreateByTextTool(p, r0); break;
    case ToolGroup::PictureOrBarcode: CreateByPictureTool(p, r0); break;
    case ToolGroup::None: break;
    }
    break;
  }
  Invalidate();
  label.ShowInfo(false);
}

// What a press in the idle states does by the action under it (before the state changes).
void voraView::PressOnAction(TPoint& p, bool shift) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  if (Action == TLabel::kActionNone) {
    // Without Shift the old selection is dropped and the caller starts a new band; with Shift it
    // stays, and the caller starts a band that adds to it.
    if (!label.GetLSelRect().IsNull() && !shift) {
      label.Unselect();
      SelectedPart = nullptr;
      State = StateSelect;
    }
  } else if (Action == TLabel::kActionMove) {
    // The move is a change once the release finds something moved.
    label.PrepareForMove();
    MarkSelectionOnRulers();
  } else if (Action >= TLabel::kActionFirstHandle && Action <= TLabel::kActionFirstHandle + 8) {
    if (KeyState::IsCtrlHeld()) {
      // The caller's switch handles this state at once: the anchor is set at this very point and
      // the state returns to StateSelected, so no drag follows.
      State = StateAnchorPick;
      MarkModified();
    } else {
      label.PrepareForResize(Plus(p, o));
      // The drag is measured from the edge, not from where in the handle the pointer fell. With
      // the edge at 100, a press at 103 and a later snap to 120, the change is 20 and the edge
      // lands on 120; measured from 103 it would stop at 117.
      p = Minus(DraggedEdgePoint(Action, label.GetSelRect(0), Plus(p, o)), o);
      DragPoint = DragStart = p;
      DragRect = TRect(p.x, p.y, p.x, p.y);
    }
  } else if (Action == TLabel::kActionHorizontalGuideLine || Action == TLabel::kActionVerticalGuideLine) {
    // The line leaves the label for the length of the drag and is drawn only as feedback at
    // DragPoint. A release inside the window adds it again at the new place; a release outside
    // leaves it deleted.
    label.DeleteGuideLine(label.GetScreenXY().DPtoLP(Plus(p, o)));
    State = Action == TLabel::kActionHorizontalGuideLine ? StateHorzGuide : StateVertGuide;
    MarkModified();
  }
}

void voraView::PressMarginLine(const TPoint& p) {
  TLabel& label = GetLabel();
  Action = label.GetAction(Plus(p, GetScrollerSize()));
  if (Action == TLabel::kActionNone)
    return;
  CreateDragDC();
  DragPoint = DragStart = p;
  // The layout is saved before stocking begins. State is not touched: a margin drag is known by
  // Action together with IsStocking(), which the move, the release and the painting all test.
  label.GetStockLayout().SaveStock(Action);
  label.GetStockLayout().PrepareForStocking();
  Invalidate();
}

// --- Creation by tool ----------------------------------------------------------------------------

void voraView::CreateByShapeTool(TPoint& p, const TRect& r0) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  // Kept because State is overwritten below while the tool is still needed for the diagonal line
  // and the pointer offset.
  const int tool = State;
  if (!StickyTool)
    AppServices().CheckSelect();
  TPoint at = Plus(p, o);
  // A negative result means nothing was added: the tool stays if it is sticky, otherwise the view
  // goes back to selecting.
  if (label.AddNew(ToolOf(tool).kind, at, ToolOf(tool).flags, 0) < 0) {
    State = StickyTool ? StickyTool : StateSelect;
    return;
  }
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  if (label.GetSelectedObjects().empty()) {
    State = StickyTool ? StickyTool : StateSelected;
    return;
  }
  TObject* created = label.GetSelectedObjects().front();
  if (tool == StateDiagonalLineTool && created->Kind == TObject::KindLine) {
    static_cast<TRectangle*>(created)->SetIsDiagonalLine(true);
    created->ResizeHandle = kDiagonalHandle;
  }
  // An object that arrives in its sizing state is sized by the same press: the pointer is put on
  // its handle and the view enters StateResizing while the button is still down.
  if (created->SelState == TObject::Resizing) {
    Kept.Forget();
    // Painted at once rather than queued, so that the new object is on the screen before the
    // pointer jumps to it.
    viewport()->repaint();
    const TRect size = label.GetSelRect(0);
    const TSize offset = SizingPointerOffset(tool, TSize(size.right - size.left, size.bottom - size.top));
    QCursor::setPos(QCursor::pos() + QPoint(offset.cx, offset.cy));
    // The point follows the pointer by the same offset, or the jump itself would count as sizing.
    // A press at (100, 50) with an offset of (30, 20) starts the drag at (130, 70).
    p = TPoint(p.x + offset.cx, p.y + offset.cy);
    Action = label.GetAction(Plus(p, o));
    EvSetCursor();
    DragPoint = DragStart = p;
    DragRect = TRect(p.x, p.y, p.x, p.y);
    State = StateResizing;
  } else {
    State = StickyTool ? StickyTool : StateSelected;
  }
  MarkModified();
}

void voraView::CreateByTextTool(const TPoint& p, const TRect& r0) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  TObject* clicked = label.GetClickedObject(Plus(p, o));
  // The plain text tool on an existing fixed text edits that text instead of adding a new one. The
  // test of Kind is also what makes the cast to TText below valid.
  if (State == StateTextTool && clicked && clicked->Kind == TObject::KindText && !clicked->GetVariable()) {
    label.EndOnScreenEdit();
    label.SetOnScreenEdit(
        std::make_unique<TOnScreenEdit>(&label, static_cast<TText*>(clicked), oseDesign, false));
    // The click that opened the editor is passed on to it, in the label's logical coordinates, as
    // later clicks are by EvLButtonDown.
    label.GetOnScreenEdit()->ProcessClick(label.GetScreenXY().DPtoLP(Plus(p, o)));
    State = StateTextEdit;
    if (!StickyTool)
      AppServices().CheckSelect();
    return;
  }
  if (!StickyTool)
    AppServices().CheckSelect();
  InvalidateRect(SelectionFrame());
  TPoint at = Plus(p, o);
  if (label.AddNew(TObject::KindText, at, State == StateVarTextTool ? 1 : 0, 0) < 0) {
    State = StickyTool ? StickyTool : StateSelect;
    return;
  }
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  // AddNew may have opened an editor for the new text; whether one exists decides between editing
  // and the usual return to the tool or the selection.
  State = label.GetOnScreenEdit() ? StateTextEdit : (StickyTool ? StickyTool : StateSelected);
  MarkModified();
}

void voraView::CreateByPictureTool(const TPoint& p, const TRect& r0) {
  TLabel& label = GetLabel();
  if (!StickyTool)
    AppServices().CheckSelect();
  InvalidateRect(SelectionFrame());
  TPoint at = Plus(p, GetScrollerSize());
  const Tool tool = ToolOf(State);
  // Counted beforehand because AddNew can return without an error and still have placed nothing;
  // only a changed count marks the document as modified.
  const size_t objects = label.GetObjects().size();
  if (label.AddNew(tool.kind, at, tool.flags, 0) < 0) {
    State = StickyTool ? StickyTool : StateSelect;
    return;
  }
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  // A dialog or wizard cancelled places nothing: the label is as it was.
  if (label.GetObjects().size() == objects) {
    State = StickyTool ? StickyTool : SelectOrSelected();
    return;
  }
  State = StickyTool ? StickyTool : StateSelected;
  MarkModified();
}

// --- Mouse move ----------------------------------------------------------------------------------

void voraView::EvMouseMove(unsigned flags, const TPoint& clientPoint) {
  TPoint p = clientPoint;
  TLabel& label = GetLabel();
  // The button is tested because the pointer also moves freely while the space bar is held. The
  // key handlers call this method too, with flags that never carry MK_LBUTTON.
  if (bPanning) {
    if (flags & MK_LBUTTON)
      Pan(p);
    return;
  }
  // Outside the window a band, a move or a creation tool scrolls the view by one unit for each
  // call. Alt suppresses it, since a move out of the window with Alt is a drop elsewhere.
  if (!InClient(p) && !AltHeld() && State != StateResizing && State != StateHorzGuide && State != StateVertGuide &&
      State != StateSelect && State != StateSelected)
    AutoScrollTowards(p);
  const TSize o = GetScrollerSize();
  if (!MarginMode) {
    if (State == StateResizing)
      p = Snapped(p);
    if (State == StateMoving) {
      // Worked out anew on each move from the whole distance since the press, so Ctrl may be
      // pressed or let go in the middle of a drag.
      const AxisLock lock = MoveAxisLock(Between(DragStart, p), flags & MK_CONTROL);
      bHorzOnly = lock.horizontalOnly;
      bVertOnly = lock.verticalOnly;
      if (bHorzOnly)
        p.y = DragStart.y;
      if (bVertOnly)
        p.x = DragStart.x;
    }
    switch (State) {
    case StateSelect:
    case StateSelected:
      Action = label.GetAction(Plus(p, o));
      DrawRulerMarkers(TRect(p.x, p.y, p.x + 1, p.y + 1));
      break;
    case StateBand:
    case StateZoomBand:
    case StateAddBand:
      DragPoint = p;
      DragRect = Normalised(DragStart, p);
      DrawRulerMarkers(DragRect);
      Invalidate();
      break;
    case StateMoving:
      if (DragDC && !InClient(p) && AltHeld()) {
        // Dragged out of the view with Alt: the selection stays and a drop elsewhere is decided.
        label.MoveBy(*DragDC, TSize(), false, false);
        DragPoint = DragStart;
        MarkSelectionOnRulers();
        MakeDragDropCursor(flags, p);
        Invalidate();
      } else if (DragDC) {
        // The pointer is back in the window or Alt was let go: the pending drop is called off and
        // the move goes on as usual.
        if (DragDropState != DropNone) {
          DragDropState = DropNone;
          EvSetCursor();
        }
        if (label.CanMove(Between(DragStart, p))) {
          // The distance is always the total from DragStart, not the step since the last move:
          // from 100 over 130 to 150 it passes 30, then 50. An empty size therefore puts the
          // selection back where it began.
          label.MoveBy(*DragDC, Between(DragStart, p), bHorzOnly, bVertOnly);
          DragPoint = p;
        } else {
          // A move that is not allowed sends the pointer back to the last accepted point: with
          // DragPoint at 80 and the pointer at 95 it goes 15 pixels left.
          QCursor::setPos(QCursor::pos() - QPoint(p.x - DragPoint.x, p.y - DragPoint.y));
        }
        MarkSelectionOnRulers();
        Invalidate();
      }
      break;
    case StateResizing:
      if (DragDC) {
        TSize change = Between(DragStart, p);
        label.ResizeBy(*DragDC, change);
        MarkSelectionOnRulers();
        Invalidate();
      }
      break;
    case StateTextTool:
    case StateVarTextTool:
    case StateParagraphTool:
    case StateVarParagraphTool:
    case StateRTFTool:
    case StateCurvedTextTool: DragPoint = p; break;
    case StateHorzGuide:
    case StateVertGuide:
      DragPoint = p;
      DrawRulerMarkers(TRect(p.x, p.y, p.x + 1, p.y + 1));
      Invalidate();
      break;
    default: break;
    }
  } else if (Action != TLabel::kActionNone && label.GetStockLayout().IsStocking()) {
    // Like MoveBy, this takes the whole distance since the press.
    label.GetStockLayout().UpdateStock(Action, Between(DragStart, p));
    Invalidate();
  }
  // Uses the point after snapping and axis lock, so the position shown is the one the drag works
  // with.
  MousePos = Plus(p, o);
  ShowMousePos();
  // Qt asks no cursor of the window as the mouse moves: the view sets it for the point.
  EvSetCursor();
}

void voraView::Pan(const TPoint& p) {
  // Whole scroll units only; the division drops the rest, which stays in the distance to DragPoint
  // for the next move. With an XUnit of 10 and the pointer 27 pixels to the right, dx is 2,
  // DragPoint advances by 20 and 7 pixels are carried over.
  const int dx = (p.x - DragPoint.x) / Scroller->XUnit;
  const int dy = (p.y - DragPoint.y) / Scroller->YUnit;
  if (dx == 0 && dy == 0)
    return;
  // Subtracted, so that the label follows the pointer: dragging to the right shows what lies
  // further left.
  Scroller->ScrollTo(Scroller->XPos - dx, Scroller->YPos - dy);
  UpdateRulers();
  DragPoint = TPoint(DragPoint.x + dx * Scroller->XUnit, DragPoint.y + dy * Scroller->YUnit);
  GetLabel().UpdateOrg();
  Invalidate();
}

void voraView::AutoScrollTowards(const TPoint& p) {
  const TRect client = GetClientRect();
  // One unit towards the side the pointer has left by, 0 while it is within the width. The right
  // and bottom edges already count as outside.
  const int32_t x = Scroller->XPos + (p.x < client.left ? -1 : p.x >= client.right ? 1 : 0);
  const int32_t y = Scroller->YPos + (p.y < client.top ? -1 : p.y >= client.bottom ? 1 : 0);
  const TPoint before(Scroller->XPos, Scroller->YPos);
  Scroller->ScrollTo(x, y);
  // DragStart is a window point and must travel with the scrolled contents: if XPos goes from 4 to
  // 5 with an XUnit of 10, an x of 200 becomes 190. The position is read back after ScrollTo, so
  // where the view did not scroll the start stays put.
  DragStart.x -= (Scroller->XPos - before.x) * Scroller->XUnit;
  DragStart.y -= (Scroller->YPos - before.y) * Scroller->YUnit;
  GetLabel().UpdateOrg();
  ForgetRulerMarkers();
  UpdateRulers();
}

void voraView::UpdateRulers() {
  ViewData.UpdateRulers(Scroller->XRange, Scroller->YRange, Scroller->XPos, Scroller->YPos);
}

// The corner being sized snaps to the guide lines, then on the axes left free to the grid.
TPoint voraView::Snapped(const TPoint& p) const {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  TLPoint q = label.GetScreenXY().DPtoLP(Plus(p, o));
  // Moves q itself and returns bits for the axes it fixed. With both fixed the grid is skipped;
  // otherwise the bits tell SnapToGrid which axes to leave alone.
  const int snapped = label.SnapToGuideLine(q);
  constexpr int kBothAxes = TLabel::kSnappedVertical | TLabel::kSnappedHorizontal;
  if (snapped != kBothAxes && DeskTop.IsSnapToGrid())
    label.SnapToGrid(q, snapped & TLabel::kSnappedHorizontal, snapped & TLabel::kSnappedVertical);
  return Minus(label.GetScreenXY().LPtoDP(q), o);
}

// --- Left-button release -------------------------------------------------------------------------

void voraView::EvLButtonUp(unsigned flags, const TPoint& clientPoint) {
  TPoint p = clientPoint;
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  // No move has come since the sizing began, and CreateByShapeTool may have moved the pointer
  // itself, so the pointer's real position is asked for instead of relying on the event's.
  if (State == StateResizing && DragPoint == DragStart) {
    const QPoint now = viewport()->mapFromGlobal(QCursor::pos());
    p = TPoint(now.x(), now.y());
  }
  // Comes before the test of DragDC, as ReleaseMarginLine checks for itself whether a line was
  // being dragged.
  if (MarginMode) {
    ReleaseMarginLine(p);
    return;
  }
  if (State == StateHorzGuide || State == StateVertGuide) {
    DeleteDragDC();
    DragPoint = p;
    if (InClient(p))
      label.AddGuideLine(State == StateHorzGuide, label.GetScreenXY().DPtoLP(Plus(p, o)));
    Invalidate();
    State = SelectOrSelected();
    return;
  }
  // The press began no drag, as when panning or after a click the in-place editor kept.
  if (!DragDC)
    return;
  if (State == StateResizing)
    p = Snapped(p);
  if (State == StateMoving) {
    // The lock is the one the last mouse move set; the release does not work it out again.
    if (bHorzOnly)
      p.y = DragStart.y;
    if (bVertOnly)
      p.x = DragStart.x;
    if (InClient(p) || !AltHeld()) {
      // If the final place is not allowed, the selection stays where the last accepted move put
      // it.
      if (label.CanMove(Between(DragStart, p)))
        label.MoveBy(*DragDC, Between(DragStart, p), bHorzOnly, bVertOnly);
      DragDropState = DropNone;
    } else {
      label.MoveBy(*DragDC, TSize(), false, false);
      MakeDragDropCursor(flags, p);
    }
  } else if (State == StateResizing) {
    TSize change = Between(DragStart, p);
    label.ResizeBy(*DragDC, change);
  }
  DragPoint = p;
  // Set before FinishDrag, which reads it for the band and the zoom rectangle. DragDC is released
  // only afterwards, because EndMoveResize still draws into it.
  DragRect = Normalised(DragStart, DragPoint);
  FinishDrag(flags);
  DeleteDragDC();
  // The drop lands where the pointer is, whatever axis a Ctrl-held move kept to.
  if (DragDropState != DropNone) {
    DoDragDrop(clientPoint);
    DrawRulerMarkers(TRect(p.x, p.y, p.x + 1, p.y + 1));
  }
  label.ShowInfo(true);
  Action = label.GetAction(Plus(p, o));
  EvSetCursor();
  Invalidate();
}

// The end of a band, a move, a resize or a zoom rectangle, by the state.
void voraView::FinishDrag(unsigned flags) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  // Negated because Shifted subtracts: the window rectangle becomes one in the label's scrolled
  // coordinates.
  const TRect band = Shifted(DragRect, TSize(-o.cx, -o.cy));
  switch (State) {
  case StateBand:
  case StateAddBand: {
    InvalidateRect(SelectionFrame());
    const int selected = label.Select(band, State == StateAddBand);
    if (selected < 1) {
      State = StateSelect;
    } else {
      State = StateSelected;
      // A part is remembered only when exactly one object is selected; with several there is no
      // single part to act on.
      SelectedPart = selected == 1 ? label.GetSelPart() : nullptr;
    }
    InvalidateRect(SelectionFrame());
    break;
  }
  case StateMoving:
  case StateResizing:
    // Invalidated before and after, since finishing the layout may change the frame.
    InvalidateRect(SelectionFrame());
    if (label.EndMoveResize(*DragDC))
      MarkModified();
    InvalidateRect(SelectionFrame());
    State = StickyTool ? StickyTool : StateSelected;
    // Cleared for the next move: KeyMove only adds to these flags, so a lock left over from the
    // mouse would also hold for the arrow keys.
    bHorzOnly = bVertOnly = false;
    break;
  case StateZoomBand: {
    constexpr int kZoomClick = 3;
    // Too thin in either direction counts as a click: 3 by 200 pixels zooms one step, 4 by 4 zooms
    // to the rectangle. After a click the zoom tool stays active; after a rectangle it is put
    // away.
    if (DragRect.right - DragRect.left <= kZoomClick || DragRect.bottom - DragRect.top <= kZoomClick) {
      if (AltHeld())
        CmZoomOut();
      else
        CmZoomIn();
      State = StateZoomTool;
    } else {
      TRect zoomed = band;
      label.Zoom(zoomed);
      Invalidate();
      ForgetRulerMarkers();
      // An editor left open under the zoom tool gets its state back, so typing can go on after the
      // zoom.
      State = label.GetOnScreenEdit() ? StateTextEdit : SelectOrSelected();
      AppServices().CheckSelect();
      StickyTool = 0;
    }
    break;
  }
  default: break;
  }
  (void)flags;
}

void voraView::ReleaseMarginLine(const TPoint& p) {
  TLabel& label = GetLabel();
  if (Action == TLabel::kActionNone || !label.GetStockLayout().IsStocking())
    return;
  label.GetStockLayout().UpdateStock(Action, Between(DragStart, p));
  label.GetStockLayout().EndStocking();
  DeleteDragDC();
  // A press and release at the same point is a click on the line, which toggles the gap; only a
  // real drag arranges the workplace anew.
  if (p == DragStart) {
    label.GetStockLayout().ToggleGap();
  } else {
    label.ArrangeWorkPlace(TLabel::FitNone);
    MarkModified();
  }
  Invalidate();
  // Ends the feedback line and keeps later mouse moves from updating the layout until another line
  // is pressed.
  Action = TLabel::kActionNone;
}

// --- Double click --------------------------------------------------------------------------------

void voraView::EvLButtonDblClk(unsigned flags, const TPoint& p) {
  TLabel& label = GetLabel();
  // Where designing is not allowed, a double click can still open the label's setup if CanDesign
  // grants it with its second argument set; otherwise it does nothing.
  if (!CanDesign(false, false)) {
    if (CanDesign(false, true))
      label.Setup();
    return;
  }
  if (State == StateZoomTool)
    return;
  TPoint at = Plus(p, GetScrollerSize());
  if (TOleObject* ole = label.OleObjectClicked(at)) {
    // No part runs here: the part is only selected and prepared.
    SelectedPart = ole->GetPart();
    ole->PrepareForEdit();
  } else {
    // The object's wizard may shrink or move it: the frame it had goes with the new one.
    const TRect before = SelectionFrame();
    // MK_KEYBOARD is set when EvKeyDown turned a key into this double click, and tells the label
    // that it did not come from the mouse.
    label.DblClick(at, (flags & MK_KEYBOARD) != 0, false);
    InvalidateRect(before);
    InvalidateRect(SelectionFrame());
  }
  // Refreshed here because the double click may have changed the document.
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(Document.IsDirty());
}
