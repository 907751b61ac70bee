/*
 * Best-fit layout is tested by its results: each test adds a paragraph, marks its fit as stale,
 * lays it out, and reads back the size, scale or font step that the search chose together with
 * bDoesNotFit. Where a result has to be the largest possible, the test forces the next larger
 * value and expects the text to overflow. Scalable fonts are searched by point size or by width
 * scale, stepped printer fonts by an index into their heights. Point sizes are held in tenths, so
 * 480 is 48 points and adding 10 means one point.
 */
#include "support/ParagraphFixture.h"
#include "text/TextConversions.h"

#include <QStringList>

namespace {

class ParagraphBestFit : public ParagraphFixture {
protected:
  // The flags have to be set before layOut, because the layout runs the search only for a stale
  // best-fit paragraph. With bySize false the search varies ScaleFactor instead of PtSizeY.
  TParagraph* fitted(const TVoraContents& contents, const TLRect& box, bool bySize = true) {
    TParagraph* p = addParagraph(contents, box);
    p->bBestFit = true;
    p->bBestFitStale = true;
    p->bFitBySize = bySize;
    layOut(*p);
    return p;
  }

  // Gives "word0 word1 ..." with single spaces, so a count of 12 ends at "word11". The count
  // decides how hard the text is to fit.
  static TVoraContents ManyWords(int count) {
    QStringList words;
    for (int i = 0; i < count; ++i)
      words << QStringLiteral("word%1").arg(i);
    return TVoraContents(words.join(QLatin1Char(' ')));
  }
};

TEST_F(ParagraphBestFit, ATextThatFitsAt48PointsIsLaidOutAtTheLargestSize) {
  TParagraph* p = fitted(TVoraContents("Hi"), TLRect(1000, 1000, 21000, 11000));
  EXPECT_EQ(p->PtSizeY, 480);
  EXPECT_FALSE(p->bDoesNotFit);
  EXPECT_FALSE(p->bBestFitStale) << "a scalable font searches once";
}

TEST_F(ParagraphBestFit, ATextThatNeverFitsEndsAtTheSmallestSizeAndIsInvalid) {
  // The box is only 1000 by 300 label units, far too small for 200 words, so the search runs down
  // to the lower limit of 4 points.
  TParagraph* p = fitted(ManyWords(200), TLRect(1000, 1000, 2000, 1300));
  EXPECT_EQ(p->PtSizeY, 40);
  EXPECT_TRUE(p->bDoesNotFit);
  EXPECT_EQ(p->Status, TObject::kStatusInvalid);
  EXPECT_TRUE(p->IsInvalid());
}

TEST_F(ParagraphBestFit, TheSizeFoundIsTheLargestThatFits) {
  TParagraph* p = fitted(ManyWords(12), TLRect(1000, 1000, 6000, 3000));
  ASSERT_FALSE(p->bDoesNotFit);
  // The result must lie strictly between the default limits of 40 and 480. At the upper limit the
  // search would have been stopped by the limit and not by the box, and the step up below would
  // prove nothing.
  ASSERT_GT(p->PtSizeY, 40);
  ASSERT_LT(p->PtSizeY, 480);
  const int found = p->PtSizeY;
  // The finished search has cleared bBestFitStale, so UpdateOne lays the text out at the size set
  // here instead of searching again.
  p->PtSizeY = found + 10;
  p->bApplyScale = true;
  p->UpdateOne();
  EXPECT_TRUE(p->bDoesNotFit) << "one point larger no longer fits";
}

// Limits far above the box are searched up to what the box holds: a line taller than the box never
// fits, however large the limit allows.
TEST_F(ParagraphBestFit, NoSizeTallerThanTheBoxIsTaken) {
  TParagraph* p = addParagraph(TVoraContents("Hi there"), TLRect(1000, 1000, 4600, 2900));
  p->MaxSizeY = TText::kLargestPointSize;
  p->bBestFit = p->bBestFitStale = true;
  layOut(*p);
  ASSERT_FALSE(p->bDoesNotFit) << "at " << p->PtSizeY;
  // At 720 dots per inch one dot is a tenth of a point, the unit of PtSizeY. The box is 1900 label
  // units or 19 mm high, which gives about 538 dots, so the size must stay below roughly 54
  // points.
  EXPECT_LE(p->PtSizeY, textconv::Make720().LPtoDP(p->Rect.Height(), false)) << "no taller than the box";
  EXPECT_LE(p->TextSize.cy, p->Rect.Height());
  p->PtSizeY += 10;
  p->bApplyScale = true;
  p->UpdateOne();
  EXPECT_TRUE(p->bDoesNotFit) << "one point larger no longer fits";
}

TEST_F(ParagraphBestFit, TheScaleSearchEndsAtTheWidestScaleThatFits) {
  TParagraph* p = fitted(ManyWords(12), TLRect(1000, 1000, 6000, 3000), false);
  ASSERT_FALSE(p->bDoesNotFit);
  const int found = p->ScaleFactor;
  // 20 and 199 are the values at which the search ends when a limit stops it, so a result between
  // them was decided by the box.
  EXPECT_GT(found, 20);
  EXPECT_LT(found, 199);
  // The step is two percent because the search can stop one short of a value: with a limit of 200
  // it ends at 199, as the bounds cases below expect.
  p->ScaleFactor = found + 2;
  p->bApplyScale = true;
  p->UpdateOne();
  EXPECT_TRUE(p->bDoesNotFit);
}

// One text length with the scale at which the search must stop and whether the text then fits.
struct ScaleBoundsCase {
  const char* name;
  int words;
  int scale;
  bool fits;
};

class ParagraphScaleBounds : public ParagraphBestFit, public ::testing::WithParamInterface<ScaleBoundsCase> {};

// Between the default limits of 20 and 200 %, starting at 110 %.
TEST_P(ParagraphScaleBounds, TheSearchStaysWithinTheLimits) {
  TParagraph* p = fitted(ManyWords(GetParam().words), TLRect(1000, 1000, 6000, 3000), false);
  EXPECT_EQ(p->ScaleFactor, GetParam().scale);
  EXPECT_EQ(!p->bDoesNotFit, GetParam().fits);
}

// A single word has room at every scale and drives the search up, 400 words overflow at every
// scale and drive it down. The two ends differ: the lower limit of 20 is reached exactly, the
// upper one of 200 is not. The lambda turns the name field into the test name, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Limits, ParagraphScaleBounds,
                         ::testing::Values(ScaleBoundsCase{"AlwaysFitsUpToTheTop", 1, 199, true},
                                           ScaleBoundsCase{"NeverFitsDownToTheBottom", 400, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Limits in the wrong order (as a record held them before it was mended on reading) bound the
// searches all the same: they end, between the two.
TEST_F(ParagraphBestFit, LimitsInTheWrongOrderStillEndTheSearch) {
  // The three counts push the search up, leave it in between and push it down, so reversed limits
  // are met from both sides.
  for (const int words : {1, 12, 400}) {
    SCOPED_TRACE(words);
    TParagraph* byScale = addParagraph(ManyWords(words), TLRect(1000, 1000, 6000, 3000));
    byScale->MinScale = TLSize(150, 150);
    byScale->MaxScale = TLSize(30, 30);
    byScale->bBestFit = true;
    byScale->bBestFitStale = true;
    byScale->bFitBySize = false;
    layOut(*byScale);
    EXPECT_GE(byScale->ScaleFactor, 30);
    EXPECT_LE(byScale->ScaleFactor, 150);
    // This box lies below the first one, and the limits are reversed in the same way, 300 down to
    // 60 tenths of a point.
    TParagraph* bySize = addParagraph(ManyWords(words), TLRect(1000, 7000, 6000, 9000));
    bySize->MinSizeY = 300;
    bySize->MaxSizeY = 60;
    bySize->bBestFit = true;
    bySize->bBestFitStale = true;
    layOut(*bySize);
    EXPECT_GE(bySize->PtSizeY, 60);
    EXPECT_LE(bySize->PtSizeY, 300);
  }
}

// Both texts are short enough to reach their own upper limit, so the limits of 14 and 11 points
// decide the outcome and the group settles on 11. Only one paragraph is marked stale and updated;
// the other must follow without a call of its own.
TEST_F(ParagraphBestFit, ParagraphsSharingTheirFitSizeEndAtTheSmallest) {
  const TLRect box(1000, 1000, 21000, 11000);
  TParagraph* large = addParagraph(TVoraContents("Large"), box);
  TParagraph* small = addParagraph(TVoraContents("Small"), TLRect(1000, 12000, 21000, 22000));
  for (TParagraph* p : {large, small}) {
    p->bBestFit = true;
    p->bSameFitSize = true;
    p->GetLimits();
    p->SetupSizes(false);
  }
  // The limits are set after GetLimits and SetupSizes have run for both paragraphs and before the
  // single Update that searches.
  large->MaxSizeY = 140;
  small->MaxSizeY = 110;
  large->bBestFitStale = true;
  large->Update();
  EXPECT_EQ(large->PtSizeY, 110);
  EXPECT_EQ(small->PtSizeY, 110);

  // It asks for a shared size too, but its face differs, so it reaches its own limit of 48 points
  // instead of the group's 11.
  TParagraph* other = addParagraph(TVoraContents("Other face"), TLRect(1000, 23000, 21000, 33000),
                                   QStringLiteral("Liberation Serif"));
  other->bBestFit = other->bSameFitSize = other->bBestFitStale = true;
  layOut(*other);
  EXPECT_EQ(other->PtSizeY, 480) << "another face is not in the group";
}

// A printer font with size steps of 2.9, 5.8 and 8.7 points at 300 dpi.
class SteppedBestFit : public ParagraphBestFit {
protected:
  // The font data is filled in by hand and Update is called directly, without layOut. Heights are
  // in dots: 12 dots at 300 dpi are 12 * 72 / 300 = 2.88 points. There are three heights but only
  // two widths, so height step 2 has no width step of its own.
  TParagraph* stepped(const TVoraContents& contents, const TLRect& box) {
    TParagraph* p = addParagraph(contents, box);
    p->FontKind = TText::kSteppedFont;
    p->bPrinterFont = true;
    const int32_t heights[] = {12, 24, 36};
    const int32_t widths[] = {6, 12};
    p->ResizeData.AxisY.SetFactors(heights, 3);
    p->ResizeData.AxisX.SetFactors(widths, 2);
    p->bBestFit = p->bBestFitStale = true;
    p->Update();
    return p;
  }
};

TEST_F(SteppedBestFit, TheLargestStepThatFitsIsTaken) {
  TParagraph* p = stepped(TVoraContents("Hi"), TLRect(1000, 1000, 21000, 11000));
  EXPECT_EQ(p->FontStepsY.nCurrent, 2);
  EXPECT_EQ(p->FontStepsX.nCurrent, 1) << "the last width step serves the higher heights";
  // Rounds tenths of a point to whole points: 36 dots are 8.64 points, which counts as 9.
  EXPECT_EQ((p->PtSizeY + 5) / 10, 9);
  EXPECT_TRUE(p->bBestFitStale) << "the steps are searched at every layout";
}

// The steps are bisected: the step taken is the largest that fits, whichever it is among eight.
class SteppedFitSearch : public SteppedBestFit, public ::testing::WithParamInterface<int> {};

TEST_P(SteppedFitSearch, TheLargestFittingOfEightStepsIsFound) {
  TParagraph* p = addParagraph(ManyWords(GetParam()), TLRect(1000, 1000, 4600, 2900));
  p->FontKind = TText::kSteppedFont;
  p->bPrinterFont = true;
  // The lowest step is 18 dots or 4.32 points, above the 4-point minimum, so all eight steps are
  // open to the search. Heights and widths have equally many steps, so one index serves both axes.
  const int32_t heights[] = {18, 36, 54, 72, 90, 108, 126, 144};
  const int32_t widths[] = {14, 28, 42, 56, 70, 84, 98, 112};
  p->ResizeData.AxisY.SetFactors(heights, 8);
  p->ResizeData.AxisX.SetFactors(widths, 8);
  p->bBestFit = p->bBestFitStale = true;
  p->Update();
  const int found = p->FontStepsY.nCurrent;
  ASSERT_FALSE(p->bDoesNotFit) << "step " << found;
  // At step 7, the last one, there is no larger step to compare with.
  if (found < 7) {
    p->FontStepsY.nCurrent = p->FontStepsX.nCurrent = found + 1;
    // With a stepped font the flag stays set after a search, so it must be cleared here. Otherwise
    // Update would search again and replace the forced step.
    p->bBestFitStale = false;
    p->Update();
    EXPECT_TRUE(p->bDoesNotFit) << "the next step " << found + 1 << " does not fit";
  }
}

INSTANTIATE_TEST_SUITE_P(Words, SteppedFitSearch, ::testing::Values(1, 3, 8, 20, 40));

// The text overflows at every step, so the search goes as low as it may. That is step 1, 24 dots
// or 5.76 points, and not step 0.
TEST_F(SteppedBestFit, StepsBelowTheSmallestSizeAreNotTried) {
  TParagraph* p = stepped(ManyWords(200), TLRect(1000, 1000, 2000, 1300));
  EXPECT_EQ(p->FontStepsY.nCurrent, 1) << "2.9 points counts as 3, below the 4 of MinSizeY";
  EXPECT_TRUE(p->bDoesNotFit);
}

}  // namespace
