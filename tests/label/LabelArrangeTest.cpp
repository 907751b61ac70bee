// Arranging the selection: quarter turns, aligning and spreading, and the text bar's size steps.
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/TextFixture.h"
#include "text/TOnScreenEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the label's turning, aligning, spreading and text size steps on objects laid out in label
// units, then checks the resulting rectangles and how many undo steps were recorded. Tests build
// their objects through the fixture, which selects each box as it is made, so a box belongs to the
// selection unless a test says otherwise. Locked boxes are locked only after that, which leaves
// them selected but not movable.
class Arrange : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    // At 254 dots per inch a pixel is 0.1 mm, which is 10 label units of 0.01 mm; the pixel
    // rectangle used for selecting further down relies on this.
    label.GetScreenXY().SetupRes(254, 254);
  }
  // A hairline box at (x, y) of the size, selected.
  TRectangle* box(int32_t x, int32_t y, int32_t w, int32_t h) {
    // The last two arguments are a width and a height, while the rectangle takes corners, so
    // box(3000, 0, 1000, 500) ends at (4000, 500).
    TRectangle* made = addShape(TLRect(x, y, x + w, y + h));
    made->ThicknessX = made->ThicknessY = 0;
    made->Update();
    label.Select(made, true);
    return made;
  }
  void clearLabel() {
    label.Unselect();
    for (TObject* object : std::vector<TObject*>(label.GetObjects()))
      label.DetachObject(object, true);
  }

  // The bitmap must stay declared before the device context, since members are built in this order
  // and the context is constructed on it.
  TBitmap window{300, 300, 32};
  TMemoryDC dc{window, 254, 254};
};

// --- Quarter turns ---------------------------------------------------------------------------------

TEST_F(Arrange, RotateTurnsTheMovableObjectsAsOneUndoStep) {
  TRectangle* wide = box(0, 0, 2000, 1000);
  TRectangle* locked = box(3000, 0, 1000, 500);
  locked->bLocked = true;
  const int wideID = wide->ID;
  label.Rotate();
  EXPECT_EQ(wide->GetRotation90(), 1);
  EXPECT_EQ(wide->GetRect().Size(), TLSize(1000, 2000));
  EXPECT_EQ(locked->GetRotation90(), 0);
  EXPECT_EQ(locked->GetRect(), TLRect(3000, 0, 4000, 500));
  EXPECT_TRUE(locked->IsSelected());
  EXPECT_EQ(label.GetUndoCount(), 1);
  ASSERT_TRUE(label.Undo());
  // The object is looked up again by the ID noted before the turn, so the check does not depend on
  // the old pointer still being the label's object after the undo.
  const TObject* restored = label.FindObject(wideID);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetRect(), TLRect(0, 0, 2000, 1000));
  EXPECT_EQ(restored->GetRotation90(), 0);
}

TEST_F(Arrange, RotateTurnsTheTextTypedOnTheLabelAndKeepsItsCaret) {
  auto* typed = new TText(&label, label.IncObjectCount(), 1000, 1000);
  typed->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
  typed->Contents = TVoraContents("Typed");
  layOut(*typed);
  label.SetOnScreenEdit(std::make_unique<TOnScreenEdit>(&label, typed, oseDesign, true));
  label.GetOnScreenEdit()->SetFocus();
  // Nothing selected the text explicitly; it counts only because it is being edited.
  EXPECT_EQ(label.GetLSelRect(), typed->GetRect()) << "the typed text belongs to the selection";
  label.Rotate();
  EXPECT_EQ(typed->GetRotation90(), 1);
  ASSERT_EQ(label.GetOnScreenEdit()->GetText(), typed);
  EXPECT_NE(label.GetOnScreenEdit()->GetCaretBitmap(), nullptr);
  label.EndOnScreenEdit();
}

// --- Align and spread ------------------------------------------------------------------------------

TEST_F(Arrange, SpreadingWidthsTenTwentyThirtyOverAHundredLeavesGapsOfTwenty) {
  TObject* thirty = box(40, 0, 30, 10);
  TObject* ten = box(0, 0, 10, 10);
  TObject* twenty = box(55, 0, 20, 10);
  // The selection spans 0 to 100 through a locked box that does not move.
  box(90, 50, 10, 10)->bLocked = true;
  // The boxes are taken in order of position, not of creation. The movable widths 10 + 30 + 20
  // leave 40 of the 100 free, so two gaps of 20 put them at 0, 30 and 80. The locked box widens
  // the span but takes no share of the widths.
  label.Align(TLabel::kSpreadHorizontally);
  EXPECT_EQ(ten->X(), 0);
  EXPECT_EQ(thirty->X(), 30);
  EXPECT_EQ(twenty->X(), 80);
  EXPECT_EQ(label.GetUndoCount(), 1);
}

TEST_F(Arrange, SpreadingDownwardsMovesGroupsWithTheirMembers) {
  TObject* top = box(0, 0, 100, 100);
  TObject* upper = addShape(TLRect(0, 300, 100, 400));
  TObject* lower = addShape(TLRect(0, 400, 100, 500));
  TGroup* pair = group({upper, lower});
  label.Select(pair, true);
  TObject* bottom = box(0, 900, 100, 1000);
  // The bottom box is 1000 high, so the selection spans 0 to 1900. The heights 100 + 200 + 1000
  // leave 600, which is 300 for each gap: the group starts at 400 and the bottom box stays at 900.
  label.Align(TLabel::kSpreadVertically);
  EXPECT_EQ(top->Y(), 0);
  EXPECT_EQ(pair->GetRect(), TLRect(0, 400, 100, 600));
  EXPECT_EQ(upper->Y(), 400);
  EXPECT_EQ(lower->Y(), 500);
  EXPECT_EQ(bottom->Y(), 900);
}

// The flags of one call, and the top-left corners expected of the two boxes afterwards.
struct AlignCase {
  const char* name;
  unsigned flags;
  TLPoint first, second;
};

class AlignModes : public Arrange, public ::testing::WithParamInterface<AlignCase> {};

// Within the selection: the extremes of the objects for the edges, the selection's centre for the
// centres; a target above the label is a target like any other.
TEST_P(AlignModes, EdgesAndCentresOfTheSelection) {
  const AlignCase& c = GetParam();
  TObject* first = box(100, -500, 100, 200);
  TObject* second = box(400, 200, 200, 100);
  label.Align(c.flags);
  EXPECT_EQ(first->GetRect().TopLeft(), c.first);
  EXPECT_EQ(second->GetRect().TopLeft(), c.second);
  EXPECT_EQ(first->GetRect().Size(), TLSize(100, 200));
}

// The boxes cover (100, -500) to (200, -300) and (400, 200) to (600, 300), so the selection's
// centre is (350, -100). Centring the 100 x 200 box there gives (300, -200), and the 200 x 100 box
// (250, -150).
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignModes,
    ::testing::Values(AlignCase{"Left", TLabel::kAlignLeft, {100, -500}, {100, 200}},
                      AlignCase{"Right", TLabel::kAlignRight, {500, -500}, {400, 200}},
                      AlignCase{"TopAboveTheLabel", TLabel::kAlignTop, {100, -500}, {400, -500}},
                      AlignCase{"Bottom", TLabel::kAlignBottom, {100, 100}, {400, 200}},
                      AlignCase{"CentreBoth", TLabel::kAlignVCentre | TLabel::kAlignHCentre, {300, -200}, {250, -150}},
                      AlignCase{"TwoModesInANibbleAlignNothing", TLabel::kAlignLeft | TLabel::kAlignRight,
                                {100, -500}, {400, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Arrange, AlignsRelativeToTheLabel) {
  label.SetSize(1000, 600);
  TObject* object = box(100, 100, 200, 100);
  // The label's edges are the target here, so a single object moves: 1000 - 200 = 800 and 600 -
  // 100 = 500.
  label.Align(TLabel::kAlignToLabel | TLabel::kAlignRight | TLabel::kAlignBottom);
  EXPECT_EQ(object->GetRect(), TLRect(800, 500, 1000, 600));
  label.Align(TLabel::kAlignToLabel | TLabel::kAlignHCentre | TLabel::kAlignTop);
  EXPECT_EQ(object->GetRect(), TLRect(400, 0, 600, 100));
}

TEST_F(Arrange, AddedObjectsAlignWithTheSelectionTheyWereAddedTo) {
  label.SetSize(5000, 5000);
  TObject* anchor = box(1000, 1000, 500, 500);
  TObject* added = addShape(TLRect(3000, 3000, 3200, 3200));
  // This rectangle is in pixels: 290 to 330 is 2900 to 3300 in label units, which encloses the
  // added box but not the anchor. The anchor stays selected, otherwise the added box would be its
  // own target and not move.
  label.Select(TRect(290, 290, 330, 330), true);
  ASSERT_TRUE(added->IsSelected());
  label.Align(TLabel::kAlignLeft | TLabel::kAlignTop);
  EXPECT_EQ(anchor->GetRect().TopLeft(), TLPoint(1000, 1000));
  EXPECT_EQ(added->GetRect().TopLeft(), TLPoint(1000, 1000));
}

TEST_F(Arrange, NothingMovableAlignsNothingAndRecordsNothing) {
  box(0, 0, 100, 100)->bLocked = true;
  box(500, 500, 100, 100)->bLocked = true;
  label.Align(TLabel::kAlignLeft);
  EXPECT_EQ(label.GetUndoCount(), 0);
}

// --- Size steps ------------------------------------------------------------------------------------

TEST_F(Arrange, SizeStepEnlargesTheTextsAsOneUndoStep) {
  TText* text = addText(TVoraContents("Grow"));
  layOut(*text);
  text->PtSizeY = 120;
  layOut(*text);
  label.Select(text, true);
  const int textID = text->ID;
  // The three calls belong together in this order: preparing puts the text in the moving state,
  // scaling changes its size, and ending returns it to selected, with one undo step for the whole.
  label.PrepareForScale();
  EXPECT_EQ(text->SelState, TObject::Moving);
  label.Scale(dc, true);
  label.EndMoveResize(dc);
  EXPECT_EQ(text->PtSizeY, 140);
  EXPECT_EQ(text->SelState, TObject::Selected);
  EXPECT_EQ(label.GetUndoCount(), 1);
  ASSERT_TRUE(label.Undo());
  EXPECT_EQ(static_cast<TText*>(label.FindObject(textID))->PtSizeY, 120);
}

}  // namespace
