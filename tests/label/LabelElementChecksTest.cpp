// The re-check after edits and loads (unit values, status and its reasons), the placing of relative
// objects, the size of a variable-size label, and the names that block deleting an anchor parent.
#include "support/ObjectFixture.h"

#include "label/TRFIDTag.h"
#include "outside/servers/ErrorLogServer.h"
#include "platform/TXOwl.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <string>

namespace {

using ElementChecks = ObjectFixture;

// Unit values of the anchor point are kept while they lie within 5 % of the position.
struct UnitCase {
  std::string name;
  TLRect rect;
  int32_t storedX;
  int32_t expectedX;
};

class UnitValues : public ObjectFixture, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(UnitValues, AreRebuiltOnlyWhenTheyDrifted) {
  const UnitCase& c = GetParam();
  TObject* object = add(TObject::KindRectangle, "Box", c.rect);
  object->SetUnits();
  object->UnitX.Setup(TUnit::Mm, c.storedX, 300);
  label.RecheckElements();
  EXPECT_EQ(object->UnitX.GetIntValue(), c.expectedX);
}

INSTANTIATE_TEST_SUITE_P(ElementChecks, UnitValues,
                         ::testing::Values(UnitCase{"FivePercentOffIsKept", TLRect(100, 100, 600, 600), 95, 95},
                                           UnitCase{"SixPercentOffIsRebuilt", TLRect(100, 100, 600, 600), 94, 100},
                                           UnitCase{"AboveAlsoRebuilt", TLRect(100, 100, 600, 600), 106, 100},
                                           UnitCase{"LeftEdgeZeroIsNeverCompared", TLRect(0, 100, 500, 600), 50, 50}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ElementChecks, StatusSaysWhetherTheObjectLiesOnTheLabel) {
  label.SetSize(5000, 3000);
  TObject* inside = add(TObject::KindRectangle, "Inside", TLRect(100, 100, 4900, 2900));
  TObject* outside = add(TObject::KindRectangle, "Outside", TLRect(4500, 100, 5500, 900));
  TObject* curved = add(TObject::KindCurvedText, "Curved", TLRect(4500, 1000, 5500, 1900));
  TObject* phantom = add(TObject::KindRectangle, "Phantom", TLRect(6000, 100, 7000, 900));
  phantom->Status = TObject::kStatusNotShowing;
  inside->Status = TObject::kStatusInvalid;
  inside->ErrorText = "old reason";
  label.RecheckElements();
  EXPECT_EQ(inside->Status, TObject::kStatusValid);
  EXPECT_TRUE(inside->ErrorText.isEmpty());
  EXPECT_EQ(outside->Status, TObject::kStatusInvalid);
  EXPECT_EQ(outside->ErrorText, ResourceText(TLabel::kOutsideLabelText).toUtf8());
  EXPECT_FALSE(outside->ErrorText.startsWith("Unknown string"));
  EXPECT_EQ(curved->Status, TObject::kStatusValid);
  EXPECT_EQ(phantom->Status, TObject::kStatusNotShowing);

  // Brought back onto the label, it is valid again.
  outside->Rect = TLRect(3500, 100, 4500, 900);
  label.RecheckElements();
  EXPECT_EQ(outside->Status, TObject::kStatusValid);
}

// Two objects anchored to each other: the sweep ends and neither moves along the cycle.
TEST_F(ElementChecks, AnAnchorCycleEndsWithoutMovingItsObjects) {
  TObject* a = add(TObject::KindRectangle, "A", TLRect(1000, 1000, 1500, 1500));
  TObject* b = add(TObject::KindRectangle, "B", TLRect(3000, 1000, 3500, 1500));
  anchorX(*a, TObjectAnchor::OtherObject, "B", TObjectAnchor::Right, 100);
  anchorX(*b, TObjectAnchor::OtherObject, "A", TObjectAnchor::Right, 100);
  label.CalculateObjectPositions(true);
  EXPECT_EQ(a->GetRect(), TLRect(1000, 1000, 1500, 1500));
  EXPECT_EQ(b->GetRect(), TLRect(3000, 1000, 3500, 1500));
  EXPECT_TRUE(label.IsAdvancedAnchoringUsed());
}

TEST_F(ElementChecks, RelativeObjectsInErrorAreNamedOnceAndJoined) {
  EXPECT_FALSE(label.IsAdvancedAnchoringUsed());
  label.AddRelativeObjectInError("Price");
  label.AddRelativeObjectInError("Logo");
  label.AddRelativeObjectInError("Price");
  label.AddRelativeObjectInError("price");
  EXPECT_EQ(label.GetRelativeObjectsInError(), "Price, Logo, price");
  label.ResetRelativeObjectsInError();
  EXPECT_EQ(label.GetRelativeObjectsInError(), "");
}

// A variable may stand in for another when every object showing the other accepts it, and the RFID
// tag's data fields that the other fills hold it.
struct CompatibleCase {
  std::string name;
  bool printerClock;  // a rectangle refuses a printer clock
  int32_t length;
  int32_t tagFieldLength;  // -1: the label has no tag
  bool askedForNoId;
  bool expected;
};

class CompatibleVariables : public ObjectFixture, public ::testing::WithParamInterface<CompatibleCase> {};

TEST_P(CompatibleVariables, AskTheObjectsAndTheTag) {
  const CompatibleCase& c = GetParam();
  TVar* shown = label.GetVariables().Create("Shown");
  add(TObject::KindRectangle, "Box")->LinkVariable(shown);
  TVar* candidate = label.GetVariables().Create("Candidate");
  candidate->InputType = c.printerClock ? InputPrinterClock : InputPrompted;
  candidate->Length = c.length;
  if (c.tagFieldLength >= 0) {
    label.GetRFIDTag().SetID(1, true);
    TRFIDTagData field;
    field.NumberOfBlocks = 1;
    TRFIDBlockData block;
    block.VarID = shown->ID;
    block.nFieldLength = c.tagFieldLength;
    field.Blocks.push_back(block);
    label.GetRFIDTag().GetDataFields().push_back(field);
  }
  EXPECT_EQ(label.AreObjectsCompatibleWith(candidate, c.askedForNoId ? -1 : shown->ID, 0), c.expected);
  EXPECT_EQ(reports.size(), c.expected ? 0u : 1u);
  if (!reports.empty()) {
    EXPECT_EQ(reports[0].id, TLabel::kIncompatibleVariable);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ElementChecks, CompatibleVariables,
    ::testing::Values(CompatibleCase{"Accepted", false, 10, -1, false, true},
                      CompatibleCase{"RefusedByTheObject", true, 10, -1, false, false},
                      CompatibleCase{"TagFieldTooShort", false, 10, 8, false, false},
                      CompatibleCase{"TagFieldLongEnough", false, 8, 8, false, true},
                      CompatibleCase{"TagFieldOfAnyLength", false, 80, 0, false, true},
                      CompatibleCase{"NoIdIsNotAskedOfTheTag", false, 10, 8, true, true}),
    [](const auto& info) { return info.param.name; });

// A portrait label of variable length grows along y around its lowest object.
class VariableSize : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.SetVariableLength(true);
    label.SetSize(5000, 3000);
    s.VariableMargin = 200;
    s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 5000;
    s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 3000;
    s.MinPageSize = TLSize(1000, 1000);
    s.MaxPageSize = TLSize(20000, 10000);
  }
  TLabelSettings& s = label.GetSettings();
};

// The view keeps showing the same place of the page while the page grows under it.
TEST_F(VariableSize, TheWorkAreaKeepsItsPlaceOnThePage) {
  label.CalcZoomFactor(TLabel::FitPage);
  label.ArrangeWorkPlace(TLabel::FitPage);
  const TLSize kept = label.GetCurrentZoomRectSize();
  add(TObject::KindRectangle, "Low", TLRect(100, 100, 1000, 4000));
  EXPECT_TRUE(label.CalculateLabelSize(true));
  EXPECT_EQ(label.GetCurrentZoomRectSize(), kept);
  EXPECT_EQ(label.GetZoomOrigin().y, 15 * 4200 + kept.cy);
}

TEST_F(VariableSize, GrowsAroundItsLowestObject) {
  add(TObject::KindRectangle, "Low", TLRect(100, 100, 1000, 4000));
  EXPECT_TRUE(label.CalculateLabelSize(true));
  EXPECT_EQ(label.GetHeight(), 4200);
  EXPECT_EQ(s.PageSizeY, 4200);
  EXPECT_EQ(s.PaperSizeY, 4200);
  EXPECT_EQ(s.PhysPageSizeY, 4200);
  EXPECT_EQ(label.GetWidth(), 5000);
  EXPECT_TRUE(s.bLabelSizeChanged);
  EXPECT_TRUE(document.IsDirty());
  // A second call finds nothing to change.
  EXPECT_FALSE(label.CalculateLabelSize(true));
}

TEST_F(VariableSize, KeepsItsSizeWithEveryObjectOnTheBorder) {
  TObject* foot = add(TObject::KindRectangle, "Foot", TLRect(100, 2000, 1000, 2800));
  anchorY(*foot, TObjectAnchor::LabelBorder, "", TObjectAnchor::Bottom, -200);
  EXPECT_EQ(label.FindBottomRightObject(), nullptr);
  EXPECT_EQ(label.FindTopLeftObject(), foot);
  EXPECT_FALSE(label.CalculateLabelSize(true));
  EXPECT_EQ(label.GetHeight(), 3000);
}

// Past the printer's largest page: nothing changes while editing; printing asks 1594 and stops on 8.
TEST_F(VariableSize, BeyondThePrinterAsksOnlyWhenPrinting) {
  add(TObject::KindRectangle, "Low", TLRect(100, 100, 1000, 12000));
  EXPECT_FALSE(label.CalculateLabelSize(true));
  EXPECT_EQ(label.GetHeight(), 3000);
  EXPECT_TRUE(reports.empty());

  ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
    reports.push_back(report);
    return TLabel::kStopAnswer;
  });
  try {
    label.CalculateLabelSize(false);
    ADD_FAILURE() << "the print was not stopped";
  } catch (const TXOwl& stop) {
    EXPECT_EQ(stop.Code(), TLabel::kLabelTooLong);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kLabelTooLong);
  EXPECT_EQ(label.GetHeight(), 3000);
}

// The recheck places a relative object and grows the label around it in one go.
TEST_F(VariableSize, RecheckGrowsTheLabelAfterPlacing) {
  add(TObject::KindRectangle, "Top", TLRect(100, 100, 1000, 3500));
  TObject* below = add(TObject::KindRectangle, "Below", TLRect(100, 100, 1000, 600));
  anchorY(*below, TObjectAnchor::OtherObject, "Top", TObjectAnchor::Bottom, 100);
  label.RecheckElements();
  EXPECT_EQ(below->Y(), 3600);
  EXPECT_EQ(label.GetHeight(), 4300);
  EXPECT_EQ(below->Status, TObject::kStatusValid);
}

}  // namespace
