// The label's OLE objects and the parts of its document, bound to each other by name.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "objects/TOleObject.h"
#include "platform/TOcPart.h"

#include <algorithm>

namespace {

// The result is a separate list in the order of the one given, so a caller may detach objects
// while walking it.
std::vector<TOleObject*> OleObjectsOf(const std::vector<TObject*>& objects) {
  std::vector<TOleObject*> found;
  for (TObject* object : objects)
    if (auto* ole = dynamic_cast<TOleObject*>(object))
      found.push_back(ole);
  return found;
}

}  // namespace

// Unselecting first and selecting the new object before it is attached matters: AttachObject puts
// an object into the selection only if it is already selected.
void TLabel::AddOleObject(std::shared_ptr<TOcPart> part) {
  Unselect();
  auto* ole = new TOleObject(this, IncObjectCount());
  ole->GetLimits();
  ole->Attach(std::move(part));
  // The part reports its real size once it is drawn.
  ole->Rect.right = ole->Rect.left;
  ole->Rect.bottom = ole->Rect.top;
  ole->bPartFound = 1;
  ole->Select(true);
  AttachObject(ole, false, false);
}

// Matches by name, and one part may serve several objects. With objects A and B and parts A and C,
// kRescanInserted adds C and keeps B; any other mode ignores C and deletes B.
void TLabel::RescanOleObjects(const std::vector<std::shared_ptr<TOcPart>>& parts, int mode) {
  for (TOleObject* ole : OleObjectsOf(d->Objects))
    ole->bPartFound = 0;
  for (const std::shared_ptr<TOcPart>& part : parts) {
    const QString name = part->GetName();
    bool matched = false;
    for (TOleObject* ole : OleObjectsOf(d->Objects)) {
      if (ole->PartName != name)
        continue;
      matched = true;
      ole->bPartFound = 1;
      if (mode == kRescanLoaded) {
        ole->Attach(part);
        ole->SetOleRect();
      }
    }
    if (!matched && mode == kRescanInserted) {
      // Noted before AddOleObject drops the old selection; afterwards the selection is what the
      // added change records.
      RecordChange(LabelUndoRing::kNoteSelection);
      AddOleObject(part);
      RecordChange(LabelUndoRing::kChangeAdded, d->Selection);
    }
  }
  if (mode == kRescanInserted)
    return;
  for (TOleObject* ole : OleObjectsOf(d->Objects))
    if (!ole->bPartFound)
      DetachObject(ole, true);
}

TOleObject* TLabel::OleObjectClicked(const TPoint& point) const {
  const TLPoint at = ScreenXY.DPtoLP(point);
  // The smallest object hit decides: if it is not an OLE object the result is null, even with an
  // OLE object beneath it.
  const auto hit = std::find_if(d->Objects.begin(), d->Objects.end(), [&](TObject* object) { return object->IsClicked(at); });
  return hit == d->Objects.end() ? nullptr : dynamic_cast<TOleObject*>(*hit);
}

TOcPart* TLabel::GetSelPart() const {
  // With several selected, the smallest OLE object's part is returned.
  const std::vector<TOleObject*> selected = OleObjectsOf(d->Selection);
  return selected.empty() ? nullptr : selected.front()->GetPart();
}

TOleObject* TLabel::GetOleObject(const TOcPart& part) const {
  for (TOleObject* ole : OleObjectsOf(d->Objects))
    if (ole->PartName == part.GetName())
      return ole;
  return nullptr;
}

// The size test comes first, as front() needs a non-empty selection.
bool TLabel::DoOleClipboard() const { return d->Selection.size() == 1 && d->Selection.front()->Kind == TObject::KindOle; }
