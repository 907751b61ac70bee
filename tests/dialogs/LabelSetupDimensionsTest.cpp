// The label set-up's fitting of the labels into a fixed page, and the unit button, on the transfer
// record alone.

#include "LabelSetupHost.h"

#include "core/ResourceModule.h"

#include <gtest/gtest.h>

namespace {

// A layout in label units.
struct Layout {
  // Label units are thousandths of a centimetre, so 10000 is 10 cm. The tables below fill this
  // struct by position, so the order width, height, across, down, gaps, then left, right, top,
  // bottom must stay as it is.
  int32_t width, height;
  int across, down;
  int32_t gapX, gapY, left, right, top, bottom;
};

// One row of the fitting table. The page is an input only: the test compares the layout and the
// fit flag, not the page size afterwards.
struct FitCase {
  const char* name;
  bool automatic;
  int32_t pageWidth, pageHeight;
  Layout before, after;
  bool doesNotFit;
};

// Lengths go through the set-up's setter so that they carry the dialog's current unit and 300 dpi;
// the two counts are plain integers and are assigned directly.
void Put(LabelSetup& setup, const Layout& l) {
  TBaseLabelDlgXfer& x = *setup.xfer;
  setup.set(x.LabelWidth, l.width);
  setup.set(x.LabelHeight, l.height);
  x.Across = l.across;
  x.Down = l.down;
  setup.set(x.GapX, l.gapX);
  setup.set(x.GapY, l.gapY);
  setup.set(x.LeftMargin, l.left);
  setup.set(x.RightMargin, l.right);
  setup.set(x.TopMargin, l.top);
  setup.set(x.BottomMargin, l.bottom);
}

// Reads the record back in label units, whatever unit it shows, in the field order of Layout. A
// swapped pair here would compare the wrong values without a compile error.
Layout Take(const TBaseLabelDlgXfer& x) {
  return {x.LabelWidth.GetIntValue(), x.LabelHeight.GetIntValue(), x.Across, x.Down,
          x.GapX.GetIntValue(), x.GapY.GetIntValue(), x.LeftMargin.GetIntValue(), x.RightMargin.GetIntValue(),
          x.TopMargin.GetIntValue(), x.BottomMargin.GetIntValue()};
}

class LabelFitting : public testing::TestWithParam<FitCase> {};

// Each row builds its own set-up, so no repair carries over into the next row.
TEST_P(LabelFitting, RepairsInTheirOrder) {
  const FitCase& c = GetParam();
  LabelSetup setup;
  // The two flags stand for one choice and are set as opposites. The choice decides whether the
  // right and bottom margins count towards the page.
  setup.xfer->Automatic = c.automatic;
  setup.xfer->Sheets = !c.automatic;
  setup.set(setup.xfer->PageWidth, c.pageWidth);
  setup.set(setup.xfer->PageHeight, c.pageHeight);
  Put(setup, c.before);

  // The dialog works on the same record that was filled above, so its repairs are read straight
  // from there.
  setup.dialog.UpdateLabelDimensions();

  const Layout got = Take(*setup.xfer);
  const Layout& want = c.after;
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.across, want.across);
  EXPECT_EQ(got.down, want.down);
  EXPECT_EQ(got.gapX, want.gapX);
  EXPECT_EQ(got.gapY, want.gapY);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.bottom, want.bottom);
  // Every row expects false here: after the repair, or within the tolerance, the labels count as
  // fitting.
  EXPECT_EQ(setup.dialog.DoesNotFit(), c.doesNotFit);
}

// Worked rows: in WideSingleLabel 500 + 12000 exceeds 10000, and without the margin 12000 is still
// too wide, so the width is cut to 10000. In AutomaticRowDropped 3 x 4000 + 2 x 500 = 13000;
// without gaps 12000 remains, and two rows make 8000. A width of 10006 is cut to the page itself,
// not to the tolerated 10005. The last argument turns the row names into test names, so they must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Page, LabelFitting,
    testing::Values(
        // The gap gives way first: (10000 - 3 x 3000) / 2.
        FitCase{"GapShrinksTo500", false, 10000, 10000, {3000, 1000, 3, 1, 1000, 0, 0, 0, 0, 0},
                {3000, 1000, 3, 1, 500, 0, 0, 0, 0, 0}, false},
        // Without a gap a label is dropped.
        FitCase{"OneLabelOfFourDropped", false, 10000, 10000, {3000, 1000, 4, 1, 0, 0, 0, 0, 0, 0},
                {3000, 1000, 3, 1, 0, 0, 0, 0, 0, 0}, false},
        // A single label loses its left margin, then its width.
        FitCase{"WideSingleLabel", false, 10000, 10000, {12000, 1000, 1, 1, 0, 0, 500, 0, 0, 0},
                {10000, 1000, 1, 1, 0, 0, 0, 0, 0, 0}, false},
        // Automatic sizing: the right (bottom) margin goes before the left (top) one.
        FitCase{"RightMarginBeforeLeft", true, 10000, 10000, {9000, 1000, 1, 1, 0, 0, 1000, 1000, 0, 0},
                {9000, 1000, 1, 1, 0, 0, 1000, 0, 0, 0}, false},
        FitCase{"BottomMarginBeforeTop", true, 10000, 10000, {1000, 9000, 1, 1, 0, 0, 0, 0, 1000, 1000},
                {1000, 9000, 1, 1, 0, 0, 0, 0, 1000, 0}, false},
        // Five label units over the page are tolerated, in both directions.
        FitCase{"NothingChangesWithinFiveUnits", false, 10000, 10000, {10005, 10005, 1, 1, 0, 0, 0, 0, 0, 0},
                {10005, 10005, 1, 1, 0, 0, 0, 0, 0, 0}, false},
        FitCase{"SixUnitsAreRepaired", false, 10000, 10000, {10006, 1000, 1, 1, 0, 0, 0, 0, 0, 0},
                {10000, 1000, 1, 1, 0, 0, 0, 0, 0, 0}, false},
        // Gaps after a row or column dropped: the gap shrinks to nothing, then a row goes.
        FitCase{"AutomaticRowDropped", true, 10000, 10000, {1000, 4000, 1, 3, 0, 500, 0, 0, 0, 0},
                {1000, 4000, 1, 2, 0, 0, 0, 0, 0, 0}, false},
        FitCase{"AutomaticColumnDroppedToOne", true, 10000, 10000, {6000, 1000, 2, 1, 500, 0, 0, 0, 0, 0},
                {6000, 1000, 1, 1, 0, 0, 0, 0, 0, 0}, false},
        FitCase{"SheetsRowAndColumnDropped", false, 10000, 10000, {6000, 6000, 2, 2, 300, 300, 0, 0, 0, 0},
                {6000, 6000, 1, 1, 0, 0, 0, 0, 0, 0}, false},
        // Sheets do not count the right and bottom margins.
        FitCase{"SheetsIgnoreRightMargin", false, 10000, 10000, {9000, 1000, 1, 1, 0, 0, 1000, 5000, 0, 0},
                {9000, 1000, 1, 1, 0, 0, 1000, 5000, 0, 0}, false}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

TEST(LabelSetupUnits, TheUnitCycleKeepsEveryLength) {
  // The unit names come from the language module.
  ASSERT_TRUE(LoadResourceModule(QString::fromLatin1(kDefaultLanguageModule)));
  LabelSetup setup;
  TBaseLabelDlgXfer& x = *setup.xfer;
  setup.set(x.PageWidth, 10160);
  setup.set(x.PageHeight, 15240);
  // Awkward lengths on purpose of the check: 317 units are about 37.4 dots at 300 dpi, and going
  // through 37 whole dots would bring back 313.
  Put(setup, {5080, 2540, 2, 3, 317, 125, 100, 33, 7, 1});
  setup.set(x.RadiusX, 250);
  setup.set(x.RadiusY, 12);
  // A copy, because the clicks change the record in place. Comparing with this start, not with the
  // previous step, also catches losses that add up over the cycle.
  const TBaseLabelDlgXfer before = x;
  // Pointers to members let one loop read the same length from both the record and its copy. A
  // length left out of this list is not checked.
  const TUnit TBaseLabelDlgXfer::*lengths[] = {&TBaseLabelDlgXfer::PageWidth,  &TBaseLabelDlgXfer::PageHeight,
                                               &TBaseLabelDlgXfer::LabelWidth, &TBaseLabelDlgXfer::LabelHeight,
                                               &TBaseLabelDlgXfer::GapX,       &TBaseLabelDlgXfer::GapY,
                                               &TBaseLabelDlgXfer::LeftMargin, &TBaseLabelDlgXfer::RightMargin,
                                               &TBaseLabelDlgXfer::TopMargin,  &TBaseLabelDlgXfer::BottomMargin,
                                               &TBaseLabelDlgXfer::RadiusX,    &TBaseLabelDlgXfer::RadiusY};
  // The set-up starts in centimetres, so four clicks make one full round and end where they began.
  for (int expected : {TUnit::Inch, TUnit::Dot, TUnit::Mm, TUnit::Cm}) {
    setup.dialog.UnitButtonClicked();
    ASSERT_EQ(setup.dialog.Unit(), expected);
    for (const auto length : lengths) {
      // The unit of each length must follow the button while its label units stay equal.
      EXPECT_EQ((x.*length).GetUnit(), expected);
      EXPECT_EQ((x.*length).GetIntValue(), (before.*length).GetIntValue()) << "unit " << expected;
    }
  }
  EXPECT_EQ(setup.dialog.View(labelsetup::kUnitButton).caption, QStringLiteral("cm"));
  // A fifth click shows that the cycle starts over at inch.
  setup.dialog.UnitButtonClicked();
  EXPECT_EQ(setup.dialog.View(labelsetup::kUnitButton).caption, QStringLiteral("inch"));
  FreeResourceModule();
}

}  // namespace
