/*
 * Searches lists of functions, hands out free IDs and finds functions that depend on themselves.
 * The counting and searching templates take a condition, and the public methods differ mainly in
 * the one they pass. Count and index in TOperators pass over the lookups, while its searches by
 * name and ID include them; TDatabases sees lookups only, in its own List. New IDs come from
 * collecting the used ones and taking the lowest gap.
 */
#include "variables/TOperators.h"

#include "functions/LinkWalk.h"
#include "functions/TExternalOperator.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

template <typename Pick>
int CountOf(const TOperators& list, Pick pick) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), pick));
}

// The index-th function (from 1) among those picked, none outside the range.
template <typename Pick>
TOperator* NthOf(const TOperators& list, int index, Pick pick) {
  if (index < 1)
    return nullptr;
  for (TOperator* op : list) {
    // The index falls only on a match, because pick is tested first. Index 2 over lookup, A,
    // lookup, B with lookups left out: A brings it to 1, B to 0, and B is returned.
    if (pick(op) && --index == 0)
      return op;
  }
  return nullptr;
}

// The first match in list order wins; without one the result is null.
template <typename Pick>
TOperator* FirstOf(const TOperators& list, Pick pick) {
  auto found = std::find_if(list.begin(), list.end(), pick);
  return found == list.end() ? nullptr : *found;
}

void CollectIDs(const TOperators& list, std::set<int>& ids) {
  for (const TOperator* op : list)
    ids.insert(op->ID);
}

// Gaps are filled before the numbering grows: 1, 2, 4 gives 3, and an empty set gives 1.
int LowestFree(const std::set<int>& ids) {
  int id = 1;
  while (ids.count(id))
    ++id;
  return id;
}

}  // namespace

// Uses the same condition as Item, so the valid indexes of Item run from 1 to this count.
int TOperators::Get_Count() const { return CountOf(*this, std::not_fn(std::mem_fn(&TOperator::IsLookup))); }

TOperator* TOperators::Item(int index) const {
  return NthOf(*this, index, std::not_fn(std::mem_fn(&TOperator::IsLookup)));
}

TOperator* TOperators::FindByName(const QByteArray& name) const {
  return FirstOf(*this, [&name](const TOperator* op) { return op->Name == name; });
}

TOperator* TOperators::FindByID(int id) const { return FindOp(*this, id); }

TOperator* TOperators::CreateExternalFunction() {
  auto* op = new TExternalOperator(Label, NewOpID(*this));
  // The number in the name is the new ID, and the whole is cut to kNameLength - 1 bytes.
  op->Name = ("ContentsProvider " + QByteArray::number(op->ID)).left(TOperator::kNameLength - 1);
  // The new function goes to the front, so those already in the list move back one place.
  Items.insert(Items.begin(), op);
  return op;
}

// Only the pointer leaves the list; the function itself is not deleted here. False means it was
// not in the list.
bool TOperators::Detach(const TOperator* op) {
  auto found = std::find(Items.begin(), Items.end(), op);
  if (found == Items.end())
    return false;
  Items.erase(found);
  return true;
}

bool TOperators::Contains(const TOperator* op) const {
  return std::find(Items.begin(), Items.end(), op) != Items.end();
}

// A function is taken when its own outputs lead back to one of its inputs. The result follows list
// order, not the path of the circle, and functions of separate circles stand in it together.
std::vector<TOperator*> TOperators::FindCycle() const {
  std::vector<TOperator*> circle;
  for (TOperator* op : Items) {
    for (const TVar* input : op->InputVars) {
      if (OutputsReach(*op, *input)) {
        circle.push_back(op);
        // One such input is enough; going on could list the function twice.
        break;
      }
    }
  }
  return circle;
}

int TDatabases::Get_Count() const { return CountOf(List, std::mem_fn(&TOperator::IsLookup)); }

TOperator* TDatabases::Item(int index) const { return NthOf(List, index, std::mem_fn(&TOperator::IsLookup)); }

TOperator* TDatabases::FindByName(const QByteArray& name) const {
  return FirstOf(List, [&name](const TOperator* op) { return op->IsLookup() && op->Name == name; });
}

TOperator* TDatabases::FindByID(int id) const {
  return FirstOf(List, [id](const TOperator* op) { return op->IsLookup() && op->ID == id; });
}

TOperator* FindOp(const TOperators& list, int id) {
  return FirstOf(list, [id](const TOperator* op) { return op->ID == id; });
}

// Leaving out exceptID lets a function be checked for a name clash without finding itself.
TOperator* FindOp(const TOperators& list, const QByteArray& name, int exceptID) {
  return FirstOf(list, [&](const TOperator* op) { return op->Name == name && op->ID != exceptID; });
}

int NewOpID(const TOperators& list) {
  std::set<int> ids;
  CollectIDs(list, ids);
  return LowestFree(ids);
}

// The ID is free in both lists at once: 1, 2 in one and 3 in the other gives 4.
int NewOpID(const TOperators& list1, const TOperators& list2) {
  std::set<int> ids;
  CollectIDs(list1, ids);
  CollectIDs(list2, ids);
  return LowestFree(ids);
}
