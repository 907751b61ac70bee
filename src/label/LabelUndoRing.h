#pragma once
// The label's undo history: a ring of the newest kUndoDepth records (TUndoData), each holding copies
// of the objects a change touched. The label owns one ring; undoing and redoing take objects off the
// label and put copies back through the label's own object list.
//
// RecordChange(kNoteSelection) notes the selected objects before a change; each other type opens a
// record carrying the note and copies of the objects: kChangeAdded after adding them, kChangeDeleted
// before deleting them (with the variables and functions only they used), kChangeChanged before
// changing them, kChangeGrabbed before changing one grabbed object (or a group with its members). A
// new record drops what was undone. A change involving a picture over kMaxUndoPicture bytes is not
// recorded. Undoing an addition lets the variables and functions that nothing else uses go with its
// objects, as deleting them does; a redo brings them back.
//
// RecordVariableChange opens a record of type kChangeVariable before the variable dialog changes a
// variable: the record holds the variable's dialog record, and undoing or redoing confirms it on
// the variable again, keeping the state it replaces for the way back.
//
// NoteVariables, before a wizard makes an object, notes the state of every variable of the label:
// the next record of an addition keeps the dialog records of those the wizard changed (a prefix
// on a variable another object shows), and undoing the addition gives them back as the variable
// dialog's undo does; a redo makes the change again.

#include "platform/Geometry.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

class TLabel;
class TObject;
class TOperator;
class TUndoData;
class TVar;
struct TVarDialogXfer;

class LabelUndoRing {
public:
  static constexpr int kUndoDepth = 20;
  static constexpr int kNoteSelection = 1;
  static constexpr int kChangeAdded = 2;
  static constexpr int kChangeDeleted = 3;
  static constexpr int kChangeChanged = 4;
  static constexpr int kChangeGrabbed = 5;
  static constexpr int kChangeGrabbedUndone = 6;
  static constexpr int kChangeVariable = 7;
  static constexpr qsizetype kMaxUndoPicture = 10 * 1024 * 1024;

  explicit LabelUndoRing(TLabel& label);
  LabelUndoRing(const LabelUndoRing&) = delete;
  LabelUndoRing& operator=(const LabelUndoRing&) = delete;
  ~LabelUndoRing();

  bool RecordChange(int type);
  bool RecordChange(int type, const TObject& object);
  bool RecordChange(int type, const std::vector<TObject*>& objects);
  bool RecordVariableChange(TVar& var);
  void NoteVariables();
  // Forgets the note of a wizard whose object was given up.
  void DropNotedVariables();
  // Takes back the newest change not yet undone (real: it counts as undone); false when none.
  bool Undo(const TRect& area = TRect(), bool real = true);
  // Applies again the change undone last; false when none.
  bool Redo(const TRect& area = TRect());
  bool CanUndo() const { return RedoCount < UndoCount; }
  bool CanRedo() const { return RedoCount > 0; }
  // Records in the ring, undone ones included.
  int GetUndoCount() const { return UndoCount; }
  // Drops every record and the noted selection.
  void Clear();
  // The record of the newest change, none when there is none to undo.
  TUndoData* NewestChange() const;
  // Drops the newest record, of a change to objects, when every object it holds still has the
  // place and size it recorded; true when it went.
  bool DropNewestIfUnchanged();
  // The selection noted for the next record, which a caller that gives up its change puts back.
  const std::vector<int>& GetNotedSelection() const { return PendingSelection; }
  void SetNotedSelection(const std::vector<int>& ids) { PendingSelection = ids; }

private:
  void dropRedoRecords();
  // Copies the objects into the record as the type asks; false when the change is not recorded.
  bool copyIntoRecord(TUndoData& record, const std::vector<TObject*>& objects);
  // Puts the record into the ring as the newest change.
  void addRecord(std::unique_ptr<TUndoData> record);
  void undoAddition(TUndoData& record);
  void undoDeletion(TUndoData& record);
  void swapChanged(TUndoData& record);
  void swapVariable(TUndoData& record);
  // The variable takes the state back as its dialog would; state then holds the one it replaced.
  void swapVariableState(int varID, std::unique_ptr<TVarDialogXfer>& state);
  void swapChangedVariables(TUndoData& record);
  // The noted variables that changed since NoteVariables, with their states from before, into the
  // record; the note is dropped.
  void takeNotedVariables(TUndoData& record);
  void restoreVariable(TUndoData& record, TObject& object, int varID, bool second);
  void relinkGroups(bool select);
  void selectByIDs(const std::vector<int>& ids);
  // Copies into the record the variables and functions the object takes along when it goes.
  void keepVariablesOf(TUndoData& record, TObject& object);
  void addUndoVariables(TUndoData& record, TVar& var);
  TOperator* restoreUndoVariables(TUndoData& record, const TVar& var);

  TLabel& Label;
  std::array<std::unique_ptr<TUndoData>, kUndoDepth> Ring;
  int UndoCount = 0;
  int RedoCount = 0;
  int UndoPosition = 0;
  std::vector<int> PendingSelection;
  struct NotedVariable {
    int ID;
    QByteArray Saved;  // what the variable's record held
    std::unique_ptr<TVarDialogXfer> State;
  };
  std::vector<NotedVariable> PendingVariables;
};
