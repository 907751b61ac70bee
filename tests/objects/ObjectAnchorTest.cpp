/*
 * Tests how objects follow an anchor, either another object found by name or a border of the
 * label. Each test sets anchors per axis, changes a parent, a variable or the label's size, and
 * then calls RecheckElements, which moves the followers. Parents are positioned before their
 * children whatever the order on the label, and an axis caught in a cycle stays where it is and is
 * reported. The last tests check the anchor settings themselves when they are turned or traced
 * through parents.
 */
#include "support/ObjectFixture.h"

#include "core/TProdInfo.h"
#include "printing/TProduction.h"
#include "support/LabelLinks.h"
#include "variables/TVar.h"

using ObjectAnchor = ObjectFixture;

TEST_F(ObjectAnchor, AnObjectRightOfAGrowingObjectKeepsItsDistance) {
  TObject* parent = add(TObject::KindRectangle, "Box", TLRect(1000, 1000, 2000, 1500));
  TObject* child = add(TObject::KindText, "Price", TLRect(2500, 1000, 3000, 1200));
  anchorX(*child, TObjectAnchor::OtherObject, "Box", TObjectAnchor::Right, 0);
  // Replaces the offset of 0 by the distance as it stands: 2500 - 2000 = 500. After the parent
  // grows to 2600, the child therefore belongs at 3100.
  child->Anchor.AdjustOffset();
  EXPECT_EQ(child->Anchor.OffsetX, 500);
  parent->Rect.right = 2600;
  label.RecheckElements();
  EXPECT_EQ(child->Rect.left, 3100);
  EXPECT_EQ(child->Rect.top, 1000);
}

TEST_F(ObjectAnchor, OnlyTheAxisThatFollowsTheLabelBorderMoves) {
  label.SetSize(8000, 4000);
  TObject* object = add(TObject::KindText, "Foot", TLRect(100, 3000, 600, 3500));
  object->AnchorPoint = 6;  // bottom-left
  anchorY(*object, TObjectAnchor::LabelBorder, "", TObjectAnchor::Bottom, -200);
  label.SetSize(9000, 6000);
  label.RecheckElements();
  // The bottom edge goes to 6000 - 200 = 5800 and the height of 500 is kept. X has no anchor, so
  // the wider label changes nothing there.
  EXPECT_EQ(object->Rect, TLRect(100, 5300, 600, 5800));
}

TEST_F(ObjectAnchor, AnEmptyVariableParentAtPrintTimeCollapsesOntoItsAnchorPoint) {
  TVar* var = links::AddVar(label, 1, InputPrompted);
  TObject* parent = add(TObject::KindText, "Name", TLRect(1000, 1000, 3000, 1400));
  parent->LinkVariable(var);
  TObject* child = add(TObject::KindText, "Street", TLRect(1000, 1600, 3000, 2000));
  anchorY(*child, TObjectAnchor::OtherObject, "Name", TObjectAnchor::Bottom, 200);
  TProdInfo job;
  // The production object puts the label into its printing state and has to stay alive through
  // both rechecks.
  TProduction production(label, PrintInteractive, job, 1);
  label.RecheckElements();
  // With no value the parent counts as a point at its top, 1000, and the offset of 200 is dropped
  // too. Once it has text, the child sits at 1400 + 200 = 1600.
  EXPECT_EQ(child->Rect.top, 1000);
  var->CurrentValue = TVoraContents("Smith");
  label.RecheckElements();
  EXPECT_EQ(child->Rect.top, 1600);
}

TEST_F(ObjectAnchor, ACycleReadFromRecordsIsPositionedOnceAndReportedOnce) {
  TObject* a = add(TObject::KindText, "A", TLRect(0, 0, 100, 100));
  TObject* b = add(TObject::KindText, "B", TLRect(500, 0, 600, 100));
  anchorX(*a, TObjectAnchor::OtherObject, "B", TObjectAnchor::Right, 100);
  anchorX(*b, TObjectAnchor::OtherObject, "A", TObjectAnchor::Right, 100);
  anchorY(*b, TObjectAnchor::LabelBorder, "", TObjectAnchor::Top, 50);
  label.RecheckElements();
  // The second pass must add no further reports for the same cycle.
  label.RecheckElements();
  EXPECT_EQ(a->Rect.left, 0);
  EXPECT_EQ(b->Rect, TLRect(500, 50, 600, 150));  // the label axis still follows
  EXPECT_EQ(reports.size(), 2u);                   // once for each object of the cycle
  for (const auto& report : reports)
    EXPECT_EQ(report.id, TObjectAnchor::kAnchorCycle);

  TObject* self = add(TObject::KindText, "Self", TLRect(0, 0, 10, 10));
  anchorX(*self, TObjectAnchor::OtherObject, "Self", TObjectAnchor::Left, 5);
  label.RecheckElements();
  EXPECT_EQ(self->Rect.left, 0);
}

TEST_F(ObjectAnchor, ParentsArePositionedFirst) {
  // The child is added before both of its parents, so positioning in list order would use Middle's
  // old place. Middle goes to 1100 + 10 = 1110, ends at 1210, and puts Child at 1220.
  TObject* child = add(TObject::KindText, "Child", TLRect(0, 0, 100, 100));
  TObject* middle = add(TObject::KindText, "Middle", TLRect(0, 0, 100, 100));
  add(TObject::KindText, "Root", TLRect(1000, 0, 1100, 100));
  anchorX(*child, TObjectAnchor::OtherObject, "Middle", TObjectAnchor::Right, 10);
  anchorX(*middle, TObjectAnchor::OtherObject, "Root", TObjectAnchor::Right, 10);
  EXPECT_TRUE(middle->Anchor.IsParentPositionChecked() == false);
  label.RecheckElements();
  EXPECT_EQ(middle->Rect.left, 1110);
  EXPECT_EQ(child->Rect.left, 1220);
}

TEST_F(ObjectAnchor, TurningForwardThenBackRestoresTheEdges) {
  TObject object(&label, 1);
  TObjectAnchor& anchor = object.Anchor;
  anchor.KindX = TObjectAnchor::OtherObject;
  // "Left" is the name of a parent object here, not a border.
  anchor.ParentX = "Left";
  anchor.BorderX = TObjectAnchor::Left;
  anchor.KindY = TObjectAnchor::LabelBorder;
  anchor.BorderY = TObjectAnchor::Top;
  anchor.FlipSettings(3);
  EXPECT_EQ(anchor.BorderX, TObjectAnchor::Right);
  EXPECT_EQ(anchor.BorderY, TObjectAnchor::Top);
  EXPECT_EQ(anchor.KindY, TObjectAnchor::OtherObject);
  EXPECT_EQ(anchor.ParentY, "Left");
  // Three quarter turns and one more make a full turn, so each axis must get back its own kind,
  // parent and border.
  anchor.FlipSettings(1);
  EXPECT_EQ(anchor.BorderX, TObjectAnchor::Left);
  EXPECT_EQ(anchor.BorderY, TObjectAnchor::Top);
  EXPECT_EQ(anchor.KindX, TObjectAnchor::OtherObject);
  EXPECT_EQ(anchor.ParentX, "Left");
}

TEST_F(ObjectAnchor, TheVariableLabelBorderIsFollowedThroughParents) {
  TObject* foot = add(TObject::KindText, "Foot");
  TObject* note = add(TObject::KindText, "Note");
  anchorY(*foot, TObjectAnchor::LabelBorder, "", TObjectAnchor::Bottom, 0);
  anchorX(*note, TObjectAnchor::OtherObject, "Foot", TObjectAnchor::Left, 0);
  EXPECT_FALSE(note->Anchor.IsRelativeToVariableLabelBorder());
  label.SetVariableLength(true);
  EXPECT_TRUE(foot->Anchor.IsRelativeToVariableLabelBorder());
  // Note follows Foot across while Foot follows the bottom border down, so the search must look at
  // both axes of a parent.
  EXPECT_TRUE(note->Anchor.IsRelativeToVariableLabelBorder());
  EXPECT_TRUE(note->IsDependantOnVarObject());
  label.SetLandscape(true);
  EXPECT_FALSE(note->Anchor.IsRelativeToVariableLabelBorder());
}
