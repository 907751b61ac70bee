// The multiband and variable-label-size dialogs' models on a multi-page host's record, on the
// shipped 203-dpi label printer: the band arithmetic, the printer's extents, the fitting with its
// tolerance, the preview of the whole label and what the closes write.
#include "dialogs/TMultibandDlg.h"
#include "dialogs/TVarLabelSizeDlg.h"

#include "core/ResourceModule.h"
#include "support/ShippedLabelPrinters.h"

#include <gtest/gtest.h>

namespace {

class MultibandDialog : public ::testing::Test {
protected:
  MultibandDialog() {
    printer.SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QString());
    settings.MinExtentWidth = 100;
    settings.MinExtentHeight = 100;
    settings.MaxExtentWidth = 1050;
    settings.MaxExtentHeight = 9990;
    settings.ResolutionX = settings.ResolutionY = 203;
    label(20000, 15000);
  }

  TUnit lu(int32_t labelUnits) const { return TUnit(settings.Unit, labelUnits, 203); }
  void label(int32_t width, int32_t height) {
    hostXfer.LabelWidth = lu(width);
    hostXfer.LabelHeight = lu(height);
  }
  void bands(int count, int32_t overlap) {
    hostXfer.Multiband = 1;
    hostXfer.Bands = count;
    hostXfer.BandOverlap = lu(overlap);
  }

  ShippedLabelPrinters shipped;
  TVoraPrinter printer;
  TMultibandSettings settings;
  TLabelDialogXfer hostXfer;
  TSizeDlgHost host;
};

int32_t Lu(const TUnit& value) { return value.GetIntValue(); }

// The band along the page width in portrait, along its height in landscape: each band takes its
// share of the label and the overlaps.
TEST_F(MultibandDialog, TheBandWidthIsTheLabelsShareWithTheOverlaps) {
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape);
    settings.bLandscape = landscape;
    if (landscape) {
      settings.MaxExtentWidth = 9990;
      settings.MaxExtentHeight = 1050;
      label(15000, 20000);
    }
    bands(2, 500);
    TMultibandDlg dialog(host, settings, hostXfer, printer);
    dialog.SetupWindow();
    EXPECT_EQ(Lu(dialog.Xfer().BandWidth), 10250);
    EXPECT_EQ(dialog.View(TMultibandDlg::kBandOverlap).rangeMax, 10);
    EXPECT_EQ(Lu(landscape ? hostXfer.PageHeight : hostXfer.PageWidth), 10250) << "the page is one band's";
    EXPECT_FALSE(dialog.DoesNotFit());
  }
}

TEST_F(MultibandDialog, BandsAndOverlapsAreKeptInBounds) {
  struct Case {
    int bands;
    int32_t overlap;
    int32_t labelWidth;
    int maxWidth;
    int expectedBands;
    int32_t expectedBandWidth;
    int32_t expectedOverlap;
  };
  const Case cases[] = {
      {1, 500, 9000, 1050, 1, 9000, 500},        // one band: the band is the label
      {0, 500, 9000, 1050, 1, 9000, 500},        // no bands: one
      {2, 12000, 8500, 2000, 2, 10250, 10250},   // the overlap is cut to the band
      {2, 0, 30000, 1050, 2, 10500, 0},          // the band is cut to the printer's width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bands);
    settings.MaxExtentWidth = c.maxWidth;
    label(c.labelWidth, 15000);
    bands(c.bands, c.overlap);
    TMultibandDlg dialog(host, settings, hostXfer, printer);
    dialog.SetupWindow();
    EXPECT_EQ(dialog.Xfer().Bands, c.expectedBands);
    EXPECT_EQ(Lu(dialog.Xfer().BandWidth), c.expectedBandWidth);
    EXPECT_EQ(Lu(dialog.Xfer().BandOverlap), c.expectedOverlap);
  }
}

TEST_F(MultibandDialog, ATypedBandWidthMakesTheLabel) {
  bands(3, 1000);
  TMultibandDlg dialog(host, settings, hostXfer, printer);
  dialog.SetupWindow();
  dialog.Xfer().BandWidth = lu(8000);
  dialog.BandWidthChanged();
  EXPECT_EQ(Lu(dialog.Xfer().LabelWidth), 22000);
  EXPECT_EQ(Lu(dialog.Xfer().BandWidth), 8000);
  EXPECT_EQ(Lu(hostXfer.PageWidth), 8000);
}

TEST_F(MultibandDialog, WithoutBandsThePageIsTheWholeLayout) {
  label(9000, 15000);
  hostXfer.LeftMargin = lu(300);
  bands(2, 500);
  TMultibandDlg dialog(host, settings, hostXfer, printer);
  dialog.SetupWindow();
  EXPECT_EQ(Lu(hostXfer.PageWidth), (500 + 9300) / 2);
  dialog.Xfer().Multiband = 0;
  dialog.CBMultibandClicked();
  for (int id : {TMultibandDlg::kBands, TMultibandDlg::kBandWidth, TMultibandDlg::kBandOverlap, TMultibandDlg::kLabelWidth,
                 TMultibandDlg::kLabelHeight})
    EXPECT_FALSE(dialog.View(id).enabled) << id;
  EXPECT_EQ(Lu(hostXfer.PageWidth), 9300);
  // Past the printer's width the page is clamped and the label follows it.
  dialog.Xfer().LabelWidth = lu(12000);
  dialog.BandDimChanged();
  EXPECT_EQ(Lu(hostXfer.PageWidth), 10500);
  EXPECT_EQ(Lu(dialog.Xfer().LabelWidth), 10500);
}

// The fitting accepts a layout needing up to 5 label units more than the page; past that the left
// margin gives way.
TEST_F(MultibandDialog, TheFittingAllowsFiveLabelUnits) {
  label(9000, 15000);
  const std::vector<std::pair<int32_t, int32_t>> pages = {{9995, 1000}, {9994, 994}, {9500, 500}};
  for (const auto& [page, margin] : pages) {
    hostXfer.LeftMargin = lu(1000);
    TMultibandDlg dialog(host, settings, hostXfer, printer);
    dialog.SetupWindow();
    hostXfer.PageWidth = lu(page);
    dialog.UpdateLabelDimensions();
    EXPECT_EQ(Lu(hostXfer.LeftMargin), margin) << page;
    EXPECT_FALSE(dialog.DoesNotFit()) << page;
  }
}

// The preview shows the whole label over both bands: twice as wide as a band's page, less one
// overlap.
TEST_F(MultibandDialog, ThePreviewShowsTheLabelOverAllBands) {
  label(20000, 5000);
  bands(2, 0);
  TMultibandDlg dialog(host, settings, hostXfer, printer);
  dialog.SetPreviewSize(QSize(200, 100));
  dialog.SetupWindow();
  const QImage& picture = dialog.PreviewImage();
  ASSERT_EQ(picture.size(), QSize(200, 100));
  // A 200 x 50 mm label fills the width and half the height, centred, with the bands' edge in its
  // middle; it fits, so no diagonal crosses it out.
  EXPECT_EQ(picture.pixelColor(60, 30), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(150, 50), QColor(Qt::white));
  EXPECT_EQ(picture.pixelColor(100, 30), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(100, 10), QColor(Qt::black));
  EXPECT_EQ(picture.pixelColor(100, 90), QColor(Qt::black));
  EXPECT_FALSE(dialog.DoesNotFit());
}

TEST_F(MultibandDialog, TheClosesWriteTheirFields) {
  bands(2, 500);
  TMultibandDlg multiband(host, settings, hostXfer, printer);
  multiband.SetupWindow();
  multiband.Xfer().Bands = 3;
  multiband.CanClose();
  EXPECT_EQ(hostXfer.Bands, 3);
  EXPECT_EQ(Lu(hostXfer.BandWidth), 10250);

  hostXfer.VarLabelLength = lu(4000);
  TVarLabelSizeDlg varSize(host, settings, hostXfer);
  varSize.SetupWindow();
  EXPECT_FALSE(varSize.View(TVarLabelSizeDlg::kLength).enabled);
  varSize.Xfer().VarLabelSize = 1;
  varSize.Xfer().Length = lu(6000);
  varSize.CBVarLabelSizingClicked();
  EXPECT_TRUE(varSize.View(TVarLabelSizeDlg::kLength).enabled);
  EXPECT_EQ(hostXfer.VarLabelSize, 0) << "the host changes only at the close";
  varSize.CanClose();
  EXPECT_EQ(hostXfer.VarLabelSize, 1);
  EXPECT_EQ(Lu(hostXfer.VarLabelLength), 6000);
}

// The length runs along the feed: up to the printer's largest width in landscape, height in
// portrait, with the description of the orientation.
TEST_F(MultibandDialog, TheVariableLengthFollowsTheOrientation) {
  for (const bool landscape : {false, true}) {
    settings.bLandscape = landscape;
    TVarLabelSizeDlg dialog(host, settings, hostXfer);
    dialog.SetupWindow();
    EXPECT_DOUBLE_EQ(dialog.View(TVarLabelSizeDlg::kLength).rangeMax, landscape ? 10.5 : 99.9);
    EXPECT_EQ(dialog.View(TVarLabelSizeDlg::kDescription).caption, ResourceText(landscape ? 9222 : 9221));
    EXPECT_EQ(dialog.PreviewPicture(), landscape ? 1596 : 1597);
  }
}

}  // namespace
