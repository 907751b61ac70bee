// Arranging the selection: quarter turns, aligning and spreading, and the text bar's size steps.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"

#include <algorithm>

namespace {

// Moves a group's members, then the object with the objects anchored to it.
void MoveWithMembers(TObject& object, const TLSize& offset, bool membersFollowAnchors) {
  if (object.Kind == TObject::KindGroup) {
    for (TObject* member : static_cast<TGroup&>(object).GetMembers()) {
      member->SavePosition();
      member->MoveBy(offset);
      if (membersFollowAnchors)
        member->AdjustRelativeObjects();
      member->SetUnits();
    }
  }
  object.SavePosition();
  object.MoveBy(offset);
  object.AdjustRelativeObjects();
  object.SetUnits();
}

// The modes of one axis, each compared with the axis's nibble of the flag word as a whole.
constexpr unsigned kAlignNearEdges = 1;
constexpr unsigned kAlignCentres = 2;
constexpr unsigned kAlignFarEdges = 4;

bool IsAlignMode(unsigned mode) { return mode == kAlignNearEdges || mode == kAlignCentres || mode == kAlignFarEdges; }

// One axis of an alignment: the target of the edge modes and the reference span whose centre the
// centre mode takes.
struct AlignAxis {
  unsigned mode;
  int32_t target;
  int32_t near;
  int32_t far;

  // The move that aligns an object at position with length along this axis.
  int32_t moveFor(int32_t position, int32_t length) const {
    switch (mode) {
    case kAlignNearEdges: return target - position;
    case kAlignCentres: return (far - near) / 2 + near - position - length / 2;
    case kAlignFarEdges: return target - length - position;
    default: return 0;
    }
  }
};

// Spreads the objects evenly between first and last along one axis: the first starts at first, the
// last ends at last, with equal gaps between. Objects at the same position keep their order.
void SpreadAlong(std::vector<TObject*> objects, bool horizontal, int32_t first, int32_t last) {
  const auto position = [horizontal](const TObject* o) { return horizontal ? o->X() : o->Y(); };
  const auto length = [horizontal](const TObject* o) { return horizontal ? o->W() : o->H(); };
  if (objects.size() < 2)
    return;
  std::stable_sort(objects.begin(), objects.end(),
                   [&](const TObject* a, const TObject* b) { return position(a) < position(b); });
  int32_t sum = 0;
  for (const TObject* object : objects)
    sum += length(object);
  const int32_t gap = (last - first - sum) / static_cast<int32_t>(objects.size() - 1);
  int32_t at = first;
  for (TObject* object : objects) {
    int32_t move = at - position(object);
    if (position(object) + length(object) + move > last)
      move = last - position(object) - length(object);
    MoveWithMembers(*object, horizontal ? TLSize(move, 0) : TLSize(0, move), !horizontal);
    at += length(object) + gap;
  }
}

}  // namespace

void TLabel::Rotate() {
  const TLRect area = GetLSelRect(false);
  if (d->OnScreenEdit)
    d->OnScreenEdit->KillFocus();
  RecordChange(LabelUndoRing::kNoteSelection);
  RecordChange(LabelUndoRing::kChangeChanged, d->Selection);
  for (TObject* object : d->Selection)
    if (!TLabelPrivate::staysInPlace(*object))
      object->Rotate(area);
  for (TObject* object : d->Selection)
    if (object->Kind == TObject::KindGroup)
      object->Update();
  // The text typed on the label is not in the selection but turns with it.
  if (d->OnScreenEdit)
    d->OnScreenEdit->GetText()->Rotate(area);
  RecheckElements();
  if (d->OnScreenEdit) {
    d->OnScreenEdit->ReCalcLines();
    d->OnScreenEdit->SetFocus();
  }
}

TLRect TLabelPrivate::outerSelectionExtent() const {
  TLRect extent;
  for (const TObject* object : Selection)
    extent |= object->GetGroup() ? object->GetGroup()->GetRect() : object->GetRect();
  return extent;
}

void TLabel::Align(unsigned flags, int) {
  std::vector<TObject*> movable;
  for (TObject* object : d->Selection)
    if (!TLabelPrivate::staysInPlace(*object))
      movable.push_back(object);
  if (movable.empty())
    return;
  const TLRect selection = GetLSelRect(false);
  RecordChange(LabelUndoRing::kNoteSelection);
  RecordChange(LabelUndoRing::kChangeChanged, d->Selection);
  const bool toLabel = flags & kAlignToLabel;
  // The centre modes centre on the reference; the edge modes align with its edges, or without the
  // label or an anchor rectangle with the extremes of the selected objects (a grouped one counting
  // as its group). Whether an axis is aligned follows from its mode alone, so that a target above or
  // left of the label is reached too.
  const TLRect reference = toLabel ? GetLabelRect() : !d->SelAnchorRect.IsNull() ? d->SelAnchorRect : selection;
  const TLRect edges = toLabel || !d->SelAnchorRect.IsNull() ? reference : d->outerSelectionExtent();
  const unsigned verticalMode = flags & 0x0F;
  const unsigned horizontalMode = (flags >> 4) & 0x0F;
  const AlignAxis vertical{verticalMode, verticalMode == kAlignFarEdges ? edges.bottom : edges.top, reference.top,
                           reference.bottom};
  const AlignAxis horizontal{horizontalMode, horizontalMode == kAlignFarEdges ? edges.right : edges.left,
                             reference.left, reference.right};
  std::vector<TObject*> ungrouped;
  for (TObject* object : movable) {
    if (object->IsGrouped())
      continue;
    ungrouped.push_back(object);
    const TLSize move(IsAlignMode(horizontalMode) ? horizontal.moveFor(object->X(), object->W()) : 0,
                      IsAlignMode(verticalMode) ? vertical.moveFor(object->Y(), object->H()) : 0);
    MoveWithMembers(*object, move, false);
  }
  if (movable.size() > 1) {
    const TLRect space = toLabel ? GetLabelRect() : selection;
    if (flags & kSpreadHorizontally)
      SpreadAlong(ungrouped, true, space.left, space.right);
    if (flags & kSpreadVertically)
      SpreadAlong(ungrouped, false, space.top, space.bottom);
  }
  RecheckElements();
}

void TLabel::PrepareForScale() {
  d->DragStartRect = GetLSelRect(false);
  RecordChange(LabelUndoRing::kNoteSelection);
  RecordChange(LabelUndoRing::kChangeChanged, d->Selection);
  for (TObject* object : d->Selection) {
    if (object->bLocked)
      continue;
    object->SelState = TObject::Moving;
    object->SavePosition();
  }
}

void TLabel::Scale(TDC& dc, bool up) {
  const auto show = [&] {
    const TLRect area = ScreenXY.DPtoLP(GetSelRect(0));
    for (TObject* object : d->Selection)
      if (!object->bLocked)
        object->Show(dc, area);
  };
  show();
  for (TObject* object : d->Selection)
    if (!object->bLocked)
      object->Scale(up);
  show();
}
