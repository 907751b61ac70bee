#pragma once
// One record of a label's undo history: copies of the objects a change touched, and for a deletion
// copies of the variables and functions that only the deleted objects used.
//
// The copies hold no variable links (so that they count no use and outlive any variable): each
// entry notes the number of the variable its object showed, and the group its object belonged to
// stands in the copy's UndoGroupID.

#include "variables/TOperators.h"
#include "variables/TVarDialogXfer.h"
#include "variables/TVars.h"

#include <memory>
#include <vector>

class TLabel;
class TObject;

class TUndoData {
public:
  struct Entry {
    std::unique_ptr<TObject> Copy;
    int VarID = 0;  // the variable the object showed, 0 for none
    bool bSecondVariable = false;  // VarID names the object's second variable
  };

  explicit TUndoData(TLabel* label) : Variables(label), Functions(label) {}
  ~TUndoData();
  TUndoData(const TUndoData&) = delete;
  TUndoData& operator=(const TUndoData&) = delete;

  // 2 added, 3 deleted, 4 changed, 5 one grabbed object changed, 6 a type-5 record undone, 7 a
  // variable changed by its dialog.
  int Type = 0;
  std::vector<Entry> Objects;
  TVars Variables;
  TOperators Functions;
  // The objects selected before the change, by number, in selection order.
  std::vector<int> Selection;
  // The change turned the page on screen (TLabel::TurnOnScreen), the supervisor's rotated value
  // flipped with it or not: undo and redo turn the page with the objects.
  bool bPageTurned = false;
  bool bRotatedFlipped = false;
  // A changed variable (type 7): its number and its dialog record from before the change.
  int ChangedVarID = 0;
  std::unique_ptr<TVarDialogXfer> VariableState;
  // The variables of the label that the addition (a wizard's, types 2 and 3) changed beside its
  // objects, each with its dialog record from the other side of the change: undoing or redoing
  // the addition gives each its state back.
  struct VariableChange {
    int ID = 0;
    std::unique_ptr<TVarDialogXfer> State;
  };
  std::vector<VariableChange> ChangedVariables;
};
