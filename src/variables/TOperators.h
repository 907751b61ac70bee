#pragma once
// A list of function references in insertion order. The label's own list owns its functions (the
// label deletes them); a variable's dependent functions and the lists of paste and undo only
// refer to functions of the label. The list is declared with the variables because a variable holds
// the functions that depend on it in one; its members that need the functions themselves are defined in
// functions/TOperators.cpp.

#include "platform/LiveAnchor.h"

#include <QByteArray>

#include <vector>

class TLabel;
class TOperator;

class TOperators : public LiveAnchor {
public:
  explicit TOperators(TLabel* label = nullptr) : Label(label) {}

  TLabel* GetLabel() const { return Label; }

  // The automation view: the functions that are not database lookups; Item counts from 1 and
  // gives none outside 1 to Get_Count.
  int Get_Count() const;
  TOperator* Item(int index) const;
  // Any kind.
  TOperator* FindByName(const QByteArray& name) const;
  TOperator* FindByID(int id) const;

  // A new plug-in function of the list's label, named "ContentsProvider <ID>" with the lowest free
  // ID, first in the list, which owns it.
  TOperator* CreateExternalFunction();

  void Add(TOperator* op) { Items.push_back(op); }
  // Removes the function from the list (compared by identity); deletes nothing.
  bool Detach(const TOperator* op);
  bool Contains(const TOperator* op) const;
  int GetItemsInContainer() const { return static_cast<int>(Items.size()); }
  bool IsEmpty() const { return Items.empty(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }

  // The functions of the list fed, directly or through other functions, by their own outputs.
  // A list read from a file may hold such a circle; the label refuses it with
  // TOperator::kCyclicLink. Empty when there is none.
  std::vector<TOperator*> FindCycle() const;

private:
  TLabel* Label;
  std::vector<TOperator*> Items;
};

// The automation view of a label's database lookups (kind 4) in the label's list.
class TDatabases {
public:
  explicit TDatabases(const TOperators& list) : List(list) {}
  int Get_Count() const;
  TOperator* Item(int index) const;
  TOperator* FindByName(const QByteArray& name) const;
  TOperator* FindByID(int id) const;

private:
  const TOperators& List;
};

// The first function with that ID, or none.
TOperator* FindOp(const TOperators& list, int id);
// The first function whose name equals name exactly and whose ID is not exceptID (-1 excludes
// none): the test of a new name for uniqueness.
TOperator* FindOp(const TOperators& list, const QByteArray& name, int exceptID);
// The lowest ID from 1 upward that no function of the list (of either list) has.
int NewOpID(const TOperators& list);
int NewOpID(const TOperators& list1, const TOperators& list2);
