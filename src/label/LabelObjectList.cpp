// The label's two orders of its objects: the objects list by size (hit tests and selection meet the
// smallest object first) and the z-order array, the drawing order from the bottom up.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "functions/TOperator.h"
#include "objects/TObject.h"
#include "variables/TVars.h"

#include <algorithm>
#include <climits>

// Before the first object that is not smaller: an equal one goes before its equals.
void TLabelPrivate::insertByArea(std::vector<TObject*>& list, TObject* object) {
  auto at = std::lower_bound(list.begin(), list.end(), object,
                             [](const TObject* a, const TObject* b) { return *a < *b; });
  list.insert(at, object);
}

namespace {

// Puts the list's entries from `from` on among those before them, as inserting each in its turn at
// the first place whose entry is not less gives: of equal ones, the later first, and an added one
// before one that was there.
template <typename Less>
void MergeAppended(std::vector<TObject*>& list, size_t from, Less less) {
  const auto before = static_cast<std::ptrdiff_t>(std::min(from, list.size()));
  std::reverse(list.begin() + before, list.end());
  std::stable_sort(list.begin() + before, list.end(), less);
  std::rotate(list.begin(), list.begin() + before, list.end());
  std::inplace_merge(list.begin(), list.end() - before, list.end(), less);
}

}  // namespace

// Anything but a load's attaching meets the lists in their orders, and the load goes on appending.
void TLabelPrivate::settleAppendedObjects() {
  if (!ObjectsOrderedUpTo)
    return;
  orderAppendedObjects();
  ObjectsOrderedUpTo = std::pair(Objects.size(), ZOrderList.size());
}

void TLabelPrivate::orderAppendedObjects() {
  if (!ObjectsOrderedUpTo)
    return;
  const auto [objects, zOrder] = *ObjectsOrderedUpTo;
  ObjectsOrderedUpTo.reset();
  MergeAppended(Objects, objects, [](const TObject* a, const TObject* b) { return *a < *b; });
  MergeAppended(ZOrderList, zOrder, [](const TObject* a, const TObject* b) { return a->ZOrder < b->ZOrder; });
}

TObject* LabelObjectList::FindObject(const QByteArray& name) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.NameIndex) {
    bool known = false;
    TObject* found = d.NameIndex->Find(name, known);
    if (known)
      return found;
  }
  auto found = std::find_if(d.Objects.begin(), d.Objects.end(), [&](const TObject* o) { return o->Name == name; });
  return found == d.Objects.end() ? nullptr : *found;
}

TObject* LabelObjectList::FindObject(int id) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  auto found = std::find_if(d.Objects.begin(), d.Objects.end(), [id](const TObject* o) { return o->ID == id; });
  return found == d.Objects.end() ? nullptr : *found;
}

TObject* LabelObjectList::FindObject(const std::vector<TObject*>& list, unsigned number) {
  auto found = std::find_if(list.begin(), list.end(),
                            [number](const TObject* o) { return static_cast<unsigned>(o->ID) == number; });
  return found == list.end() ? nullptr : *found;
}

TObject* LabelObjectList::FindObject(const std::vector<TObject*>& list, const QByteArray& name) {
  auto found = std::find_if(list.begin(), list.end(),
                            [&name](const TObject* o) { return o->GetName().compare(name, Qt::CaseInsensitive) == 0; });
  return found == list.end() ? nullptr : *found;
}

bool LabelObjectList::AnyVarElement(const std::function<bool(const TVarElement&)>& test) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  return std::any_of(d.Objects.begin(), d.Objects.end(), [&test](const TObject* object) { return test(*object); });
}

namespace {

void Relink(TVars& list, const TVar* old, TVar* now) {
  TVars relinked(list.GetLabel());
  for (TVar* var : list) {
    if (var != old)
      relinked.Add(var);
    else if (now)
      relinked.Add(now);
  }
  list = relinked;
}

}  // namespace

void LabelObjectList::RelinkVariable(const TVar* old, TVar* now) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  for (TOperator* op : d.Operators) {
    Relink(op->InputVars, old, now);
    Relink(op->OutputVars, old, now);
  }
  for (TObject* object : d.Objects) {
    if (object->GetVariable() == old)
      object->LinkVariable(now);
    if (object->GetSecondVariable() == old)
      object->SetSecondVariable(now);
  }
}

void LabelObjectList::ForEachVarElement(const std::function<void(TVarElement&)>& visit) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  for (TObject* object : d.Objects)
    visit(*object);
}

void LabelObjectList::AttachObject(TObject* object, bool byOrder, bool) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.ObjectsOrderedUpTo)
    d.Objects.push_back(object);
  else
    TLabelPrivate::insertByArea(d.Objects, object);
  ++d.KindCounts[object->Kind];
  if (d.NameIndex)
    d.NameIndex->Add(*object);
  if (object->SelState != TObject::NotSelected)
    TLabelPrivate::insertByArea(d.Selection, object);
  if (byOrder) {
    // Loading: the objects come in file order, each placed by the index it was saved with, before
    // the first object of an equal or higher ZOrder (a load's objects are put there all at once).
    if (d.ObjectsOrderedUpTo) {
      d.ZOrderList.push_back(object);
      return;
    }
    auto at = std::lower_bound(d.ZOrderList.begin(), d.ZOrderList.end(), object->ZOrder,
                               [](const TObject* o, int order) { return o->ZOrder < order; });
    d.ZOrderList.insert(at, object);
    return;
  }
  d.settleAppendedObjects();
  const int count = static_cast<int>(d.ZOrderList.size());
  if (object->ZOrder < 0 || object->ZOrder > count)
    object->ZOrder = count;
  d.ZOrderList.insert(d.ZOrderList.begin() + object->ZOrder, object);
  ReZOrder();
}

// Removal goes by identity, not by the sorted place: an object resized while attached is still found.
void LabelObjectList::DetachObject(TObject* object, bool deleteIt, bool) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.settleAppendedObjects();
  std::erase(d.Selection, object);
  if (std::erase(d.Objects, object) != 0 && --d.KindCounts[object->Kind] == 0)
    d.KindCounts.erase(object->Kind);
  if (d.NameIndex)
    d.NameIndex->Remove(*object, object->Name);
  auto place = std::find(d.ZOrderList.begin(), d.ZOrderList.end(), object);
  object->ZOrder = place == d.ZOrderList.end() ? INT_MAX : static_cast<int>(place - d.ZOrderList.begin());
  if (place != d.ZOrderList.end())
    d.ZOrderList.erase(place);
  ReZOrder();
  if (deleteIt)
    delete object;
}

void LabelObjectList::ReZOrder() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.settleAppendedObjects();
  for (size_t i = 0; i < d.ZOrderList.size(); ++i)
    d.ZOrderList[i]->ZOrder = static_cast<int>(i);
}

void LabelObjectList::ToFront() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  std::stable_partition(d.ZOrderList.begin(), d.ZOrderList.end(), [](const TObject* o) { return !o->IsSelected(); });
  ReZOrder();
}

void LabelObjectList::ToBack() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  std::stable_partition(d.ZOrderList.begin(), d.ZOrderList.end(), [](const TObject* o) { return o->IsSelected(); });
  ReZOrder();
}

void LabelObjectList::BackOne() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (!CanZOrder() || d.ZOrderList.empty())
    return;
  // c: how many places at the bottom are taken by selected objects that cannot go lower.
  int c = d.ZOrderList[0]->IsSelected() ? 1 : 0;
  for (int j = 1; j < static_cast<int>(d.ZOrderList.size()); ++j) {
    if (!d.ZOrderList[j]->IsSelected())
      continue;
    if (j > c)
      std::swap(d.ZOrderList[j], d.ZOrderList[j - 1]);
    ++c;
  }
  ReZOrder();
}

void LabelObjectList::ForwardOne() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const int n = static_cast<int>(d.ZOrderList.size());
  if (!CanZOrder() || n == 0)
    return;
  int b = d.ZOrderList[n - 1]->IsSelected() ? n - 2 : n - 1;
  for (int i = n - 2; i >= 0; --i) {
    if (!d.ZOrderList[i]->IsSelected())
      continue;
    if (i < b)
      std::swap(d.ZOrderList[i], d.ZOrderList[i + 1]);
    --b;
  }
  ReZOrder();
}

bool LabelObjectList::CanZOrder() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  return std::any_of(d.Selection.begin(), d.Selection.end(),
                     [](const TObject* o) { return o->Kind != TObject::KindInverse; });
}

const std::vector<TObject*>& LabelObjectList::GetObjects() const { return TLabelPrivate::of(*this).Objects; }

const std::vector<TObject*>& LabelObjectList::GetZOrder() const { return TLabelPrivate::of(*this).ZOrderList; }

int LabelObjectList::IncObjectCount() { return ++TLabelPrivate::of(*this).ObjectCount; }

int LabelObjectList::GetObjectCount() const { return TLabelPrivate::of(*this).ObjectCount; }

const std::vector<TObject*>& TLabel::GetSelectedObjects() const { return d->Selection; }
