/*
 * Draws single objects onto a white image and checks the pixels, then the colours, brushes and
 * pens an object picks, where a click hits it, when it counts as invalid and what it says about
 * itself. The fixture sets the screen transform and the view switches of the global DeskTop for
 * each test and puts the switches back afterwards. Colours depend on which transform is current,
 * screen or printer, so the order of steps within a test matters.
 */
#include "support/ObjectFixture.h"

#include "core/TDeskTop.h"
#include "support/LabelLinks.h"
#include "support/ShownObject.h"
#include "variables/TVar.h"

namespace {

// A label drawn on a 254-dpi screen, so that one device unit is ten label units.
class ObjectDrawing : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
    // Saved before the next lines overwrite them: DeskTop is shared by the whole program, and
    // TearDown reads the values back by their place in this list.
    saved = {DeskTop.bViewLocked, DeskTop.bViewPrinterCounters, DeskTop.bViewVariableNames,
             DeskTop.bViewObjectNames};
    DeskTop.bViewLocked = DeskTop.bViewPrinterCounters = true;
    DeskTop.bViewVariableNames = DeskTop.bViewObjectNames = false;
  }
  void TearDown() override {
    DeskTop.bViewLocked = saved[0];
    DeskTop.bViewPrinterCounters = saved[1];
    DeskTop.bViewVariableNames = saved[2];
    DeskTop.bViewObjectNames = saved[3];
    ObjectFixture::TearDown();
  }

  static QImage show(TObject& object) { return ShowOnWhite(object); }

  // Both bounds are included, as QRect counts its last row and column: QRect(0, 0, 40, 10) covers
  // x 0 to 39 and y 0 to 9.
  static bool allWhite(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
          return false;
    return true;
  }

  TObject* counted(const TLRect& rect) {
    TObject* object = add(TObject::KindText, "Counter", rect);
    object->LinkVariable(links::AddVar(label, 1, InputPrompted));
    object->bPrinterVariable = true;
    object->SelState = TObject::Selected;  // no dotted frame
    return object;
  }

  std::array<bool, 4> saved{};
};

TEST_F(ObjectDrawing, ACounterMarkerNeedsMoreThan31Units) {
  // 300 label units are 30 device units, too narrow for the marker; the 400 further down are 40,
  // which is enough.
  TObject* narrow = counted(TLRect(0, 0, 300, 1000));
  show(*narrow);
  EXPECT_EQ(narrow->MarkerOffset, 0);
  TObject* wide = counted(TLRect(0, 0, 400, 200));
  wide->bLocked = true;
  const QImage image = show(*wide);
  // The lock would need 32 + 16 units: only the counter stands at the corner.
  EXPECT_EQ(wide->MarkerOffset, 32);
  EXPECT_EQ(image.pixelColor(9, 19), QColor(0, 128, 0));
  EXPECT_TRUE(allWhite(image, QRect(0, 0, 40, 10)));
}

TEST_F(ObjectDrawing, LockAndRFIDMarkersStandInARowFromTheRight) {
  TObject* object = add(TObject::KindText, "Read", TLRect(0, 0, 1000, 500));
  object->bLocked = true;
  object->ContentsSource = TObject::kRFIDContents;
  object->SelState = TObject::Selected;
  const QImage image = show(*object);
  // Two markers of 16 each: the lock at x 84 to 99 of the 100 wide object, the RFID marker before
  // it at 68 to 83.
  EXPECT_EQ(object->MarkerOffset, 32);
  EXPECT_FALSE(allWhite(image, QRect(84, 34, 16, 16)));  // lock
  EXPECT_EQ(image.pixelColor(68, 35), QColor(0, 0, 160));  // RFID
  EXPECT_TRUE(allWhite(image, QRect(0, 0, 60, 30)));
}

TEST_F(ObjectDrawing, ACaptionShrinksAndIsLeftOutWhenHeight3DoesNotFit) {
  DeskTop.bViewObjectNames = true;
  TObject* big = add(TObject::KindText, "Big", TLRect(0, 0, 1500, 500));
  const QImage image = show(*big);
  bool yellow = false;
  // Where the letters fall depends on the font, so one yellow pixel in the middle row is enough.
  for (int x = 0; x < 150; ++x)
    yellow = yellow || image.pixelColor(x, 25) == QColor(255, 255, 0);
  EXPECT_TRUE(yellow);
  TObject* flat = add(TObject::KindText, "Flat", TLRect(0, 0, 1500, 60));
  EXPECT_TRUE(allWhite(show(*flat), QRect(0, 0, 200, 200)));
}

TEST_F(ObjectDrawing, ColoursFollowStatusAndMovement) {
  TObject* object = add(TObject::KindRectangle, "Box");
  object->Color = TColor(0, 0, 255);
  object->SelState = TObject::Moving;
  EXPECT_EQ(object->GetColor(), TColor(92, 92, 177));
  object->SelState = TObject::NotSelected;
  object->Status = TObject::kStatusInvalid;
  EXPECT_EQ(object->GetColor(), TColor(255, 0, 0));
  EXPECT_EQ(object->GetFillColor(TColor(1, 2, 3)), TColor(255, 0, 0));
  // On the printer the red of an invalid status gives way to the object's own colours. This
  // transform stays current for the rest of the test.
  label.SetCurrentXY(label.GetPrinterXY());
  EXPECT_EQ(object->GetColor(), TColor(0, 0, 255));
  EXPECT_EQ(object->GetFillColor(TColor(1, 2, 3)), TColor(1, 2, 3));
  object->Status = TObject::kStatusNotShowing;
  object->SelState = TObject::EditedInPlace;
  EXPECT_EQ(object->GetColor(), TColor(255, 128, 0));
  object->Status = TObject::kStatusValid;
  // The left edge at -10 lies off the label, which turns the object red although its status is
  // valid.
  object->Rect = TLRect(-10, 0, 100, 100);
  EXPECT_EQ(object->GetColor(), TColor(255, 0, 0));
}

TEST_F(ObjectDrawing, BrushesAndPensByStyle) {
  TObject object(&label, 1);
  const TColor c(100, 150, 200);
  EXPECT_EQ(object.FillColorPercent(c, 0), TColor::White);
  EXPECT_EQ(object.FillColorPercent(c, 1), TColor(255, 255, 255));
  // Step 3 adds 63 to each channel and stops at 255: 100 becomes 163, 150 becomes 213 and 200
  // would be 263.
  EXPECT_EQ(object.FillColorPercent(c, 3), TColor(163, 213, 255));
  EXPECT_EQ(object.FillColorPercent(c, 7), c);
  EXPECT_EQ(object.FillBrush(c, 2).Color(), c);
  EXPECT_EQ(object.FillBrush(c, 64).Hatch(), Gdi::HS_CROSS);
  EXPECT_EQ(object.FillBrush(c, 512).Color(), TColor(227, 255, 255));
  EXPECT_TRUE(object.FillBrush(c, 3).IsNull());
  EXPECT_EQ(object.LineStylePen(c, 3, 0).BaseStyle(), Gdi::PS_NULL);
  EXPECT_EQ(object.LineStylePen(c, 3, 32).Color(), TColor::White);
  EXPECT_EQ(object.LineStylePen(c, 3, 1).BaseStyle(), Gdi::PS_INSIDEFRAME);
}

TEST_F(ObjectDrawing, AClickHitsOnlyOnTheCurrentPageAndSide) {
  TObject* object = add(TObject::KindText, "T", TLRect(0, 0, 100, 100));
  // The left edge belongs to the object and the right one does not: x 0 hits, x 100 misses.
  EXPECT_TRUE(object->IsClicked(TLPoint(0, 99)));
  EXPECT_FALSE(object->IsClicked(TLPoint(100, 50)));
  label.SetCurrentSide(1);
  EXPECT_FALSE(object->IsClicked(TLPoint(5, 5)));
}

TEST_F(ObjectDrawing, APrinterElementOverTwoBandsIsInvalid) {
  label.SetSize(3000, 1000);
  label.SetBands(true, 3, 0);  // bands of 1000 along the width
  // 900 to 1100 crosses the band border at 1000; the later 1100 to 1900 stays inside the second
  // band.
  TObject* object = add(TObject::KindText, "T", TLRect(900, 0, 1100, 100));
  EXPECT_TRUE(object->IsInvalid());
  EXPECT_FALSE(object->ErrorText.isEmpty());
  object->Rect = TLRect(1100, 0, 1900, 100);
  EXPECT_FALSE(object->IsInvalid());
  object->Rect = TLRect(900, 0, 1100, 100);
  // A picture may span bands, so the same rectangle is valid for it.
  object->Kind = TObject::KindPicture;
  EXPECT_FALSE(object->IsInvalid());
}

TEST_F(ObjectDrawing, TheInfoStringNamesTheVariableAndTheStatus) {
  TObject* object = add(TObject::KindText, "T");
  EXPECT_EQ(object->GetInfoString(), QStringLiteral("Fixed contents"));
  object->LinkVariable(links::AddVar(label, 3, InputPrompted, "Price"));
  object->Status = TObject::kStatusInvalid;
  object->ErrorText = "too long";
  EXPECT_TRUE(object->GetInfoString().contains(QStringLiteral(": Price / ")));
  EXPECT_TRUE(object->GetInfoString().endsWith(QStringLiteral(": too long")));
}

}  // namespace
