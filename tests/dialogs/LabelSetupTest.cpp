// The label set-up on a label bound to a virtual label printer: its set-up, the close checks and
// the write-back, Cancel, the locked label, and the printer and paper choice.

#include "LabelSetupHost.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/CupsPrinters.h"
#include "outside/common/TIO.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "printer/PrinterChoice.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/PrivateCups.h"
#include "support/RecordForms.h"
#include "support/ShippedLabelPrinters.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace labelsetup;

constexpr const char* kPrinter = "Tandrel Thermal 203";

class LabelSetupFixture : public ObjectFixture {
protected:
  void TearDown() override {
    setup.reset();
    printer.reset();
    Spooler::clearSources();
    ObjectFixture::TearDown();
  }

  // The label on the test printer (the shipped 203-dpi profile with those changes), in
  // centimetres, and the set-up opened on it.
  void open(const QMap<QString, QString>& changes = {}, const std::function<void()>& beforeSetup = {}) {
    setup.reset();
    printer.reset();  // before the next one, whose source it would take along
    printer = std::make_unique<LabelPrinter>(changes);
    label.GetPrinter().SetVoraPrinter(changes.value(QStringLiteral("Printer/Name"), QString::fromLatin1(kPrinter)));
    label.ChangePrinter(false, false, true);
    label.SetNewLabel(false);
    label.GetSettings().LabelDimensions = TUnit::Cm;
    label.GetSettings().SetUnits(&label);
    if (beforeSetup)
      beforeSetup();
    setup = std::make_unique<LabelSetup>();
    setup->dialog.SetLabel(&label);
    setup->dialog.SetupWindow();
  }
  TBaseLabelDlg& dialog() { return setup->dialog; }
  TBaseLabelDlgXfer& xfer() { return *setup->xfer; }
  void set(TUnit& value, int32_t labelUnits) { setup->set(value, labelUnits); }
  // The ids reported since the fixture started.
  std::vector<int> reported() const {
    std::vector<int> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }

  std::unique_ptr<LabelPrinter> printer;
  std::unique_ptr<LabelSetup> setup;
};

// --- Close checks ----------------------------------------------------------------------------------

struct CloseCase {
  const char* name;
  bool automatic;
  // Changes the record of a set-up on a 10 x 15 cm page, in centimetres.
  std::function<void(TBaseLabelDlgXfer&)> change;
  int message;  // 0: the close passes
  int focus;
};

class LabelSetupClose : public LabelSetupFixture, public testing::WithParamInterface<CloseCase> {};

TEST_P(LabelSetupClose, ChecksInTheirOrder) {
  const CloseCase& c = GetParam();
  open();
  TBaseLabelDlgXfer& x = xfer();
  ASSERT_DOUBLE_EQ(x.PageWidth.GetValue(), 10.0);
  ASSERT_EQ(x.PageWidth.GetUnit(), TUnit::Cm);
  x.Across = x.Down = 1;
  x.LabelWidth = TUnit(TUnit::Cm, 5.0, 203);
  x.LabelHeight = TUnit(TUnit::Cm, 5.0, 203);
  for (TUnit* zero : {&x.GapX, &x.GapY, &x.LeftMargin, &x.RightMargin, &x.TopMargin, &x.BottomMargin, &x.RadiusX,
                      &x.RadiusY})
    *zero = TUnit(TUnit::Cm, 0.0, 203);
  x.Automatic = c.automatic;
  x.Sheets = !c.automatic;
  c.change(x);

  EXPECT_EQ(dialog().CanClose(), c.message == 0);
  EXPECT_EQ(reported(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
  EXPECT_EQ(setup->host.focused, c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, LabelSetupClose,
    testing::Values(
        CloseCase{"GapEqualToThePagePasses", false, [](TBaseLabelDlgXfer& x) { x.GapX.SetValue(10.0); }, 0, 0},
        CloseCase{"GapAHundredthOverThepage", false, [](TBaseLabelDlgXfer& x) { x.GapX.SetValue(10.01); },
                  TBaseLabelDlg::kGapTooLarge, kGapX},
        CloseCase{"LabelOverThePage", false, [](TBaseLabelDlgXfer& x) { x.LabelHeight.SetValue(15.5); },
                  TBaseLabelDlg::kLabelTooLarge, kLabelWidth},
        // The size check comes before the radius check that would fail too.
        CloseCase{"WidthZeroReportsNoSizeFirst", false,
                  [](TBaseLabelDlgXfer& x) {
                    x.LabelWidth.SetValue(0);
                    x.RadiusX.SetValue(1);
                  },
                  TBaseLabelDlg::kNoLabelSize, kLabelWidth},
        CloseCase{"RadiusOfHalfTheWidthPasses", false, [](TBaseLabelDlgXfer& x) { x.RadiusX.SetValue(2.5); }, 0, 0},
        CloseCase{"RadiusOverHalfTheHeight", false, [](TBaseLabelDlgXfer& x) { x.RadiusY.SetValue(2.51); },
                  TBaseLabelDlg::kRadiusTooLarge, 0},
        // Two labels of 4 cm with a gap 5 label units too wide: automatic sizing accepts it...
        CloseCase{"AutomaticAcceptsFiveUnits", true,
                  [](TBaseLabelDlgXfer& x) {
                    x.Across = 2;
                    x.LabelWidth.SetValue(4.0);
                    x.GapX.SetValue(2.005);
                  },
                  0, 0},
        // ...sheets only one: three over the page fails.
        CloseCase{"SheetsAcceptOneUnit", false,
                  [](TBaseLabelDlgXfer& x) {
                    x.Across = 2;
                    x.LabelWidth.SetValue(4.0);
                    x.GapX.SetValue(2.003);
                  },
                  TBaseLabelDlg::kLabelsDoNotFit, 0}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The close writes the record into the label and its DEVMODE.
TEST_F(LabelSetupFixture, CloseWritesTheLabel) {
  open();
  TBaseLabelDlgXfer& x = xfer();
  x.Across = 2;
  x.LabelWidth = TUnit(TUnit::Cm, 4.0, 203);
  x.LabelHeight = TUnit(TUnit::Cm, 3.0, 203);
  x.GapX = TUnit(TUnit::Cm, 1.0, 203);
  dialog().Papers().Selection = 1;  // 100 x 50 mm
  ASSERT_TRUE(dialog().CanClose());
  EXPECT_EQ(label.GetSettings().WebX, 2);
  EXPECT_EQ(label.GetSettings().LabelSizeX, 4000);
  EXPECT_EQ(label.GetSettings().GapX, 1000);
  const DevMode& written = *label.GetPrinter().GetSetup().GetDevMode();
  EXPECT_EQ(written.paperWidth(), 1000);
  EXPECT_EQ(written.paperLength(), 500);
  EXPECT_EQ(written.paperSize(), dialog().PaperIds()[1]);
}

// The label's settings record, every numbered stream of its binary form one after the other.
QByteArray SettingsRecord(TLabel& label) {
  QByteArray record;
  for (const QByteArray& stream : recordforms::WriteStreams([&label](TIO& io) { label.GetSettings().Save(io, &label); }))
    record += QByteArray::number(stream.size()) + ':' + stream;
  return record;
}

TEST_F(LabelSetupFixture, CancelLeavesTheLabelAsItWas) {
  ShippedLabelPrinters shipped;
  open();
  const QByteArray record = SettingsRecord(label);
  const QByteArray devMode = label.GetPrinter().GetSetup().GetDevMode()->bytes();
  const TLabelSettings before = label.GetSettings();
  const short orientation = label.GetOrientation();
  ASSERT_TRUE(xfer().Printers.SelectString(QStringLiteral("Tandrel Thermal 300")));
  dialog().PrinterSelChanged();
  ASSERT_EQ(dialog().Printer().GetSetup().GetDeviceName(), QStringLiteral("Tandrel Thermal 300"));
  xfer().Across = 3;
  set(xfer().LabelWidth, 2000);
  xfer().Rotated = 1;
  dialog().CBRotatedClicked();
  dialog().RBLandscapeClicked();
  dialog().Papers().Selection = 2;
  dialog().PaperFormatsSelChange();
  dialog().UnitButtonClicked();
  setup.reset();  // the host closed with Cancel

  EXPECT_EQ(label.GetPrinter().GetSetup().GetDevMode()->bytes(), devMode);
  EXPECT_EQ(SettingsRecord(label), record);
  const TLabelSettings& after = label.GetSettings();
  EXPECT_EQ(after.WebX, before.WebX);
  EXPECT_EQ(after.LabelSizeX, before.LabelSizeX);
  EXPECT_EQ(after.LabelDimensions, before.LabelDimensions);
  EXPECT_EQ(std::memcmp(&after.ULabelSizeX, &before.ULabelSizeX, sizeof(TUnit)), 0);
  EXPECT_EQ(std::memcmp(&after.UPaperSizeX, &before.UPaperSizeX, sizeof(TUnit)), 0);
  EXPECT_EQ(label.GetOrientation(), orientation);
}

TEST_F(LabelSetupFixture, LockedLabelKeepsItsControlsDisabled) {
  open({}, [this] { label.GetSettings().bDesignLocked = true; });
  for (int page : {0, 1, 2, 3, 4}) {
    setup->host.page = page;
    dialog().ChangeProperty();
    for (int id : {kDefaultPrinter, kUnitButton, kPrinterSetup, kAutomatic, kSheets, kPageHeight, kPageWidth, kPaperList,
                   kGapX, kGapY, kAcross, kDown, kLabelWidth, kLabelHeight, kLeftMargin, kRightMargin, kTopMargin,
                   kBottomMargin, kRadiusX, kRadiusY, kPrinterList, kPortrait, kLandscape, kStockType, kStockName,
                   kLinked, kBothSides})
      EXPECT_FALSE(dialog().View(id).enabled) << "control " << id << " on page " << page;
  }
}

// --- Printer and paper -----------------------------------------------------------------------------

TEST_F(LabelSetupFixture, PaperSizesSnapToTheStandard) {
  open({{"Paper/Paper1", "A4|2099|2971|9"}, {"Paper/Paper2", "Near Letter|2150|2780|1"}});
  EXPECT_EQ(dialog().PaperSizeList()[0], QSize(2100, 2970));
  // 9 and 14 tenths off the letter size: the width snaps, the length stays.
  EXPECT_EQ(dialog().PaperSizeList()[1], QSize(2159, 2780));
  EXPECT_EQ(xfer().PageWidth.GetIntValue(), 21000);
  EXPECT_EQ(xfer().PageHeight.GetIntValue(), 29700);
}

TEST_F(LabelSetupFixture, LandscapePageSwapsUnlessTheDriverTwistsIt) {
  for (const char* twisted : {"0", "1"}) {
    SCOPED_TRACE(twisted);
    // The label learns of the twisted page when it binds to the printer in landscape.
    open({{"Paper/Twisted", twisted}}, [this] {
      label.GetPrinter().GetSetup().GetDevMode()->setOrientation(DevMode::DMORIENT_LANDSCAPE);
      label.ChangePrinter(false, false, true);
    });
    EXPECT_TRUE(dialog().IsLandscape());
    const bool keeps = QByteArray(twisted) == "1";
    EXPECT_EQ(xfer().PageWidth.GetIntValue(), keeps ? 10000 : 15000);
    EXPECT_EQ(xfer().PageHeight.GetIntValue(), keeps ? 15000 : 10000);
  }
}

TEST_F(LabelSetupFixture, DefaultPrinterBoxLocksThePrinterChoice) {
  open();
  xfer().Merge = 1;
  xfer().DefaultPrinter = 1;
  dialog().CBDefaultClicked();
  EXPECT_FALSE(dialog().View(kPrinterList).enabled);
  EXPECT_FALSE(dialog().View(kPrinterSetup).enabled);
  EXPECT_FALSE(dialog().View(kMerge).enabled);
  EXPECT_EQ(xfer().Merge, 0);
  EXPECT_EQ(xfer().Keep, 1);
  ASSERT_TRUE(dialog().CanClose());
  EXPECT_FALSE(label.GetSettings().bMergeDevMode);
  EXPECT_TRUE(label.GetSettings().bUseDefaultPrinter);
}

// The printer's properties dialog of a test: widens the paper by some tenths of a millimetre, or
// is cancelled.
class WideningDialog : public PrinterPropertiesDialog {
public:
  explicit WideningDialog(int tenths) : tenths_(tenths) {}
  bool Edit(HWND, DevMode& devMode, const QString&) override {
    if (tenths_ < 0)
      return false;
    devMode.setPaperWidth(devMode.paperWidth() + tenths_);
    return true;
  }

private:
  int tenths_;
};

TEST_F(LabelSetupFixture, PrinterDialogChangesTheLabelOnlyBeyondATolerance) {
  struct Case {
    int tenths;
    int32_t labelWidth;
  };
  for (const Case& c : {Case{-1, 4000}, Case{2, 4000}, Case{3, 10030}}) {
    SCOPED_TRACE(c.tenths);
    open();
    set(xfer().LabelWidth, 4000);
    WideningDialog properties(c.tenths);
    InstallPrinterPropertiesDialog(&properties);
    dialog().PrintSetupClicked();
    InstallPrinterPropertiesDialog(nullptr);
    EXPECT_EQ(xfer().LabelWidth.GetIntValue(), c.labelWidth);
  }
}

TEST_F(LabelSetupFixture, WithoutAPropertiesDialogTheDevModeStays) {
  open();
  const QByteArray before = dialog().Printer().GetSetup().GetDevMode()->bytes();
  DevMode edited = *dialog().Printer().GetSetup().GetDevMode();
  EXPECT_FALSE(SetupCXPrinter(0, edited, QString::fromLatin1(kPrinter)));
  EXPECT_EQ(edited.bytes(), before);
}

TEST_F(LabelSetupFixture, DriverWithoutPapersOrExtents) {
  open({{"Paper/Listed", "0"}});
  ASSERT_EQ(dialog().Papers().GetCount(), 1);
  EXPECT_EQ(dialog().Papers().Strings[0], QStringLiteral("Custom"));
  EXPECT_EQ(dialog().PaperSizeList()[0], QSize(1000, 1500));
  EXPECT_EQ(dialog().MinExtent(), QSize(100, 100));
  EXPECT_EQ(dialog().MaxExtent(), QSize(14140, 14140));
  EXPECT_DOUBLE_EQ(dialog().View(kPageWidth).rangeMax, 141.4);
}

// A user-defined paper (code 256, a name without capitals) on a second printer.
// The code the virtual printer gives its second paper.
constexpr int kWidePaper = PaperSizes::DMPAPER_USER + 2;
const QMap<QString, QString> kUserPaper = {{"Printer/Name", "Tandrel User Paper"},
                                           {"Paper/Paper1", "user size|800|400|256"},
                                           {"Paper/Paper2", "Wide|2000|3000"},
                                           {"Paper/Paper3", "none|0|0"},
                                           {"Paper/Paper4", "none|0|0"},
                                           {"Paper/MinWidth", "800"},
                                           {"Paper/MinLength", "400"},
                                           {"Paper/MaxWidth", "2000"},
                                           {"Paper/MaxLength", "3000"}};

TEST_F(LabelSetupFixture, UserPaperPrinterTurnsAutomaticSizingOn) {
  ShippedLabelPrinters shipped;
  open(kUserPaper, [this] {
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 300"));
    label.ChangePrinter(false, false, true);
  });
  dialog().SetFirstSetup(true);
  EXPECT_EQ(xfer().Automatic, 0);
  ASSERT_TRUE(xfer().Printers.SelectString(QStringLiteral("Tandrel User Paper")));
  dialog().PrinterSelChanged();
  EXPECT_EQ(dialog().Printer().GetSetup().GetDeviceName(), QStringLiteral("Tandrel User Paper"));
  EXPECT_EQ(dialog().PaperIds()[0], 256);
  EXPECT_EQ(xfer().Automatic, 1);
  EXPECT_EQ(xfer().Sheets, 0);
  EXPECT_TRUE(dialog().View(kAutomatic).enabled);
}

// A close onto a maker's user-defined paper asks the label for a custom size (one label, no
// gaps, the page made the label's) only when the printer changed.
TEST_F(LabelSetupFixture, CustomSizeOnlyForAChangedPrinter) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed);
    setup.reset();
    printer.reset();  // its sources go with it: the shipped printers come after
    ShippedLabelPrinters shipped;
    open(kUserPaper, [this, changed] {
      if (changed) {
        label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 300"));
      } else {
        label.GetPrinter().GetSetup().GetDevMode()->setPaperSize(kWidePaper);
      }
      label.ChangePrinter(false, false, true);
    });
    if (changed) {
      dialog().SetFirstSetup(true);
      ASSERT_TRUE(xfer().Printers.SelectString(QStringLiteral("Tandrel User Paper")));
      dialog().PrinterSelChanged();
    } else {
      dialog().Printer().GetSetup().GetDevMode()->setPaperSize(PaperSizes::DMPAPER_USER);
    }
    xfer().Across = 2;
    xfer().Down = 1;
    for (TUnit* zero : {&xfer().GapX, &xfer().GapY, &xfer().LeftMargin, &xfer().RightMargin, &xfer().TopMargin,
                        &xfer().BottomMargin, &xfer().RadiusX, &xfer().RadiusY})
      set(*zero, 0);
    set(xfer().LabelWidth, 2000);
    set(xfer().LabelHeight, 2000);
    ASSERT_TRUE(dialog().CanClose()) << testing::PrintToString(reported());
    EXPECT_EQ(label.GetSettings().WebX, changed ? 1 : 2);
  }
}

TEST_F(LabelSetupFixture, UnknownPrinterBringsTheOldOneBack) {
  open();
  xfer().Printers.AddString(QStringLiteral("No Such Printer"), 0, true);
  dialog().PrinterSelChanged();
  EXPECT_EQ(reported(), std::vector<int>{TVoraPrinter::kUnknownPrinter});
  EXPECT_EQ(dialog().Printer().GetSetup().GetDeviceName(), QString::fromLatin1(kPrinter));
  EXPECT_EQ(xfer().Printers.GetSelString(), QString::fromLatin1(kPrinter));
}

// Automatic sizing on the user paper: the page follows the labels within the printer's extents
// (here 800 x 400 to 2000 x 3000), and the gap edit gets the widest gap that still fits.
TEST_F(LabelSetupFixture, UserPaperFollowsTheLabelsWithinTheExtents) {
  open(kUserPaper);
  ASSERT_EQ(dialog().Papers().GetSelItemData(), 256);
  xfer().Automatic = 1;
  xfer().Sheets = 0;
  xfer().Across = 3;
  xfer().Down = 1;
  set(xfer().LabelWidth, 5000);
  set(xfer().LabelHeight, 3000);
  set(xfer().GapX, 200);
  for (TUnit* zero : {&xfer().LeftMargin, &xfer().RightMargin, &xfer().TopMargin, &xfer().BottomMargin})
    set(*zero, 0);
  dialog().LabelDimChanged();
  EXPECT_EQ(xfer().PageWidth.GetIntValue(), 15400);
  EXPECT_EQ(xfer().PageHeight.GetIntValue(), 4000);  // raised to the smallest extent
  EXPECT_TRUE(dialog().DoesNotFit());
  // (20000 - 0 - 3 x 5000) / 2 = 2500 label units, in centimetres.
  EXPECT_DOUBLE_EQ(dialog().View(kGapX).rangeMax, 2.5);

  set(xfer().LabelHeight, 5000);
  set(xfer().LabelWidth, 8000);
  dialog().LabelDimChanged();
  EXPECT_EQ(xfer().PageWidth.GetIntValue(), 20000);  // clamped to the largest
  EXPECT_TRUE(dialog().DoesNotFit());

  // Landscape exchanges the layout and the extents: three labels down with two gaps of 200 are at
  // most (20000 - 2 x 200) / 3 high, a single one across as wide as the largest page, in centimetres.
  set(xfer().LabelWidth, 5000);
  set(xfer().GapX, 200);
  xfer().Across = 3;
  dialog().RBLandscapeClicked();
  EXPECT_TRUE(dialog().IsLandscape());
  EXPECT_EQ(xfer().Down, 3);
  EXPECT_DOUBLE_EQ(dialog().View(kLabelHeight).rangeMax, 6.533);
  EXPECT_DOUBLE_EQ(dialog().View(kLabelWidth).rangeMax, 30.0);
}

TEST_F(LabelSetupFixture, LandscapePaperMakesTheLabelAsWideAsThePaperIsLong) {
  open({}, [this] { label.GetPrinter().GetSetup().GetDevMode()->setOrientation(DevMode::DMORIENT_LANDSCAPE); });
  dialog().Papers().Selection = 1;  // 100 x 50 mm
  dialog().PaperFormatsSelChange();
  EXPECT_EQ(xfer().LabelWidth.GetIntValue(), 5000);
  EXPECT_EQ(xfer().LabelHeight.GetIntValue(), 10000);
}

TEST_F(LabelSetupFixture, RotationLandsWhereTheDriverReadsIt) {
  open({{"Parameters/Param8", "291|2|1|0|"}});
  EXPECT_TRUE(dialog().HasNullLayout());
  EXPECT_EQ(dialog().NullLayoutValue(), 1);
  xfer().Rotated = 1;
  dialog().CBRotatedClicked();
  EXPECT_EQ(dialog().RotatedValue(), 1);
  TVoraPrintDC dc(dialog().Printer().GetSetup());
  EXPECT_EQ(label.GetSupervisor().GetVDMParamValue(dc, dialog().Printer(), 304), 1);
}

// A real CUPS queue (a private server's PDF printer): its papers at their standard sizes, its
// extents and margins, and a page that follows the chosen paper.
TEST_F(LabelSetupFixture, CupsQueue) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  Spooler::clearSources();
  Spooler::addSource(std::make_shared<CupsPrinters>());
  label.GetPrinter().SetVoraPrinter(privatecups::kPrinter);
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelDimensions = TUnit::Cm;
  label.GetSettings().SetUnits(&label);
  setup = std::make_unique<LabelSetup>();
  dialog().SetLabel(&label);
  dialog().SetupWindow();

  EXPECT_FALSE(dialog().Printer().GetVoraMode());
  ASSERT_GT(dialog().Papers().GetCount(), 1);
  ASSERT_TRUE(dialog().Papers().HasSelection());
  for (size_t i = 0; i < dialog().PaperIds().size(); ++i) {
    const int id = dialog().PaperIds()[i];
    EXPECT_GT(dialog().PaperSizeList()[i].width(), 0) << id;
    if (id >= 1 && id <= 40) {
      const QSize standard = TVoraPrinter::StandardPaperSize(id);
      const QSize listed = dialog().PaperSizeList()[i];
      if (std::abs(listed.width() - standard.width()) <= 10 && std::abs(listed.height() - standard.height()) <= 10) {
        EXPECT_EQ(listed, standard) << id;
      }
    }
  }
  EXPECT_GT(dialog().MinExtent().width(), 0);
  EXPECT_GE(dialog().MaxExtent().width(), dialog().MinExtent().width());
  EXPECT_GE(dialog().MaxExtent().height(), dialog().MinExtent().height());
  EXPECT_GE(dialog().NonPrintableLeftTop().x(), 0);
  EXPECT_GE(dialog().NonPrintableRightBottom().y(), 0);
  const QSize paper = dialog().PaperSizeList()[static_cast<size_t>(dialog().Papers().Selection)];
  EXPECT_EQ(xfer().PageWidth.GetIntValue(), TBaseLabelDlg::PaperToLabelUnits(paper.width()));
  EXPECT_EQ(xfer().PageHeight.GetIntValue(), TBaseLabelDlg::PaperToLabelUnits(paper.height()));
  // Not a user-defined paper: sheets, and the page is not edited.
  EXPECT_EQ(xfer().Sheets, 1);
  EXPECT_FALSE(dialog().View(kPageWidth).enabled);
  // The queue names its papers "..._borderless" at sizes a point off: A4 and Letter are known, the
  // queue's default A4 is chosen, and three labels of 70 mm fill its width.
  const std::vector<int>& ids = dialog().PaperIds();
  EXPECT_NE(std::find(ids.begin(), ids.end(), PaperSizes::DMPAPER_LETTER), ids.end());
  ASSERT_EQ(ids[static_cast<size_t>(dialog().Papers().Selection)], PaperSizes::DMPAPER_A4);
  EXPECT_DOUBLE_EQ(xfer().PageWidth.GetValue(), 21.0);
  TBaseLabelDlgXfer& x = xfer();
  x.Across = 3;
  x.Down = 4;
  x.LabelWidth.SetValue(7.0);
  x.LabelHeight.SetValue(7.0);
  for (TUnit* zero : {&x.GapX, &x.GapY, &x.LeftMargin, &x.RightMargin, &x.TopMargin, &x.BottomMargin})
    zero->SetValue(0);
  EXPECT_TRUE(dialog().CanClose()) << (reported().empty() ? 0 : reported().front());
  setup.reset();
}

// The preview: a page of 100 x 50 mm in a 200 x 200 picture is a band over rows 50 to 149, and
// labels that do not fit are crossed out in red.
TEST_F(LabelSetupFixture, PreviewCentresThePageAndCrossesOutWhatDoesNotFit) {
  open();
  dialog().SetPreviewSize(QSize(200, 200));
  xfer().Across = xfer().Down = 1;
  for (TUnit* zero : {&xfer().GapX, &xfer().GapY, &xfer().LeftMargin, &xfer().RightMargin, &xfer().TopMargin,
                      &xfer().BottomMargin})
    set(*zero, 0);
  set(xfer().LabelWidth, 10000);
  set(xfer().LabelHeight, 5000);
  dialog().Papers().Selection = 1;
  dialog().UpdatePaperFormats();
  dialog().LabelDimChanged();
  ASSERT_FALSE(dialog().DoesNotFit());
  QImage picture = dialog().PreviewImage();
  ASSERT_EQ(picture.size(), QSize(200, 200));
  auto litIn = [&picture](int row) {
    int lit = 0;
    for (int x = 0; x < picture.width(); ++x)
      lit += (picture.pixel(x, row) & RGB_MASK) != 0 ? 1 : 0;
    return lit;
  };
  for (int row : {0, 49, 150, 199})
    EXPECT_EQ(litIn(row), 0) << row;
  for (int row : {51, 100, 148})
    EXPECT_GT(litIn(row), 0) << row;

  set(xfer().LabelWidth, 12000);
  dialog().LabelDimChanged();
  ASSERT_TRUE(dialog().DoesNotFit());
  picture = dialog().PreviewImage();
  for (const QPoint at : {QPoint(0, 0), QPoint(100, 100), QPoint(150, 150), QPoint(50, 150), QPoint(150, 50)})
    EXPECT_EQ(picture.pixel(at) & RGB_MASK, qRgb(255, 0, 0) & RGB_MASK) << at.x() << "," << at.y();
}

// A driver's offset is written only when the whole word lies inside the private part.
TEST_F(LabelSetupFixture, PrivateWordOutsideThePrivatePartLeavesTheBlock) {
  open();
  const DevMode original = *dialog().Printer().GetSetup().GetDevMode();
  const int extra = original.dmDriverExtra();
  for (int d : {0, -2, 1, extra + 1, extra + 200, 40000}) {
    DevMode copy = original;
    EXPECT_FALSE(SetPrivateWord(copy, d, 0x5A5A)) << d;
    EXPECT_EQ(copy.bytes(), original.bytes()) << d;
  }
  DevMode copy = original;
  EXPECT_TRUE(SetPrivateWord(copy, extra, 7));
  EXPECT_EQ(copy.i16(copy.dmSize()), 7);
  EXPECT_TRUE(SetPrivateWord(copy, 2, 9));
  EXPECT_EQ(copy.i16(copy.end() - 2), 9);
}

}  // namespace
