// The label's page and paper: defaults, the unit values, the back side's offsets, the walk over the
// labels of a page, and label sizes checked against a virtual label printer's paper extents.
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"

#include <gtest/gtest.h>

namespace {

// A corner of 200 is one millimetre because the plain value is halved: 200 hundredths of a
// millimetre give a radius of 1.0 mm. The unit is taken from the global desktop.
TEST(LabelSettings, NewSettingsHaveOneLabelAndAOneMillimetreCorner) {
  TLabelSettings settings;
  EXPECT_EQ(settings.WebX, 1);
  EXPECT_EQ(settings.WebY, 1);
  EXPECT_EQ(settings.RadiusX, 200);
  EXPECT_EQ(settings.RadiusY, 200);
  EXPECT_EQ(settings.LabelDimensions, DeskTop.nCurrentUnit);
  EXPECT_EQ(settings.ProgramVersion, "5.4.1");
  EXPECT_EQ(settings.LabelLevelVersion, "19");
  EXPECT_TRUE(settings.bNoBatchCutRecord);
}

TEST(LabelSettings, UnitValuesHalveTheRadiusAndMarginsComeFromThePage) {
  TLabel label;
  TLabelSettings& s = label.GetSettings();
  s.LabelDimensions = TUnit::Mm;
  // Odd on purpose: half of 201 is cut to 100, and the way back gives 200, so the odd hundredth is
  // lost.
  s.RadiusX = 201;
  s.PhysPageSizeX = 10000, s.LabelSizeX = 3000, s.WebX = 3, s.GapX = 200, s.LabelOffsetX = 100;
  s.PhysPageSizeY = 1000, s.LabelSizeY = 2000, s.WebY = 1;
  s.GuideLines = {TGuideLine{TLPoint(0, 1500), {}, true}, TGuideLine{TLPoint(700, 0), {}, false}};
  s.SetUnits(&label);
  EXPECT_EQ(s.URadiusX.GetIntValue(), 100);
  // Three labels of 3000 and two gaps of 200 fill 9400. With 100 on the left, 500 of the 10000
  // remain on the right.
  EXPECT_EQ(s.ULabelOffsetR.GetIntValue(), 10000 - (9000 + 400) - 100);
  EXPECT_EQ(s.ULabelOffsetB.GetIntValue(), 0);  // the labels stand out of the page: no negative margin
  EXPECT_EQ(TLabelSettings::GetStringValue(s.URadiusX), "1.0");
  // The opposite direction: the plain values are recomputed from the unit values. The guide lines
  // began without a unit position, so SetUnits must have filled it for the points to return
  // unchanged.
  s.UpdateFromUnits();
  EXPECT_EQ(s.RadiusX, 200);
  EXPECT_EQ(s.GuideLines[0].Point, TLPoint(0, 1500));
  EXPECT_EQ(s.GuideLines[1].Point, TLPoint(700, 0));
}

TEST(LabelSettings, HugeUnitValuesOfAFileStayInRange) {
  TLabel label;
  TLabelSettings& s = label.GetSettings();
  // A plain length of 1e12 mm does not fit in 32 bits. It has to be limited before the conversion
  // to an integer, with its sign kept.
  s.URadiusX = TUnit(TUnit::Mm, 1e12, 300);
  s.URadiusY = TUnit(TUnit::Mm, -1e12, 300);
  s.UpdateFromUnits();
  EXPECT_EQ(s.RadiusX, kLargestLabelCoordinate);
  EXPECT_EQ(s.RadiusY, -kLargestLabelCoordinate);
  // A negative count turns the width of the labels negative, so the margin becomes huge. By the
  // formula of the test above, and with no left offset, it is 2^63 - 2, which just fits in 64
  // bits.
  s.PhysPageSizeX = INT32_MAX, s.WebX = INT32_MIN, s.GapX = INT32_MAX, s.LabelSizeX = INT32_MAX;
  s.SetUnits(&label);
  // The right margin the page leaves is held at the largest length.
  EXPECT_EQ(s.ULabelOffsetR.GetIntValue(), INT32_MAX);
}

// Decimals by unit: one for millimetres, two for centimetres, three for inches, none for dots. An
// unknown unit gets two. The text is rounded, so 2.26 mm reads 2.3.
TEST(LabelSettings, UnitTextsFollowTheUnit) {
  EXPECT_EQ(TLabelSettings::GetStringValue(TUnit(TUnit::Cm, 1.0, 300)), "1.00");
  EXPECT_EQ(TLabelSettings::GetStringValue(TUnit(TUnit::Inch, 1.0, 300)), "1.000");
  EXPECT_EQ(TLabelSettings::GetStringValue(TUnit(TUnit::Dot, 12.4, 300)), "12");
  EXPECT_EQ(TLabelSettings::GetStringValue(TUnit(TUnit::Mm, 2.26, 300)), "2.3");
  EXPECT_EQ(TLabelSettings::GetStringValue(TUnit(9, 1.0, 300)), "1.00");
}

TEST(LabelSettings, BackSideMirrorsTheFrontOffsetAndGivesItBack) {
  TLabelSettings s;
  s.PhysPageSizeX = 10000, s.LabelSizeX = 4000, s.WebX = 2, s.GapX = 500, s.LabelOffsetX = 300, s.LabelOffsetY = 70;
  EXPECT_FALSE(s.IsLabelBackSide());
  s.bDoubleSided = true, s.CurrentSide = 1;
  EXPECT_TRUE(s.IsLabelBackSide());
  s.RestoreSettings();  // nothing stored yet: nothing changes
  EXPECT_EQ(s.LabelOffsetX, 300);
  s.StoreSettings();
  s.CalculateLabelOffset();
  // Two labels of 4000 and a gap of 500 take 8500, so the front's right margin, 1200, becomes the
  // back's left offset.
  EXPECT_EQ(s.LabelOffsetX, 10000 - 8500 - 300);
  s.RestoreSettings();
  EXPECT_EQ(s.LabelOffsetX, 300);
  EXPECT_EQ(s.LabelOffsetY, 70);
  // Restoring uses up the stored offset. A further call finds the flag cleared and changes
  // nothing, like the one made before anything was stored.
  EXPECT_FALSE(s.bFrontOffsetSaved);
  s.PhysPageSizeX = 5000;  // narrower than the labels
  s.CalculateLabelOffset();
  // 5000 - 8500 - 300 is below zero, and the offset stops at 0.
  EXPECT_EQ(s.LabelOffsetX, 0);
}

TEST(LabelSettings, TwoPartLabelShowsItsBackOnPartTwo) {
  TLabelSettings s;
  // The label is not double-sided here. With two parts, being on the second one is enough to count
  // as the back.
  s.nLabelParts = 2, s.CurrentPart = 2;
  EXPECT_TRUE(s.IsLabelBackSide());
  s.bHeaderLabel = true;  // then part 2 is the header
  EXPECT_FALSE(s.IsLabelBackSide());
}

struct Walk {
  int order;
  bool back;
  // The first component of the three sizes belongs to the inner direction: across for even orders,
  // down for odd ones. The end is one step past the last label, so the back in order 0 goes 2, 1,
  // 0 and stops at -1. A back side reverses the direction across and leaves the one down alone.
  TSize start, end, step;
};

class WebSettings : public ::testing::TestWithParam<Walk> {};

TEST_P(WebSettings, WalksTheLabelsOfThePageInPrintOrder) {
  const Walk& w = GetParam();
  TLabelSettings s;
  // The counts differ so that swapped directions show in the result.
  s.WebX = 3, s.WebY = 2;  // A = 3 across, D = 2 down
  s.PrintOrder = w.order;
  s.bDoubleSided = true, s.CurrentSide = w.back ? 1 : 0;
  TSize start, end, step;
  s.GetWEBSettings(start, end, step);
  EXPECT_EQ(start, w.start);
  EXPECT_EQ(end, w.end);
  EXPECT_EQ(step, w.step);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, WebSettings,
    ::testing::Values(Walk{0, false, {0, 0}, {3, 2}, {1, 1}}, Walk{0, true, {2, 0}, {-1, 2}, {-1, 1}},
                      Walk{1, false, {0, 0}, {2, 3}, {1, 1}}, Walk{1, true, {0, 2}, {2, -1}, {1, -1}},
                      Walk{2, false, {2, 0}, {-1, 2}, {-1, 1}}, Walk{2, true, {0, 0}, {3, 2}, {1, 1}},
                      Walk{3, false, {0, 2}, {2, -1}, {1, -1}}, Walk{3, true, {0, 0}, {2, 3}, {1, 1}},
                      Walk{4, false, {0, 1}, {3, -1}, {1, -1}}, Walk{4, true, {2, 1}, {-1, -1}, {-1, -1}},
                      Walk{5, false, {1, 0}, {-1, 3}, {-1, 1}}, Walk{5, true, {1, 2}, {-1, -1}, {-1, -1}},
                      Walk{6, false, {2, 1}, {-1, -1}, {-1, -1}}, Walk{6, true, {0, 1}, {3, -1}, {1, -1}},
                      Walk{7, false, {1, 2}, {-1, -1}, {-1, -1}}, Walk{7, true, {1, 0}, {-1, 3}, {-1, 1}}),
    [](const auto& info) { return "Order" + std::to_string(info.param.order) + (info.param.back ? "Back" : "Front"); });

TEST(LabelSettings, UnknownPrintOrderLeavesTheWalkAlone) {
  TLabelSettings s;
  s.PrintOrder = 8;
  // The orders run from 0 to 7. For any other the three sizes keep what the caller put in, so
  // these values must come back untouched.
  TSize start(5, 5), end(6, 6), step(7, 7);
  s.GetWEBSettings(start, end, step);
  EXPECT_EQ(start, TSize(5, 5));
  EXPECT_EQ(end, TSize(6, 6));
  EXPECT_EQ(step, TSize(7, 7));
}

TEST(LabelSettings, RevisionHistoryKeepsAllButAnEmptyLastEntry) {
  TLabelSettings s;
  s.RevisionHistory = {"1,a", "2,b"};
  s.nRevisions = 3;
  s.ResizeRevisionHistory();
  // The list comes out nRevisions long with its last entry empty. Going from 3 to 2 therefore
  // blanks the second place, and "2,b" is gone although it stood within the new count.
  EXPECT_EQ(s.RevisionHistory, (std::vector<QByteArray>{"1,a", "2,b", ""}));
  s.nRevisions = 2;
  s.ResizeRevisionHistory();
  EXPECT_EQ(s.RevisionHistory, (std::vector<QByteArray>{"1,a", ""}));
}

// A label on the virtual 203-dpi printer, whose papers span 57 x 32 mm to 100 x 150 mm and whose
// pages 15 x 10 mm to 108 x 999 mm.
class LabelSize : public ::testing::Test {
protected:
  void SetUp() override {
    label_ = std::make_unique<TLabel>();
    // devMode() dereferences this pointer without a check. A failure here keeps the test body from
    // running.
    ASSERT_TRUE(label_->GetPrinter().GetSetup().GetDevMode());
    // A label bound once, as the set-up dialogs find it.
    label_->ChangePrinter(false, false, true);
    label_->SetNewLabel(false);
    settings().LabelDimensions = TUnit::Mm;
  }
  TLabelSettings& settings() { return label_->GetSettings(); }
  DevMode& devMode() { return *label_->GetPrinter().GetSetup().GetDevMode(); }
  // Changes the printer's DevMode and not the settings. PaperFormat follows when ChangePrinter is
  // called again.
  void usePaper(int code, int orientation = DevMode::DMORIENT_PORTRAIT) {
    devMode().setPaperSize(code);
    devMode().setOrientation(orientation);
  }

  // Declared before label_, so the virtual printer exists when the label is made and outlives it.
  LabelPrinter printer_;
  std::unique_ptr<TLabel> label_;
};

TEST_F(LabelSize, UserPaperTakesTheLabelAndThePage) {
  usePaper(PaperSizes::DMPAPER_USER);
  settings().WebX = 2, settings().GapX = 300;
  // The arguments are width and height, then the margins left, top, right and bottom. The result
  // is 1 when the size was taken and 0 when it was refused.
  EXPECT_EQ(settings().SetLabelSize(4000, 3000, 100, 200, 150, 250), 1);
  EXPECT_EQ(settings().LabelSizeX, 4000);
  EXPECT_EQ(settings().LabelSizeY, 3000);
  EXPECT_EQ(settings().LabelOffsetX, 100);
  EXPECT_EQ(settings().ULabelOffsetR.GetIntValue(), 150);
  // 8550 hundredths of a millimetre. The DevMode counts tenths, hence the division by 10 to 855.
  const int pageWidth = 100 + 150 + 4000 + (300 + 4000);
  EXPECT_EQ(settings().UPaperSizeX.GetIntValue(), pageWidth);
  EXPECT_EQ(devMode().paperWidth(), pageWidth / 10);
  EXPECT_EQ(devMode().paperLength(), (200 + 250 + 3000) / 10);
}

TEST_F(LabelSize, LandscapeMultipliesTheLabelsDown) {
  usePaper(PaperSizes::DMPAPER_USER, DevMode::DMORIENT_LANDSCAPE);
  settings().WebX = 2, settings().WebY = 3;
  // Across 2 would make 16200 wide, beyond the 150 mm of the landscape page; down 3 fits its 100 mm.
  EXPECT_EQ(settings().SetLabelSize(8000, 3000, 100, 100, 100, 100), 1);
  // Margins of 200 and three labels of 3000 give 9200, which is 920 in tenths. The other direction
  // stays at one label: 8000 + 200 = 8200, although WebX is 2.
  EXPECT_EQ(devMode().paperWidth(), (200 + 3 * 3000) / 10);  // landscape: the width is the page height
  EXPECT_EQ(devMode().paperLength(), 8200 / 10);
}

TEST_F(LabelSize, SheetLayoutComputesThePageFromTheLabels) {
  settings().bSheetLayout = true;
  settings().WebX = 2, settings().GapX = 500;
  // The right and bottom margins of 999 are passed to show that a sheet layout ignores them: the
  // right one becomes 0, and the width of 860 tenths contains neither.
  EXPECT_EQ(settings().SetLabelSize(4000, 4000, 100, 100, 999, 999), 1);
  EXPECT_EQ(settings().ULabelOffsetR.GetIntValue(), 0);
  EXPECT_EQ(devMode().paperWidth(), (2 * 4000 + 100 + 500) / 10);
}

struct Refusal {
  const char* name;
  int paper;
  // The margins of 100 on each side count as well: 10700 + 200 = 10900 exceeds the widest page of
  // 10800, and 99800 + 200 = 100000 the longest of 99900.
  int32_t width, height;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base.
class LabelSizeRefused : public LabelSize, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LabelSizeRefused, ChangesNothing) {
  const Refusal& r = GetParam();
  usePaper(r.paper);
  // A copy, since devMode() refers to the live object and would otherwise be compared with itself.
  const DevMode before = devMode();
  const TLabelSettings& s = settings();
  const int32_t width = s.LabelSizeX, height = s.LabelSizeY;
  EXPECT_EQ(settings().SetLabelSize(r.width, r.height, 100, 100, 100, 100), 0);
  EXPECT_EQ(s.LabelSizeX, width);
  EXPECT_EQ(s.LabelSizeY, height);
  EXPECT_EQ(devMode().paperWidth(), before.paperWidth());
  EXPECT_EQ(devMode().paperLength(), before.paperLength());
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelSizeRefused,
                         ::testing::Values(Refusal{"Negative", PaperSizes::DMPAPER_USER, -1, 3000},
                                           Refusal{"WiderThanLargestPage", PaperSizes::DMPAPER_USER, 10700, 3000},
                                           Refusal{"LongerThanLargestPage", PaperSizes::DMPAPER_USER, 4000, 99800},
                                           Refusal{"ShorterThanSmallestPaper", PaperSizes::DMPAPER_USER, 5000, 100},
                                           Refusal{"NamedPaperTooLarge", PaperSizes::DMPAPER_USER + 1, 10700, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A label on one of the driver's named papers (the shipped printers' labels, code 257 on) takes
// its new size on the user-defined paper of the page.
TEST_F(LabelSize, NamedPaperBecomesTheUserPaperOfThePage) {
  usePaper(PaperSizes::DMPAPER_USER + 1);
  // Carries the paper chosen in the DevMode over to PaperFormat, which the ASSERT below makes sure
  // of.
  label_->ChangePrinter(false, false, true);
  ASSERT_EQ(settings().PaperFormat, PaperSizes::DMPAPER_USER + 1);
  EXPECT_EQ(settings().SetLabelSize(6000, 4000, 100, 100, 100, 100), 1);
  EXPECT_EQ(settings().LabelSizeX, 6000);
  EXPECT_EQ(settings().LabelSizeY, 4000);
  EXPECT_EQ(settings().PaperFormat, PaperSizes::DMPAPER_USER);
  EXPECT_EQ(devMode().paperSize(), PaperSizes::DMPAPER_USER);
  // 6000 + 200 and 4000 + 200 hundredths are 620 and 420 tenths. The unit value of the settings
  // keeps hundredths, 6200.
  EXPECT_EQ(devMode().paperWidth(), 620);
  EXPECT_EQ(devMode().paperLength(), 420);
  EXPECT_EQ(settings().UPaperSizeX.GetIntValue(), 6200);
}

// A printer whose papers all have standard codes takes no size of its own: a label on one of them
// keeps its size.
TEST(LabelSizeOnStandardPapers, IsRefusedAndChangesNothing) {
  // Each paper is given as name, width and length in tenths of a millimetre, and code. The codes
  // 70 to 73 all lie below DMPAPER_USER, so no user-defined paper is on offer.
  const LabelPrinter printer({{"Paper/Paper1", "A6|1050|1480|70"},
                               {"Paper/Paper2", "Label 60 x 40 mm|600|400|71"},
                               {"Paper/Paper3", "Label 50 x 30 mm|500|300|72"},
                               {"Paper/Paper4", "Label 40 x 20 mm|400|200|73"}});
  TLabel label;
  label.ChangePrinter(false, false, true);
  const DevMode before = *label.GetPrinter().GetSetup().GetDevMode();
  ASSERT_EQ(before.paperSize(), 70);
  const int32_t width = label.GetSettings().LabelSizeX;
  EXPECT_EQ(label.GetSettings().SetLabelSize(6000, 4000, 100, 100, 100, 100), 0);
  EXPECT_EQ(label.GetSettings().LabelSizeX, width);
  EXPECT_EQ(*label.GetPrinter().GetSetup().GetDevMode(), before);
}

// The smallest and the largest page are the printer profile's (15 x 10 mm, 108 x 999 mm).
TEST_F(LabelSize, UpdateMinMaxPageSizeTakesThePrinterExtents) {
  // Cleared first, so the extents found later can only come from the printer change.
  settings().MinPageSize = settings().MaxPageSize = TLSize();
  ASSERT_FALSE(settings().bVariableLabelSize);
  label_->ChangePrinter(false, false, true);
  EXPECT_EQ(settings().MaxPageSize, TLSize(10800, 99900)) << "a printer change fills them for a label of fixed size";
  settings().UpdateMinMaxPageSize(label_.get());
  EXPECT_EQ(settings().MinPageSize, TLSize(1500, 1000));
  EXPECT_EQ(settings().MaxPageSize, TLSize(10800, 99900));
  settings().bMultiband = true, settings().nBands = 2, settings().Overlap = 500;
  settings().UpdateMinMaxPageSize(label_.get());
  // Two bands double the smallest width without taking off the overlap, 2 x 1500. The largest
  // loses it once: 2 x 10800 - 500 = 21100. The heights do not depend on the bands.
  EXPECT_EQ(settings().MinPageSize, TLSize(3000, 1000));
  EXPECT_EQ(settings().MaxPageSize, TLSize((2160 - 50) * 10, 99900));
}

TEST_F(LabelSize, FormNamesComeFromTheDriversPapers) {
  usePaper(PaperSizes::DMPAPER_USER + 2);
  const QString printer = label_->GetPrinter().GetSetup().GetDeviceName();
  EXPECT_EQ(TLabelSettings::GetFormName(printer, devMode()), "Label 100 x 50 mm");
  // 570 x 320 tenths is the size of another paper than the one whose code is set. The size alone
  // finds no form; the form name set below leads to the right code.
  devMode().setPaperWidth(570);
  devMode().setPaperLength(320);
  EXPECT_EQ(TLabelSettings::FindCorrectForm(printer, devMode()), 0);  // only ids of 256 and above match
  devMode().setFormName(QStringLiteral("Label 57 x 32 mm"));
  EXPECT_EQ(TLabelSettings::FindCorrectForm(printer, devMode()), PaperSizes::DMPAPER_USER + 3);
}

}  // namespace
