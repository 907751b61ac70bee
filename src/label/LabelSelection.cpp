// Selecting objects and asking what lies under the mouse: rectangle and click selection, select
// all, Tab stepping, the selection rectangles, and the hit tests of the design view.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "objects/TObject.h"
#include "outside/common/TMyUIHandle.h"
#include "platform/EditWindow.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"

#include <algorithm>

namespace {

// The selection handles as the view draws them around an object: outside, framed, 5 pixels.
constexpr int kHandleStyle = TMyUIHandle::kHandlesOutside | TMyUIHandle::kFramed | TMyUIHandle::kGrapples;
constexpr int kHandleSize = 5;
// The dimension lines of margin mode lie 10 mm outside the page.
constexpr int32_t kDimensionLineDistance = 1000;

}  // namespace

// Tells both the object and the label, so that the object's own state and the label's selection
// agree. Selection changes in this file go through here, apart from Unselect.
void TLabelPrivate::setSelected(TObject& object, bool on) {
  object.Select(on ? 1 : 0);
  q().Select(&object, on);
}

// Selects what the device rectangle touches and returns a number of selected objects. With add, an
// object hit that was already selected is deselected instead. Without add, objects selected
// earlier are not cleared here, so a caller wanting a fresh selection must unselect first.
int TLabel::Select(const TRect& device, bool add) {
  // The anchor rectangle belongs to extending a selection. The first call with add starts it from
  // the present selection, and later calls with add go on from what is left of it.
  if (!add)
    d->SelAnchorRect.SetNull();
  else if (d->SelAnchorRect.IsNull())
    d->SelAnchorRect = GetLSelRect();
  const TLRect area = ScreenXY.DPtoLP(device);
  // Multiplied as doubles because the product can exceed 32 bits: 100000 by 100000 is already
  // 10,000,000,000. A rectangle without width or without height counts as a click.
  const bool click = double(area.Width()) * double(area.Height()) == 0.0;
  int count = 0;
  // Selecting a group changes the list (its members join): walk a copy.
  const std::vector<TObject*> objects = d->Objects;
  for (TObject* object : objects) {
    if (!d->onCurrentPage(*object, true))
      continue;
    bool hit = false;
    if (overlays(area, object->GetRect(), true) && object->WantSelect(area)) {
      hit = true;
      if (!object->IsSelected())
        d->setSelected(*object, true);
      else if (add)
        d->setSelected(*object, false);
    }
    if (object->IsSelected())
      ++count;
    // A click affects just the first object hit in list order. The count then covers the objects
    // looked at so far, not the whole selection.
    if (click && hit)
      break;
  }
  // Cut down to what it shares with the new selection, which is why it is done after the loop.
  if (add && !d->SelAnchorRect.IsNull())
    d->SelAnchorRect &= GetLSelRect();
  return count;
}

// Selects the objects of one kind, or of all kinds, on the current page. Objects that were
// selected before are counted too, so the result is not the number of newly selected ones.
int TLabel::SelectAll(int kind) {
  const TLRect page(0, 0, d->Settings.PageSizeX, d->Settings.PageSizeY);
  int count = 0;
  const std::vector<TObject*> objects = d->Objects;
  for (TObject* object : objects) {
    if (!d->onCurrentPage(*object, true) || (kind != kAllKinds && object->Kind != kind))
      continue;
    if (!object->IsSelected() && object->WantSelect(page))
      d->setSelected(*object, true);
    if (object->IsSelected())
      ++count;
  }
  d->SelAnchorRect = GetLSelRect();
  return count;
}

// Moves the selection to the next or previous object of the current page, going round at the ends.
// With IDs 4, 7 and 9 in the list, forward from 9 goes to 4 and backward from 4 goes to 9.
void TLabel::TabSelection(bool backward) {
  // Taken before Unselect, because the area of the old selection must still be repainted
  // afterwards.
  const TLRect old = GetLSelRect();
  std::vector<TObject*> candidates;
  std::copy_if(d->Objects.begin(), d->Objects.end(), std::back_inserter(candidates),
               [this](const TObject* o) { return d->onCurrentPage(*o, true); });
  if (candidates.empty())
    return;
  // Stays the choice when nothing is selected, or when the first selected object is not on the
  // current page.
  TObject* next = candidates.front();
  if (!d->Selection.empty()) {
    const int id = d->Selection.front()->ID;
    auto at = std::find_if(candidates.begin(), candidates.end(), [id](const TObject* o) { return o->ID == id; });
    if (at != candidates.end()) {
      if (backward)
        next = at == candidates.begin() ? candidates.back() : *(at - 1);
      else
        next = at + 1 == candidates.end() ? candidates.front() : *(at + 1);
    }
  }
  Unselect();
  d->setSelected(*next, true);
  if (!old.IsNull())
    d->invalidateInParent(Inflated(ScreenXY.LPtoDP(old), TLabelPrivate::kSelectionMargin, TLabelPrivate::kSelectionMargin));
  d->invalidateInParent(GetSelRect(1));
  ShowInfo(TLabelPrivate::updatesBarsFor(next->Kind));
}

// The union of the selected rectangles, and a null rectangle when nothing is selected and no text
// is being typed. The unnamed argument has no effect.
TLRect TLabel::GetLSelRect(bool) const {
  // The text typed on the label is not in the selection, but its rectangle belongs to it.
  TLRect united = d->OnScreenEdit ? d->OnScreenEdit->GetText()->GetRect() : TLRect();
  for (const TObject* object : d->Selection)
    united |= object->GetRect();
  return united;
}

TRect TLabel::GetSelRect(int margin) {
  const TRect device = ScreenXY.LPtoDP(GetLSelRect());
  // The argument works as a switch: any value but 0 adds the same fixed margin, so 1 does not mean
  // one pixel.
  return margin ? Inflated(device, TLabelPrivate::kSelectionMargin, TLabelPrivate::kSelectionMargin) : device;
}

TLRect TLabel::GetElementsRect(bool printedPicturesOnly) const {
  TLRect united;
  for (TObject* object : d->Objects) {
    if (printedPicturesOnly) {
      // Asks for the kind the object prints as, which may differ from its own Kind.
      const int kind = object->GetPrintKind();
      if (kind != TObject::KindPicture && kind != TObject::KindOle)
        continue;
    }
    united |= object->GetRect();
  }
  return united;
}

bool TLabel::HasElementsArea() const {
  // The union of the objects' rectangles is empty only when each of them is.
  return std::any_of(d->Objects.begin(), d->Objects.end(), [](const TObject* o) { return !o->GetRect().IsNull(); });
}

// Returns the first object in list order that lies under the point. If that is an OLE object the
// result is null, and objects after it are not tried.
TObject* TLabel::GetClickedObject(const TPoint& point) {
  const TLPoint at = ScreenXY.DPtoLP(point);
  // WantSelect takes an area, so the point is given as a rectangle of one logical unit.
  const TLRect pixel(at, TLSize(1, 1));
  for (TObject* object : d->Objects)
    if (object->IsClicked(at) && object->WantSelect(pixel))
      return object->Kind == TObject::KindOle ? nullptr : object;
  return nullptr;
}

int TLabelPrivate::handleAt(const TObject& object, const TPoint& point) {
  // The test works in device units, so the handles keep their size of 5 pixels at each zoom.
  return TMyUIHandle(q().ScreenXY.LPtoDP(object.GetRect()), kHandleStyle, kHandleSize, 255).HitTest(point);
}

// Says what a drag from this point would do. In stock and margin mode just the dimension lines
// count; otherwise the handles of selected, unlocked objects come first and guide lines last.
int TLabel::GetAction(const TPoint& point) {
  if (d->bStock || d->bMarginMode)
    return d->dimensionLineAction(point);
  int action = kActionNone;
  for (const TObject* object : d->Selection) {
    if (object->bLocked)
      continue;
    const int where = d->handleAt(*object, point);
    if (where == TMyUIHandle::kInside) {
      // Being inside an object gives way to a handle found before, while a handle hit below
      // replaces an earlier result. A handle can thus be grabbed even where it lies over another
      // selected object.
      if (action == kActionNone)
        action = kActionMove;
    } else if (where != TMyUIHandle::kOutside) {
      // A handle in a direction the object may not be resized in moves the object instead.
      action = (TMyUIHandle::WhereToFlag(where) & object->ResizeFlag) ? kActionFirstHandle + where : kActionMove;
    }
  }
  if (action != kActionNone)
    return action;
  const int line = FindGuideLine(point, false, false, false);
  if (line < 0)
    return kActionNone;
  return d->Settings.GuideLines[line].bHorizontal ? kActionHorizontalGuideLine : kActionVerticalGuideLine;
}

// The handles of the dimension lines, drawn 10 mm outside the page, and the two radius handles.
int TLabelPrivate::dimensionLineAction(const TPoint& point) {
  const TLPoint p = q().ScreenXY.DPtoLP(point);
  // The handle size in logical units, taken separately for each direction since the two scales may
  // differ.
  const int32_t hx = q().ScreenXY.DPtoLP(kHandleSize, true);
  const int32_t hy = q().ScreenXY.DPtoLP(kHandleSize, false);
  // A square of one handle centred on the point: with hx 50 and x 1000 it begins at 975 and is 50
  // wide.
  const auto on = [&](int32_t x, int32_t y) { return TLRect(TLPoint(x - hx / 2, y - hy / 2), TLSize(hx, hy)).Contains(p); };
  const TLabelSettings& s = Settings;
  // The radius handles lie on the label's edges, inside the area rejected below, so they must be
  // tested first.
  if (on(s.RadiusX / 2, 0))
    return TLabel::kActionRadiusX;
  if (on(0, s.RadiusY / 2))
    return TLabel::kActionRadiusY;
  // Logical 0,0 is the corner of the label, so the page begins at the negative label offsets.
  const TLRect page(TLPoint(-s.LabelOffsetX, -s.LabelOffsetY), TLSize(s.PhysPageSizeX, s.PhysPageSizeY));
  TLRect inner = page;
  inner.Inflate(kDimensionLineDistance - hx / 2, kDimensionLineDistance - hy / 2);
  TLRect outer = page;
  // Together with inner this leaves a ring one handle wide around the dimension lines. With hx 51,
  // inner grows by 975 and outer by 1026; subtracting the half keeps the odd unit.
  outer.Inflate(kDimensionLineDistance + hx - hx / 2, kDimensionLineDistance + hy - hy / 2);
  if (inner.Contains(p) || !outer.Contains(p))
    return TLabel::kActionNone;
  const int32_t top = -s.LabelOffsetY - kDimensionLineDistance;
  // With no offset and a page height of 5000, top is -1000 and bottom 6000, which is 1000 beyond
  // the lower edge.
  const int32_t bottom = top + s.PhysPageSizeY + 2 * kDimensionLineDistance;
  const int32_t left = -s.LabelOffsetX - kDimensionLineDistance;
  const int32_t right = left + s.PhysPageSizeX + 2 * kDimensionLineDistance;
  if (on(0, top) || on(0, bottom))
    return TLabel::kActionLeftEdge;
  // When the gap is small, this handle and the one for the next label overlap. With hx 50 and a
  // gap of 10 the edge is skipped while the gap toggle is on, so the next label's handle can be
  // reached; with the toggle off the edge wins.
  if ((hx / 3 < s.GapX || !StockLayout.GetGapToggle()) &&
      ((s.bSheetLayout && on(s.LabelSizeX, bottom)) || on(s.LabelSizeX, top)))
    return TLabel::kActionRightEdge;
  if (s.bSheetLayout && (on(s.LabelSizeX + s.GapX, top) || on(s.LabelSizeX + s.GapX, bottom)))
    return TLabel::kActionNextAcross;
  if (on(left, 0) || on(right, 0))
    return TLabel::kActionTopEdge;
  if ((hy / 3 < s.GapY || !StockLayout.GetGapToggle()) && (on(right, s.LabelSizeY) || on(left, s.LabelSizeY)))
    return TLabel::kActionBottomEdge;
  if (s.bSheetLayout && (on(left, s.LabelSizeY + s.GapY) || on(right, s.LabelSizeY + s.GapY)))
    return TLabel::kActionNextDown;
  return TLabel::kActionNone;
}

bool TLabel::IsObjectTypePresent(int kind) const { return d->KindCounts.contains(kind); }

TRect TLabelPrivate::toClient(const TRect& device) const {
  const TSize scroll = q().GetScrollerSize();
  // Device coordinates count from the start of the scrolled area, so the scroll position is taken
  // off before the window is told.
  return TRect(device.left - scroll.cx, device.top - scroll.cy, device.right - scroll.cx, device.bottom - scroll.cy);
}

void TLabelPrivate::invalidateInParent(const TRect& device) {
  // Without an edit window for the parent there is nothing to repaint.
  if (EditWindow* window = FindEditWindow(ParentWindow))
    window->InvalidateRect(toClient(device));
}
