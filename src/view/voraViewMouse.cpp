// Mouse editing of the design view: the press, move and release of the left button with their
// drags (rubber bands, moving, resizing, creating by tool, guide lines, the zoom rectangle,
// panning, margin lines), the double click, the context menus, the wheel, the cursor and the
// position display.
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
// Scroll lines of one wheel notch.
constexpr int kWheelLines = 3;
// The object menu's items sit 10 pixels up and left of the pointer.
constexpr int kObjectMenuShift = 10;
// The rubber band: a dashed frame of one pixel, every handle bit, no anchor.
constexpr int kBandStyle = TMyUIHandle::kDashFramed;
constexpr int kBandThickness = 1;
constexpr unsigned char kBandMask = 255;
// The verb popup of an OLE object's menu stands in place of this item.
constexpr int kOleVerbsItem = 24370;
// A diagonal line is sized by its top-right handle.
constexpr int kDiagonalHandle = 2;

TPoint ClientPoint(const QPointF& position) { return TPoint(position.toPoint().x(), position.toPoint().y()); }

TPoint Plus(const TPoint& point, const TSize& size) { return TPoint(point.x + size.cx, point.y + size.cy); }
TPoint Minus(const TPoint& point, const TSize& size) { return TPoint(point.x - size.cx, point.y - size.cy); }
TSize Between(const TPoint& from, const TPoint& to) { return TSize(to.x - from.x, to.y - from.y); }
TRect Shifted(const TRect& rect, const TSize& by) {
  return TRect(rect.left - by.cx, rect.top - by.cy, rect.right - by.cx, rect.bottom - by.cy);
}
TRect Normalised(const TPoint& a, const TPoint& b) {
  return TRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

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

// The program's cursor of a resource name: the system's where it has one of that meaning, else a
// cross with the tool's mark beside it. The I-beam (no name) is the system's.
QCursor ProgramCursor(const char* name) {
  struct Named {
    const char* name;
    Qt::CursorShape shape;
    const char* mark;
  };
  static constexpr std::array<Named, CursorCount - 1> kNamed{{
      {"IDC_RECTANGLE", Qt::BitmapCursor, "\u25a1"}, {"IDC_LINE", Qt::BitmapCursor, "/"},
      {"IDC_ELLIPSE", Qt::BitmapCursor, "\u25cb"}, {"IDC_INVERSE", Qt::BitmapCursor, "\u25a0"},
      {"IDC_TEXT", Qt::BitmapCursor, "T"}, {"IDC_PARAGRAPH", Qt::BitmapCursor, "\u00b6"},
      {"IDC_RTF", Qt::BitmapCursor, "R"}, {"IDC_GRAPHICS", Qt::BitmapCursor, "P"},
      {"IDC_BARCODE", Qt::BitmapCursor, "|||"}, {"IDC_ZOOM", Qt::BitmapCursor, "+"},
      {"IDC_UNZOOM", Qt::BitmapCursor, "\u2212"}, {"IDC_MOVE", Qt::SizeAllCursor, ""},
      {"IDC_DDMOVE", Qt::DragMoveCursor, ""}, {"IDC_DDCOPY", Qt::DragCopyCursor, ""},
      {"IDC_DDDELETE", Qt::BitmapCursor, "\u00d7"}, {"IDC_DDNO", Qt::ForbiddenCursor, ""},
      {"IDC_HAND", Qt::OpenHandCursor, ""}, {"IDC_SPLITH", Qt::SplitHCursor, ""},
      {"IDC_SPLITV", Qt::SplitVCursor, ""}, {"IDC_CURVEDT", Qt::BitmapCursor, "~"},
  }};
  const auto found = std::find_if(kNamed.begin(), kNamed.end(),
                                  [name](const Named& named) { return qstrcmp(named.name, name) == 0; });
  if (found == kNamed.end())
    return QCursor(Qt::IBeamCursor);
  if (found->shape != Qt::BitmapCursor)
    return QCursor(found->shape);
  constexpr int kSize = 32;
  constexpr int kArm = 7;
  constexpr int kHot = kArm + 1;
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawLine(0, kHot, 2 * kArm + 2, kHot);
  painter.drawLine(kHot, 0, kHot, 2 * kArm + 2);
  painter.drawText(QRect(kHot + 3, kHot + 3, kSize - kHot - 3, kSize - kHot - 3), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(found->mark));
  painter.end();
  return QCursor(picture, kHot, kHot);
}

Qt::CursorShape SizingCursor(int handle) {
  switch (handle) {
  case 0:
  case 8: return Qt::SizeFDiagCursor;
  case 2:
  case 6: return Qt::SizeBDiagCursor;
  case 1:
  case 7: return Qt::SizeVerCursor;
  default: return Qt::SizeHorCursor;
  }
}

}  // namespace

bool voraView::AltHeld() { return KeyState::IsAltHeld(); }

void voraView::LoadCursors() {
  for (int index = 0; index < kCursorCount; ++index)
    Cursors[index] = ProgramCursor(CursorResource(index));
}

// --- Recurring steps -----------------------------------------------------------------------------

TRect voraView::SelectionFrame() { return Shifted(GetLabel().GetSelRect(1), GetScrollerSize()); }

int voraView::ToolOrSelected() const { return StickyTool ? StickyTool : SelectOrSelected(); }

void voraView::CreateDragDC() {
  if (!DragDC)
    DragDC = std::make_unique<TMemoryDC>();
}

void voraView::DeleteDragDC() { DragDC.reset(); }

void voraView::DrawRulerMarkers(const TRect& span) {
  if (ViewChildFrame* child = ViewData.GetChild()) {
    child->DrawMarker(true, span.left, std::max(1, span.right - span.left));
    child->DrawMarker(false, span.top, std::max(1, span.bottom - span.top));
  }
}

void voraView::MarkSelectionOnRulers() { DrawRulerMarkers(Shifted(GetLabel().GetSelRect(0), GetScrollerSize())); }

void voraView::EndInPlaceEditing() {
  GetLabel().EndOnScreenEdit();
  State = ToolOrSelected();
}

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
  const bool marginLine = MarginMode && Action && GetLabel().IsStocking();
  if (!guideLine && !marginLine)
    return;
  const int mode = dc.SetROP2(Gdi::R2_NOT);
  if (State == StateHorzGuide) {
    dc.MoveTo(TPoint(0, DragPoint.y));
    dc.LineTo(TPoint(kLineReach, DragPoint.y));
  } else if (State == StateVertGuide) {
    dc.MoveTo(TPoint(DragPoint.x, 0));
    dc.LineTo(TPoint(DragPoint.x, kLineReach));
  } else {
    dc.SelectStockObject(Gdi::NULL_BRUSH);
    GetLabel().PaintLine(dc, Action);
    dc.RestoreBrush();
  }
  dc.SetROP2(mode);
}

// --- Qt's mouse events ---------------------------------------------------------------------------

void voraView::mousePressEvent(QMouseEvent* event) {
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
  TPoint p = clientPoint;
  if (!hasFocus())
    setFocus(Qt::MouseFocusReason);
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  if (MarginMode == 1) {
    PressMarginLine(p);
    return;
  }
  if (bPanning) {
    DragPoint = DragStart = p;
    return;
  }
  const TRect r0 = SelectionFrame();
  CreateDragDC();
  DragPoint = DragStart = p;
  DragRect = TRect(p.x, p.y, p.x, p.y);
  const bool d = CanDesign(false, false);
  const bool shift = flags & MK_SHIFT;

  if (TOnScreenEdit* editor = label.GetOnScreenEdit(); editor && State != StateZoomTool) {
    if (editor->ProcessClick(label.GetScreenXY().DPtoLP(Plus(p, o))) == oseContinue)
      return;
    EndInPlaceEditing();
  }

  if (State == StateSelect || State == StateSelected) {
    if (!d)
      return;
    Action = label.GetAction(Plus(p, o));
    if (shift && Action == TLabel::kActionMove)
      Action = TLabel::kActionNone;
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
  case StateHorzGuide:
  case StateVertGuide:
    Action = State == StateHorzGuide ? TLabel::kActionHorizontalGuideLine : TLabel::kActionVerticalGuideLine;
    EvSetCursor();
    MarkModified();
    break;
  default:
    switch (ToolOf(State).group) {
    case ToolGroup::Shape: CreateByShapeTool(p, r0); break;
    case ToolGroup::Text: CreateByTextTool(p, r0); break;
    case ToolGroup::PictureOrBarcode: CreateByPictureTool(p, r0); break;
    case ToolGroup::None: break;
    }
    break;
  }
  viewport()->update();
  label.ShowInfo(false);
}


// What a press in the idle states does by the action under it (before the state changes).
void voraView::PressOnAction(TPoint& p, bool shift) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  if (Action == TLabel::kActionNone) {
    if (!label.GetLSelRect().IsNull() && !shift) {
      label.Unselect();
      SelectedPart = nullptr;
      State = StateSelect;
    }
  } else if (Action == TLabel::kActionMove) {
    label.PrepareForMove();
    MarkModified();
    MarkSelectionOnRulers();
  } else if (Action >= TLabel::kActionFirstHandle && Action <= TLabel::kActionFirstHandle + 8) {
    if (KeyState::IsCtrlHeld()) {
      State = StateAnchorPick;
    } else {
      label.PrepareForResize(Plus(p, o));
      p = Minus(DraggedEdgePoint(Action, label.GetSelRect(0), Plus(p, o)), o);
      DragPoint = DragStart = p;
      DragRect = TRect(p.x, p.y, p.x, p.y);
    }
    MarkModified();
  } else if (Action == TLabel::kActionHorizontalGuideLine || Action == TLabel::kActionVerticalGuideLine) {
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
  label.SaveStock(Action);
  label.PrepareForStocking();
  viewport()->update();
}

// --- Creation by tool ----------------------------------------------------------------------------

void voraView::CreateByShapeTool(TPoint& p, const TRect& r0) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  const int tool = State;
  if (!StickyTool)
    AppServices().CheckSelect();
  TPoint at = Plus(p, o);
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
  if (created->SelState == TObject::Resizing) {
    viewport()->repaint();
    const TRect size = label.GetSelRect(0);
    const TSize offset = SizingPointerOffset(tool, TSize(size.right - size.left, size.bottom - size.top));
    QCursor::setPos(QCursor::pos() + QPoint(offset.cx, offset.cy));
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
  if (State == StateTextTool && clicked && clicked->Kind == TObject::KindText && !clicked->GetVariable()) {
    label.EndOnScreenEdit();
    label.SetOnScreenEdit(
        std::make_unique<TOnScreenEdit>(&label, static_cast<TText*>(clicked), oseDesign, false));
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
  if (label.AddNew(tool.kind, at, tool.flags, 0) < 0) {
    State = StickyTool ? StickyTool : StateSelect;
    return;
  }
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  State = StickyTool ? StickyTool : StateSelected;
  MarkModified();
}

// --- Mouse move ----------------------------------------------------------------------------------

void voraView::EvMouseMove(unsigned flags, const TPoint& clientPoint) {
  TPoint p = clientPoint;
  TLabel& label = GetLabel();
  if (bPanning) {
    if (flags & MK_LBUTTON)
      Pan(p);
    return;
  }
  if (!InClient(p) && !AltHeld() && State != StateResizing && State != StateHorzGuide && State != StateVertGuide &&
      State != StateSelect && State != StateSelected)
    AutoScrollTowards(p);
  const TSize o = GetScrollerSize();
  if (!MarginMode) {
    if (State == StateResizing)
      p = Snapped(p);
    if (State == StateMoving) {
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
      viewport()->update();
      break;
    case StateMoving:
      if (DragDC && (InClient(p) || !AltHeld())) {
        if (label.CanMove(Between(DragStart, p))) {
          label.MoveBy(*DragDC, Between(DragStart, p), bHorzOnly, bVertOnly);
          DragPoint = p;
        } else {
          QCursor::setPos(QCursor::pos() - QPoint(p.x - DragPoint.x, p.y - DragPoint.y));
        }
        MarkSelectionOnRulers();
        viewport()->update();
      }
      break;
    case StateResizing:
      if (DragDC) {
        TSize change = Between(DragStart, p);
        label.ResizeBy(*DragDC, change);
        MarkSelectionOnRulers();
        viewport()->update();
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
      viewport()->update();
      break;
    default: break;
    }
  } else if (Action != TLabel::kActionNone && label.IsStocking()) {
    label.UpdateStock(Action, Between(DragStart, p));
    viewport()->update();
  }
  MousePos = Plus(p, o);
  ShowMousePos();
  // Qt asks no cursor of the window as the mouse moves: the view sets it for the point.
  EvSetCursor();
}

void voraView::Pan(const TPoint& p) {
  const int dx = (p.x - DragPoint.x) / Scroller->XUnit;
  const int dy = (p.y - DragPoint.y) / Scroller->YUnit;
  if (dx == 0 && dy == 0)
    return;
  Scroller->ScrollTo(Scroller->XPos - dx, Scroller->YPos - dy);
  UpdateRulers();
  DragPoint = TPoint(DragPoint.x + dx * Scroller->XUnit, DragPoint.y + dy * Scroller->YUnit);
  GetLabel().UpdateOrg();
  viewport()->update();
}

void voraView::AutoScrollTowards(const TPoint& p) {
  const TRect client = GetClientRect();
  const int32_t x = Scroller->XPos + (p.x < client.left ? -1 : p.x >= client.right ? 1 : 0);
  const int32_t y = Scroller->YPos + (p.y < client.top ? -1 : p.y >= client.bottom ? 1 : 0);
  const TPoint before(Scroller->XPos, Scroller->YPos);
  Scroller->ScrollTo(x, y);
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
  if (State == StateResizing && DragPoint == DragStart) {
    const QPoint now = viewport()->mapFromGlobal(QCursor::pos());
    p = TPoint(now.x(), now.y());
  }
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
  if (!DragDC)
    return;
  if (State == StateResizing)
    p = Snapped(p);
  if (State == StateMoving) {
    if (bHorzOnly)
      p.y = DragStart.y;
    if (bVertOnly)
      p.x = DragStart.x;
    if (InClient(p) || !AltHeld()) {
      if (label.CanMove(Between(DragStart, p)))
        label.MoveBy(*DragDC, Between(DragStart, p), bHorzOnly, bVertOnly);
      DragDropState = 0;
    } else {
      label.MoveBy(*DragDC, TSize(), false, false);
    }
  } else if (State == StateResizing) {
    TSize change = Between(DragStart, p);
    label.ResizeBy(*DragDC, change);
  }
  DragPoint = p;
  DragRect = Normalised(DragStart, DragPoint);
  FinishDrag(flags);
  DeleteDragDC();
  DragDropState = 0;
  label.ShowInfo(true);
  Action = label.GetAction(Plus(p, o));
  EvSetCursor();
  viewport()->update();
}

// The end of a band, a move, a resize or a zoom rectangle, by the state.
void voraView::FinishDrag(unsigned flags) {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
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
      SelectedPart = selected == 1 ? label.GetSelPart() : nullptr;
    }
    InvalidateRect(SelectionFrame());
    break;
  }
  case StateMoving:
  case StateResizing:
    InvalidateRect(SelectionFrame());
    label.EndMoveResize(*DragDC);
    InvalidateRect(SelectionFrame());
    State = StickyTool ? StickyTool : StateSelected;
    bHorzOnly = bVertOnly = false;
    break;
  case StateZoomBand: {
    constexpr int kZoomClick = 3;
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
  if (Action == TLabel::kActionNone || !label.IsStocking())
    return;
  label.UpdateStock(Action, Between(DragStart, p));
  label.EndStocking();
  DeleteDragDC();
  if (p == DragStart) {
    label.ToggleGap();
  } else {
    label.ArrangeWorkPlace(TLabel::FitNone);
    MarkModified();
  }
  Invalidate();
  Action = TLabel::kActionNone;
}

// --- Double click --------------------------------------------------------------------------------

void voraView::EvLButtonDblClk(unsigned flags, const TPoint& p) {
  TLabel& label = GetLabel();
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
    label.DblClick(at, (flags & MK_KEYBOARD) != 0, false);
  }
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(Document.IsDirty());
}

// --- Right-button release and the context menus --------------------------------------------------

void voraView::EvRButtonUp(unsigned flags, const TPoint& p) {
  if (MarginMode || bPanning)
    return;
  switch (State) {
  case StateBand:
  case StateMoving:
  case StateResizing:
  case StateZoomBand:
  case StateAddBand: EvLButtonUp(flags, p); break;
  default: break;
  }
  if (!CanDesign(false, false))
    return;
  TLabel& label = GetLabel();
  const TPoint at = Plus(p, GetScrollerSize());
  ContextPoint = p;
  ContextObject = nullptr;
  const QPoint screen = viewport()->mapToGlobal(QPoint(p.x, p.y));
  if (TOleObject* ole = label.OleObjectClicked(at)) {
    SelectedPart = ole->GetPart();
    if (!SelectedPart)
      return;
    ShowContextMenu(MenuOleObject, screen, 0);
  } else if (TObject* object = label.GetClickedObject(at)) {
    ShowContextMenu(ContextMenuFor(false, object->Kind, 0), screen - QPoint(kObjectMenuShift, kObjectMenuShift),
                    object->Kind);
    ContextObject = object;
  } else {
    ShowContextMenu(ContextMenuFor(false, 0, label.GetAction(at)), screen, 0);
  }
}

QMenu* voraView::GetContextMenu() const { return ContextMenu.get(); }

void voraView::ShowContextMenu(int id, const QPoint& screen, int objectKind) {
  Action = TLabel::kActionNone;
  const std::optional<std::vector<TModule::MenuItem>> items =
      ResourceModule ? ResourceModule->LoadMenu(id) : std::nullopt;
  if (!items)
    return;
  ContextMenu = std::make_unique<QMenu>(this);
  for (const TModule::MenuItem& item : *items) {
    if (item.command == 0) {
      ContextMenu->addSeparator();
    } else if (item.command == kOleVerbsItem && id == MenuOleObject) {
      // The part's verbs: none, as no part runs here.
      QMenu* verbs = ContextMenu->addMenu(SelectedPart->GetName() + QLatin1Char(' ') + ResourceText(kOleVerbsCaption));
      verbs->setEnabled(false);
    } else {
      QAction* action = ContextMenu->addAction(item.text);
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { EvCommand(command); });
    }
  }
  if (RemovesShapeItems(objectKind)) {
    for (const int position : kItemsRemovedForShapes) {
      const QList<QAction*> actions = ContextMenu->actions();
      if (position < actions.size())
        ContextMenu->removeAction(actions[position]);
    }
  }
  ContextMenu->popup(screen);
}

// --- The wheel -----------------------------------------------------------------------------------

void voraView::EvMouseWheel(unsigned flags, int delta, const TPoint&) {
  if (flags & MK_CONTROL) {
    if (delta > 0)
      GetLabel().ZoomIn(true);
    else
      GetLabel().ZoomOut(true);
    ForgetRulerMarkers();
    return;
  }
  const bool across = flags & MK_SHIFT;
  const int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int line = 0; line < kWheelLines; ++line) {
    if (across)
      EvHScroll(code);
    else
      EvVScroll(code);
  }
}

// --- The cursor ----------------------------------------------------------------------------------

bool voraView::EvSetCursor() {
  CursorInput input;
  input.state = State;
  input.action = Action;
  input.dragDropState = DragDropState;
  input.panning = bPanning;
  input.alt = AltHeld();
  const Tool tool = ToolOf(State);
  if (tool.kind == TObject::KindText || tool.kind == TObject::KindParagraph) {
    const TObject* under = GetLabel().GetClickedObject(Plus(DragPoint, GetScrollerSize()));
    input.overFixedText = under && under->Kind == tool.kind && !under->GetVariable();
  }
  const int cursor = CursorFor(input);
  if (cursor == kCursorArrow)
    viewport()->setCursor(Qt::ArrowCursor);
  else if (cursor >= kCursorSizing)
    viewport()->setCursor(SizingCursor(cursor - kCursorSizing));
  else if (cursor >= 0)
    viewport()->setCursor(Cursors[cursor]);
  return true;
}

int voraView::GetCursorIndex() const {
  const QCursor shown = viewport()->cursor();
  for (int index = 0; index < kCursorCount; ++index)
    if (Cursors[index].shape() == shown.shape() &&
        (shown.shape() != Qt::BitmapCursor || Cursors[index].pixmap().cacheKey() == shown.pixmap().cacheKey()))
      return index;
  return -1;
}

// --- The position display ------------------------------------------------------------------------

void voraView::ShowMousePos() {
  ViewChildFrame* child = ViewData.GetChild();
  if (!child)
    return;
  TLabel& label = GetLabel();
  const bool shift = KeyState::IsShiftHeld();
  ShownPosition position;
  if (State == StateMoving || State == StateResizing || shift || KeyState::IsCtrlHeld()) {
    const TLRect selection = label.GetLSelRect();
    position.x = selection.left * kCentimetresPerLabelUnit;
    position.y = selection.top * kCentimetresPerLabelUnit;
    if (State == StateResizing || shift) {
      position.width = selection.Width() * kCentimetresPerLabelUnit;
      position.height = selection.Height() * kCentimetresPerLabelUnit;
    }
  } else {
    const TLPoint at = label.GetScreenXY().DPtoLP(MousePos);
    position.x = at.x * kCentimetresPerLabelUnit;
    position.y = at.y * kCentimetresPerLabelUnit;
  }
  const ShownPosition shown = InDisplayUnit(position, Unit, TSize(label.GetResX(), label.GetResY()));
  const int kind = State == StateHorzGuide ? 2 : State == StateVertGuide ? 1 : 0;
  child->ShowMousePos(shown.x, shown.y, Unit, shown.width, shown.height, kind);
}

// --- Tool commands -------------------------------------------------------------------------------

bool voraView::ChooseTool(int state, int helpContext) {
  if (HelpInsteadOfCommand(GetHandle(), helpContext))
    return false;
  PrevState = State;
  State = state;
  StickyTool = KeyState::IsShiftHeld() ? state : 0;
  EvSetCursor();
  return true;
}

void voraView::CmObjectBox() {
  if (ChooseTool(StateRectangleTool, CmObjectBoxId))
    AppServices().CheckRect();
}

void voraView::CmObjectInverse() {
  if (ChooseTool(StateInverseTool, CmObjectInverseId))
    AppServices().CheckInverse();
}
