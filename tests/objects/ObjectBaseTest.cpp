/*
 * Exercises the plain label object on its own: creation, naming, ordering, copying, anchor
 * dependencies, variable links, undo and stacking order. The fixture supplies one label, a helper
 * that adds objects to it and a list of the reports raised, so a test builds its objects and then
 * questions the object or the label. Anchors refer to their parent by name, which ties renaming to
 * the dependency queries. Linking a variable raises its use count, which copying, relinking and
 * detaching must keep in balance.
 */
#include "support/ObjectFixture.h"

#include "support/LabelLinks.h"
#include "variables/TVar.h"

#include <memory>

using ObjectBase = ObjectFixture;

TEST_F(ObjectBase, ANewObjectTakesTheLabelsPageAndSide) {
  label.SetCurrentPage(3);
  label.SetCurrentSide(1);
  TObject object(&label, 7);
  EXPECT_EQ(object.PageNumber, 3);
  EXPECT_EQ(object.Side, 1);
  EXPECT_EQ(object.Rect, TLRect(10, 10, 110, 110));
  EXPECT_EQ(object.Kind, TObject::KindBase);
  EXPECT_EQ(object.AnchorElementID, -1);
  EXPECT_EQ(object.ZOrder, -1);

  // The last four arguments are left, top, width and height: 5 + 10 = 15 and 6 + 20 = 26. An
  // object without a label is allowed; it starts on page 1.
  TObject alone(nullptr, 1, 5, 6, 10, 20);
  EXPECT_EQ(alone.PageNumber, 1);
  EXPECT_EQ(alone.GetFormat(), nullptr);
  EXPECT_EQ(alone.Rect, TLRect(5, 6, 15, 26));
}

TEST_F(ObjectBase, ANewTextTakesTheFirstFreeNumberOfItsKind) {
  add(TObject::KindText, "Text1");
  add(TObject::KindText, "Text2");
  TObject* text = add(TObject::KindText, "");
  text->AssignNewName();
  EXPECT_EQ(text->Name, "Text3");

  // A gap is filled first; names compare exactly, and a longer number is no other number's holder.
  add(TObject::KindText, "Text5");
  add(TObject::KindText, "Text40");
  add(TObject::KindText, "text4");
  TObject* next = add(TObject::KindText, "");
  next->AssignNewName();
  EXPECT_EQ(next->Name, "Text4");
}

TEST_F(ObjectBase, AGivenBaseNameIsKeptWhenFreeAndNumberedWhenTaken) {
  TObject* first = add(TObject::KindRectangle, "");
  first->AssignNewName("Frame");
  EXPECT_EQ(first->Name, "Frame");
  TObject* second = add(TObject::KindRectangle, "");
  second->AssignNewName("Frame");
  EXPECT_EQ(second->Name, "Frame1");
  TObject* third = add(TObject::KindRectangle, "");
  // Both Frame and Frame1 are taken here, yet no number is added: the suffix alone makes the name
  // free.
  third->AssignNewName("Frame", false, "_copy");
  EXPECT_EQ(third->Name, "Frame_copy");

  TObject loose(nullptr, 1);
  loose.AssignNewName("Frame");
  EXPECT_EQ(loose.Name, "");
}

TEST_F(ObjectBase, ATakenNameIsRefusedAndTheOldOneKept) {
  add(TObject::KindText, "Price");
  TObject* other = add(TObject::KindText, "Weight");
  other->SetName("Price");
  EXPECT_EQ(other->Name, "Weight");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TObject::kNameTaken);
  other->SetName("Weight");  // its own name is not taken
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ObjectBase, ARenameRewritesTheParentNamesOfAnchoredObjectsUnlessKeepingReferences) {
  TObject* parent = add(TObject::KindText, "Head");
  TObject* child = add(TObject::KindText, "Body");
  anchorX(*child, TObjectAnchor::OtherObject, "Head", TObjectAnchor::Right, 500);
  anchorY(*child, TObjectAnchor::OtherObject, "Head", TObjectAnchor::Bottom, 0);
  parent->SetName("Title");
  EXPECT_EQ(child->Anchor.ParentX, "Title");
  EXPECT_EQ(child->Anchor.ParentY, "Title");
  // True renames this object alone. The child goes on naming Title, which no object is called any
  // more.
  parent->SetName("Caption", true);
  EXPECT_EQ(parent->Name, "Caption");
  EXPECT_EQ(child->Anchor.ParentX, "Title");
}

TEST_F(ObjectBase, OrderIsByAreaThenByID) {
  TObject small(&label, 9, 0, 0, 10, 10);
  TObject large(&label, 1, 0, 0, 20, 10);
  // Same area as small, 10 x 10 = 100, so the lower ID 3 goes before 9; the position plays no
  // part.
  TObject same(&label, 3, 50, 50, 10, 10);
  EXPECT_TRUE(small < large);
  EXPECT_FALSE(large < small);
  EXPECT_TRUE(same < small);
  // The temporary has the default 100 x 100 size, an area of 10000 against 100, and still compares
  // equal: equality looks at the ID and not at the area.
  EXPECT_TRUE(small == TObject(&label, 9));
}

TEST_F(ObjectBase, ACopyKeepsTheIDAndValuesButNotTheRunTimeState) {
  TVar* var = links::AddVar(label, 4, InputPrompted);
  TObject* object = add(TObject::KindText, "Name");
  object->LinkVariable(var);
  object->Color = TColor(1, 2, 3);
  object->ErrorText = "broken";
  object->bNoSizeLimits = true;
  object->bOncePending = true;
  object->PageValues.resize(3);
  anchorX(*object, TObjectAnchor::LabelBorder, "", TObjectAnchor::Left, 100);
  std::unique_ptr<TObject> copy(object->Clone());
  EXPECT_EQ(copy->ID, object->ID);
  EXPECT_EQ(copy->Name, "Name");
  EXPECT_EQ(copy->Color, TColor(1, 2, 3));
  EXPECT_EQ(copy->GetVariable(), var);
  EXPECT_EQ(copy->Anchor.KindX, TObjectAnchor::LabelBorder);
  EXPECT_TRUE(copy->ErrorText.isEmpty());
  EXPECT_FALSE(copy->bNoSizeLimits);
  EXPECT_FALSE(copy->bOncePending);
  EXPECT_TRUE(copy->PageValues.empty());
  EXPECT_FALSE(copy->IsGrouped());
  EXPECT_TRUE(copy->bUnitsStale);
  // The copy is one more user of the variable, and gives it up when it goes.
  EXPECT_EQ(var->UseCount, 2);
  copy.reset();
  EXPECT_EQ(var->UseCount, 1);
}

TEST_F(ObjectBase, DependencyQueriesFollowTheAnchorsAndEndOnACycle) {
  TObject* a = add(TObject::KindText, "A");
  TObject* b = add(TObject::KindText, "B");
  TObject* c = add(TObject::KindText, "C");
  // C hangs on B vertically and B on A horizontally; the query follows the chain through both
  // axes.
  anchorX(*b, TObjectAnchor::OtherObject, "A", TObjectAnchor::Right, 0);
  anchorY(*c, TObjectAnchor::OtherObject, "B", TObjectAnchor::Bottom, 0);
  EXPECT_TRUE(c->IsPositionDependantOn(*a));
  EXPECT_FALSE(a->IsPositionDependantOn(*c));
  EXPECT_TRUE(a->IsUsedInAnotherObject());
  EXPECT_FALSE(c->IsUsedInAnotherObject());
  EXPECT_TRUE(a->IsUsedInAnotherObject(*b, true));
  EXPECT_EQ(label.GetRelativeObjectsInError(), "B");

  EXPECT_FALSE(c->IsDependantOnVarObject());
  a->LinkVariable(links::AddVar(label, 1, InputPrompted));
  EXPECT_TRUE(c->IsDependantOnVarObject());

  // A on C on B on A: the queries still end.
  anchorX(*a, TObjectAnchor::OtherObject, "C", TObjectAnchor::Left, 0);
  // The variable has to go first: with none left in the ring, the query must walk it to the end
  // before it can answer false.
  a->LinkVariable(nullptr);
  EXPECT_TRUE(a->IsPositionDependantOn(*c));
  EXPECT_FALSE(a->IsDependantOnVarObject());
  anchorX(*a, TObjectAnchor::OtherObject, "A", TObjectAnchor::Left, 0);
  EXPECT_FALSE(a->IsPositionDependantOn(*b));
}

TEST_F(ObjectBase, LinkingMovesTheUseCount) {
  TVar* first = links::AddVar(label, 1, InputPrompted);
  TVar* second = links::AddVar(label, 2, InputPrompted);
  TObject* object = add(TObject::KindText, "T");
  object->LinkVariable(first);
  object->LinkVariable(second);
  EXPECT_EQ(first->UseCount, 0);
  EXPECT_EQ(second->UseCount, 1);
  // The second variable is not counted as a use, so the count stays 0.
  object->SetSecondVariable(first);
  EXPECT_EQ(first->UseCount, 0);
  label.DetachObject(object, true);
  EXPECT_EQ(second->UseCount, 0);
}

TEST_F(ObjectBase, UndoTakesBackAChangeOrAnAddition) {
  TObject* object = add(TObject::KindRectangle, "Box");
  label.Select(object, true);
  // The note of the selection is no undo step of its own: one Undo brings back both the rectangle
  // and the selection, and no earlier step remains after it.
  label.RecordChange(LabelUndoRing::kNoteSelection);
  // Recorded before the rectangle changes, since the record holds the state to return to.
  label.RecordChange(LabelUndoRing::kChangeChanged, *object);
  object->Rect = TLRect(0, 0, 5, 5);
  ASSERT_TRUE(label.Undo());
  // Undo may put another object in place of the old one, so it is looked up again by name.
  TObject* restored = label.FindObject("Box");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Rect, TLRect(1000, 1000, 2000, 1500));
  EXPECT_TRUE(restored->IsSelected());
  EXPECT_EQ(label.GetObjects().size(), 1u);

  TObject* added = add(TObject::KindRectangle, "New");
  label.RecordChange(LabelUndoRing::kChangeAdded, *added);
  ASSERT_TRUE(label.Undo());
  EXPECT_EQ(label.FindObject("New"), nullptr);
  EXPECT_FALSE(label.Undo());

  for (int i = 0; i < LabelUndoRing::kUndoDepth + 5; ++i)
    label.RecordChange(LabelUndoRing::kChangeChanged);
  EXPECT_EQ(label.GetUndoCount(), LabelUndoRing::kUndoDepth);
}

TEST_F(ObjectBase, DetachingRemembersTheZOrderPlace) {
  TObject* a = add(TObject::KindText, "A");
  TObject* b = add(TObject::KindText, "B");
  TObject* c = add(TObject::KindText, "C");
  // B gives up index 1 but keeps that number in ZOrder, and C moves down from 2 to 1. Attaching
  // reads the number to put B back between the two.
  label.DetachObject(b, false);
  EXPECT_EQ(b->ZOrder, 1);
  EXPECT_EQ(c->ZOrder, 1);
  label.AttachObject(b);
  EXPECT_EQ(label.GetZOrder(), (std::vector<TObject*>{a, b, c}));
}
