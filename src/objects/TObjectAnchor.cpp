/*
 * Places a label object relative to the label's borders or to other objects, with each axis
 * handled on its own. The reference method turns an axis into a rectangle, GetNewAnchorPoint adds
 * the offset to one of its edges, and GetNewOffset does the reverse after the object was moved.
 * Parents are held as names and looked up in the label on demand, both for positions and for the
 * walks along chains of parents. RecalculatePosition takes a parent's Rect as it stands, so
 * parents have to be positioned first.
 */
#include "objects/TObjectAnchor.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "outside/common/TIO.h"
#include "variables/TVar.h"

#include <algorithm>
#include <vector>

namespace {

// Whatever is not Left, Top or Right yields the bottom edge, NoEdge included, so callers test the
// value with IsEdge first.
int32_t RectEdge(int edge, const TLRect& rect) {
  switch (edge) {
  case TObjectAnchor::Left: return rect.left;
  case TObjectAnchor::Top: return rect.top;
  case TObjectAnchor::Right: return rect.right;
  default: return rect.bottom;
  }
}

bool IsEdge(int edge) { return edge >= TObjectAnchor::Left && edge <= TObjectAnchor::Bottom; }

}  // namespace

TObjectAnchor::TObjectAnchor(TLabel* label, TObject* object) : Object(object), Label(label) {
  if (!Label)
    return;
  OffsetUnitX.Setup(Label->GetUnit(), 0, Label->GetResX());
  OffsetUnitY.Setup(Label->GetUnit(), 0, Label->GetResY());
}

// CycleReported is not copied either, so the target still knows whether it has reported its own
// cycle.
TObjectAnchor& TObjectAnchor::operator=(const TObjectAnchor& other) {
  KindX = other.KindX;
  KindY = other.KindY;
  ParentX = other.ParentX;
  ParentY = other.ParentY;
  BorderX = other.BorderX;
  BorderY = other.BorderY;
  OffsetUnitX = other.OffsetUnitX;
  OffsetUnitY = other.OffsetUnitY;
  OffsetX = other.OffsetX;
  OffsetY = other.OffsetY;
  return *this;
}

// Load reads the fields back in exactly this order, so both methods must change together.
void TObjectAnchor::Save(TIO& io, bool /*defaults*/) const {
  io.Write(KindX, nullptr);
  io.Write(KindY, nullptr);
  io.Write(ParentX.toStdString(), nullptr, 1);
  io.Write(ParentY.toStdString(), nullptr, 1);
  io.Write(BorderX, nullptr);
  io.Write(BorderY, nullptr);
  io.Write(OffsetUnitX.GetValue(), nullptr);
  io.Write(OffsetUnitY.GetValue(), nullptr);
  io.Write(static_cast<long>(OffsetX), nullptr);
  io.Write(static_cast<long>(OffsetY), nullptr);
}

void TObjectAnchor::Load(TIO& io, bool /*defaults*/) {
  std::string parentX;
  std::string parentY;
  double unitX = 0.0;
  double unitY = 0.0;
  long offsetX = 0;
  long offsetY = 0;
  io.Read(KindX);
  io.Read(KindY);
  io.Read(parentX);
  io.Read(parentY);
  io.Read(BorderX);
  io.Read(BorderY);
  io.Read(unitX);
  io.Read(unitY);
  io.Read(offsetX);
  io.Read(offsetY);
  ParentX = QByteArray::fromStdString(parentX);
  ParentY = QByteArray::fromStdString(parentY);
  OffsetX = static_cast<int32_t>(offsetX);
  OffsetY = static_cast<int32_t>(offsetY);
  // The stored offsets carry no unit of their own; without a label they are taken as TUnit::Mm
  // with resolution 0.
  const int unit = Label ? Label->GetUnit() : TUnit::Mm;
  OffsetUnitX = TUnit(unit, unitX, Label ? Label->GetResX() : 0);
  OffsetUnitY = TUnit(unit, unitY, Label ? Label->GetResY() : 0);
}

TObject* TObjectAnchor::findParent(int kind, const QByteArray& name) const {
  return kind == OtherObject && Label ? Label->FindObject(name) : nullptr;
}

TObject* TObjectAnchor::GetParentObjX() const { return findParent(KindX, ParentX); }
TObject* TObjectAnchor::GetParentObjY() const { return findParent(KindY, ParentY); }

void TObjectAnchor::ForEachParent(const std::function<void(TObject&)>& visit) const {
  TObject* x = GetParentObjX();
  TObject* y = GetParentObjY();
  if (x)
    visit(*x);
  if (y && y != x)
    visit(*y);
}

// Walks the parents depth first with a stack. Only a return to Object itself counts: with A on B
// on A, the walk from A reaches B, finds A as its parent and stops. If A hangs on B, and B and C
// hang on each other, the answer for A is false, and the passed list keeps the walk from circling
// between B and C.
bool TObjectAnchor::HasCycle() const {
  std::vector<const TObject*> passed;
  std::vector<const TObject*> open{Object};
  bool cycle = false;
  while (!open.empty() && !cycle) {
    const TObject* object = open.back();
    open.pop_back();
    passed.push_back(object);
    object->Anchor.ForEachParent([&](TObject& parent) {
      if (&parent == Object) {
        cycle = true;
        // Leaves only the lambda; the flag ends the outer loop.
        return;
      }
      if (std::find(passed.begin(), passed.end(), &parent) == passed.end())
        open.push_back(&parent);
    });
  }
  return cycle;
}

bool TObjectAnchor::IsRelativeToVariableLabelBorder() const {
  if (!Label || !Label->IsVariableLength())
    return false;
  std::vector<const TObjectAnchor*> passed;
  std::vector<const TObjectAnchor*> open{this};
  while (!open.empty()) {
    const TObjectAnchor* anchor = open.back();
    open.pop_back();
    passed.push_back(anchor);
    if (anchor->IsRelativeToLabelBorder()) {
      // The length runs along the width in landscape and along the height otherwise, so only the
      // right or the bottom edge moves with it.
      const bool followsLength = Label->IsLandscape() ? anchor->KindX == LabelBorder && anchor->BorderX == Right
                                                      : anchor->KindY == LabelBorder && anchor->BorderY == Bottom;
      if (followsLength)
        return true;
    }
    anchor->ForEachParent([&](TObject& parent) {
      if (std::find(passed.begin(), passed.end(), &parent.Anchor) == passed.end())
        open.push_back(&parent.Anchor);
    });
  }
  return false;
}

bool TObjectAnchor::IsParentPositionChecked() const {
  if (!IsRelativeToAnotherObject())
    return true;
  const TObject* x = GetParentObjX();
  const TObject* y = GetParentObjY();
  // A parent that cannot be found counts as done, since waiting for it would never end.
  return !(x && !x->bPositionDone) && !(y && !y->bPositionDone);
}

TLRect TObjectAnchor::labelRect() const {
  return Label ? TLRect(0, 0, Label->GetWidth(), Label->GetHeight()) : TLRect();
}

int32_t TObjectAnchor::GetNewAnchorPoint(int edge, int32_t current, const TLRect& rect, int32_t offset,
                                         TObject* parent) const {
  const bool valuesKnown = Label && (Label->GetProduction() || Label->GetPreviewFlag());
  // In production or preview, a parent whose variable is empty takes up no room: the object moves
  // onto the parent's anchor point and the offset is dropped. Production asks for the current
  // value and wins if both modes are set.
  if (valuesKnown && parent && parent->GetVariable()) {
    TVar* var = parent->GetVariable();
    TVoraContents value;
    if (Label->GetProduction())
      var->GetCurrentValue(value, parent, false);
    else
      var->GetUnknownValue(value, false, false);
    if (value.IsEmpty()) {
      const TLPoint point = parent->GetAnchorPoint();
      return edge == Left || edge == Right ? point.x : point.y;
    }
  }
  // With a right edge at 500 and an offset of 20 the result is 520; without a valid edge the
  // coordinate stays as it is.
  return IsEdge(edge) ? RectEdge(edge, rect) + offset : current;
}

// Inverse of the edge case in GetNewAnchorPoint: 520 against a right edge at 500 gives back 20.
int32_t TObjectAnchor::GetNewOffset(int edge, int32_t value, const TLRect& rect, int32_t current) {
  return IsEdge(edge) ? value - RectEdge(edge, rect) : current;
}

bool TObjectAnchor::reference(bool horizontal, TLRect& rect, TObject*& parent) const {
  const int kind = horizontal ? KindX : KindY;
  // Stays null for the label border, which lets RecalculatePosition keep such an axis working even
  // when the other one is part of a cycle.
  parent = nullptr;
  if (kind == LabelBorder) {
    rect = labelRect();
    return true;
  }
  if (kind != OtherObject)
    return false;
  parent = horizontal ? GetParentObjX() : GetParentObjY();
  if (!parent)
    return false;
  rect = parent->Rect;
  return true;
}

void TObjectAnchor::RecalculatePosition() {
  if (!IsPositionRelative())
    return;
  const bool cycle = IsRelativeToAnotherObject() && HasCycle();
  if (cycle && !CycleReported) {
    CycleReported = true;
    ErrorHandler(kAnchorCycle, 0, nullptr, Object->Name.constData());
  }
  TLPoint point = Object->GetAnchorPoint();
  // Taken before the move, because only the anchor point changes and the size must be handed on
  // unchanged.
  const TLSize size = Object->Rect.Size();
  TLRect rect;
  TObject* parent = nullptr;
  // On a cycle the axes that follow another object stay where they are.
  if (reference(true, rect, parent) && !(cycle && parent))
    point.x = GetNewAnchorPoint(BorderX, point.x, rect, OffsetUnitX.GetIntValue(), parent);
  if (reference(false, rect, parent) && !(cycle && parent))
    point.y = GetNewAnchorPoint(BorderY, point.y, rect, OffsetUnitY.GetIntValue(), parent);
  Object->SetNewRect(point, size);
  Object->bUnitsStale = true;
}

void TObjectAnchor::AdjustOffset() {
  if (!IsPositionRelative())
    return;
  const TLPoint point = Object->GetAnchorPoint();
  TLRect rect;
  TObject* parent = nullptr;
  if (reference(true, rect, parent)) {
    // The integer and the unit value are set together, so that SetUnits, which starts from the
    // integer, and RecalculatePosition, which reads the unit, agree. An axis whose parent is not
    // found keeps its offset.
    OffsetX = GetNewOffset(BorderX, point.x, rect, OffsetUnitX.GetIntValue());
    OffsetUnitX.SetIntValue(OffsetX);
  }
  if (reference(false, rect, parent)) {
    OffsetY = GetNewOffset(BorderY, point.y, rect, OffsetUnitY.GetIntValue());
    OffsetUnitY.SetIntValue(OffsetY);
  }
}

void TObjectAnchor::SetUnits() {
  if (!Label)
    return;
  // Rebuilds the unit values from OffsetX and OffsetY, replacing what they held before.
  OffsetUnitX.Setup(Label->GetUnit(), OffsetX, Label->GetResX());
  OffsetUnitY.Setup(Label->GetUnit(), OffsetY, Label->GetResY());
}

void TObjectAnchor::ConvertTo(int unit) {
  OffsetUnitX.ConvertTo(unit);
  OffsetUnitY.ConvertTo(unit);
}

void TObjectAnchor::SetRes() {
  if (!Label)
    return;
  OffsetUnitX.SetRes(Label->GetResX());
  OffsetUnitY.SetRes(Label->GetResY());
}

void TObjectAnchor::ChangeRes() {
  if (!Label)
    return;
  OffsetUnitX.ChangeRes(Label->GetResX());
  OffsetUnitY.ChangeRes(Label->GetResY());
}

void TObjectAnchor::FlipSettings(int direction) {
  std::swap(KindX, KindY);
  std::swap(ParentX, ParentY);
  // Both old edges are needed because each new edge derives from the other axis. An object tied to
  // Left and Top ends up at Right and Top for direction 3, and at Left and Bottom for any other
  // direction.
  const int oldX = BorderX;
  const int oldY = BorderY;
  if (direction == 3) {
    BorderX = oldY == Top ? Right : Left;
    BorderY = oldX == Left ? Top : Bottom;
  } else {
    BorderX = oldY == Top ? Left : Right;
    BorderY = oldX == Left ? Bottom : Top;
  }
}
