// The label's undo history: a ring of the newest 20 records. Undoing and redoing flip a record
// between its two forms (added and deleted; a grabbed change and its undone form), and a changed
// record always holds the state that its last undo or redo replaced, the variables only that state
// showed included.
#include "label/LabelUndoRing.h"

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"
#include "label/TUndoData.h"

#include "functions/TOperator.h"
#include "label/LabelContents.h"
#include "label/PackedStreams.h"
#include "label/ReleasedVariable.h"
#include "label/VariableNaming.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/TDib.h"
#include "variables/TVar.h"
#include "variables/TVarDialogXfer.h"

#include <algorithm>
#include <memory>

namespace {

// The position of a ring slot moved by delta places.
int RingStep(int slot, int delta) {
  return ((slot + delta) % LabelUndoRing::kUndoDepth + LabelUndoRing::kUndoDepth) % LabelUndoRing::kUndoDepth;
}

bool HasLargePicture(const std::vector<TObject*>& objects) {
  return std::any_of(objects.begin(), objects.end(), [](const TObject* object) {
    const auto* picture = object->Kind == TObject::KindPicture ? dynamic_cast<const TGraphics*>(object) : nullptr;
    const TDib* dib = picture ? picture->pDib.get() : nullptr;
    return dib && int64_t{dib->WidthBytes()} * dib->Height() > LabelUndoRing::kMaxUndoPicture;
  });
}

// The functions whose copies a deletion keeps: concatenation, GS1-128 and currency.
bool IsRestorableFunction(const TOperator& op) {
  return op.Kind == OperatorConcatenate || op.Kind == OperatorGS1 || op.Kind == OperatorGS1Stored ||
         op.Kind == OperatorCurrency;
}

TOperator* FindFunctionWithOutput(const TOperators& functions, int varID) {
  for (TOperator* op : functions)
    if (FindVar(op->OutputVars, varID))
      return op;
  return nullptr;
}

// The number of the variable the object shows, and whether it is its second variable.
void NoteVariable(const TObject& object, TUndoData::Entry& entry) {
  entry.VarID = 0;
  entry.bSecondVariable = false;
  if (const TVar* var = object.GetVariable()) {
    entry.VarID = var->ID;
  } else if (const TVar* second = object.GetSecondVariable()) {
    entry.VarID = second->ID;
    entry.bSecondVariable = true;
  }
}

// Unlinks the object from its variables, so that it counts no use while it is out of the label.
void DropVariables(TObject& object) {
  object.LinkVariable(nullptr);
  object.SetSecondVariable(nullptr);
}

// Everything the variable's record holds, to tell whether a change touched it.
QByteArray SavedForm(TVar& var) {
  PackedStreams streams;
  var.Save(streams.Writer());
  return streams.Bytes();
}

// The variable's state as its dialog shows it.
std::unique_ptr<TVarDialogXfer> DialogState(TVar& var) {
  auto state = std::make_unique<TVarDialogXfer>();
  state->HeldValueAllowed = -1;
  var.FillXfer(*state);
  return state;
}

// Takes the object and its members out of their groups, noting the group's number in each.
void LeaveGroups(TObject& object) {
  if (TGroup* group = object.GetGroup()) {
    object.UndoGroupID = group->ID;
    group->RemoveMember(object);
  }
  if (object.Kind == TObject::KindGroup) {
    auto& group = static_cast<TGroup&>(object);
    const std::vector<TObject*> members = group.GetMembers();
    for (TObject* member : members) {
      member->UndoGroupID = group.ID;
      group.RemoveMember(*member);
    }
  }
}

}  // namespace

TUndoData::~TUndoData() {
  Objects.clear();
  Selection.clear();
  FreeContents(Functions, Variables);
}

LabelUndoRing::LabelUndoRing(TLabel& label) : Label(label) {}

LabelUndoRing::~LabelUndoRing() = default;

void LabelUndoRing::Clear() {
  for (std::unique_ptr<TUndoData>& record : Ring)
    record.reset();
  UndoCount = RedoCount = UndoPosition = 0;
  PendingSelection.clear();
  PendingVariables.clear();
}

// --- Recording ---------------------------------------------------------------------------------

bool LabelUndoRing::RecordChange(int type) {
  if (type != kNoteSelection)
    return RecordChange(type, std::vector<TObject*>{});
  PendingSelection.clear();
  PendingVariables.clear();
  for (const TObject* object : Label.d->Selection)
    PendingSelection.push_back(object->ID);
  return true;
}

bool LabelUndoRing::RecordChange(int type, const TObject& object) {
  return RecordChange(type, std::vector<TObject*>{const_cast<TObject*>(&object)});
}

bool LabelUndoRing::RecordChange(int type, const std::vector<TObject*>& objects) {
  if (type == kNoteSelection)
    return RecordChange(type);
  dropRedoRecords();
  auto record = std::make_unique<TUndoData>(&Label);
  record->Type = type;
  record->Selection = std::move(PendingSelection);
  PendingSelection.clear();
  if (type == kChangeAdded)
    takeNotedVariables(*record);
  PendingVariables.clear();
  // A picture this large would cost its size again for every record: the edit goes unrecorded.
  if (HasLargePicture(objects))
    return true;
  copyIntoRecord(*record, objects);
  addRecord(std::move(record));
  return true;
}

bool LabelUndoRing::RecordVariableChange(TVar& var) {
  dropRedoRecords();
  PendingVariables.clear();
  auto record = std::make_unique<TUndoData>(&Label);
  record->Type = kChangeVariable;
  record->ChangedVarID = var.ID;
  record->VariableState = DialogState(var);
  addRecord(std::move(record));
  return true;
}

void LabelUndoRing::NoteVariables() {
  PendingVariables.clear();
  for (TVar* var : Label.d->Variables)
    PendingVariables.push_back({var->ID, SavedForm(*var), DialogState(*var)});
}

void LabelUndoRing::DropNotedVariables() { PendingVariables.clear(); }

void LabelUndoRing::takeNotedVariables(TUndoData& record) {
  for (NotedVariable& noted : PendingVariables) {
    TVar* var = FindVar(Label.d->Variables, noted.ID);
    if (var && SavedForm(*var) != noted.Saved)
      record.ChangedVariables.push_back({noted.ID, std::move(noted.State)});
  }
  PendingVariables.clear();
}

void LabelUndoRing::addRecord(std::unique_ptr<TUndoData> record) {
  if (UndoCount == kUndoDepth)
    Ring[UndoPosition].reset();
  else
    ++UndoCount;
  Ring[UndoPosition] = std::move(record);
  UndoPosition = RingStep(UndoPosition, 1);
}

TUndoData* LabelUndoRing::NewestChange() const {
  return CanUndo() ? Ring[RingStep(UndoPosition, -RedoCount - 1)].get() : nullptr;
}

bool LabelUndoRing::DropNewestIfUnchanged() {
  const TUndoData* record = NewestChange();
  if (RedoCount > 0 || !record || (record->Type != kChangeChanged && record->Type != kChangeGrabbed))
    return false;
  const std::vector<TObject*>& objects = Label.GetObjects();
  const bool unchanged = std::all_of(record->Objects.begin(), record->Objects.end(), [&objects](const auto& entry) {
    const TObject* now = TLabel::FindObject(objects, static_cast<unsigned>(entry.Copy->ID));
    return now && now->GetRect() == entry.Copy->GetRect();
  });
  if (!unchanged)
    return false;
  UndoPosition = RingStep(UndoPosition, -1);
  Ring[UndoPosition].reset();
  --UndoCount;
  return true;
}

void LabelUndoRing::dropRedoRecords() {
  while (RedoCount > 0) {
    UndoPosition = RingStep(UndoPosition, -1);
    Ring[UndoPosition].reset();
    --UndoCount;
    --RedoCount;
  }
}

bool LabelUndoRing::copyIntoRecord(TUndoData& record, const std::vector<TObject*>& objects) {
  const bool deleting = record.Type == kChangeDeleted;
  for (TObject* object : objects) {
    // Locked objects are not deleted. An OLE object's copy shares its part, which stays open while
    // the record holds it, so the object comes back whole.
    if (deleting && object->bLocked)
      continue;
    TUndoData::Entry entry;
    entry.Copy.reset(object->Clone());
    DropVariables(*entry.Copy);
    NoteVariable(*object, entry);
    entry.Copy->UndoGroupID = object->GetGroup() ? object->GetGroup()->ID : 0;
    if (deleting)
      keepVariablesOf(record, *object);
    record.Objects.push_back(std::move(entry));
  }
  return true;
}

void LabelUndoRing::keepVariablesOf(TUndoData& record, TObject& object) {
  if (TVar* var = object.GetVariable()) {
    const int uses = var->UseCount;
    addUndoVariables(record, *var);
    var->UseCount = uses;
  }
  if (TVar* second = object.GetSecondVariable())
    addUndoVariables(record, *second);
}

void LabelUndoRing::addUndoVariables(TUndoData& record, TVar& var) {
  if (var.InputType != InputFunctionOutput && var.InputType != InputDatabaseField) {
    record.Variables.Add(var.Clone());
    return;
  }
  if (var.InputType == InputDatabaseField || var.UseCount != 1)
    return;
  // The output of a function used by this object alone: the function goes with the object.
  TOperator* op = FindFunctionWithOutput(Label.d->Operators, var.ID);
  if (!op)
    return;
  --var.UseCount;
  if (IsRestorableFunction(*op) && !op->IsUsed(true))
    record.Functions.Add(op->CloneForUndo(record.Variables));
}

TOperator* LabelUndoRing::restoreUndoVariables(TUndoData& record, const TVar& var) {
  if (var.InputType != InputFunctionOutput)
    return nullptr;
  TOperator* kept = FindFunctionWithOutput(record.Functions, var.ID);
  if (!kept || !IsRestorableFunction(*kept))
    return nullptr;
  TOperator* restored = kept->CloneForUndo(Label.d->Variables);
  Label.d->Operators.Add(restored);
  return restored;
}

// --- Undo and redo -----------------------------------------------------------------------------

bool LabelUndoRing::Undo(const TRect&, bool real) {
  if (RedoCount >= UndoCount)
    return false;
  const int slot = RingStep(UndoPosition, -RedoCount - 1);
  if (real)
    ++RedoCount;
  TUndoData* record = Ring[slot].get();
  if (!record)
    return true;
  if (record->Type == kChangeVariable) {
    swapVariable(*record);
    Label.UpdateUnknownValues(nullptr, true, true);
    Label.SetDirty(true);
    return true;
  }
  Label.Unselect();
  switch (record->Type) {
    case kChangeAdded:
      undoAddition(*record);
      swapChangedVariables(*record);
      record->Type = kChangeDeleted;
      break;
    case kChangeDeleted:
      swapChangedVariables(*record);
      undoDeletion(*record);
      record->Type = kChangeAdded;
      break;
    case kChangeChanged:
    case kChangeGrabbed:
    case kChangeGrabbedUndone:
      swapChanged(*record);
      if (record->bPageTurned)
        Label.d->TurnPage(record->bRotatedFlipped);
      break;
    default:
      return true;
  }
  Label.d->RFIDTag.RecheckRFIDObjects();
  Label.ShowInfo(true);
  Label.UpdateUnknownValues(nullptr, false, false);
  Label.SetDirty(true);
  return true;
}

bool LabelUndoRing::Redo(const TRect& area) {
  if (RedoCount == 0)
    return false;
  --RedoCount;
  return Undo(area, false);
}

void LabelUndoRing::selectByIDs(const std::vector<int>& ids) {
  for (TObject* object : Label.d->Objects) {
    object->SelState = TObject::NotSelected;
    if (std::find(ids.begin(), ids.end(), object->ID) != ids.end()) {
      object->SelState = TObject::Selected;
      TLabelPrivate::insertByArea(Label.d->Selection, object);
    }
  }
}

// The added objects leave the label and are freed, and with them the variables and functions
// nothing else uses, as the delete command lets them go: the record keeps its own copies of all of
// them for a redo.
void LabelUndoRing::undoAddition(TUndoData& record) {
  // The copies of an earlier round are stale: the label's variables may have changed since.
  FreeContents(record.Functions, record.Variables);
  selectByIDs(record.Selection);
  for (const TUndoData::Entry& entry : record.Objects) {
    TObject* object = Label.FindObject(entry.Copy->ID);
    if (!object)
      continue;
    if (TGroup* group = object->GetGroup())
      group->RemoveMember(*object);
    // An added group lets its members go; the record's copy keeps their names for a redo.
    if (object->Kind == TObject::KindGroup) {
      auto* group = static_cast<TGroup*>(object);
      const std::vector<TObject*> members = group->GetMembers();
      for (TObject* member : members) {
        group->RemoveMember(*member);
        member->UndoGroupID = 0;
      }
    }
    keepVariablesOf(record, *object);
    Label.d->deleteObjectWithItsData(object);
  }
}

void LabelUndoRing::undoDeletion(TUndoData& record) {
  for (const TUndoData::Entry& entry : record.Objects) {
    TObject* object = entry.Copy->Clone();
    object->UndoGroupID = entry.Copy->UndoGroupID;
    if (object->Kind == TObject::KindGroup)
      object->SelState = TObject::Selected;
    else
      object->Select(true);
    Label.AttachObject(object);
    if (object->Kind == TObject::KindGroup) {
      // A copy of a copy has no members to take the names from.
      static_cast<TGroup*>(object)->MemberNames = static_cast<const TGroup&>(*entry.Copy).MemberNames;
      for (const QByteArray& name : static_cast<TGroup*>(object)->MemberNames) {
        TObject* member = Label.FindObject(name);
        if (member && member != object && member->UndoGroupID == 0 && !member->GetGroup())
          member->UndoGroupID = object->ID;
      }
    }
    restoreVariable(record, *object, entry.VarID, entry.bSecondVariable);
  }
  relinkGroups(true);
}

void LabelUndoRing::restoreVariable(TUndoData& record, TObject& object, int varID, bool second) {
  if (varID == 0)
    return;
  TVar* var = FindVar(Label.d->Variables, varID);
  TOperator* restored = nullptr;
  if (!var) {
    if (const TVar* kept = FindVar(record.Variables, varID)) {
      restored = second ? nullptr : restoreUndoVariables(record, *kept);
      if (restored) {
        var = FindVar(restored->OutputVars, varID);
        for (TVar* input : restored->InputVars)
          if (!input->DependantOperators.Contains(restored))
            input->DependantOperators.Add(restored);
      } else {
        var = kept->Clone();
        Label.d->Variables.Add(var);
      }
    }
  }
  if (second)
    object.SetSecondVariable(var);
  else
    object.LinkVariable(var);
  if (restored)
    Label.UpdateUnknownValues(restored, false, false);
}

// Objects noting a group's number rejoin that group.
void LabelUndoRing::relinkGroups(bool select) {
  const std::vector<TObject*> objects = Label.d->Objects;
  for (TObject* object : objects) {
    if (object->UndoGroupID == 0 || object->GetGroup())
      continue;
    TObject* found = Label.FindObject(object->UndoGroupID);
    object->UndoGroupID = 0;
    if (!found || found == object || found->Kind != TObject::KindGroup)
      continue;
    auto* group = static_cast<TGroup*>(found);
    group->AddMember(*object);
    if (select)
      group->Select(group->SelState == TObject::Selected);
  }
}

// Each object of the record changes places with its copy; the record then holds what was replaced.
void LabelUndoRing::swapChanged(TUndoData& record) {
  std::vector<TObject*> working;
  std::vector<TVar*> left;
  for (TUndoData::Entry& entry : record.Objects) {
    TObject* live = Label.FindObject(entry.Copy->ID);
    if (!live)
      continue;
    TUndoData::Entry replaced;
    NoteVariable(*live, replaced);
    LeaveGroups(*live);
    Label.DetachObject(live, false);
    TObject* copy = entry.Copy.release();
    copy->SelState = TObject::NotSelected;
    Label.AttachObject(copy);
    restoreVariable(record, *copy, entry.VarID, entry.bSecondVariable);
    if (TVar* shown = live->GetVariable(); shown && std::find(left.begin(), left.end(), shown) == left.end())
      left.push_back(shown);
    DropVariables(*live);
    replaced.Copy.reset(live);
    entry = std::move(replaced);
    working.push_back(copy);
  }
  // The variables only the objects swapped out showed go, the record keeping them for the way back.
  TVars kept(&Label);
  for (TVar* var : left)
    ReleaseUnusedVariable(Label.d->Variables, *var, kept);
  for (TVar* var : record.Variables)
    delete var;
  record.Variables.FlushList();
  for (TVar* var : kept)
    record.Variables.Add(var);
  relinkGroups(false);
  for (TObject* object : Label.d->Objects)
    object->SelState = TObject::NotSelected;
  Label.d->Selection.clear();
  if (record.Type == kChangeGrabbedUndone) {
    for (TObject* object : working) {
      object->SelState = TObject::Selected;
      TLabelPrivate::insertByArea(Label.d->Selection, object);
    }
    record.Type = kChangeGrabbed;
    return;
  }
  selectByIDs(record.Selection);
  if (record.Type == kChangeGrabbed)
    record.Type = kChangeGrabbedUndone;
}

void LabelUndoRing::swapVariable(TUndoData& record) { swapVariableState(record.ChangedVarID, record.VariableState); }

void LabelUndoRing::swapChangedVariables(TUndoData& record) {
  for (TUndoData::VariableChange& change : record.ChangedVariables)
    swapVariableState(change.ID, change.State);
}

// A variable that left the label meanwhile is left alone.
void LabelUndoRing::swapVariableState(int varID, std::unique_ptr<TVarDialogXfer>& state) {
  TVar* var = FindVar(Label.d->Variables, varID);
  if (!var || !state)
    return;
  std::unique_ptr<TVarDialogXfer> replaced = DialogState(*var);
  // The label's formats may have changed with its printer since the record was made.
  state->FormatList = Label.GetFormats();
  // The object that took the variable's name in the dialog takes the name back with it.
  TObject* naming = ObjectNamingVariable(Label, *var);
  var = TVar::ApplyXfer(var, *state);
  if (naming && naming->GetName() != var->LongName)
    naming->SetName(var->LongName);
  state = std::move(replaced);
}

bool TLabel::RecordChange(int type) { return d->UndoRing.RecordChange(type); }

bool TLabel::RecordChange(int type, const TObject& object) { return d->UndoRing.RecordChange(type, object); }

bool TLabel::RecordChange(int type, const std::vector<TObject*>& objects) { return d->UndoRing.RecordChange(type, objects); }

bool TLabel::RecordVariableChange(TVar& var) { return d->UndoRing.RecordVariableChange(var); }

bool TLabel::Undo(const TRect& area, bool real) { return d->UndoRing.Undo(area, real); }

bool TLabel::Redo(const TRect& area) { return d->UndoRing.Redo(area); }

bool TLabel::CanUndo() const { return d->UndoRing.CanUndo(); }

bool TLabel::CanRedo() const { return d->UndoRing.CanRedo(); }

int TLabel::GetUndoCount() const { return d->UndoRing.GetUndoCount(); }
