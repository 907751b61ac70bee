/*
 * Checks how text is laid along an ellipse: the geometry behind it, the drawn picture, resizing,
 * the saved record and the properties open to automation. A shared fixture puts a text on a label;
 * the tests then write its fields directly and ask it for arc points, draw it into a small bitmap
 * to see where the ink lies, or write it out and read it back. The pure geometry needs no label
 * and is called through static functions. Angles there are radians counted counter-clockwise from
 * the right, while a text's own angles are degrees that start at its left end.
 */
#include "core/TDeskTop.h"
#include "outside/common/TIO.h"
#include "platform/KeyState.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/ObjectAutomation.h"
#include "support/RecordForms.h"
#include "support/TextFixture.h"
#include "text/TCurvedText.h"

#include "../functions/QueuedErrors.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using recordforms::Form;
constexpr double kPi = std::numbers::pi;

// Curved texts drawn on a 254-dpi screen (one device unit is ten label units); the object's 20 mm
// square stands at (100, 100) label units, so at (10, 10) - (210, 210) on the image.
class CurvedText : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }

  // The face is fixed because ink positions and character extents depend on it. The text is
  // attached before Update runs, and the tests use the returned pointer without deleting it.
  TCurvedText* addCurved(const QString& contents) {
    auto* text = new TCurvedText(&label, label.IncObjectCount(), 100, 100);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text->Contents = TVoraContents(contents);
    label.AttachObject(text);
    text->Update();
    return text;
  }

  // The 220 pixel bitmap leaves ten pixels of margin on each side of the object. It is filled with
  // white first because Ink takes each pixel that is not white for ink. The copy gives the image
  // its own pixels, as the bitmap ends with this function.
  static QImage show(TCurvedText& text) {
    TBitmap bitmap(220, 220, 32);
    TMemoryDC dc(bitmap, 254, 254);
    dc.FillRect(TRect(0, 0, 220, 220), TBrush(TColor::White));
    text.Show(dc, text.Rect);
    return dc.RasterImage()->copy();
  }

  // Grows the box pixel by pixel: joining a null QRect with a pixel gives just that pixel. A
  // wholly white image returns a null rectangle, so callers assert on isNull before they trust the
  // edges.
  static QRect Ink(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
          box |= QRect(x, y, 1, 1);
    return box;
  }
};

// The text is built without being attached or updated, so the values come from the constructor
// alone. Twenty millimetres are 2000 label units, which puts the far corner at (2300, 2400).
TEST_F(CurvedText, ANewOneIsATwentyMillimetreSquareClockwiseFromZeroOverTheWholeEllipse) {
  TCurvedText text(&label, 1, 300, 400);
  EXPECT_EQ(text.Kind, TObject::KindCurvedText);
  EXPECT_EQ(text.Rect, TLRect(300, 400, 2300, 2400));
  EXPECT_EQ(text.GetStartAngle(), 0);
  EXPECT_EQ(text.GetTextAngle(), 360);
  EXPECT_FALSE(text.GetCounterClockwise());
  EXPECT_EQ(text.GetSettingsFile(), QStringLiteral("CURT.DOB"));
  const MemoryHandle block = text.GetSettingsHandle(true);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size(), 512);
  EXPECT_EQ(DeskTop.DefaultObjectBlock(TDeskTop::CurvedText), block) << "the class's one block";
}

TEST(CurvedTextGeometry, HelpersMeasureInLabelUnitsWithTheYAxisDownThePage) {
  EXPECT_DOUBLE_EQ(TCurvedText::DistanceBetween2Pts(TPoint(0, 0), TPoint(3, 4)), 5);
  // 40000 squared is 1.6 billion, and twice that is 3.2 billion, above the largest signed 32-bit
  // value of 2147483647; the result is then 0 instead of the true distance.
  EXPECT_DOUBLE_EQ(TCurvedText::DistanceBetween2Pts(TPoint(0, 0), TPoint(40000, 40000)), 0)
      << "a sum of squares beyond 32 bits counts as none";
  // A quarter turn points up, and since y grows down the page the sine is subtracted: 10 - 100 =
  // -90.
  EXPECT_EQ(TCurvedText::GetPtAtDistAndAngleFromPt(TPoint(10, 10), 100, kPi / 2), TPoint(10, -90)) << "up the page";
  EXPECT_EQ(TCurvedText::GetPtAtDistAndAngleFromPt(TPoint(10, 10), 100, kPi), TPoint(-90, 10));
  // Halves are cut, not rounded: half of 5 is 2.5 and gives 2. The next case has equal x values,
  // where a slope could not be computed, and still cuts 2.5 to 2.
  EXPECT_EQ(TCurvedText::PtBetween2Pts(TPoint(0, 0), TPoint(10, 5), 0.5), TPoint(5, 2));
  EXPECT_EQ(TCurvedText::PtBetween2Pts(TPoint(3, 0), TPoint(3, 10), 0.25), TPoint(3, 2));
  EXPECT_DOUBLE_EQ(TCurvedText::GetAnglePt2FromPt1(TPoint(0, 0), TPoint(0, -5)), kPi / 2);
  EXPECT_DOUBLE_EQ(TCurvedText::GetAnglePt2FromPt1(TPoint(0, 0), TPoint(0, 5)), 3 * kPi / 2);
  EXPECT_DOUBLE_EQ(TCurvedText::GetAnglePt2FromPt1(TPoint(0, 0), TPoint(-10, 0)), kPi);
  // Down and to the right is the last quarter, so the angle comes out as 315 degrees and not as
  // -45: results run upward from 0 round the full circle.
  EXPECT_DOUBLE_EQ(TCurvedText::GetAnglePt2FromPt1(TPoint(0, 0), TPoint(10, 10)), 7 * kPi / 4);
}

// The result is in tenths of a degree, so 90 degrees give 900. Above 180 degrees a full turn is
// taken off: 270 - 360 = -90, hence -900.
TEST(CurvedTextGeometry, CharactersTurnInWholeDegreesAndNeverByNone) {
  EXPECT_EQ(TCurvedText::CharEscapement(0), 10) << "0 degrees is drawn at one degree";
  EXPECT_EQ(TCurvedText::CharEscapement(kPi / 2), 900);
  EXPECT_EQ(TCurvedText::CharEscapement(kPi), 1800);
  EXPECT_EQ(TCurvedText::CharEscapement(3 * kPi / 2), -900) << "beyond 180 degrees turns the other way";
}

// The arc over a 2000 x 1000 box from start angle 0 over half the ellipse.
struct ArcCase {
  const char* name;
  bool counterClockwise;
  int rotation;
  TPoint first;
  TPoint middle;
};

class CurvedArc : public CurvedText, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CurvedArc, StartsAtItsRadialPointAndRunsItsWay) {
  const ArcCase& c = GetParam();
  TCurvedText* text = addCurved(QStringLiteral("A"));
  text->bCounterClockwise = c.counterClockwise;
  text->Rotation = c.rotation;
  TMemoryDC dc;
  const int count = text->GetAnglePoints(dc, TLRect(0, 0, 2000, 1000), 0, 180);
  ASSERT_GT(count, 20) << "flattened densely";
  EXPECT_NEAR(text->Points.front().x, c.first.x, 3);
  EXPECT_NEAR(text->Points.front().y, c.first.y, 3);
  // The middle entry of the list need not lie at exactly half the arc, as points on an ellipse are
  // not evenly spaced in general, so it gets a tolerance of 40 where the first point gets 3.
  const TPoint middle = text->Points[text->Points.size() / 2];
  EXPECT_NEAR(middle.x, c.middle.x, 40);
  EXPECT_NEAR(middle.y, c.middle.y, 40);
  // Half the perimeter of an ellipse of half-axes 1000 and 500 (Ramanujan's approximation).
  const double half = kPi * (3 * 1500.0 - std::sqrt(3500.0 * 2500.0)) / 2;
  // The formula gives about 4844 for the whole ellipse, so the length expected here is about 2422
  // units.
  EXPECT_NEAR(text->ArcLength(), half, 15) << "half the ellipse";
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CurvedArc,
    ::testing::Values(ArcCase{"ClockwiseFromTheLeftOverTheTop", false, 0, TPoint(0, 500), TPoint(1000, 0)},
                      ArcCase{"CounterClockwiseFromTheLeftUnderTheBottom", true, 0, TPoint(0, 500), TPoint(1000, 1000)},
                      ArcCase{"ClockwiseTurnedAQuarterFromTheBottomOverTheLeft", false, 1, TPoint(1000, 1000),
                              TPoint(0, 500)}),
    [](const auto& info) { return std::string(info.param.name); });

// Both directions begin at the left end, near x = 10 in the image, and differ in the half they
// enter. The centre of the square is at 110 on both axes, so ink ending left of 110 has not passed
// the middle.
TEST_F(CurvedText, StartAngleZeroPutsTheFirstCharacterAtTheLeftEndGoingItsWay) {
  for (const bool counterClockwise : {false, true}) {
    TCurvedText* text = addCurved(QStringLiteral("HH"));
    text->bCounterClockwise = counterClockwise;
    const QImage image = show(*text);
    const QRect ink = Ink(image);
    ASSERT_FALSE(ink.isNull());
    EXPECT_LT(ink.left(), 40) << "from the left end";
    EXPECT_LT(ink.right(), 110) << "a short text stays in the left half";
    // The mean height of the ink tells the two halves apart: the limits 95 and 125 lie 15 pixels
    // above and below the centre line. The assertion above guarantees at least one inked pixel, so
    // the division is never by zero.
    double sumY = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white)) {
          sumY += y;
          ++count;
        }
    if (counterClockwise)
      EXPECT_GT(sumY / count, 125) << "under the bottom";
    else
      EXPECT_LT(sumY / count, 95) << "over the top";
  }
}

// An arc of 180 degrees from the left end runs over the top to the right end, so its middle is the
// top at x = 110. Angle and justification are written after addCurved has updated the text, and
// drawing must still take them up.
TEST_F(CurvedText, CentredTextStandsInTheMiddleOfItsArc) {
  TCurvedText* text = addCurved(QStringLiteral("HHHH"));
  text->nTextAngle = 180;
  text->Justification = 2;
  const QRect ink = Ink(show(*text));
  ASSERT_FALSE(ink.isNull());
  EXPECT_NEAR(ink.center().x(), 110, 8) << "around the top of the ellipse";
  EXPECT_LT(ink.bottom(), 85);
}

// A quarter arc spans x from 10 to 110; the limit of 130 leaves room for the last character to
// reach past its end. The text is still drawn as far as it fits while being marked invalid, and
// shortening it on a full ellipse followed by Update clears the mark.
TEST_F(CurvedText, ATextLongerThanItsArcLosesItsTailAndIsInvalid) {
  TCurvedText* text = addCurved(QStringLiteral("HHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHHH"));
  text->nTextAngle = 90;
  const QRect ink = Ink(show(*text));
  ASSERT_FALSE(ink.isNull());
  EXPECT_LT(ink.right(), 130) << "only the quarter from the left end to the top is written";
  EXPECT_LT(ink.top(), 40);
  EXPECT_TRUE(text->IsInvalid());
  EXPECT_EQ(QString::fromUtf8(text->ErrorText), [] {
    QString message;
    StringFromResource(nullptr, TCurvedText::kTextOffArc, message);
    return message;
  }());
  text->nTextAngle = 360;
  text->Contents = TVoraContents(QStringLiteral("HH"));
  text->Update();
  EXPECT_FALSE(text->IsInvalid());
}

// A refused value must leave contents, displayed text, measured extents and status as they were.
// The extents are copied beforehand so that a layout made during the attempt and not put back
// would show. The shorter value at the end proves that a refusal does not block later changes.
TEST_F(CurvedText, AValueThatDoesNotFitIsRefusedAndChangesNothing) {
  TCurvedText* text = addCurved(QStringLiteral("short"));
  text->nTextAngle = 90;
  text->Update();
  ASSERT_FALSE(text->IsInvalid());
  const std::vector<int> extents = text->pCharExtents;
  ExtVoraError.Done();
  EXPECT_FALSE(text->SetCurrentValue(TVoraContents(QStringLiteral("a value far too long for a quarter")), -1, -1));
  EXPECT_EQ(QueuedErrorIDs(), std::vector<int>{TCurvedText::kTextOffArc});
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("short"));
  EXPECT_EQ(text->DisplayText.GetWide(), QStringLiteral("short"));
  EXPECT_EQ(text->pCharExtents, extents);
  EXPECT_EQ(text->Status, TObject::kStatusValid);
  EXPECT_TRUE(text->SetCurrentValue(TVoraContents(QStringLiteral("tiny")), -1, -1));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("tiny"));
}

// Shift on a corner keeps the rectangle square, whichever corner is dragged.
struct SquareCase {
  const char* name;
  int handle;
  TLSize drag;
};

class CurvedSquare : public CurvedText, public ::testing::WithParamInterface<SquareCase> {
protected:
  // The held Shift is set through a static function and would otherwise last into later tests.
  void TearDown() override {
    KeyState::SetShiftHeld(std::nullopt);
    CurvedText::TearDown();
  }
};

// The position is saved after the rectangle is set and before the drag, so the resize starts from
// 3000 by 2000.
TEST_P(CurvedSquare, ShiftOnACornerKeepsWidthAndHeightEqual) {
  TCurvedText* text = addCurved(QStringLiteral("A"));
  text->Rect = TLRect(1000, 1000, 4000, 3000);
  text->SavePosition();
  text->ResizeHandle = GetParam().handle;
  KeyState::SetShiftHeld(true);
  text->ResizeBy(GetParam().drag);
  EXPECT_EQ(text->Rect.Width(), text->Rect.Height()) << text->Rect.Width() << " x " << text->Rect.Height();
  EXPECT_TRUE(text->bNeedsUpdate);
}

// None of these drags gives a square by itself: the plain results would be 3500 x 2000, 3700 x
// 2000, 2800 x 2050 and 3600 x 1700.
INSTANTIATE_TEST_SUITE_P(Corners, CurvedSquare,
                         ::testing::Values(SquareCase{"TopLeft", 0, TLSize(-500, 0)},
                                           SquareCase{"TopRight", 2, TLSize(700, 0)},
                                           SquareCase{"BottomLeft", 6, TLSize(200, 50)},
                                           SquareCase{"BottomRight", 8, TLSize(600, -300)}),
                         [](const auto& info) { return std::string(info.param.name); });

// GetLimits comes first because the smallest steps compared below are read from ResizeData. The
// drag alone would leave 10 by 10 units of the 2000 by 2000 square, so the limit has to stop it.
TEST_F(CurvedText, ItCannotShrinkBelowThreeHeightsOfA) {
  TCurvedText* text = addCurved(QStringLiteral("A"));
  text->GetLimits();
  text->SavePosition();
  text->ResizeHandle = 8;
  text->ResizeBy(TLSize(-1990, -1990));
  // Ten points are 353 label units; the height of "A" with its leading is a little more.
  EXPECT_EQ(text->Rect.Width(), text->ResizeData.StepsX.nMin);
  EXPECT_EQ(text->Rect.Height(), text->ResizeData.StepsY.nMin);
  // The bounds are 1059 and 1588 units: three bare font heights, and half as much again to leave
  // room for the leading.
  EXPECT_GT(text->Rect.Width(), 3 * 353);
  EXPECT_LT(text->Rect.Width(), 3 * 353 * 3 / 2);
  EXPECT_EQ(text->RotateFlag, TObject::kAllQuarters) << "it turns by quarters";
}

class CurvedRecord : public CurvedText, public ::testing::WithParamInterface<Form> {
protected:
  // The object's kind stands in the record ahead of its data, so it is read before Load is called.
  // The new text gets its own id and is not attached to the label; the caller owns it. A stream
  // number in without leaves that stream out, and -1 leaves out none.
  std::unique_ptr<TCurvedText> roundTrip(TCurvedText& text, int without = -1) {
    auto read = std::make_unique<TCurvedText>(&label, 99);
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { text.WriteRecord(io, false); },
        [&](TIO& io) {
          io.BeginRecord();
          unsigned kind = 0;
          io.Read(kind);
          EXPECT_EQ(kind, static_cast<unsigned>(TObject::KindCurvedText));
          read->Load(io, false, true);
          io.EndRecord();
        },
        without);
    return read;
  }
};

// The angles, the direction and the spacing all differ from a new text's settings or are set
// explicitly, so values left over from the constructor would not pass for the angles and
// direction.
TEST_P(CurvedRecord, AnglesAndDirectionComeBackAfterTheText) {
  TCurvedText* text = addCurved(QStringLiteral("round"));
  text->nStartAngle = -45;
  text->nTextAngle = 270;
  text->bCounterClockwise = true;
  text->SpacingX = 20;
  std::unique_ptr<TCurvedText> read = roundTrip(*text);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("round"));
  EXPECT_EQ(read->SpacingX, 20);
  EXPECT_EQ(read->nStartAngle, -45);
  EXPECT_EQ(read->nTextAngle, 270);
  EXPECT_TRUE(read->bCounterClockwise);
}

INSTANTIATE_TEST_SUITE_P(Forms, CurvedRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// The start angle of 5 is neither the written 30 nor the constructor's 0, which shows that Load
// leaves the field alone when its stream is absent. The other two keep what the constructor gave
// them, although the written text ran counter-clockwise.
TEST_F(CurvedText, AFileWithoutTheAngleStreamGivesTheDefaults) {
  TCurvedText* text = addCurved(QStringLiteral("old"));
  text->nStartAngle = 30;
  text->bCounterClockwise = true;
  TCurvedText read(&label, 99);
  read.nStartAngle = 5;
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { text->WriteRecord(io, false); },
      [&](TIO& io) {
        io.BeginRecord();
        unsigned kind = 0;
        io.Read(kind);
        read.Load(io, false, true);
        io.EndRecord();
      },
      43);
  EXPECT_EQ(read.nStartAngle, 5) << "nothing read, nothing changed";
  EXPECT_EQ(read.nTextAngle, 360);
  EXPECT_FALSE(read.bCounterClockwise);
}

// TextDirection is a number outside and a flag inside: 1 stands for clockwise and 2 for
// counter-clockwise. An ordinary text answers -1 for StartAngle.
TEST_F(CurvedText, AutomationReachesTheAnglesAndTheDirection) {
  TCurvedText* text = addCurved(QStringLiteral("auto"));
  EXPECT_EQ(objectautomation::Get(*text, "StartAngle").ToLong(), 0);
  EXPECT_EQ(objectautomation::Get(*text, "TextAngle").ToLong(), 360);
  EXPECT_EQ(objectautomation::Get(*text, "TextDirection").ToLong(), 1);
  objectautomation::Put(*text, "StartAngle", AutoVariant(qint32(90)));
  objectautomation::Put(*text, "TextAngle", AutoVariant(qint32(120)));
  objectautomation::Put(*text, "TextDirection", AutoVariant(qint32(2)));
  EXPECT_EQ(text->nStartAngle, 90);
  EXPECT_EQ(text->nTextAngle, 120);
  EXPECT_TRUE(text->bCounterClockwise);
  objectautomation::Put(*text, "TextDirection", AutoVariant(qint32(3)));
  EXPECT_TRUE(text->bCounterClockwise) << "another value changes nothing";
  EXPECT_EQ(objectautomation::Get(*text, "TextDirection").ToLong(), 2);
  EXPECT_EQ(objectautomation::Get(*text, "Contents").ToString(), QStringLiteral("auto")) << "the text's members";
  TText* plain = addText(TVoraContents("plain"));
  EXPECT_EQ(objectautomation::Get(*plain, "StartAngle").ToLong(), -1);
}

}  // namespace
