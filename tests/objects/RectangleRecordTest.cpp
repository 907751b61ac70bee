/*
 * Tests how rectangles, lines and ellipses, all of them TRectangle objects, are saved, loaded,
 * given defaults and reached through their accessors. The record tests write a shape and read it
 * into a fresh one through recordforms::RoundTrip, in binary, text and XML or with a sub-stream
 * left out. The defaults tests go through blocks held in the global DeskTop, so their fixture
 * saves and restores those. A line's Rotation has two meanings that run through the tests: quarter
 * turns for a straight line, degrees for a diagonal one.
 */
#include "objects/TRectangle.h"

#include "core/TDeskTop.h"
#include "outside/common/TIO.h"
#include "support/ObjectFixture.h"
#include "support/RecordForms.h"

#include <QFile>

#include <memory>

namespace {

using recordforms::Form;

// Numbers of the sub-streams that the older-record tests leave out, passed as the without argument
// of roundTrip.
constexpr int kStyleStream = 11;
constexpr int kDiagonalStream = 43;

using RectangleFixture = ObjectFixture;

class RectangleRecord : public RectangleFixture, public ::testing::WithParamInterface<Form> {
protected:
  // Returns a new shape that is not on the label and belongs to the caller. With without at -1 the
  // record is complete. An exception from reading or writing passes through to the test, which
  // AnEdgeBeyondAnyLabelIsRefused depends on.
  std::unique_ptr<TRectangle> roundTrip(TRectangle& shape, int without = -1) {
    auto read = std::make_unique<TRectangle>(&label, 99);
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { shape.WriteRecord(io, false); },
        [&](TIO& io) { read->ReadRecord(io, false, true); }, without);
    return read;
  }
};

TEST_P(RectangleRecord, EveryValueComesBackWithItsOutlineAndFill) {
  TRectangle* shape = addShape(TLRect(100, 200, 1100, 700));
  shape->ThicknessX = 40;
  shape->ThicknessY = 60;
  shape->RoundThickness = 25;
  shape->Radius = 150;
  shape->IsRounded = true;
  shape->LineStyle = TRectangle::kNoOutline;
  shape->FillStyle = TRectangle::kSolidFill;
  shape->FillColor = TColor(10, 20, 30);
  shape->bEraseArea = true;
  shape->PrintAsGraphics = true;
  // Called after the thicknesses and the radius are assigned, so that the unit values compared
  // below belong to the numbers set here.
  shape->SetUnits();
  std::unique_ptr<TRectangle> read = roundTrip(*shape);
  EXPECT_EQ(read->Kind, TObject::KindRectangle);
  EXPECT_EQ(read->Rect, shape->Rect);
  EXPECT_EQ(read->ThicknessX, 40);
  EXPECT_EQ(read->ThicknessY, 60);
  EXPECT_DOUBLE_EQ(read->UnitThicknessY.GetValue(), shape->UnitThicknessY.GetValue());
  EXPECT_EQ(read->RoundThickness, 25);
  EXPECT_EQ(read->Radius, 150);
  EXPECT_DOUBLE_EQ(read->UnitRadius.GetValue(), shape->UnitRadius.GetValue());
  EXPECT_TRUE(read->IsRounded);
  // This and the other style values differ from the defaults expected in
  // WithoutStyleStreamTheStylesTakeTheirDefaults, so a value lost on the way cannot pass
  // unnoticed.
  EXPECT_EQ(read->LineStyle, TRectangle::kNoOutline) << "a saved outline is kept";
  EXPECT_EQ(read->FillStyle, TRectangle::kSolidFill) << "a saved fill is kept";
  EXPECT_EQ(read->FillColor, TColor(10, 20, 30));
  EXPECT_TRUE(read->bEraseArea);
  EXPECT_TRUE(read->PrintAsGraphics);
  EXPECT_FALSE(read->IsDiagonalLine());
  EXPECT_EQ(read->RotateFlag, TObject::kAllQuarters);
}

TEST_P(RectangleRecord, ADiagonalLineKeepsItsAngleAndQuarter) {
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  line->Rotation = 200;
  std::unique_ptr<TRectangle> read = roundTrip(*line);
  EXPECT_EQ(read->Kind, TObject::KindLine);
  EXPECT_TRUE(read->IsDiagonalLine());
  EXPECT_EQ(read->RotateFlag, TObject::kFreeAngle);
  EXPECT_EQ(read->Rotation, 200);
  // Quarters count from 0, so 200 degrees lies in quarter 2.
  EXPECT_EQ(read->TargetQuarter, 2);
}

TEST_P(RectangleRecord, AVersion11RecordHasNoUnitValuesBeforeItsStyles) {
  // The version is set on the label before the round trip, as writer and reader both work with
  // that label. If only one of them left the unit values out, the styles after them would be read
  // from the wrong place.
  label.SetVersion(11);
  TRectangle* shape = addShape(TLRect(0, 0, 500, 300), false, false, true);
  shape->RoundThickness = 70;
  shape->FillStyle = 512;
  std::unique_ptr<TRectangle> read = roundTrip(*shape);
  EXPECT_EQ(read->Kind, TObject::KindEllipse);
  EXPECT_EQ(read->RoundThickness, 70);
  EXPECT_EQ(read->FillStyle, 512);
}

// Found by fuzzing: an edge near the 32-bit limit overflowed the object's height on laying it out.
TEST_P(RectangleRecord, AnEdgeBeyondAnyLabelIsRefused) {
  TRectangle* shape = addShape(TLRect(100, 200, 1100, 700));
  // This is 100 above the smallest 32-bit integer. The height would be 700 + 2147483548 =
  // 2147484248, which is 601 more than an int can hold.
  shape->Rect.top = -2147483548;
  EXPECT_THROW(roundTrip(*shape), TIOError);
  shape->Rect.top = -10'000'000;
  EXPECT_EQ(roundTrip(*shape)->Rect.top, -10'000'000) << "an edge 100 m away is still read";
}

INSTANTIATE_TEST_SUITE_P(Forms, RectangleRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// Files from before the sub-streams were added.
class RectangleOlderRecord : public RectangleRecord {};

TEST_P(RectangleOlderRecord, WithoutStyleStreamTheStylesTakeTheirDefaults) {
  TRectangle* shape = addShape(TLRect(0, 0, 500, 300));
  shape->IsRounded = true;
  shape->FillStyle = TRectangle::kSolidFill;
  shape->LineStyle = TRectangle::kWhiteOutline;
  shape->PrintAsGraphics = true;
  std::unique_ptr<TRectangle> read = roundTrip(*shape, kStyleStream);
  EXPECT_EQ(read->RoundThickness, 0);
  EXPECT_FALSE(read->IsRounded);
  EXPECT_EQ(read->FillStyle, TRectangle::kNoFill);
  EXPECT_EQ(read->LineStyle, TRectangle::kSolidOutline);
  EXPECT_FALSE(read->PrintAsGraphics);
  EXPECT_EQ(read->FillColor, TColor::Black);
}

// The angle goes with the sub-stream: the 30 degrees are not taken for quarter turns, and the wide
// line comes back with rotation 0.
TEST_P(RectangleOlderRecord, WithoutDiagonalStreamALineIsStraight) {
  TRectangle* line = addShape(TLRect(0, 0, 871, 509), true);
  line->SetIsDiagonalLine(true);
  line->Rotation = 30;
  std::unique_ptr<TRectangle> read = roundTrip(*line, kDiagonalStream);
  EXPECT_FALSE(read->IsDiagonalLine());
  EXPECT_EQ(read->RotateFlag, TObject::kAllQuarters);
  EXPECT_EQ(read->Rotation, 0);
}

// Tests belong to the suite they are named for, so deriving from RectangleRecord brings its helper
// but does not run its tests again here.
INSTANTIATE_TEST_SUITE_P(Binary, RectangleOlderRecord, ::testing::Values(Form::Binary),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// rotation and rotationAfter are quarter turns when diagonal is false and degrees when it is true.
// quarterAfter is compared for diagonal lines only, so its 0 in the straight cases says nothing.
struct LineLoad {
  const char* name;
  bool diagonal;
  int rotation;
  TLRect rect;
  int rotationAfter;
  int quarterAfter;
};

class LineLoading : public RectangleFixture, public ::testing::WithParamInterface<LineLoad> {};

TEST_P(LineLoading, RestoresOrientationOrQuarter) {
  const LineLoad& c = GetParam();
  TRectangle* line = addShape(c.rect, true);
  line->SetIsDiagonalLine(c.diagonal);
  line->Rotation = c.rotation;
  auto read = std::make_unique<TRectangle>(&label, 99);
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { line->WriteRecord(io, false); },
      [&](TIO& io) { read->ReadRecord(io, false, true); });
  EXPECT_EQ(read->Rotation, c.rotationAfter);
  if (c.diagonal) {
    EXPECT_EQ(read->TargetQuarter, c.quarterAfter);
  }
}

// A straight line's rotation has to agree with its shape: odd for a tall one, even for a wide one.
// A mismatch is raised by one, so 0 becomes 1 for 50 x 400 and 1 becomes 2 for 400 x 50. For
// diagonals the upper bound belongs to the quarter: 90 is still in quarter 0, 91 is in quarter 1
// and 360 in quarter 3. An angle of 361 keeps its value but gets quarter 0.
INSTANTIATE_TEST_SUITE_P(Cases, LineLoading,
                         ::testing::Values(LineLoad{"TallEvenTurnsOdd", false, 0, TLRect(0, 0, 50, 400), 1, 0},
                                           LineLoad{"WideOddTurnsEven", false, 1, TLRect(0, 0, 400, 50), 2, 0},
                                           LineLoad{"WideEvenStays", false, 2, TLRect(0, 0, 400, 50), 2, 0},
                                           LineLoad{"Diagonal90", true, 90, TLRect(0, 0, 400, 50), 90, 0},
                                           LineLoad{"Diagonal91", true, 91, TLRect(0, 0, 400, 50), 91, 1},
                                           LineLoad{"Diagonal360", true, 360, TLRect(0, 0, 400, 50), 360, 3},
                                           LineLoad{"Diagonal361", true, 361, TLRect(0, 0, 400, 50), 361, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The default-object blocks belong to the preferences; each test leaves them as it found them.
class RectangleDefaults : public RectangleFixture {
protected:
  void SetUp() override {
    RectangleFixture::SetUp();
    // The order matters: TearDown takes index 0 for the rectangle and index 1 for the line.
    for (auto kind : {TDeskTop::Rectangle, TDeskTop::Line})
      saved_.push_back(DeskTop.DefaultObjectBlock(kind));
  }
  void TearDown() override {
    DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, saved_[0]);
    DeskTop.SetDefaultObjectBlock(TDeskTop::Line, saved_[1]);
    RectangleFixture::TearDown();
  }

  // Writes shape's defaults record into its kind's block, as the shape wizards do.
  static void storeDefaults(TRectangle& shape) {
    // Both blocks are emptied first, so the block GetSettingsHandle returns cannot be one left by
    // an earlier test or by the preferences. A failed ASSERT below ends only this helper, not the
    // test that called it.
    DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, nullptr);
    DeskTop.SetDefaultObjectBlock(TDeskTop::Line, nullptr);
    MemoryHandle block = shape.GetSettingsHandle(true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->size(), 512);
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    shape.WriteRecord(io, true);
    io.Close();
  }

private:
  std::vector<MemoryHandle> saved_;
};

// The stored ThicknessX of 30 replaces the new line's height of 500, while its width of 2000 stays
// as drawn.
TEST_F(RectangleDefaults, AStoredLineThicknessBecomesTheHeightOfANewLine) {
  TRectangle* model = addShape(TLRect(0, 0, 800, 30), true);
  model->ThicknessX = 30;
  model->FillStyle = TRectangle::kSolidFill;
  storeDefaults(*model);
  TRectangle* line = addShape(TLRect(1000, 1000, 3000, 1500), true);
  line->LoadDefaults();
  EXPECT_EQ(line->H(), 30);
  EXPECT_EQ(line->W(), 2000);
  EXPECT_EQ(line->FillStyle, TRectangle::kNoFill) << "styles are not part of the defaults";
}

TEST_F(RectangleDefaults, ARectangleTakesTheStoredThicknessAsHeightAndItsRounding) {
  TRectangle* model = addShape(TLRect(0, 0, 800, 600));
  model->ThicknessX = 45;
  model->IsRounded = true;
  model->Radius = 80;
  storeDefaults(*model);
  TRectangle* shape = addShape(TLRect(1000, 1000, 3000, 1500));
  shape->LoadDefaults();
  EXPECT_EQ(shape->H(), 45);
  EXPECT_TRUE(shape->IsRounded);
  EXPECT_EQ(shape->Radius, 80);
}

TEST_F(RectangleDefaults, TheWizardsDefaultsGoToTheBlockAndTheFile) {
  QTemporaryDir folder;
  const QString savedFolder = DeskTop.sSystemDir;
  // SaveDefaults writes into the system folder, so a temporary one stands in to keep the shipped
  // files untouched.
  DeskTop.sSystemDir = folder.path();
  DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, nullptr);
  TRectangle* model = addShape(TLRect(0, 0, 800, 600));
  model->ThicknessX = 45;
  model->FillColor = TColor(1, 2, 3);
  model->bLocked = true;
  ASSERT_TRUE(model->SaveDefaults());
  // A plain TObject has no defaults to store and reports this with false instead of throwing.
  EXPECT_FALSE(TObject(&label, 77).SaveDefaults()) << "a kind without defaults";
  auto expectDefaults = [&](const char* from) {
    TRectangle* shape = addShape(TLRect(1000, 1000, 3000, 1500));
    shape->LoadDefaults();
    EXPECT_EQ(shape->H(), 45) << from;
    EXPECT_EQ(shape->FillColor, TColor(1, 2, 3)) << from;
    EXPECT_TRUE(shape->bLocked) << from;
  };
  expectDefaults("block");
  QFile file(folder.filePath("DR.DOB"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Replaces the block SaveDefaults filled with the bytes of the file, so the second call of
  // expectDefaults tests what was written to disk.
  DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, MemoryBlock::fromBytes(file.readAll()));
  expectDefaults("file");
  DeskTop.sSystemDir = folder.filePath("missing");
  EXPECT_FALSE(model->SaveDefaults());
  // TearDown restores just the two blocks, so the folder has to be put back here.
  DeskTop.sSystemDir = savedFolder;
}

TEST_F(RectangleDefaults, EachKindHasItsFile) {
  EXPECT_EQ(addShape(TLRect(0, 0, 10, 10))->GetSettingsFile(), "DR.DOB");
  EXPECT_EQ(addShape(TLRect(0, 0, 10, 10), true)->GetSettingsFile(), "DL.DOB");
  EXPECT_EQ(addShape(TLRect(0, 0, 10, 10), false, true)->GetSettingsFile(), "DI.DOB");
  EXPECT_EQ(addShape(TLRect(0, 0, 10, 10), false, false, true)->GetSettingsFile(), "DE.DOB");
}

using RectangleAccessors = RectangleFixture;

// The limit applies only while IsRounded is set. A 300 x 200 shape keeps 500 with square corners,
// and once rounded the same call gives 200. Any nonzero argument to Set_IsRounded, such as 7,
// counts as true.
TEST_F(RectangleAccessors, RadiusOfARoundedRectangleIsAtMostItsSmallerSide) {
  TRectangle* shape = addShape(TLRect(0, 0, 300, 200));
  shape->Set_Radius(500);
  EXPECT_EQ(shape->Radius, 500) << "square corners take any radius";
  shape->Set_IsRounded(7);
  EXPECT_TRUE(shape->IsRounded);
  shape->Set_Radius(500);
  EXPECT_EQ(shape->Radius, 200);
}

// For an ellipse both accessors go to RoundThickness, so the 77 in ThicknessX is ignored; a
// rectangle with square corners reads ThicknessX itself.
TEST_F(RectangleAccessors, ThicknessXReadsTheOutlineOfRoundShapes) {
  TRectangle* ellipse = addShape(TLRect(0, 0, 300, 200), false, false, true);
  ellipse->RoundThickness = 33;
  ellipse->ThicknessX = 77;
  EXPECT_EQ(ellipse->Get_ThicknessX(), 33);
  ellipse->Set_ThicknessX(44);
  EXPECT_EQ(ellipse->RoundThickness, 44);
  TRectangle* square = addShape(TLRect(0, 0, 300, 200));
  square->ThicknessX = 77;
  EXPECT_EQ(square->Get_ThicknessX(), 77);
}

TEST_F(RectangleAccessors, TheAutomationInterfaceReachesTheShape) {
  TRectangle* shape = addShape(TLRect(0, 0, 300, 200));
  AutoObjectPtr unknown = shape->GetUnknown();
  const std::optional<int> fill = unknown->GetIDOfName("FillStyle");
  ASSERT_TRUE(fill.has_value());
  AutoArgs put{AutoVariant(static_cast<qint32>(4))};
  // The put acts on the shape itself and not on a copy, which the field check on the next line
  // shows before the value is read back.
  unknown->Invoke(*fill, AutoCallKind::PropertyPut, put);
  EXPECT_EQ(shape->FillStyle, 4);
  AutoArgs none;
  EXPECT_EQ(unknown->Invoke(*fill, AutoCallKind::PropertyGet, none).ToLong(), 4);
}

// Turning diagonal multiplies quarter turns by 90, so 3 becomes 270. Turning straight rounds to
// the nearest quarter and wraps after four: 134 is nearer to 90 than to 180 and gives 1, while 315
// lies halfway, rounds up to 360 and gives 0.
TEST_F(RectangleAccessors, TurningALineDiagonalConvertsItsRotation) {
  TRectangle* line = addShape(TLRect(0, 0, 300, 20), true);
  line->Rotation = 3;
  line->SetIsDiagonalLine(true);
  EXPECT_EQ(line->Rotation, 270);
  line->Rotation = 134;
  line->SetIsDiagonalLine(false);
  EXPECT_EQ(line->Rotation, 1);
  line->SetIsDiagonalLine(true);
  line->Rotation = 315;
  line->SetIsDiagonalLine(false);
  EXPECT_EQ(line->Rotation, 0);
}

TEST_F(RectangleAccessors, ACopyIsAShapeWithTheSameStyles) {
  TRectangle* shape = addShape(TLRect(0, 0, 300, 200), true);
  shape->SetIsDiagonalLine(true);
  shape->FillStyle = 64;
  shape->bFlipped = true;
  // Clone returns a plain pointer that the caller must delete, hence the unique_ptr. The copy
  // keeps the styles and the diagonal state, but bFlipped starts again as false.
  std::unique_ptr<TObject> copy(shape->Clone());
  auto* rect = dynamic_cast<TRectangle*>(copy.get());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->FillStyle, 64);
  EXPECT_TRUE(rect->IsDiagonalLine());
  EXPECT_FALSE(rect->bFlipped);
}

}  // namespace
