/*
 * Tests groups of label objects: how members are linked by pointer and by name, and how a group
 * resizes, selects and draws. The fixtures put hairline rectangles on a label and join them with
 * group(); derived fixtures add record copies, deep nesting and a screen of known resolution. A
 * group read from a record knows its members by MemberNames, and RebuildGroups later turns these
 * into links, dropping a group left with fewer than two. Resize tests call SavePosition before
 * ResizeBy, and expected rectangles follow from the ratio of new to old group size.
 */
#include "objects/TGroup.h"

#include "core/TDeskTop.h"
#include "objects/TRectangle.h"
#include "support/ObjectFixture.h"
#include "support/RecordForms.h"
#include "support/ShownObject.h"

#include "outside/common/TIO.h"

#include <algorithm>
#include <memory>

namespace {

using recordforms::Form;

class GroupFixture : public ObjectFixture {
protected:
  // A hairline rectangle laid out, so that its own limits allow any size.
  TRectangle* addShape(const TLRect& rect, const QByteArray& name = {}) {
    auto* shape = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(),
                                 false, false, false);
    if (!name.isEmpty())
      shape->Name = name;
    // The zero thickness is set before Update so that the layout already sees hairlines; tests
    // that need thick edges set them afterwards, before grouping.
    shape->ThicknessX = shape->ThicknessY = 0;
    shape->Update();
    label.AttachObject(shape);
    return shape;
  }
};

// The label's records written in a row and read into a second label, as label files keep them.
class GroupRecord : public GroupFixture, public ::testing::WithParamInterface<Form> {
protected:
  // without: a numbered stream the records lack, as in an older file.
  void copyInto(TLabel& target, int without = -1) {
    // This one list drives both the writing and the reading, so the records are read in the order
    // in which they were written.
    std::vector<TObject*> objects = label.GetObjects();
    recordforms::RoundTrip(
        GetParam(),
        [&](TIO& io) {
          for (TObject* object : objects)
            object->WriteRecord(io, false);
        },
        [&](TIO& io) {
          for (TObject* object : objects) {
            // The source object decides which class is constructed and which ID it gets; the
            // reader does not take the kind from the record.
            TObject* read = object->Kind == TObject::KindGroup
                                ? static_cast<TObject*>(new TGroup(&target, object->ID))
                                : new TRectangle(&target, object->ID);
            read->ReadRecord(io, false, true);
            target.AttachObject(read);
          }
        },
        without);
  }
};

TEST_P(GroupRecord, AGroupOfThreeIsAGroupAgainAfterReading) {
  group({addShape(TLRect(0, 0, 100, 100), "Left"), addShape(TLRect(200, 0, 300, 100), "Right"),
         addShape(TLRect(0, 300, 500, 400), "Base")})
      ->Name = "Trio";
  TLabel read;
  copyInto(read);
  // Reading brings back names, not links, so the groups are rebuilt only after every object is on
  // the target label and can be found by name.
  read.RebuildGroups();
  // Three rectangles and their group, which comes last in the list.
  ASSERT_EQ(read.GetObjects().size(), 4u);
  auto* rebuilt = dynamic_cast<TGroup*>(read.GetObjects().back());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->Name, "Trio");
  EXPECT_EQ(rebuilt->MemberNames, (std::vector<QByteArray>{"Left", "Right", "Base"}));
  ASSERT_EQ(rebuilt->GetMembers().size(), 3u);
  for (TObject* member : rebuilt->GetMembers())
    EXPECT_EQ(member->GetGroup(), rebuilt);
  // The union of the three members: Right and Left start at the top, and Base reaches to 500
  // across and 400 down.
  EXPECT_EQ(rebuilt->Rect, TLRect(0, 0, 500, 400));
}

INSTANTIATE_TEST_SUITE_P(Forms, GroupRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// A record written before groups kept their own name: the group is rebuilt under a name of its kind.
TEST_F(GroupFixture, AnOlderRecordWithoutItsNameGivesANewOne) {
  TGroup* saved = group({addShape(TLRect(0, 0, 100, 100), "Left"), addShape(TLRect(200, 0, 300, 100), "Right")});
  saved->Name = "Pair";
  TLabel read;
  auto* loaded = new TGroup(&read, saved->ID);
  // The trailing 1 is the numbered stream left out of the record, which makes it look like one
  // without the group's name.
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { saved->WriteRecord(io, false); }, [&](TIO& io) { loaded->ReadRecord(io, false, false); },
      1);
  EXPECT_EQ(loaded->ZOrder, -1) << "no stored place";
  // The new name is checked only after the group is attached to its label; the stored member names
  // must survive this unchanged.
  read.AttachObject(loaded);
  EXPECT_EQ(loaded->MemberNames, (std::vector<QByteArray>{"Left", "Right"}));
  EXPECT_NE(loaded->Name, "Pair");
  EXPECT_FALSE(loaded->Name.isEmpty());
}

struct RebuildCase {
  const char* name;
  std::vector<QByteArray> names;
  size_t members;  // 0: the group is dropped
};

class GroupRebuild : public GroupFixture, public ::testing::WithParamInterface<RebuildCase> {};

// Names are resolved one by one, and those that give no usable member are skipped. {"A", "A"}
// yields A once and {"A", "Taken"} yields A alone, since Taken already belongs to Other; one
// member is too few, so the group goes. {"A", "Other", "B"} yields three, because a group may
// itself be a member.
TEST_P(GroupRebuild, KeepsAGroupOnlyWithTwoMembersItMayHold) {
  TObject* a = addShape(TLRect(0, 0, 100, 100), "A");
  addShape(TLRect(200, 0, 300, 100), "B");
  TObject* taken = addShape(TLRect(400, 0, 500, 100), "Taken");
  TGroup* other = group({taken, addShape(TLRect(600, 0, 700, 100))});
  other->Name = "Other";
  auto* loaded = new TGroup(&label, label.IncObjectCount());
  loaded->MemberNames = GetParam().names;
  label.AttachObject(loaded);
  const size_t before = label.GetObjects().size();
  label.RebuildGroups();
  if (GetParam().members == 0) {
    // Just the group leaves the label. Its would-be member stays on it and must not keep a link to
    // the dropped group.
    EXPECT_EQ(label.GetObjects().size(), before - 1);
    EXPECT_FALSE(a->IsGrouped());
    EXPECT_EQ(taken->GetGroup(), other);
  } else {
    EXPECT_EQ(loaded->GetMembers().size(), GetParam().members);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Names, GroupRebuild,
    ::testing::Values(RebuildCase{"TwoKnownNames", {"A", "B"}, 2}, RebuildCase{"ANameTwice", {"A", "A"}, 0},
                      RebuildCase{"AnUnknownName", {"A", "Gone"}, 0},
                      RebuildCase{"AMemberOfAnotherGroup", {"A", "Taken"}, 0},
                      RebuildCase{"AnotherGroupAsMember", {"A", "Other", "B"}, 3}, RebuildCase{"NoNames", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The two shapes span 30000 x 15000 label units, 3000 x 1500 pixels at ten units each, and the
// bitmap is a third of that. The line then covers rows 0 to 200 and the box rows 300 to 500, so
// the pixels at rows 100 and 400 lie in the middle of each.
TEST_F(GroupFixture, TheScreenBitmapShrinksAndLeavesOutFilledShapes) {
  label.GetScreenXY().SetupRes(254, 254);
  auto* line = new TRectangle(&label, label.IncObjectCount(), 0, 0, 30000, 6000, true, false, false);
  auto* box = new TRectangle(&label, label.IncObjectCount(), 0, 9000, 30000, 6000, false, false, false);
  box->FillStyle = TRectangle::kSolidFill;
  for (TRectangle* shape : {line, box}) {
    shape->Update();
    label.AttachObject(shape);
  }
  TGroup* made = group({line, box});
  made->CreateObjectBitmap(nullptr, TRect(0, 0, 3000, 1500), false, false);
  ASSERT_FALSE(made->ObjectBitmap.IsNull());
  EXPECT_EQ(made->ObjectBitmap.Width(), 1000);
  EXPECT_EQ(made->ObjectBitmap.Height(), 500);
  const QImage image = made->ObjectBitmap.ToImage();
  EXPECT_EQ(image.pixelColor(500, 100), QColor(Qt::black)) << "the line is drawn at the smaller zoom";
  EXPECT_EQ(image.pixelColor(500, 400), QColor(Qt::white)) << "the rectangle is left out";
  // Drawing at the smaller zoom must not leave the label with that zoom's transform, which later
  // screen drawing would use.
  EXPECT_TRUE(label.IsScreenTransformCurrent());
}

// A chain of groups, each holding the one before and a rectangle of its own, as deep as asked.
class GroupNesting : public GroupFixture {
protected:
  // chain(2) makes a group of the rectangles at 0 and 200, then a group of that group and the
  // rectangle at 400. The number of groups equals the depth.
  void chain(int depth) {
    TObject* inner = addShape(TLRect(0, 0, 100, 100));
    for (int level = 1; level <= depth; ++level)
      inner = group({inner, addShape(TLRect(200 * level, 0, 200 * level + 100, 100))});
  }
  // Goes through the label's own SaveObjects and LoadObjects, so the loader's nesting check is
  // part of the path. A TIOError from loading passes through to the caller.
  bool loadsAgain() {
    TLabel loaded;
    bool read = false;
    recordforms::RoundTrip(
        Form::Binary, [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, false); },
        [&](TIO& io) { read = loaded.LoadObjects(io); });
    return read;
  }
};

// Groups nested deeper than the loader takes end the section, which a file's reader reports: the
// nesting is measured by the member names before any group is rebuilt, in time linear in the objects.
TEST_F(GroupNesting, TheDeepestNestingLoadsAndOneMoreLevelIsRefused) {
  chain(TGroup::kDeepestNesting);
  EXPECT_TRUE(loadsAgain());
  TGroup* outermost = nullptr;
  // Every inner group of the chain is a member of the next, so the one that is not grouped is the
  // outermost.
  for (TObject* object : label.GetObjects())
    if (auto* g = dynamic_cast<TGroup*>(object); g && !g->IsGrouped())
      outermost = g;
  ASSERT_NE(outermost, nullptr);
  group({outermost, addShape(TLRect(0, 400, 100, 500))});
  EXPECT_THROW(loadsAgain(), TIOError) << "the file's reader reports the damage";
}

// Names that lead back to a group being measured (which rebuilding breaks) add no depth: the cycle
// A -> B -> A measures as A holding B, two levels, and ends the walk. Under a chain of groups named
// only, it loads at the deepest nesting and is refused one level deeper.
TEST_F(GroupNesting, ACycleOfNamesEndsTheMeasure) {
  // Makes a group with names only: nothing links it to members, which is the state CheckNesting
  // has to measure.
  const auto named = [&](const QByteArray& name, std::vector<QByteArray> members) {
    auto* group = new TGroup(&label, label.IncObjectCount());
    group->Name = name;
    group->MemberNames = std::move(members);
    label.AttachObject(group);
    return group;
  };
  std::vector<const TObject*> groups{named("A", {"B"}), named("B", {"A"})};
  const auto chainAbove = [&](int levels) {
    // Chain1 names A, Chain2 names Chain1, and so on, so each step adds one level above the cycle.
    for (int level = 1; level <= levels; ++level)
      groups.push_back(named("Chain" + QByteArray::number(level), {level == 1 ? "A" : "Chain" + QByteArray::number(level - 1)}));
  };
  // A and B already use two levels; were the limit 10, the chain would take the other 8.
  chainAbove(TGroup::kDeepestNesting - 2);
  EXPECT_NO_THROW(TGroup::CheckNesting(groups)) << "A, B and the chain reach the deepest nesting";
  groups.push_back(named("Over", {"Chain" + QByteArray::number(TGroup::kDeepestNesting - 2)}));
  EXPECT_THROW(TGroup::CheckNesting(groups), TIOError) << "one level more";
}

// Of the three names, Outer is refused because it already holds inner, and Unknown matches no
// object. That leaves B, one member short of a group, so the call fails and must leave neither
// Outer nor B linked to inner.
TEST_F(GroupFixture, AGroupNeverHoldsAGroupThatHoldsIt) {
  TObject* b = addShape(TLRect(200, 0, 300, 100), "B");
  auto* inner = new TGroup(&label, label.IncObjectCount());
  label.AttachObject(inner);
  TGroup* outer = group({addShape(TLRect(0, 0, 100, 100)), inner});
  outer->Name = "Outer";
  inner->MemberNames = {"Outer", "B", "Unknown"};
  EXPECT_FALSE(inner->TakeMembersFromNames());
  EXPECT_EQ(outer->GetGroup(), nullptr);
  EXPECT_FALSE(b->IsGrouped());
}

TEST_F(GroupFixture, RenamingAMemberRewritesTheGroupsNamesUnlessReferencesAreKept) {
  TObject* a = addShape(TLRect(0, 0, 100, 100), "A");
  TObject* b = addShape(TLRect(200, 0, 300, 100), "B");
  TGroup* made = group({a, b});
  // The clone carries the members' names but no links to them, so the members keep their one
  // group. It is not attached to the label, hence the unique_ptr.
  std::unique_ptr<TObject> copy(made->Clone());
  auto* names = dynamic_cast<TGroup*>(copy.get());
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->MemberNames, (std::vector<QByteArray>{"A", "B"}));
  EXPECT_TRUE(names->GetMembers().empty());
  // Gives the live group its list of names, so that the renames below have entries to rewrite.
  made->MemberNames = names->MemberNames;
  a->SetName("First");
  EXPECT_EQ(made->MemberNames, (std::vector<QByteArray>{"First", "B"}));
  // With true as second argument the references are kept, so the entry still reads B although the
  // object is now called Second.
  b->SetName("Second", true);
  EXPECT_EQ(made->MemberNames, (std::vector<QByteArray>{"First", "B"}));
}

// A group names a member the label does not hold yet (read before it, as in a file): an object
// not on the label that renames itself under that name (a paragraph taking its kind's name after
// the text's) leaves the group's names alone.
TEST_F(GroupFixture, AnObjectOffTheLabelRenamedLeavesTheGroupsNamesAlone) {
  TGroup* made = group({addShape(TLRect(0, 0, 100, 100), "A"), addShape(TLRect(200, 0, 300, 100), "B")});
  made->MemberNames = {"A", "B", "Waiting"};
  TRectangle loose(&label, label.IncObjectCount(), 0, 0, 10, 10, false, false, false);
  loose.Name = "Waiting";
  // The old name matches an entry in the group's list. Were the match by name alone, "Waiting"
  // would turn into "Loose" and the group would later miss the member it waits for.
  loose.SetName("Loose");
  EXPECT_EQ(made->MemberNames, (std::vector<QByteArray>{"A", "B", "Waiting"}));
}

TEST_F(GroupFixture, DeletingEitherSideLeavesNoDanglingLink) {
  TObject* a = addShape(TLRect(0, 0, 100, 100));
  TObject* b = addShape(TLRect(200, 0, 300, 100));
  TObject* c = addShape(TLRect(400, 0, 500, 100));
  TGroup* made = group({a, b, c});
  // Deleting a member must also take it out of the group's list. Two remain, so the group still
  // stands and the opposite case can follow: the group is deleted and its members live on
  // unlinked.
  label.DetachObject(c, true);
  EXPECT_EQ(made->GetMembers().size(), 2u);
  label.DetachObject(made, true);
  EXPECT_FALSE(a->IsGrouped());
  EXPECT_FALSE(b->IsGrouped());
}

TEST_F(GroupFixture, UndoingAChangeOfASelectedGroupLeavesNoLinkToADeletedObject) {
  TObject* a = addShape(TLRect(0, 0, 100, 100), "A");
  TGroup* made = group({a, addShape(TLRect(200, 0, 300, 100), "B")});
  label.Select(made, true);
  for (TObject* member : made->GetMembers())
    label.Select(member, true);
  a->Set_Rotation(1);
  ASSERT_TRUE(label.Undo());
  // The walk uses the label's list as it is after the undo, not the earlier pointers a and made. A
  // holder is compared by address and not dereferenced, so a stale link shows up as a failed
  // expectation rather than a bad read.
  for (TObject* object : label.GetObjects()) {
    TGroup* holder = object->GetGroup();
    const auto& objects = label.GetObjects();
    EXPECT_TRUE(!holder || std::find(objects.begin(), objects.end(), holder) != objects.end()) << object->Name.data();
  }
}

TEST_F(GroupFixture, MembersFollowTheGroupsSelectionBothWays) {
  TObject* a = addShape(TLRect(0, 0, 100, 100));
  TObject* b = addShape(TLRect(200, 0, 300, 100));
  TGroup* made = group({a, b});
  // Selecting the group marks both members Selected, and the label's list holds the members
  // without the group itself.
  made->Select(1);
  EXPECT_EQ(a->SelState, TObject::Selected);
  EXPECT_EQ(b->SelState, TObject::Selected);
  EXPECT_EQ(label.GetSelectedObjects(), (std::vector<TObject*>{a, b}));
  // Going the other way, Select(0) on one member takes the selection off the group and its sibling
  // and leaves a as the one selected object.
  a->Select(0);
  EXPECT_EQ(made->SelState, TObject::NotSelected);
  EXPECT_EQ(b->SelState, TObject::NotSelected);
  EXPECT_EQ(label.GetSelectedObjects(), (std::vector<TObject*>{a}));
  EXPECT_EQ(made->GetInfoString(), QStringLiteral("Group"));
}

TEST_F(GroupFixture, AutomationMovesAndResizesNoMember) {
  TObject* a = addShape(TLRect(0, 0, 100, 100));
  TGroup* made = group({a, addShape(TLRect(200, 0, 300, 100))});
  // The qualified call picks the base class's automation object, whatever a derived class may
  // override.
  AutoObjectPtr unknown = a->TObject::GetUnknown();
  AutoArgs place{AutoVariant(static_cast<qint32>(50)), AutoVariant(static_cast<qint32>(60))};
  unknown->Invoke(*unknown->GetIDOfName("Move"), AutoCallKind::Method, place);
  unknown->Invoke(*unknown->GetIDOfName("Resize"), AutoCallKind::Method, place);
  EXPECT_EQ(a->Rect, TLRect(0, 0, 100, 100));
  // Checked before the lock is put: a refused Move or Resize must not leave an undo step either.
  EXPECT_EQ(label.GetUndoCount(), 0);
  AutoArgs lock{AutoVariant(static_cast<qint32>(1))};
  // Locking a member through automation locks the group that holds it.
  unknown->Invoke(*unknown->GetIDOfName("IsLocked"), AutoCallKind::PropertyPut, lock);
  EXPECT_TRUE(made->bLocked);
}

TEST_F(GroupFixture, TheRightHandleMovesAndWidensMembersInProportion) {
  TObject* atLeft = addShape(TLRect(0, 0, 200, 100));
  TObject* farRight = addShape(TLRect(750, 200, 1000, 300));
  TGroup* made = group({atLeft, farRight});
  ASSERT_EQ(made->Rect, TLRect(0, 0, 1000, 300));
  made->SavePosition();
  made->SelState = TObject::Resizing;
  made->ResizeHandle = 5;
  // The right handle uses only the 100 across and ignores the 40 down. The width goes from 1000 to
  // 1100, so every x is scaled by 1.1: 200 becomes 220, 750 becomes 825 and 1000 becomes 1100.
  made->ResizeBy(TLSize(100, 40));
  EXPECT_EQ(made->Rect, TLRect(0, 0, 1100, 300));
  EXPECT_EQ(atLeft->Rect, TLRect(0, 0, 220, 100));
  EXPECT_EQ(farRight->Rect, TLRect(825, 200, 1100, 300));
  EXPECT_EQ(atLeft->SelState, TObject::Resizing);
  EXPECT_TRUE(made->bNeedsUpdate);
}

TEST_F(GroupFixture, TheLeftHandleMovesMembersByTheEdgeItReallyTook) {
  TObject* atLeft = addShape(TLRect(0, 0, 500, 100));
  TObject* atRight = addShape(TLRect(500, 0, 1000, 100));
  TGroup* made = group({atLeft, atRight});
  made->SavePosition();
  made->ResizeHandle = 3;
  // The right edge stays at 1000 and the width grows from 1000 to 1200. The shared edge at 500
  // lands at -200 + 500 x 1.2 = 400, for both members, so no gap opens between them.
  made->ResizeBy(TLSize(-200, 0));
  EXPECT_EQ(made->Rect, TLRect(-200, 0, 1000, 100));
  EXPECT_EQ(atLeft->Rect, TLRect(-200, 0, 400, 100));
  EXPECT_EQ(atRight->Rect, TLRect(400, 0, 1000, 100));
}

struct MinimumCase {
  const char* name;
  TLRect second;
  long thickness;  // of the rectangle's edges
  TLSize least;
};

class GroupMinimum : public GroupFixture, public ::testing::WithParamInterface<MinimumCase> {};

// A member's own minimum is scaled by the ratio of group size to member size, and the largest
// result counts on each axis. In ZeroWidthMember the group is 600 wide and the framed member 500,
// so its 100 units become 100 x 600 / 500 = 120.
TEST_P(GroupMinimum, IsTheLargestScaledMemberMinimum) {
  TRectangle* framed = addShape(TLRect(0, 0, 500, 500));
  // The thickness has to be set before grouping, because the group's limits are expected to be
  // ready as soon as group() returns.
  framed->ThicknessX = framed->ThicknessY = GetParam().thickness;
  TRectangle* other = addShape(GetParam().second);
  other->ThicknessX = other->ThicknessY = 0;
  TGroup* made = group({framed, other});
  EXPECT_EQ(made->ResizeData.StepsX.nMin, GetParam().least.cx);
  EXPECT_EQ(made->ResizeData.StepsY.nMin, GetParam().least.cy);
  made->SavePosition();
  made->ResizeHandle = 5;
  // Asks for far more shrinking than the group has width, so the result is the minimum itself.
  made->ResizeBy(TLSize(-5000, 0));
  EXPECT_EQ(made->W(), GetParam().least.cx);
}

INSTANTIATE_TEST_SUITE_P(
    Members, GroupMinimum,
    ::testing::Values(
        // 2 x 50 units of a member half the group's width: 200 units of the group.
        MinimumCase{"ThickEdges", TLRect(500, 0, 1000, 1000), 50, TLSize(200, 200)},
        // Hairlines allow any size: the group's own least.
        MinimumCase{"NeverBelowTen", TLRect(500, 0, 1000, 1000), 0, TLSize(10, 10)},
        // A zero-width line adds nothing across; along its height it still counts.
        MinimumCase{"ZeroWidthMember", TLRect(600, 0, 600, 1000), 50, TLSize(120, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

// A label drawn on a 254-dpi screen, so that one device unit is ten label units.
class GroupDrawing : public GroupFixture {
protected:
  void SetUp() override {
    GroupFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }
  static QImage show(TObject& object) { return ShowOnWhite(object); }
  // Counts exact matches only; a blended shade of the colour is not counted.
  static int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += image.pixelColor(x, y) == colour;
    return n;
  }
};

TEST_F(GroupDrawing, ADottedBlueFrameOnlyInTheDesignView) {
  TGroup* made = group({addShape(TLRect(200, 200, 600, 600)), addShape(TLRect(800, 800, 1200, 1200))});
  const QImage design = show(*made);
  // The members start at 200 label units, pixel 20, so the frame's corner is at 18.
  EXPECT_EQ(design.pixelColor(18, 18), QColor(0, 0, 255));  // 2 units outside the members
  EXPECT_GT(countColour(design, QColor(0, 0, 255)), 40);
  // The frame runs from about pixel 18 to 122, some 104 a side; a solid one would colour nearly 4
  // x 104 pixels.
  EXPECT_LT(countColour(design, QColor(0, 0, 255)), 4 * 104);  // dotted, not solid
  label.SetPreviewFlag(true);
  // Every pixel of the 200 x 200 image is white, so the preview shows nothing of the group. The
  // same must hold below with the preview off and the printer's coordinates current.
  EXPECT_EQ(countColour(show(*made), QColor(Qt::white)), 200 * 200);
  label.SetPreviewFlag(false);
  label.SetCurrentXY(label.GetPrinterXY());
  EXPECT_EQ(countColour(show(*made), QColor(Qt::white)), 200 * 200);
}

TEST_F(GroupDrawing, MovingShowsHandlesOfTheGroupAndEveryMember) {
  TObject* a = addShape(TLRect(200, 200, 600, 600));
  TGroup* made = group({a, addShape(TLRect(1000, 1000, 1400, 1400))});
  made->SelState = TObject::Moving;
  const QImage image = show(*made);
  EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::black));  // the group's frame, 2 units out
  EXPECT_EQ(image.pixelColor(19, 40), QColor(Qt::black));  // the member's frame, 1 unit out
  EXPECT_EQ(countColour(image, QColor(0, 0, 255)), 0);
}

TEST_F(GroupDrawing, ALockedGroupShowsTheLockMark) {
  // DeskTop is shared by all tests, so its setting is put back at the end. The check in between is
  // an EXPECT, which does not leave the test early.
  const bool viewLocked = DeskTop.bViewLocked;
  DeskTop.bViewLocked = true;
  TGroup* made = group({addShape(TLRect(0, 0, 500, 500)), addShape(TLRect(500, 500, 1000, 1000))});
  made->bLocked = true;
  // The image is not needed; the drawing is done for the MarkerOffset checked next.
  show(*made);
  EXPECT_EQ(made->MarkerOffset, 16);
  DeskTop.bViewLocked = viewLocked;
}

TEST_F(GroupFixture, UpdateAllScalesFromTheAnchorAndTurnsAboutTheCentre) {
  TObject* a = addShape(TLRect(0, 0, 100, 100));
  TObject* b = addShape(TLRect(300, 100, 400, 200));
  TGroup* made = group({a, b});
  TLSize size(800, 400);
  // The group grows from 400 x 200 to 800 x 400, so each coordinate doubles, measured from the
  // top-left corner at 0, 0.
  made->UpdateAll(0, size);
  EXPECT_EQ(a->Rect, TLRect(0, 0, 200, 200));
  EXPECT_EQ(b->Rect, TLRect(600, 200, 800, 400));
  EXPECT_EQ(size, TLSize(800, 400));
  // The size is passed by reference: a quarter turn hands it back with width and height swapped,
  // while the unturned call above left it alone.
  made->UpdateAll(1, size);
  EXPECT_EQ(made->Rotation, 1);
  EXPECT_EQ(size, TLSize(400, 800));
  EXPECT_EQ(a->Rotation, 1);
}

}  // namespace
