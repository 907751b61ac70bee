// Moving and resizing the selection with the mouse and the keyboard, snapping to the guide lines and
// the grid, and redrawing each step of the drag off-screen.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/common/TMyUIHandle.h"
#include "platform/DeviceRects.h"
#include "platform/EditWindow.h"
#include "platform/GdiObjects.h"
#include "platform/TMemoryDC.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Drags the selection in three stages. PrepareForMove or PrepareForResize records the undo step,
// saves the positions and marks the objects; MoveBy or ResizeBy then runs for each step and
// redraws the touched region through DrawMoveResizeRegion; EndMoveResize settles the objects and
// clears the drag state. The stages share the selection, DragStartRect and bEditRecorded, so they
// have to run in that order. Snapping tries the guide lines first and leaves the grid only the
// axes they did not fix.
bool IsHandle(int where) { return where != TMyUIHandle::kOutside && where != TMyUIHandle::kInside; }

// The grid line nearer to v of the two around it, counted from origin in steps of spacing; on a tie
// the one farther from the origin.
int32_t NearestGridLine(int32_t v, int32_t origin, int32_t spacing) {
  // Division rounds toward zero, so near lies between the origin and v on either side. With origin
  // 2 and spacing 10, v = 17 gives i = 1, near = 12 and far = 22, a tie that goes to 22. The
  // 64-bit type keeps the subtraction from overflowing; spacing must not be 0.
  const int64_t i = (int64_t{v} - origin) / spacing;
  const int64_t near = origin + i * spacing;
  const int64_t far = v >= origin ? near + spacing : near - spacing;
  return static_cast<int32_t>(std::llabs(v - far) <= std::llabs(v - near) ? far : near);
}

// The handle a member of a resized group is given for the handle that grabbed the group.
int MemberHandle(int grabbed) {
  // Handles 1 and 7 both become 7, the one the keyboard uses for height; 3 and 5 become 5, the one
  // for width; the others become 8.
  if (grabbed == 1 || grabbed == 7)
    return 7;
  if (grabbed == 3 || grabbed == 5)
    return 5;
  return 8;
}

}  // namespace

// Such objects may be in the selection, so the loops that move, resize or settle it ask this first
// and pass them over.
bool TLabelPrivate::staysInPlace(const TObject& object) { return object.bLocked || object.bMarkerLine; }

void TLabelPrivate::beginDrag(TObject& object, int state) {
  object.CreateObjectBitmap(nullptr, q().ScreenXY.LPtoDP(object.GetRect()), false, false);
  object.SelState = state;
  object.SavePosition();
}

// The undo records are taken before the loop touches an object, so they hold the state before the
// drag. A handle of -1 means a move and leaves ResizeHandle alone.
void TLabelPrivate::prepareEdit(int state, int handle) {
  DragStartRect = q().GetLSelRect();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().RecordChange(LabelUndoRing::kChangeChanged, Selection);
  bEditRecorded = true;
  for (TObject* object : Selection) {
    if (staysInPlace(*object))
      continue;
    beginDrag(*object, state);
    if (handle >= 0)
      object->ResizeHandle = handle;
  }
}

void TLabel::PrepareForMove() { d->prepareEdit(TObject::Moving, -1); }

// Two special points stand for keyboard resizing, which acts on the whole selection. With the
// mouse, the first selected object with a handle under the point becomes the only selected one; if
// there is none, the selection ends up empty.
void TLabel::PrepareForResize(const TPoint& point) {
  if (point == kKeyboardWidth || point == kKeyboardHeight) {
    d->prepareEdit(TObject::Resizing, point == kKeyboardWidth ? 5 : 7);
    return;
  }
  TObject* grabbed = nullptr;
  int handle = TMyUIHandle::kOutside;
  for (TObject* object : d->Selection) {
    if (TLabelPrivate::staysInPlace(*object) || object->IsGrouped())
      continue;
    handle = d->handleAt(*object, point);
    if (IsHandle(handle)) {
      grabbed = object;
      break;
    }
  }
  // Noted before Unselect, which would otherwise lose the selection that undo has to bring back.
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  if (!grabbed)
    return;
  auto* group = grabbed->Kind == TObject::KindGroup ? static_cast<TGroup*>(grabbed) : nullptr;
  if (group) {
    // The members change size along with the group, so they go into the same undo record.
    std::vector<TObject*> recorded{group};
    recorded.insert(recorded.end(), group->GetMembers().begin(), group->GetMembers().end());
    RecordChange(LabelUndoRing::kChangeGrabbed, recorded);
  } else {
    RecordChange(LabelUndoRing::kChangeGrabbed, *grabbed);
  }
  d->bEditRecorded = true;
  d->Selection.push_back(grabbed);
  d->beginDrag(*grabbed, TObject::Resizing);
  grabbed->ResizeHandle = handle;
  if (!group)
    return;
  // Members get a saved position and a handle but no drag bitmap, and they stay out of the
  // selection.
  for (TObject* member : group->GetMembers()) {
    member->SavePosition();
    member->ResizeHandle = MemberHandle(handle);
    member->SelState = TObject::Resizing;
  }
}

bool TLabel::CanMove(const TSize& displacement) {
  const TLSize delta = ScreenXY.DPtoLP(displacement);
  return std::all_of(d->Selection.begin(), d->Selection.end(), [&delta](TObject* o) { return o->CanMove(delta); });
}

void TLabel::MoveBy(TDC& dc, const TSize& displacement, bool keepVertical, bool keepHorizontal) {
  // Each step is measured from the start of the drag, not from the last step, so snapping does not
  // add up. If the mouse has gone 37 units and a guide line pulls the edge to 40, delta is 40.
  const TLPoint start = d->DragStartRect.TopLeft();
  TLPoint topLeft = start + ScreenXY.DPtoLP(displacement);
  TLRect moved(topLeft, d->DragStartRect.Size());
  const int snapped = SnapToGuideLine(moved);
  if (snapped)
    topLeft = moved.TopLeft();
  d->snapToGridAfterGuides(topLeft, snapped, keepVertical, keepHorizontal);
  const TLSize delta = topLeft - start;
  // Taken before the objects move, so that the redrawn region covers both the old place and the
  // new one.
  const TRect old = GetSelRect(1);
  for (TObject* object : d->Selection)
    if (!TLabelPrivate::staysInPlace(*object))
      object->MoveBy(delta);
  TRect region = United(old, GetSelRect(1));
  DrawMoveResizeRegion(dc, region);
}

void TLabelPrivate::showMoved(TDC& dc) {
  const TLRect area = q().ScreenXY.DPtoLP(q().GetSelRect(0));
  for (TObject* object : Selection)
    if (!staysInPlace(*object))
      object->Show(dc, area);
}

void TLabel::ResizeBy(TDC& dc, TSize& change) {
  const TLSize delta = ScreenXY.DPtoLP(change);
  // A copy, so the loop does not depend on what detaching and attaching do to the selection.
  const std::vector<TObject*> resized = d->Selection;
  d->showMoved(dc);
  const TRect old = GetSelRect(1);
  // Detached while its size changes, so that the objects list keeps its order by area.
  for (TObject* object : resized) {
    if (TLabelPrivate::staysInPlace(*object))
      continue;
    DetachObject(object, false);
    object->ResizeBy(delta);
    AttachObject(object);
  }
  const TRect now = GetSelRect(1);
  d->showMoved(dc);
  // Hands the caller the change as it comes back from label units, which rounding can make differ
  // from the pixels asked for.
  change = ScreenXY.LPtoDP(delta);
  TRect region = United(old, now);
  DrawMoveResizeRegion(dc, region);
}

// Returns false only when an undo step was recorded and then dropped because nothing had changed.
bool TLabel::EndMoveResize(TDC& dc) {
  const TLRect area = ScreenXY.DPtoLP(GetSelRect(0));
  const auto settle = [this](TObject& object) {
    ResizeBarcode(object);
    if (auto* line = dynamic_cast<TRectangle*>(&object); line && object.Kind == TObject::KindLine)
      line->bFlipped = false;
  };
  std::vector<TGroup*> groups;
  // A copy, because the loop erases group members from the selection itself.
  const std::vector<TObject*> selected = d->Selection;
  for (TObject* object : selected) {
    if (TLabelPrivate::staysInPlace(*object))
      continue;
    settle(*object);
    object->Show(dc, area);
    object->DestroyObjectBitmap();
    object->SetUnits();
    object->SelState = TObject::Selected;
    if (object->Kind == TObject::KindGroup) {
      auto* group = static_cast<TGroup*>(object);
      for (TObject* member : group->GetMembers()) {
        settle(*member);
        member->SetUnits();
        member->SelState = TObject::NotSelected;
        std::erase(d->Selection, member);
        if (member->bNeedsUpdate)
          member->Update();
      }
      groups.push_back(group);
    }
    if (object->bNeedsUpdate)
      object->Update();
  }
  // A new paragraph or rich text is recorded as added once its editor has given it a text.
  const bool waitsForEditor =
      !d->Selection.empty() && (d->Selection.back()->Kind == TObject::KindParagraph || d->Selection.back()->Kind == TObject::KindRichText);
  // While an editor is awaited the flag stays set through editNewText; it is cleared afterwards in
  // either case.
  if (d->bAddedObjectPending && !waitsForEditor) {
    d->bAddedObjectPending = false;
    RecordChange(LabelUndoRing::kChangeAdded, d->Selection);
  }
  d->editNewText();
  d->bAddedObjectPending = false;
  for (TGroup* group : groups)
    group->Select(1);
  RecheckElements();
  // A press or a key that left every object where it was is no change, and no step to undo.
  return !std::exchange(d->bEditRecorded, false) || !d->UndoRing.DropNewestIfUnchanged();
}

void TLabel::DrawMoveResizeRegion(TDC& dc, TRect& rect) {
  if (EditWindow* window = FindEditWindow(d->ParentWindow)) {
    const TSize scroll = GetScrollerSize();
    const TRect client = window->GetClientRect();
    // The region is in scrolled coordinates, so the client area is shifted to match: scrolled down
    // by 200, a client 600 high shows 200 to 800. The caller's rectangle is clipped too.
    rect = Intersected(rect, TRect(client.left + scroll.cx, client.top + scroll.cy, client.right + scroll.cx,
                                   client.bottom + scroll.cy));
  }
  if (IsEmpty(rect))
    return;
  const TPoint offset = Offset;
  // Puts the region's top left corner at (0, 0) of the bitmap. Offset, BitmapXY and CurrentXY are
  // borrowed from here on and must all be put back before the function returns.
  Offset = TPoint(-rect.left, -rect.top);
  TMemoryDC memory(&dc);
  memory.SelectObject(TBitmap(dc, rect.Width(), rect.Height()));
  memory.SelectObject(TPen::Null());
  memory.SelectObject(TBrush(DeskTop.clrBackground));
  // A rectangle drawn with the null pen comes out one pixel short each way, hence the added 1.
  memory.Rectangle(TRect(0, 0, rect.Width() + 1, rect.Height() + 1));
  // The whole label as the view shows it, then the objects being dragged, which Paint leaves out
  // under the bitmap transform.
  const TXY bitmapXY = BitmapXY;
  BitmapXY = ScreenXY;
  CurrentXY = &BitmapXY;
  Paint(memory, rect);
  PaintMovingObjects(memory, BitmapXY.DPtoLP(rect));
  CurrentXY = &ScreenXY;
  BitmapXY = bitmapXY;
  Offset = offset;
  const TRect target = d->toClient(rect);
  dc.BitBlt(target, memory, TPoint(0, 0), Gdi::SRCCOPY);
}

// Only the first object with a handle under the point gets a new anchor.
void TLabel::SetNewAnchor(const TPoint& point) {
  for (TObject* object : d->Selection) {
    if (TLabelPrivate::staysInPlace(*object))
      continue;
    const int where = d->handleAt(*object, point);
    if (!IsHandle(where))
      continue;
    object->AnchorPoint = object->GetUnrotAnchor(where);
    d->invalidateInParent(Inflated(ScreenXY.LPtoDP(object->GetRect()), TLabelPrivate::kSelectionMargin, TLabelPrivate::kSelectionMargin));
    return;
  }
}

// Vertical here means the y coordinate and horizontal the x. A snap on x alone still lets the grid
// round y; when both are fixed, nothing is left to round.
void TLabelPrivate::snapToGridAfterGuides(TLPoint& point, int snapped, bool keepVertical, bool keepHorizontal) {
  if (snapped != (TLabel::kSnappedVertical | TLabel::kSnappedHorizontal) && DeskTop.IsSnapToGrid())
    q().SnapToGrid(point, keepVertical || (snapped & TLabel::kSnappedVertical), keepHorizontal || (snapped & TLabel::kSnappedHorizontal));
}

// A kept coordinate stays exactly where it is: rounding it to the grid could take it off the guide
// line it snapped to.
void TLabel::SnapToGrid(TLPoint& point, bool keepVertical, bool keepHorizontal) {
  if (DeskTop.bGridSuspended)
    return;
  const int32_t sx = DeskTop.gridSizeX.GetIntValue();
  const int32_t sy = DeskTop.gridSizeY.GetIntValue();
  // A spacing of 0 turns the grid off for that axis and also keeps the division from failing.
  if (!keepHorizontal && sx > 0)
    point.x = NearestGridLine(point.x, DeskTop.gridOffsetX.GetIntValue(), sx);
  if (!keepVertical && sy > 0)
    point.y = NearestGridLine(point.y, DeskTop.gridOffsetY.GetIntValue(), sy);
}

int TLabel::SnapToGuideLine(TLRect& rect) {
  if (!DeskTop.IsSnapToGuidelines())
    return 0;
  // Top and bottom are matched with horizontal lines only, left and right with vertical ones; the
  // 0 is a filler for the coordinate that is not compared.
  int top = FindGuideLine(TLPoint(0, rect.top), true, false, true);
  int bottom = FindGuideLine(TLPoint(0, rect.bottom), true, false, true);
  int left = FindGuideLine(TLPoint(rect.left, 0), true, true, false);
  int right = FindGuideLine(TLPoint(rect.right, 0), true, true, false);
  const auto at = [this](int line) { return d->Settings.GuideLines[line].Position(); };
  // When both edges hit, the farther one is dropped, since the rectangle can follow only one: 6
  // away on the left and 2 on the right keeps the right. On a tie the right edge wins, and below,
  // the bottom.
  if (left >= 0 && right >= 0)
    (std::abs(rect.left - at(left)) < std::abs(rect.right - at(right)) ? right : left) = -1;
  if (top >= 0 && bottom >= 0)
    (std::abs(rect.top - at(top)) < std::abs(rect.bottom - at(bottom)) ? bottom : top) = -1;
  TLSize shift;
  int result = 0;
  if (top >= 0 || bottom >= 0) {
    shift.cy = top >= 0 ? at(top) - rect.top : at(bottom) - rect.bottom;
    result = kSnappedVertical;
  }
  if (left >= 0 || right >= 0) {
    shift.cx = left >= 0 ? at(left) - rect.left : at(right) - rect.right;
    result |= kSnappedHorizontal;
  }
  // Shifts the rectangle without changing its size.
  rect += shift;
  return result;
}

int TLabel::SnapToGuideLine(TLPoint& point) {
  // An empty rectangle has its opposite edges in one place, so either one gives the same shift.
  TLRect rect(point, TLSize());
  const int result = SnapToGuideLine(rect);
  if (result)
    point = rect.TopLeft();
  return result;
}
