// The view's tool commands, deleting, undo and redo, and arranging the selection (rotating,
// grouping, aligning, locking), with their enablers.
#include "view/voraView.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/KeyState.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "variables/TVar.h"
#include "view/ViewMainFrame.h"
#include "view/ViewToolbars.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/ui/TAlignDialog.h"

#include <QApplication>
#include <QScopeGuard>
#include <array>

#include <algorithm>
#include <vector>

namespace {

// The toolbox buttons of the tools.
constexpr int kBarcodeButton = 202, kPictureButton = 203, kTextButton = 204, kLineButton = 206,
              kParagraphButton = 211, kRichTextButton = 213, kEllipseButton = 214, kDiagonalLineButton = 220;
// The word of a driver's capability record that says whether the driver has the capability.
constexpr int kCapabilityWord = 2;

// The preset of a variable-kind tool; kNoVariableType for an id the table does not list.
template <std::size_t N>
int PresetOf(const std::array<voraView::VariableKindTool, N>& tools, int id) {
  // The first entry with a matching id wins.
  const auto found = std::find_if(tools.begin(), tools.end(), [id](const auto& tool) { return tool.id == id; });
  return found == tools.end() ? kNoVariableType : found->preset;
}

// Either flag alone keeps an object out of a group; CmGroup collects the names of such objects and
// gives up if there is one.
bool LockedOrFixed(const TObject& object) { return object.bLocked || object.bMarkerLine; }

}  // namespace

// --- Deleting ------------------------------------------------------------------------------------

bool voraView::DeleteSelection() {
  TLabel& label = GetLabel();
  // With nothing selected there is nothing to delete, and the false return tells TakeRequest so.
  if (label.GetLSelRect().IsNull())
    return false;
  // The frame is taken before the deletion for two uses: comparing it afterwards shows whether
  // anything went, and it is the area to repaint once the selection can no longer supply it.
  const TRect r0 = SelectionFrame();
  label.Delete();
  // The label refused (objects anchored to the selection, variables feeding a function).
  if (SelectionFrame() == r0)
    return false;
  SelectionRemoved(r0);
  return true;
}

// Serves a request that names an object by its id. Requests other than the two tested here leave
// the object null and are refused, as are an unknown id, a member of a group and a view that may
// not be edited. The named object replaces the current selection, because both deleting and
// editing work on the selection.
bool voraView::TakeRequest(Request request, int id) {
  TLabel& label = GetLabel();
  TObject* object = request == kObjectProperties || request == kDeleteObject ? label.FindObject(id) : nullptr;
  if (!object || object->IsGrouped() || !CanDesign(false, false))
    return false;
  label.Unselect();
  label.Select(object, true);
  if (request == kDeleteObject)
    return DeleteSelection();
  // Lines and inverse areas are not opened for editing here. The object is selected by now and
  // stays so, although the answer is false.
  if (object->Kind == TObject::KindLine || object->Kind == TObject::KindInverse)
    return false;
  EditSelectedObjects(false);
  return true;
}

// Brings the view back to plain selecting after objects are gone. The caller passes the frame it
// measured before the removal. EvSetCursor comes last because it picks the cursor from State and
// Action.
void voraView::SelectionRemoved(const TRect& frame) {
  MarkModified();
  InvalidateRect(frame);
  SelectedPart = nullptr;
  State = StateSelect;
  Action = 0;
  EvSetCursor();
}

// --- Tools ---------------------------------------------------------------------------------------

bool voraView::ChooseToolWithButton(int state, int button, int helpContext) {
  // ChooseTool returns false when the command was answered with help. The toolbox button is then
  // left alone, and the false result keeps the callers below from changing the variable type.
  if (!ChooseTool(state, helpContext))
    return false;
  AppServices().CheckTool(button);
  return true;
}

void voraView::CmObjectLine() { ChooseToolWithButton(StateLineTool, kLineButton, CmObjectLineId); }

void voraView::CmObjectDiagonalLine() {
  ChooseToolWithButton(StateDiagonalLineTool, kDiagonalLineButton, CmObjectDiagonalLineId);
}

void voraView::CmObjectEllipse() { ChooseToolWithButton(StateEllipseTool, kEllipseButton, CmObjectEllipseId); }

void voraView::CmObjectText() { ChooseToolWithButton(StateTextTool, kTextButton, CmObjectTextId); }

void voraView::CmObjectVarText() { ChooseToolWithButton(StateVarTextTool, kTextButton, CmObjectVarTextId); }

void voraView::CmObjectParagraph() { ChooseToolWithButton(StateParagraphTool, kParagraphButton, CmObjectParagraphId); }

void voraView::CmObjectVarParagraph() {
  ChooseToolWithButton(StateVarParagraphTool, kParagraphButton, CmObjectVarParagraphId);
}

void voraView::CmObjectRTFText() { ChooseToolWithButton(StateRTFTool, kRichTextButton, CmObjectRTFTextId); }

// The toolbox has no button of its own for curved text: the library is told the command.
void voraView::CmObjectCurvedText() {
  ChooseToolWithButton(StateCurvedTextTool, CmObjectCurvedTextId, CmObjectCurvedTextId);
}

void voraView::CmObjectGraphics() { ChooseToolWithButton(StatePictureTool, kPictureButton, CmObjectGraphicsId); }

void voraView::CmObjectGraphicsClipart() {
  ChooseToolWithButton(StateClipArtTool, kPictureButton, CmObjectGraphicsClipartId);
}

void voraView::CmObjectVarGraphics() {
  ChooseToolWithButton(StateVarPictureTool, kPictureButton, CmObjectVarGraphicsId);
}

void voraView::CmObjectBarcode() { ChooseToolWithButton(StateBarcodeTool, kBarcodeButton, CmObjectBarcodeId); }

void voraView::CmObjectVarBarcode() {
  ChooseToolWithButton(StateVarBarcodeTool, kBarcodeButton, CmObjectVarBarcodeId);
}

// The preset is stored only after the tool was really chosen, so asking for help on the command
// leaves the current variable type as it was. An id missing from the table stores kNoVariableType.
void voraView::CmObjectVarTextEx(int id) {
  if (ChooseToolWithButton(StateVarTextTool, kTextButton, CmObjectVarTextId))
    CurrentVariableType = PresetOf(kVarTextTools, id);
}

void voraView::CmObjectVarParagraphEx(int id) {
  if (ChooseToolWithButton(StateVarParagraphTool, kParagraphButton, CmObjectVarParagraphId))
    CurrentVariableType = PresetOf(kVarParagraphTools, id);
}

void voraView::CmObjectVarBarcodeEx(int id) {
  if (ChooseToolWithButton(StateVarBarcodeTool, kBarcodeButton, CmObjectVarBarcodeId))
    CurrentVariableType = PresetOf(kVarBarcodeTools, id);
}

void voraView::CmDirectZoom() {
  if (HelpInsteadOfCommand(GetHandle(), CmDirectZoomId))
    return;
  // The state is set here directly and not through ChooseTool, so StickyTool and the checked
  // toolbox button keep their values while zooming.
  PrevState = State;
  State = StateZoomTool;
  EvSetCursor();
}

// Editing allowed covers margin editing too.
bool voraView::CanUseTool() const { return CanDesign(false, false); }

void voraView::CeObjectBox(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectInverse(TCommandEnabler& enabler) {
  // The driver must have the capability as well as the view being editable: a zero in that word of
  // its record disables the command.
  enabler.Enable(CanUseTool() && TSVisor::RecordWord(GetLabel().GetSupervisor().GetInverse(), kCapabilityWord) != 0);
}

void voraView::CeObjectLine(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectDiagonalLine(TCommandEnabler& enabler) { CeObjectLine(enabler); }

void voraView::CeObjectEllipse(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectText(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectParagraph(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectRTFText(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

void voraView::CeObjectGraphics(TCommandEnabler& enabler) {
  enabler.Enable(CanUseTool() &&
                 TSVisor::RecordWord(GetLabel().GetSupervisor().GetGraphics(), kCapabilityWord) != 0);
}

void voraView::CeObjectBarcode(TCommandEnabler& enabler) {
  const TSVisor& supervisor = GetLabel().GetSupervisor();
  // Either capability is enough: a driver without barcodes of its own still gets the tool if it
  // has graphics.
  enabler.Enable(CanUseTool() && (TSVisor::RecordWord(supervisor.GetBarcodes(), kCapabilityWord) != 0 ||
                                  TSVisor::RecordWord(supervisor.GetGraphics(), kCapabilityWord) != 0));
}

void voraView::CeObjectSelect(TCommandEnabler& enabler) { enabler.Enable(CanUseTool()); }

// Zooming changes no object, so it asks only that margin mode is off, not that editing is allowed.
void voraView::CeDirectZoom(TCommandEnabler& enabler) { enabler.Enable(MarginMode == 0); }

// --- Undo and arranging --------------------------------------------------------------------------

void voraView::CmEditUndo() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditUndoId))
    return;
  GetLabel().Undo(GetClientRect(), true);
  // Undoing can change what is selected, so the state is worked out anew from the selection, and a
  // tool that was active is dropped. The whole view is repainted because the change may lie
  // anywhere on the label.
  State = SelectOrSelected();
  Invalidate(true);
}

void voraView::CmEditRedo() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditRedoId))
    return;
  GetLabel().Redo(GetClientRect());
  State = SelectOrSelected();
  Invalidate(true);
}

void voraView::CeEditUndo(TCommandEnabler& enabler) { enabler.Enable(GetLabel().CanUndo() && CanUseTool()); }

void voraView::CeEditRedo(TCommandEnabler& enabler) { enabler.Enable(GetLabel().CanRedo() && CanUseTool()); }

void voraView::CmRotate() {
  if (HelpInsteadOfCommand(GetHandle(), CmRotateId))
    return;
  TLabel& label = GetLabel();
  const auto& selection = label.GetSelectedObjects();
  // One object with a RotateFlag of 0 stops the command for the whole selection, before anything
  // is turned or marked modified.
  if (std::any_of(selection.begin(), selection.end(), [](const TObject* o) { return o->RotateFlag == 0; }))
    return;
  // Turning changes the frame, so it is invalidated both before and after: the first call clears
  // the old outline, the second draws the new one.
  InvalidateRect(SelectionFrame());
  label.Rotate();
  InvalidateRect(SelectionFrame());
  AppServices().CheckSelect();
  StickyTool = 0;
  // A text being edited on screen stays in editing after the turn; otherwise the turned objects
  // remain selected and any tool is given up.
  State = label.GetOnScreenEdit() ? StateTextEdit : StateSelected;
  MarkModified();
}

// The enabler looks at the first turnable object only; the command refuses when any cannot turn.
void voraView::CeRotate(TCommandEnabler& enabler) {
  const TLabel& label = GetLabel();
  const auto& selection = label.GetSelectedObjects();
  const bool turnable =
      std::any_of(selection.begin(), selection.end(), [](const TObject* o) { return o->RotateFlag != 0; });
  enabler.Enable(CanDesign(true, false) && !label.GetLSelRect().IsNull() && turnable);
}

void voraView::CmGroup() {
  TLabel& label = GetLabel();
  // Objects anchored to an unselected object take it along, and its group.
  for (bool added = true; added;) {
    added = false;
    // The loop walks a copy because selecting a parent changes the label's own list. After each
    // addition the scan starts over, as the new object may be anchored in turn: with A anchored to
    // B and B to C, the first pass adds B, the second C, and the third finds nothing and ends.
    const std::vector<TObject*> selection = label.GetSelectedObjects();
    for (const TObject* object : selection) {
      if (!object->Anchor.IsRelativeToAnotherObject())
        continue;
      // An object may hang on different parents in x and y. The y parent is looked at only if the
      // x parent is absent or already selected; if both are unselected, a later pass picks up the
      // second.
      TObject* parent = object->Anchor.GetParentObjX();
      if (!parent || parent->IsSelected())
        parent = object->Anchor.GetParentObjY();
      if (!parent || parent->IsSelected())
        continue;
      parent->Select(1);
      label.Select(parent, true);
      if (TGroup* group = parent->GetGroup()) {
        group->Select(1);
        label.Select(group, true);
      }
      added = true;
      break;
    }
  }
  // This check runs before CmUngroup, so a refusal leaves the existing groups whole. The selection
  // keeps the parents added above. For two locked objects A and B the message parameter reads
  // LockedObject=A,B.
  QByteArrayList locked;
  for (const TObject* object : label.GetSelectedObjects())
    if (LockedOrFixed(*object))
      locked << object->GetName();
  if (!locked.isEmpty()) {
    ErrorHandler(kLockedNotGrouped, 0, nullptr, ("LockedObject=" + locked.join(',')).constData());
    return;
  }
  // Selected groups are dissolved first, so that the new group takes in no other group.
  CmUngroup();

  label.IncObjectCount();
  auto group = std::make_unique<TGroup>(&label, label.GetObjectCount());
  TLRect united;
  for (TObject* object : label.GetSelectedObjects()) {
    // The first object sets the rectangle outright, so the default value of united never enters
    // the union.
    if (group->GetMembers().empty())
      united = object->GetRect();
    else
      united |= object->GetRect();
    group->AddMember(*object);
  }
  // A group needs two members. Otherwise the member is released before the unique_ptr destroys the
  // group; the loop copies the list because RemoveMember alters it. Groups dissolved above stay
  // dissolved.
  if (group->GetMembers().size() < 2) {
    // The object count stays raised.
    for (TObject* member : std::vector<TObject*>(group->GetMembers()))
      group->RemoveMember(*member);
    return;
  }
  group->Rect = united;
  group->SetUnits();
  group->SelState = TObject::Selected;
  // From here the unique_ptr no longer frees the group; the label is handed the bare pointer.
  TGroup* attached = group.release();
  label.AttachObject(attached);
  label.RecordChange(LabelUndoRing::kChangeAdded, *attached);
  attached->Invalidate();
  MarkModified();
}

void voraView::CeGroup(TCommandEnabler& enabler) {
  const TLabel& label = GetLabel();
  const auto& selection = label.GetSelectedObjects();
  // Objects already in a group do not count: of three selected objects with two of them grouped,
  // free is 1 and the command stays disabled.
  const auto free = std::count_if(selection.begin(), selection.end(), [](const TObject* o) { return !o->IsGrouped(); });
  enabler.Enable(CanDesign(true, false) && !label.GetLSelRect().IsNull() && free >= 2);
}

void voraView::CmUngroup() {
  TLabel& label = GetLabel();
  // The selection is searched afresh for every group, since detaching one changes the list and
  // would upset a running loop. The cast relies on Kind alone.
  const auto firstGroup = [&label]() -> TGroup* {
    for (TObject* object : label.GetSelectedObjects())
      if (object->Kind == TObject::KindGroup)
        return static_cast<TGroup*>(object);
    return nullptr;
  };
  while (TGroup* group = firstGroup()) {
    // Both undo records are made while the group still has its members, before the loop below
    // empties it.
    label.RecordChange(LabelUndoRing::kNoteSelection);
    label.RecordChange(LabelUndoRing::kChangeDeleted, *group);
    for (TObject* member : std::vector<TObject*>(group->GetMembers())) {
      group->RemoveMember(*member);
      member->UndoGroupID = 0;
    }
    group->Invalidate();
    label.DetachObject(group, true);
  }
  MarkModified();
}

void voraView::CeUngroup(TCommandEnabler& enabler) {
  const TLabel& label = GetLabel();
  enabler.Enable(CanDesign(true, false) && !label.GetLSelRect().IsNull() &&
                 label.NumOfSelectedObjects(TObject::KindGroup) > 0);
}

void voraView::CmAlign() {
  if (HelpInsteadOfCommand(GetHandle(), CmAlignId))
    return;
  unsigned flags = 0;
  TAlignDialog dialog(this, flags);
  if (dialog.exec() != THelpDialog::IDOK)
    return;
  // Aligning moves objects, so the frame is invalidated at its old place and again at its new one.
  // Leaving the dialog without OK changes nothing.
  InvalidateRect(SelectionFrame());
  GetLabel().Align(flags);
  InvalidateRect(SelectionFrame());
  MarkModified();
}

void voraView::CeAlign(TCommandEnabler& enabler) {
  enabler.Enable(!GetLabel().GetLSelRect().IsNull() && CanUseTool());
}

// Locking is an undoable change of the document.
void voraView::CmLock() {
  if (HelpInsteadOfCommand(GetHandle(), CmLockId))
    return;
  TLabel& label = GetLabel();
  const auto& selection = label.GetSelectedObjects();
  if (selection.empty())
    return;
  // A mixed selection is locked as a whole, and only a fully locked one is unlocked. With two of
  // three objects locked, lock is true and all three end up locked; running the command again
  // gives false and frees all three.
  const bool lock = std::any_of(selection.begin(), selection.end(), [](const TObject* o) { return !o->bLocked; });
  // The records come before the flags change, so that undo has the earlier state to return to.
  label.RecordChange(LabelUndoRing::kNoteSelection);
  label.RecordChange(LabelUndoRing::kChangeChanged, selection);
  for (TObject* object : selection)
    object->bLocked = lock;
  InvalidateRect(SelectionFrame());
  MarkModified();
}

void voraView::CeLock(TCommandEnabler& enabler) {
  const TLabel& label = GetLabel();
  const auto& selection = label.GetSelectedObjects();
  // The test for an empty selection is needed because all_of is true for an empty range, which
  // would show the check mark with nothing selected.
  const bool allLocked =
      !selection.empty() && std::all_of(selection.begin(), selection.end(), [](const TObject* o) { return o->bLocked; });
  enabler.SetCheck(allLocked ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
  enabler.Enable(!label.GetLSelRect().IsNull() && CanUseTool());
}

void voraView::CeViewMargins(TCommandEnabler& enabler) {
  enabler.SetCheck(MarginMode == 1 ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
  // Margins can be switched only while selecting or dragging, not with a tool or a text edit
  // active. A MarginMode of 1 keeps the command enabled even if designing is not allowed, so the
  // mode can still be left.
  const bool idleOrMouse = State == StateSelect || State == StateBand || State == StateSelected ||
                           State == StateMoving || State == StateAddBand;
  enabler.Enable(idleOrMouse && (CanDesign(false, false) || MarginMode == 1));
}
