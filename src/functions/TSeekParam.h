#pragma once
// The conditions of a database lookup: each compares a field of the table with the current value
// of one of the lookup's input variables by a relation code (0 "=", 1 ">", 2 ">=", 3 "<", 4 "<=",
// 5 "<>", 6 "LIKE"; any other code counts as 0).

#include "platform/LiveAnchor.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TIO;
class TLabel;
class TVar;
class TVars;

class TSeekParam : public LiveAnchor {
public:
  static constexpr int kLike = 6;

  explicit TSeekParam(TLabel* label) : Label(label) {}
  // Same field (letter case ignored), relation and variable.
  bool operator==(const TSeekParam& other) const;

  // The label's variable with that ID: 0, or -1 (nothing changes) when there is none.
  int SetVariable(int id);
  // Field name, relation and variable ID, numbered by 3 in the text form. Load finds the variable
  // among variables; false when it is not there.
  void Save(TIO& io) const;
  bool Load(TIO& io, const TVars& variables);
  // The relation code as the statement uses it (an unknown code is 0).
  int EffectiveRelation() const { return Relation >= 1 && Relation <= 6 ? Relation : 0; }

  const QByteArray& Get_Field() const { return Field; }
  void Set_Field(const QByteArray& field) { Field = field; }
  int Get_Relation() const { return Relation; }
  void Set_Relation(int relation) { Relation = relation; }
  TVar* Get_Variable() const { return Variable; }

  TLabel* Label;
  QByteArray Field;
  int Relation = 0;
  TVar* Variable = nullptr;
  // The variable's name between PrepareForPaste and AfterPaste.
  QByteArray VarName;
};

// The conditions of one lookup, in order; it owns them.
class TSeekParams : public LiveAnchor {
public:
  explicit TSeekParams(TLabel* label) : Label(label) {}

  int Get_Count() const { return static_cast<int>(Items.size()); }
  // Condition n counted from 1 (below 1 the first); none past the end.
  TSeekParam* Item(int n) const;
  // A new condition of the list's label for the field, handed to the caller and not listed.
  std::unique_ptr<TSeekParam> Create(const QByteArray& field) const;

  void Add(std::unique_ptr<TSeekParam> param) { Items.push_back(std::move(param)); }
  // Lists the condition first (automation's Create); answers it.
  TSeekParam* AddFront(std::unique_ptr<TSeekParam> param) {
    Items.insert(Items.begin(), std::move(param));
    return Items.front().get();
  }
  void Flush() { Items.clear(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }
  bool empty() const { return Items.empty(); }

  TLabel* Label;

private:
  std::vector<std::unique_ptr<TSeekParam>> Items;
};
