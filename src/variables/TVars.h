#pragma once
// A list of references to variables. The label's own list owns its variables (the label deletes
// them); every other list (a function's inputs and outputs, a variable's dependants) only refers
// to variables of its label. Find and detach compare variables by ID.

#include "platform/LiveAnchor.h"
#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"

#include <QByteArray>

#include <vector>

class TLabel;
class TOperator;
class TVar;

class TVars : public LiveAnchor {
public:
  // The highest ID that DeleteVar accepts.
  static constexpr int kMaxDeletableID = 9999;

  explicit TVars(TLabel* label = nullptr) : Label(label) {}
  // Destroys no variable.
  ~TVars() = default;
  // A copy holds the same variables; it is no function's list.
  TVars(const TVars& other) : LiveAnchor(), Label(other.Label), Items(other.Items) {}
  TVars& operator=(const TVars& other) {
    Label = other.Label;
    Items = other.Items;
    return *this;
  }

  void SetLabel(TLabel* label) { Label = label; }
  TLabel* GetLabel() const { return Label; }
  // Makes the list a function's inputs or outputs: AddVar then links through the function.
  enum class FunctionSide { Inputs, Outputs };
  void BindToFunction(TOperator* function, FunctionSide side) {
    Function = function;
    Side = side;
  }

  // The variables that are not disabled; Item counts from 1 and gives the first for an index
  // below 1, none past the end.
  int Get_Count() const;
  TVar* Item(int index) const;
  TVar* FindByName(const QByteArray& name) const;
  TVar* FindByID(int id) const;

  // New variables with the lowest free ID of the label's list, put first there (and in this list
  // when it is another one).
  TVar* Create(const QByteArray& name);
  TVar* CreatePrompted(const QByteArray& name);
  // Puts the label's variable with that ID first; false without label, when the list holds the ID
  // already or the label has no such variable. A function's list links the variable through the
  // function: a link that closes a circle is reported (silently) and refused with false
  // (functions/VariableLinks.cpp).
  bool AddVar(int id);
  // Detaches without destroying.
  bool RemoveVar(int id);
  // Detaches the variable and, in the list that owns it, destroys it; false for IDs above 9999.
  bool DeleteVar(int id);
  bool FlushList();
  // The same for automation clients. The label's own list keeps a variable that is referenced
  // (TVar::IsReferenced): false, and the reason reported silently for ErrorID; a variable taken
  // out of it stays alive with the label. Another list only drops its references.
  bool ClientRemoveVar(int id);
  bool ClientDeleteVar(int id);
  bool ClientFlushList();
  // Lines "name=value" separated by CR LF; 0 or the first error.
  int SetValues(const TVoraContents& text);
  // Accepted for automation clients; makes nothing.
  TVar* CreateGlobal(const QByteArray& name, const TVoraContents& value, int format, int length,
                     int increment);

  // The list's automation object (IVariableList); it refers to this list.
  AutoObjectPtr GetUnknown();

  // The container operations.
  void Add(TVar* var) { Items.push_back(var); }
  bool Detach(const TVar& var);
  int GetItemsInContainer() const { return static_cast<int>(Items.size()); }
  TVar* operator[](int index) const { return Items[static_cast<size_t>(index)]; }
  bool IsEmpty() const { return Items.empty(); }
  auto begin() const { return Items.begin(); }
  auto end() const { return Items.end(); }

private:
  // This list is the label's own list, which owns the variables.
  bool ownsVariables() const;
  // On the label's own list, a referenced variable: reported silently, so true.
  bool refusedAsReferenced(const TVar& var) const;
  void AddFront(TVar* var) { Items.insert(Items.begin(), var); }
  TVar* appendNew(TVar* var, const QByteArray& name);

  TLabel* Label;
  TOperator* Function = nullptr;
  FunctionSide Side = FunctionSide::Inputs;
  std::vector<TVar*> Items;
};

// The first variable with that ID, or none.
TVar* FindVar(const TVars& list, int id);
// The first variable whose long name equals the name without regard to case and whose ID is not
// exceptID (-1 excludes none).
TVar* FindVar(const TVars& list, const QByteArray& name, int exceptID);
// The same on the short name.
TVar* FindVarShort(const TVars& list, const QByteArray& name, int exceptID);
// The lowest ID above `after` that no variable of the list (of both lists) has.
int NewVarID(const TVars& list, int after);
int NewVarID(const TVars& list1, const TVars& list2, int after);
// The base name when it is free in the list, else the base followed by 1, 2, ...
QByteArray NewVarName(const TVars& list, const QByteArray& base);
// The base followed by the lowest of 1, 2, ... that gives a name free in the list.
QByteArray NewNumberedVarName(const TVars& list, const QByteArray& base);
// "Counter" (kind 1), "Prompt" (2), "Date" (3), "Time" (4) or "Var" followed by 1, 2, ...
QByteArray NewVarName(const TVars& list, int kind);
// Case-blind comparison of the program's narrow names.
bool SameName(const QByteArray& a, const QByteArray& b);
