// The undo history: records of added, deleted and changed objects taken back and applied again,
// with the variables and functions that went with deleted objects, groups and the selection.
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/TDib.h"
#include "support/ObjectFixture.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

// Drives the label's undo history the way the editing commands do: the selection is noted, the
// change is recorded, and then Undo and Redo are checked against the label's objects, variables,
// functions and selection. Deletions and moves are recorded while the objects still have their old
// state, an addition once its object is on the label. The tests keep IDs across a step and look
// the objects up again afterwards, because a pointer taken earlier need not be the object the
// label now holds.
class Undo : public ObjectFixture {
protected:
  // A 500 by 500 square whose left edge alone varies, so tests that space the lefts 2000 apart get
  // objects that don't overlap.
  TObject* addAt(int kind, const QByteArray& name, int32_t left) {
    return add(kind, name, TLRect(left, 1000, left + 500, 1500));
  }
  // The delete command: recorded, then the objects and the variables no other object uses go.
  void deleteSelection() {
    // Noted before the change is recorded, so that undo can bring back the selection as well as
    // the objects.
    label.RecordChange(LabelUndoRing::kNoteSelection);
    // A copy, since detaching objects in the loop below changes the label's own selection.
    const std::vector<TObject*> doomed = label.GetSelectedObjects();
    // Must come before the loop: the record needs the objects while they are on the label and
    // linked to their variables.
    label.RecordChange(LabelUndoRing::kChangeDeleted, doomed);
    for (TObject* object : doomed) {
      if (object->bLocked)
        continue;
      // Read before the detach, because the object is not to be touched after it.
      TVar* var = object->GetVariable();
      label.DetachObject(object, true);
      // The use count is tested after the detach has dropped this object's use. A function's
      // output stays even when unused, since it belongs to its function.
      if (var && var->UseCount == 0 && var->InputType != InputFunctionOutput)
        label.GetVariables().DeleteVar(var->ID);
    }
  }
  // The move command on the selection.
  void moveSelection(int32_t dx) {
    label.RecordChange(LabelUndoRing::kNoteSelection);
    // Recorded before the offset below, so the record holds the old positions.
    label.RecordChange(LabelUndoRing::kChangeChanged, label.GetSelectedObjects());
    for (TObject* object : label.GetSelectedObjects())
      object->Rect.Offset(dx, 0);
  }
  // IDs in the order of the selection list, which the comparisons below depend on.
  std::vector<int> selectedIDs() const {
    std::vector<int> ids;
    for (const TObject* object : label.GetSelectedObjects())
      ids.push_back(object->ID);
    return ids;
  }
};

TEST_F(Undo, DeletedTextComesBackWithItsPromptedVariable) {
  addAt(TObject::KindText, "Below", 0);
  TObject* text = addAt(TObject::KindText, "Text", 2000);
  addAt(TObject::KindText, "Above", 4000);
  auto* prompt = new TPromptVar(&label, 7);
  prompt->LongName = prompt->Name = "Ask";
  label.GetVariables().Add(prompt);
  text->LinkVariable(prompt);
  const int id = text->ID;
  label.Select(text, true);
  deleteSelection();
  ASSERT_EQ(FindVar(label.GetVariables(), 7), nullptr);
  ASSERT_TRUE(label.CanUndo());

  EXPECT_TRUE(label.Undo());
  TObject* back = label.FindObject(id);
  ASSERT_NE(back, nullptr);
  // Positions count from 0: "Below" is 0, the text 1 and "Above" 2, so an object merely appended
  // would come back as 2.
  EXPECT_EQ(back->ZOrder, 1);  // at its place in the drawing order
  EXPECT_TRUE(back->IsSelected());
  EXPECT_EQ(selectedIDs(), std::vector<int>{id});
  ASSERT_NE(back->GetVariable(), nullptr);
  EXPECT_EQ(back->GetVariable()->ID, 7);
  EXPECT_EQ(back->GetVariable()->LongName, "Ask");
  // Linked exactly once; a higher count would keep the variable alive when redo deletes the text.
  EXPECT_EQ(back->GetVariable()->UseCount, 1);
  EXPECT_FALSE(label.CanUndo());
  EXPECT_TRUE(label.CanRedo());

  // Redo deletes it again, and its variable goes with it as with the delete command.
  EXPECT_TRUE(label.Redo());
  EXPECT_EQ(label.FindObject(id), nullptr);
  EXPECT_EQ(label.GetObjects().size(), 2u);
  EXPECT_EQ(FindVar(label.GetVariables(), 7), nullptr);
  EXPECT_TRUE(label.Undo());
  ASSERT_NE(label.FindObject(id), nullptr);
  // The same pointer, not just the same ID: the object must show the variable in the label's list
  // and not a second copy.
  EXPECT_EQ(label.FindObject(id)->GetVariable(), FindVar(label.GetVariables(), 7));
}

// The delete command lets a fixed text's value go with it; undo brings the text back with it.
TEST_F(Undo, DeletedFixedTextComesBackWithItsFixedValue) {
  TText* text = addTextObject("Fixed");
  text->Contents = TVoraContents(QStringLiteral("abc"));
  // release() ends the smart pointer's ownership, as the raw pointer goes into the label's list on
  // the next line.
  TVar* fixed = TPromptVar::MakeFixedValue(&label, 4, "Fixed", text->Contents).release();
  label.GetVariables().Add(fixed);
  text->SetSecondVariable(fixed);
  const int id = text->ID;
  label.Select(text, true);
  // The label's own command is used here because deleteSelection() looks only at the first
  // variable and would leave this second one behind.
  label.Delete();
  ASSERT_EQ(FindVar(label.GetVariables(), 4), nullptr);

  ASSERT_TRUE(label.Undo());
  ASSERT_NE(label.FindObject(id), nullptr);
  const TVar* back = label.FindObject(id)->GetSecondVariable();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, FindVar(label.GetVariables(), 4));
  EXPECT_EQ(back->LongName, "Fixed");
  EXPECT_EQ(back->DefaultValue.GetWide(), QStringLiteral("abc"));
}

TEST_F(Undo, DeletedObjectBringsBackItsConcatenation) {
  TVar* a = label.GetVariables().Create("A");
  a->InputType = InputHeldValue;
  auto* conc = new TConcOperator(&label, 1, label.GetVariables(), true);
  label.GetOperators().Add(conc);
  conc->AppendVar(a);
  TVar* output = conc->OutputVars[0];
  output->InputType = InputFunctionOutput;
  const int outputID = output->ID;
  TObject* text = addAt(TObject::KindText, "Joined", 0);
  const int textID = text->ID;
  text->LinkVariable(output);
  label.Select(text, true);
  // Takes the text away but leaves the output variable, whose kind is InputFunctionOutput; the
  // function and its output are removed by hand below.
  deleteSelection();
  // The delete command lets the function go with the object that alone used it.
  label.GetOperators().Detach(conc);
  // Deleted only after Detach, so the label's list never holds a dangling pointer.
  delete conc;
  label.GetVariables().DeleteVar(outputID);
  ASSERT_EQ(FindVar(label.GetVariables(), outputID), nullptr);

  ASSERT_TRUE(label.Undo());
  TObject* back = label.FindObject(textID);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(label.GetOperators().GetItemsInContainer(), 1);
  TOperator* restored = *label.GetOperators().begin();
  EXPECT_EQ(restored->Kind, OperatorConcatenate);
  ASSERT_NE(back->GetVariable(), nullptr);
  EXPECT_EQ(back->GetVariable()->ID, outputID);
  EXPECT_NE(FindVar(restored->OutputVars, outputID), nullptr);
  // The input variable stayed on the label throughout, so the restored function has to register
  // itself with it again.
  EXPECT_TRUE(a->DependantOperators.Contains(restored));
}

TEST_F(Undo, TheNewestTwentyChangesAreKept) {
  TObject* object = addAt(TObject::KindBase, "Moved", 0);
  label.Select(object, true);
  // One move more than the history holds: the object ends at 2100, and undoing 20 moves of 100
  // leaves it at 100.
  for (int i = 1; i <= 21; ++i)
    moveSelection(100);
  EXPECT_EQ(label.GetUndoCount(), 20);
  int undone = 0;
  while (label.Undo())
    ++undone;
  EXPECT_EQ(undone, 20);
  EXPECT_EQ(label.GetObjects().front()->Rect.left, 100);  // the first move stays
}

TEST_F(Undo, NewChangeDropsWhatWasUndone) {
  TObject* object = addAt(TObject::KindBase, "Moved", 0);
  label.Select(object, true);
  moveSelection(100);
  moveSelection(100);
  moveSelection(100);
  label.Undo();
  label.Undo();
  EXPECT_TRUE(label.CanRedo());
  // Two of three moves are undone, so the object goes from 100 to 150 and the two undone steps are
  // dropped. The history then holds the first move and this one, and a single undo returns to 100.
  moveSelection(50);
  EXPECT_FALSE(label.CanRedo());
  EXPECT_EQ(label.GetUndoCount(), 2);
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(label.GetObjects().front()->Rect.left, 100);
}

TEST_F(Undo, MovedObjectsGoBackAndForthWithTheirSelection) {
  TObject* a = addAt(TObject::KindBase, "A", 0);
  TObject* b = addAt(TObject::KindBase, "B", 2000);
  addAt(TObject::KindBase, "C", 4000);
  const int idA = a->ID, idB = b->ID;
  label.Select(a, true);
  label.Select(b, true);
  moveSelection(300);
  // Emptied so that the selection checked after the undo can only have come from the record.
  label.Unselect();
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(label.FindObject(idA)->Rect.left, 0);
  EXPECT_EQ(label.FindObject(idB)->Rect.left, 2000);
  EXPECT_EQ(selectedIDs(), (std::vector<int>{idA, idB}));
  EXPECT_TRUE(label.Redo());
  EXPECT_EQ(label.FindObject(idA)->Rect.left, 300);
  EXPECT_EQ(label.FindObject(idB)->Rect.left, 2300);
  EXPECT_EQ(selectedIDs(), (std::vector<int>{idA, idB}));
  EXPECT_EQ(label.GetObjects().size(), 3u);
  // Objects put back must replace the current ones in the drawing order too, not be added beside
  // them.
  EXPECT_EQ(label.GetZOrder().size(), 3u);
}

TEST_F(Undo, RedoOfAGrabbedChangeSelectsExactlyItsObject) {
  TObject* grabbed = addAt(TObject::KindBase, "Grabbed", 0);
  TObject* other = addAt(TObject::KindBase, "Other", 2000);
  const int id = grabbed->ID;
  label.Select(grabbed, true);
  label.Select(other, true);
  label.RecordChange(LabelUndoRing::kNoteSelection);
  // Both objects are in the noted selection but only this one is in the change, so undo selects
  // two objects and redo just one.
  label.RecordChange(LabelUndoRing::kChangeGrabbed, *grabbed);
  grabbed->Rect = TLRect(0, 1000, 900, 1900);
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(label.FindObject(id)->Rect, TLRect(0, 1000, 500, 1500));
  EXPECT_EQ(selectedIDs().size(), 2u);
  EXPECT_TRUE(label.Redo());
  EXPECT_EQ(label.FindObject(id)->Rect, TLRect(0, 1000, 900, 1900));
  EXPECT_EQ(selectedIDs(), std::vector<int>{id});
}

TEST_F(Undo, UndoingAnAdditionRemovesTheObjectsAndRedoAddsThemAgain) {
  label.RecordChange(LabelUndoRing::kNoteSelection);
  TObject* added = addAt(TObject::KindBase, "New", 0);
  const int id = added->ID;
  // Recorded after the object is on the label, unlike a deletion or a move, since there is nothing
  // to record earlier.
  label.RecordChange(LabelUndoRing::kChangeAdded, *added);
  EXPECT_TRUE(label.Undo());
  EXPECT_EQ(label.FindObject(id), nullptr);
  EXPECT_TRUE(label.GetZOrder().empty());
  EXPECT_TRUE(label.Redo());
  ASSERT_NE(label.FindObject(id), nullptr);
  EXPECT_TRUE(label.FindObject(id)->IsSelected());
}

TEST_F(Undo, DeletedGroupComesBackWithItsMembers) {
  TObject* first = addAt(TObject::KindBase, "First", 0);
  TObject* second = addAt(TObject::KindBase, "Second", 2000);
  auto* group = new TGroup(&label, label.IncObjectCount());
  group->Name = "Group";
  group->AddMember(*first);
  group->AddMember(*second);
  label.AttachObject(group);
  group->Update();
  const int groupID = group->ID;
  label.Select(group, true);
  group->Select(true);
  // The group and its two members, so the deletion records and detaches all three.
  ASSERT_EQ(label.GetSelectedObjects().size(), 3u);
  deleteSelection();
  ASSERT_TRUE(label.GetObjects().empty());
  ASSERT_TRUE(label.Undo());
  auto* back = dynamic_cast<TGroup*>(label.FindObject(groupID));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetMembers().size(), 2u);
  for (TObject* member : back->GetMembers()) {
    // Members must point to the group that came back, not to the one that was deleted.
    EXPECT_EQ(member->GetGroup(), back);
    EXPECT_TRUE(member->IsSelected());
  }
  EXPECT_TRUE(label.Redo());
  EXPECT_TRUE(label.GetObjects().empty());
}

TEST_F(Undo, LockedObjectsAreNotInADeletion) {
  TObject* locked = addAt(TObject::KindBase, "Locked", 0);
  TObject* loose = addAt(TObject::KindBase, "Loose", 2000);
  locked->bLocked = true;
  label.Select(locked, true);
  label.Select(loose, true);
  // The locked object is selected and handed to the record as well, yet it stays on the label.
  // Undo must therefore add only the loose one: 2 objects, not 3.
  deleteSelection();
  EXPECT_EQ(label.GetObjects().size(), 1u);
  label.Undo();
  EXPECT_EQ(label.GetObjects().size(), 2u);
}

TEST_F(Undo, PictureOverTenMebibytesAddsNoStep) {
  TObject* object = addAt(TObject::KindBase, "Moved", 0);
  label.Select(object, true);
  moveSelection(10);
  auto* picture = new TGraphics(&label, label.IncObjectCount());
  // That is 10,493,952 bytes against a limit of 10,485,760, over by 8192 bytes, a single row of
  // pixels.
  picture->pDib = std::make_unique<TDib>(2048, 1281, 32);  // 2048 * 4 * 1281 bytes, just over 10 MiB
  label.AttachObject(picture);
  label.Select(picture, true);
  // The picture is selected along with the first object, so this change includes it and is not
  // kept; the earlier move stays as the one step to undo.
  moveSelection(10);
  EXPECT_EQ(label.GetUndoCount(), 1);
  EXPECT_TRUE(label.CanUndo());
}

}  // namespace
