// Geometry of label objects: the anchor point, placing, quarter turns, units, moving, resizing by a
// handle with its proportion rules and snapping sizes to the allowed ones.

#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/KeyState.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Where each index of the 3 x 3 grid lies after one quarter turn forward, and back.
constexpr int kTurnedForward[9] = {6, 3, 0, 7, 4, 1, 8, 5, 2};
// The inverse of the forward table: 0 goes to 6 there, and 6 comes back to 0 here.
constexpr int kTurnedBack[9] = {2, 5, 8, 1, 4, 7, 0, 3, 6};

// An index outside the grid counts as 0. Two quarters forward take 0 to 6 and then to 8, the
// opposite corner.
int Turn(int index, int quarters, const int (&table)[9]) {
  if (!TObject::IsAnchorIndex(index))
    index = 0;
  for (int i = 0; i < quarters % 4; ++i)
    index = table[index];
  return index;
}

// Indices run row by row from the top left, so the column is a % 3 and the row a / 3.
bool InCentreColumn(int a) { return a == 1 || a == 4 || a == 7; }
bool InRightColumn(int a) { return a == 2 || a == 5 || a == 8; }
bool InMiddleRow(int a) { return a == 3 || a == 4 || a == 5; }
bool InBottomRow(int a) { return a >= 6; }

bool OppositeSigns(int32_t a, int32_t b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }
bool SameSigns(int32_t a, int32_t b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// |value|, negative when negate holds.
int32_t Signed(int64_t value, bool negate) {
  const int32_t magnitude = static_cast<int32_t>(std::llabs(value));
  return negate ? -magnitude : magnitude;
}

// The index of the allowed size nearest to size; a tie goes to the larger size.
int32_t NearestSize(const TWAxisData& axis, int32_t size) {
  // Needs ascending sizes and at least one of them, or the result would be -1. With sizes 10, 20
  // and 30, 14 gives index 0, 15 gives 1 and 35 gives 2.
  int32_t i = 0;
  while (i < axis.nSizes() && axis.pSizes[i] <= size)
    ++i;
  if (i == axis.nSizes())
    return i - 1;
  if (i > 0 && size - axis.pSizes[i - 1] < axis.pSizes[i] - size)
    return i - 1;
  return i;
}

int32_t Clamp(const TWAxisData& axis, int32_t size) {
  if (size < axis.nMin)
    size = axis.nMin;
  // An nMax of 0 means no upper limit.
  if (axis.nMax != 0 && size > axis.nMax)
    size = axis.nMax;
  return size;
}

}  // namespace

// Brings any stored value into 0 to 3, so -1 becomes 3. A free angle goes to the nearest quarter:
// 45 to 134 gives 1, and 315 upwards gives 0 again.
int TObject::GetRotation90() const {
  if (RotateFlag != kFreeAngle)
    return ((Rotation % 4) + 4) % 4;
  if (Rotation >= 45 && Rotation < 135)
    return 1;
  if (Rotation >= 135 && Rotation < 225)
    return 2;
  if (Rotation >= 225 && Rotation < 315)
    return 3;
  return 0;
}

int TObject::GetRotateAllTo90() const { return RotateFlag == kFreeAngle ? TargetQuarter : GetRotation90(); }

bool TObject::HorizRotation() const {
  if (RotateFlag != kFreeAngle)
    return Rotation == 0 || Rotation == 2;
  return Rotation < 45 || (Rotation >= 135 && Rotation < 225) || Rotation > 314;
}

// AnchorPoint is stored for the unturned contents; this is where it lies on the label. With
// contents that turn, anchor 0 at quarter 1 is found at 6, the bottom left.
int TObject::GetRotAnchor() const {
  const int quarters = GetRotation90();
  if (!ResizeData.bTurnsContents || quarters == 0)
    return IsAnchorIndex(AnchorPoint) ? AnchorPoint : 0;
  return Turn(AnchorPoint, quarters, kTurnedForward);
}

// Undoes GetRotAnchor: takes a position on the label and returns the index to store in
// AnchorPoint.
int TObject::GetUnrotAnchor(int index) const {
  const int quarters = GetRotation90();
  if (!ResizeData.bTurnsContents || quarters == 0)
    return IsAnchorIndex(index) ? index : 0;
  return Turn(index, quarters, kTurnedBack);
}

TLPoint TObject::GetAnchorPoint() const {
  const int a = GetRotAnchor();
  const int32_t x = InCentreColumn(a) ? (Rect.left + Rect.right) / 2 : InRightColumn(a) ? Rect.right : Rect.left;
  const int32_t y = InMiddleRow(a) ? (Rect.top + Rect.bottom) / 2 : InBottomRow(a) ? Rect.bottom : Rect.top;
  return TLPoint(x, y);
}

// Places the rectangle so that its anchor falls on point. Anchor 8 at (100, 100) with size 30 by
// 20 gives left 70 and top 80. The sums are 64-bit, so they cannot overflow before they are
// bounded.
void TObject::SetNewRect(const TLPoint& point, const TLSize& size) {
  const int a = GetRotAnchor();
  const int64_t dx = InCentreColumn(a) ? size.cx / 2 : InRightColumn(a) ? size.cx : 0;
  const int64_t dy = InMiddleRow(a) ? size.cy / 2 : InBottomRow(a) ? size.cy : 0;
  const int64_t left = int64_t{point.x} - dx;
  const int64_t top = int64_t{point.y} - dy;
  // A layout that outgrows any label is cut at its edge, so that the object still saves.
  Rect = TLRect(BoundToAnyLabel(left), BoundToAnyLabel(top), BoundToAnyLabel(left + size.cx),
                BoundToAnyLabel(top + size.cy));
}

void TObject::SetNewRect(const TLSize& size) { SetNewRect(GetAnchorPoint(), size); }

// Turns the object one quarter about the centre of area: the size is turned in place first, then
// the anchor point is carried round the centre.
void TObject::Rotate(const TLRect& area) {
  TargetQuarter = (TargetQuarter + 1) % 4;
  const bool turnsContents = ResizeData.bTurnsContents;
  // Set for the length of the turn so that GetRotAnchor follows Rotation for every kind of object;
  // the old value is put back at the end.
  ResizeData.bTurnsContents = true;
  const TLPoint centre((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  const TLPoint anchor = GetAnchorPoint();
  const TLSize d = centre - anchor;
  auto exchangeSides = [this] { Rect = TLRect(Rect.left, Rect.top, Rect.left + H(), Rect.top + W()); };
  if (RotateFlag == kFreeAngle) {
    Rotation = (Rotation + 90) % 360;
    exchangeSides();
  } else {
    // Steps through the quarters towards the target, settling on each allowed one; a target that
    // is not allowed leaves the object on the last allowed quarter passed.
    for (int k = 1; k <= 4; ++k) {
      // With RotateFlag 2 and Rotation 0, the first call has target 1, which is not allowed, and
      // leaves 0. The next has target 2, reached at k = 2, an even step, so the sides stay as they
      // are.
      const int candidate = (Rotation + k) % 4;
      const bool allowed = candidate == 0 || (RotateFlag & (1 << (candidate - 1))) != 0;
      if (allowed) {
        Rotation = candidate;
        if (k % 2 == 1)
          exchangeSides();
      }
      if (candidate == TargetQuarter)
        break;
      // k counts from the last allowed quarter, so its parity tells whether the sides must be
      // exchanged.
      if (allowed)
        k = 0;
    }
  }
  SetNewRect(TLPoint(centre.x - d.cy, centre.y + d.cx), Rect.Size());
  ResizeData.bTurnsContents = turnsContents;
  if (d != TLSize())
    bUnitsStale = true;
}

// Derives the units from Rect, each with the resolution of its own axis. Without a label the
// object's own units keep their values.
void TObject::SetUnits() {
  if (Label) {
    const TLPoint anchor = GetAnchorPoint();
    const int unit = Label->GetUnit();
    UnitX.Setup(unit, anchor.x, Label->GetResX());
    UnitY.Setup(unit, anchor.y, Label->GetResY());
    UnitWidth.Setup(unit, W(), Label->GetResX());
    UnitHeight.Setup(unit, H(), Label->GetResY());
  }
  Anchor.SetUnits();
  bUnitsStale = false;
}

void TObject::ConvertTo(int unit) {
  for (TUnit* value : {&UnitX, &UnitY, &UnitWidth, &UnitHeight})
    value->ConvertTo(unit);
  Anchor.ConvertTo(unit);
}

void TObject::SetRes() {
  if (Label) {
    UnitX.SetRes(Label->GetResX());
    UnitWidth.SetRes(Label->GetResX());
    UnitY.SetRes(Label->GetResY());
    UnitHeight.SetRes(Label->GetResY());
  }
  Anchor.SetRes();
}

void TObject::ChangeRes() {
  if (Label) {
    UnitX.ChangeRes(Label->GetResX());
    UnitWidth.ChangeRes(Label->GetResX());
    UnitY.ChangeRes(Label->GetResY());
    UnitHeight.ChangeRes(Label->GetResY());
  }
  Anchor.ChangeRes();
}

// Fixes the start of a drag. MoveBy and ResizeBy take the whole offset since this call, not the
// step since the last one.
void TObject::SavePosition() {
  SavedRect = Rect;
  TrackRect = Rect;
  ResizeData.SaveSize();
}

void TObject::MoveBy(const TLSize& offset) {
  Rect = SavedRect + offset;
  if (Anchor.IsPositionRelative())
    Anchor.AdjustOffset();
}

void TObject::ResizeBy(const TLSize& offset) {
  int32_t dx = offset.cx;
  int32_t dy = offset.cy;
  const int h = IsAnchorIndex(ResizeHandle) ? ResizeHandle : 8;
  // Even handles are the corners. Shift, a table of allowed sizes on either axis, or being in a
  // group switches this rule off.
  const bool proportional = !KeyState::IsShiftHeld() && h % 2 == 0 &&
                            (ResizeData.bCornerProportional || ResizeData.bProportional) &&
                            !ResizeData.StepsX.HasSizes() && !ResizeData.StepsY.HasSizes() && !IsGrouped();
  if (proportional) {
    // Corners 0 and 8 grow or shrink when both offsets have the same sign, corners 2 and 6 when
    // the signs differ; a drag the other way is ignored.
    if ((h == 0 || h == 8) && OppositeSigns(dx, dy))
      return;
    if ((h == 2 || h == 6) && SameSigns(dx, dy))
      return;
    const int64_t w = SavedRect.Width();
    const int64_t hh = SavedRect.Height();
    if (w != 0 && hh != 0) {
      // The smaller movement decides. For a 200 by 100 object and offset (40, 10), scaledY is 20,
      // more than 10, so dx becomes 200 * 10 / 100 = 20; with (40, 30), dy becomes 20.
      const int32_t scaledY = Signed(dx * hh / w, dy <= 0);
      if (std::abs(dy) < std::abs(scaledY))
        dx = Signed(w * dy / hh, dx <= 0);
      else
        dy = scaledY;
    }
    if (dx == 0 || dy == 0)
      return;
  }
  TrackRect = SavedRect;
  // h % 3 selects the left or right edge and h / 3 the top or bottom, so an edge handle moves one
  // side only.
  if (h % 3 == 0)
    TrackRect.left += dx;
  if (h % 3 == 2)
    TrackRect.right += dx;
  if (h / 3 == 0)
    TrackRect.top += dy;
  if (h / 3 == 2)
    TrackRect.bottom += dy;
  FitIntoSize();
}

void TObject::FitIntoSize() {
  const int h = IsAnchorIndex(ResizeHandle) ? ResizeHandle : 8;
  const int savedAnchor = AnchorPoint;
  // Holds the corner or edge opposite the handle: dragging 8 keeps 0 in place. The index is
  // unturned first because GetAnchorPoint turns it again.
  AnchorPoint = GetUnrotAnchor(8 - h);
  const TLPoint point = GetAnchorPoint();
  TLSize size = TrackRect.Size();
  // On a quarter-turned object the contents' width runs down the label, so the axes are switched
  // for the fitting and must be switched back before returning.
  const bool swapped = (Rotation == 1 || Rotation == 3) && ResizeData.bTurnsContents;
  if (swapped)
    ResizeData.SwitchAxis();
  TWAxisData& width = ResizeData.StepsX;
  TWAxisData& height = ResizeData.StepsY;
  // Shift on an edge handle of a text keeps the step of the contents' own width and snaps only the
  // other axis.
  const bool edgeTextDrag = KeyState::IsShiftHeld() && Kind == KindText && h % 2 == 1;

  int32_t wi = 0;
  if (width.HasSizes())
    wi = edgeTextDrag && !swapped ? width.nCurrent : NearestSize(width, size.cx);
  int32_t hi = 0;
  if (height.HasSizes())
    hi = edgeTextDrag && swapped ? height.nCurrent : NearestSize(height, size.cy);

  if (!edgeTextDrag && width.HasSizes() && height.HasSizes() &&
      (ResizeData.bProportional || (ResizeData.bCornerProportional && h % 2 == 0))) {
    const int32_t di = wi - width.nCurrent;
    const int32_t dj = hi - height.nCurrent;
    wi = width.nCurrent;
    hi = height.nCurrent;
    // Both axes move by the same number of steps, the smaller of the two: +3 and +1 become +1 and
    // +1. Opposite directions, or no change on one axis, keep the current steps.
    if (SameSigns(di, dj)) {
      const int32_t step = std::min(std::abs(di), std::abs(dj)) * (di > 0 ? 1 : -1);
      wi += step;
      hi += step;
    }
  }
  if (width.HasSizes()) {
    width.nCurrent = wi;
    size.cx = width.CurrentSize();
  } else {
    size.cx = Clamp(width, size.cx);
  }
  if (height.HasSizes()) {
    height.nCurrent = hi;
    size.cy = height.CurrentSize();
  } else {
    size.cy = Clamp(height, size.cy);
  }
  // Has to come before AnchorPoint is restored, as it measures from the temporary anchor.
  SetNewRect(point, size);
  AnchorPoint = savedAnchor;
  if (swapped)
    ResizeData.SwitchAxis();
}

void TObject::Update() {
  // Clears an earlier invalid status, but leaves an object that is not showing as it is.
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  ResizeData.StepsX.Setup(ResizeData.AxisX, ResizeData.nAxisUnit);
  ResizeData.StepsY.Setup(ResizeData.AxisY, ResizeData.nAxisUnit);
  const bool turned = ResizeData.bTurnsContents && GetRotation90() % 2 == 1;
  // An axis without allowed sizes takes over the rectangle's present size; one with sizes keeps
  // its step, and the rectangle is fitted to it.
  auto follow = [this](TWAxisData& axis, int32_t size) {
    if (axis.HasSizes())
      return;
    axis.nCurrent = bNoSizeLimits ? size : Clamp(axis, size);
  };
  follow(ResizeData.StepsX, turned ? H() : W());
  follow(ResizeData.StepsY, turned ? W() : H());
  TLSize size = ResizeData.GetCurrentSize();
  // The axes describe the unturned contents, so the sides are exchanged for the rectangle.
  if (turned)
    size = TLSize(size.cy, size.cx);
  SetNewRect(size);
  bNeedsUpdate = false;
  followGroupAfterLayout();
}

void TObject::followGroupAfterLayout() {
  // Holds back while the group is itself being moved or resized; updateGroup has no such
  // condition.
  if (Group && (Group->SelState == NotSelected || Group->SelState == Selected))
    Group->Update();
}

void TObject::updateGroup() {
  if (Group)
    Group->Update();
}
