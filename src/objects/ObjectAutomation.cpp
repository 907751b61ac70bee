// The properties and methods that automation clients reach through IObject. The setters record
// undo before they change anything, repaint, and let the label recheck its elements where the
// geometry changes.

#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/TColor.h"

// Repaints through the label, so without one there is nothing to do. The group is invalidated as
// well as the member.
void TObject::Invalidate() {
  if (!Label)
    return;
  Label->InvalidateObject(this);
  if (Group)
    Label->InvalidateObject(Group);
}

void TObject::Set_Name(const QByteArray& name) {
  recordUndo();
  SetName(name, false);
}

// With a label the choice goes through Label->Select, so SelState is compared afterwards and a
// repaint follows only a real change.
void TObject::Set_Selected(int on) {
  const int before = SelState;
  if (Label)
    Label->Select(this, on != 0);
  else
    SelState = on != 0 ? Selected : NotSelected;
  if (SelState != before)
    Invalidate();
}

// With kFreeAngle the value is in degrees, otherwise in quarter turns, where RotateFlag is a mask:
// bit 0 allows quarter 1, bit 1 quarter 2, bit 2 quarter 3. Quarter 0 always passes; RotateFlag 2
// therefore admits 0 and 2.
bool TObject::IsRotationAllowed(int rotation) const {
  if (RotateFlag == kFreeAngle)
    return rotation >= 0 && rotation < 360;
  return rotation == 0 || (rotation >= 1 && rotation <= 3 && (RotateFlag & (1 << (rotation - 1))) != 0);
}

bool TObject::Set_Rotation(int rotation) {
  if (!IsRotationAllowed(rotation))
    return false;
  recordUndo();
  Invalidate();
  // From quarter 0 to 1 the difference is odd and the sides change places; from 0 to 2 they stay.
  if (!ResizeData.bTurnsContents && (int64_t{rotation} - Rotation) % 2 != 0) {
    // The new rectangle is built from the units, so stale ones must be refreshed before the
    // exchange.
    if (bUnitsStale)
      SetUnits();
    std::swap(UnitWidth, UnitHeight);
    SetNewRect(TLSize(UnitWidth.GetIntValue(), UnitHeight.GetIntValue()));
  }
  Rotation = rotation;
  Update();
  updateGroup();
  Invalidate();
  if (Label)
    Label->RecheckElements();
  return true;
}

void TObject::Set_bLocked(int locked) {
  recordUndo();
  bLocked = locked != 0;
  if (Group)
    Group->bLocked = bLocked;
  Invalidate();
}

bool TObject::Set_AnchorPoint(int index) {
  if (!IsAnchorIndex(index))
    return false;
  recordUndo();
  AnchorPoint = index;
  Invalidate();
  return true;
}

void TObject::Set_AnchorElementID(int id) {
  recordUndo();
  AnchorElementID = id;
}

void TObject::Set_AnchorLevel(int level) {
  recordUndo();
  AnchorLevel = level;
}

void TObject::Set_FormatID(int id) {
  recordUndo();
  SetFormatID(id);
  // An ID that yields no format falls back to 0.
  if (!Format)
    SetFormatID(0);
}

bool TObject::Set_ZOrder(int order) {
  if (order < 0 || (Label && order >= static_cast<int>(Label->GetObjects().size())))
    return false;
  recordUndo();
  ZOrder = order;
  Invalidate();
  return true;
}

bool TObject::Set_PageNumber(int page) {
  if (page < 1 || (Label && page > Label->GetSettings().nLabelParts))
    return false;
  recordUndo();
  PageNumber = page;
  Invalidate();
  return true;
}

void TObject::Set_Color(TColor color) {
  Color = color;
  Invalidate();
}

bool TObject::Move(int32_t x, int32_t y) {
  // A grouped object stays put, yet the call reports success.
  if (IsGrouped())
    return true;
  // The far edges are summed in 64 bits, so a large x plus the width cannot wrap past the check.
  if (!WithinAnyLabel(x) || !WithinAnyLabel(y) || !WithinAnyLabel(int64_t{x} + W()) || !WithinAnyLabel(int64_t{y} + H()))
    return false;
  recordUndo();
  // Invalidated before and after the change, to repaint both the old and the new place.
  Invalidate();
  Rect = TLRect(TLPoint(x, y), Rect.Size());
  if (Anchor.IsPositionRelative())
    Anchor.AdjustOffset();
  Invalidate();
  if (Label)
    Label->RecheckElements();
  return true;
}

bool TObject::Resize(int32_t width, int32_t height) {
  if (IsGrouped())
    return true;
  if (!WithinAnyLabel(int64_t{Rect.left} + width) || !WithinAnyLabel(int64_t{Rect.top} + height))
    return false;
  recordUndo();
  const int selState = SelState;
  Invalidate();
  const TLSize d(width - W(), height - H());
  SavePosition();
  SelState = Resizing;
  if (!ResizeData.bCornerProportional || ResizeData.bProportional) {
    ResizeHandle = 8;
    ResizeBy(d);
  } else {
    // Through the two edge handles, so that no proportion rule applies.
    ResizeHandle = 7;
    ResizeBy(TLSize(0, d.cy));
    // ResizeBy starts from SavedRect, so without this second save the width step would bring back
    // the old height.
    SavePosition();
    ResizeHandle = 5;
    ResizeBy(TLSize(d.cx, 0));
  }
  SetUnits();
  if (bNeedsUpdate && Label)
    Label->ResizeBarcode(*this);
  // The flag is read again, so Update runs only if ResizeBarcode left it set.
  if (bNeedsUpdate)
    Update();
  SelState = selState;
  Invalidate();
  if (Label)
    Label->RecheckElements();
  return true;
}
