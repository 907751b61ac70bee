// Binding a label to its printer: the page taken from the printer or from the label's own DEVMODE,
// the label's geometry held to the page, the custom-size requests, the marker line, the objects
// adapted, and the problems collected on the way reported once.
#include "core/ProgramMode.h"
#include "core/TDeskTop.h"
#include "label/LabelBars.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "platform/TColor.h"
#include "platform/TXOwl.h"
#include "label/TRFIDTag.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "storage/TCommonViewData.h"
#include "support/BarcodeLabel.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/TextFixture.h"
#include "support/ViewWindows.h"
#include "variables/TFormat.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr const char* kPrinter = "Tandrel Thermal 203";

class PrinterBinding : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    use();
  }
  void TearDown() override {
    DeskTop.bCreateLineMarker = false;
    printer.reset();
    ObjectFixture::TearDown();
  }

  // The label's printer object on a printer of the shipped 203-dpi profile with those changes.
  void use(const QMap<QString, QString>& changes = {}) {
    printer.reset();
    printer = std::make_unique<LabelPrinter>(changes);
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kPrinter));
  }
  DevMode& devMode() { return *label.GetPrinter().GetSetup().GetDevMode(); }
  TLabelSettings& settings() { return label.GetSettings(); }
  // Binds the label once as a new label, then treats it as one that exists.
  void bindExisting() {
    label.ChangePrinter(false, false, true);
    label.SetNewLabel(false);
  }

  std::unique_ptr<LabelPrinter> printer;
};

TEST_F(PrinterBinding, PageOfTheDefaultPaperAtThePrinterResolution) {
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetResX(), 203);
  ASSERT_TRUE(label.GetPrnDC());
  EXPECT_TRUE(label.GetSupervisor().IsVoraPrinter());
  EXPECT_EQ(label.GetSupervisor().GetPrinter(), &label.GetPrinter());
  // 100 x 150 mm; the physical page is raised to the paper, the printable width snapped to it.
  EXPECT_EQ(settings().PaperSizeX, 10000);
  EXPECT_EQ(settings().PaperSizeY, 15000);
  EXPECT_EQ(settings().PhysPageSizeX, 10000);
  EXPECT_EQ(settings().PhysPageSizeY, 15000);
  EXPECT_EQ(settings().PageSizeX, 10000);
  // A new label takes the whole page.
  EXPECT_EQ(settings().LabelSizeX, 10000);
  EXPECT_EQ(settings().LabelSizeY, 15000);
  EXPECT_FALSE(label.IsNewLabel());
}

// Without a defined printer the label is laid out on the DEVMODE it carries; a paper of 0 x 0 gives
// the settings' paper, and a label of no size still has one label across and down.
TEST_F(PrinterBinding, UndefinedPrinterLaysOutOnTheLabelsOwnDevMode) {
  label.SetNotDefined(true);
  devMode().setPaperWidth(0);
  devMode().setPaperLength(0);
  settings().PaperSizeX = 5000;
  settings().PaperSizeY = 3000;
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetSupervisor().GetPrinter(), nullptr);
  EXPECT_FALSE(label.GetSupervisor().IsVoraPrinter());
  EXPECT_EQ(settings().PhysPageSizeX, 5000);
  EXPECT_EQ(settings().PhysPageSizeY, 3000);
  EXPECT_EQ(settings().PageSizeX, 5000);
  EXPECT_EQ(settings().LabelSizeX, 5000);

  TLabel empty;
  empty.SetNotDefined(true);
  empty.GetPrinter().GetSetup().GetDevMode()->setPaperWidth(0);
  empty.GetPrinter().GetSetup().GetDevMode()->setPaperLength(0);
  empty.GetSettings().WebX = empty.GetSettings().WebY = -1;
  empty.ChangePrinter(false, false, true);
  EXPECT_EQ(empty.GetSettings().LabelSizeX, 0);
  EXPECT_EQ(empty.GetSettings().WebX, 1);
  EXPECT_EQ(empty.GetSettings().WebY, 1);
}

TEST_F(PrinterBinding, CustomPaperWithoutSizeTakesThePrintersPage) {
  devMode().setPaperSize(256);
  devMode().setPaperWidth(0);
  devMode().setPaperLength(1);
  label.ChangePrinter(false, false, true);
  // HORZSIZE and VERTSIZE of the default paper's page: 99 x 149 mm.
  EXPECT_EQ(devMode().paperWidth(), 990);
  EXPECT_EQ(devMode().paperLength(), 1490);
  EXPECT_EQ(settings().PaperSizeX, 9900);
  EXPECT_EQ(settings().PaperSizeY, 14900);
}

struct PaperCase {
  const char* name;
  QMap<QString, QString> profile;
  bool landscape;
  int paperCode;
  int width;  // 0.1 mm
  bool twisted;
  int32_t paperX;  // expected, label units; 0: below 11000
};

class BoundPaperSizes : public PrinterBinding, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(BoundPaperSizes, TakeThePaperAsTheDriverReportsIt) {
  const PaperCase& c = GetParam();
  use(c.profile);
  devMode().setOrientation(c.landscape ? DevMode::DMORIENT_LANDSCAPE : DevMode::DMORIENT_PORTRAIT);
  devMode().setPaperSize(c.paperCode);
  devMode().setPaperWidth(c.width);
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetPrinter().HasTwistedPageSize(), c.twisted);
  if (c.paperX) {
    EXPECT_EQ(settings().PaperSizeX, c.paperX);
  } else {
    EXPECT_LT(settings().PaperSizeX, 11000);
  }
  EXPECT_GE(settings().PhysPageSizeX, settings().PaperSizeX);
}

INSTANTIATE_TEST_SUITE_P(
    Binding, BoundPaperSizes,
    ::testing::Values(PaperCase{"Landscape", {}, true, 257, 1000, false, 15000},
                      PaperCase{"LandscapeTwisted", {{"Paper/Twisted", "1"}}, true, 257, 1000, true, 10000},
                      // 120 mm is wider than the printer's 108: code 68 takes the physical page.
                      PaperCase{"Code68", {}, false, 68, 1200, false, 0},
                      PaperCase{"Code69", {}, false, 69, 1200, false, 12000}),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
  const char* name;
  int32_t labelX;  // relative to the physical width when relative, else absolute
  bool relative;
  int webX;
  int32_t expectedLabelX;  // relative likewise
  int expectedWebX;
};

class LabelFit : public PrinterBinding, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LabelFit, ExistingLabelIsHeldToThePage) {
  const FitCase& c = GetParam();
  bindExisting();
  settings().bSheetLayout = true;
  const int32_t physical = settings().PhysPageSizeX;
  settings().LabelSizeX = c.relative ? physical + c.labelX : c.labelX;
  settings().GapX = 200;
  settings().WebX = c.webX;
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(settings().LabelSizeX, c.relative ? physical + c.expectedLabelX : c.expectedLabelX);
  EXPECT_EQ(settings().WebX, c.expectedWebX);
}

INSTANTIATE_TEST_SUITE_P(Binding, LabelFit,
                         ::testing::Values(FitCase{"ThreeAcrossStepToTwo", 4000, false, 3, 4000, 2},
                                           FitCase{"ThreeAcrossStepToOne", 6000, false, 3, 6000, 1},
                                           FitCase{"ElevenUnitsTooWideIsCut", 11, true, 1, 0, 1},
                                           FitCase{"TenUnitsTooWideIsKept", 10, true, 1, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A multiband page is the bands end to end less their overlaps; without sheet layout the label
// writes one band's page back into the DEVMODE, so that binding again gives the same page.
TEST_F(PrinterBinding, MultibandPageIsTheBandsLessTheirOverlaps) {
  bindExisting();
  settings().bSheetLayout = false;
  settings().bMultiband = true;
  settings().nBands = 3;
  settings().Overlap = 100;
  for (int binding = 0; binding < 2; ++binding) {
    label.ChangePrinter(false, false, true);
    EXPECT_EQ(settings().PhysPageSizeX, 3 * 10000 - 2 * 100);
    EXPECT_EQ(settings().PageSizeX, settings().PhysPageSizeX);
    EXPECT_EQ(devMode().paperWidth(), 1000);
  }
}

TEST_F(PrinterBinding, CustomSizeToStandardFormMovesTheLabelToThePrintingOffset) {
  bindExisting();
  settings().bSheetLayout = true;
  settings().LabelSizeX = 7000;
  settings().LabelOffsetX = settings().LabelOffsetY = 500;
  label.RequestCustomSize(TLabel::kCustomToStandard);
  label.ChangePrinter(true, false, true);
  EXPECT_EQ(settings().LabelOffsetX, settings().PageOffsetX);
  EXPECT_EQ(settings().LabelOffsetY, settings().PageOffsetY);
  EXPECT_EQ(settings().LabelSizeX, 7000);
  EXPECT_FALSE(label.IsCustomSizeRequested(TLabel::kCustomToStandard));
}

TEST_F(PrinterBinding, StandardFormToCustomSizeMakesThePageOneLabel) {
  bindExisting();
  settings().bSheetLayout = true;
  settings().LabelSizeX = 5000;
  settings().WebX = 2;
  settings().GapX = 100;
  settings().LabelOffsetX = 300;
  label.RequestCustomSize(TLabel::kStandardToCustom);
  label.RequestCustomSize(TLabel::kCustomToCustom);
  label.ChangePrinter(true, false, true);
  EXPECT_EQ(settings().WebX, 1);
  EXPECT_EQ(settings().GapX, 0);
  EXPECT_EQ(settings().LabelOffsetX, 0);
  EXPECT_EQ(settings().PaperSizeX, 5000);
  EXPECT_FALSE(settings().bSheetLayout);
  EXPECT_FALSE(label.IsCustomSizeRequested(TLabel::kStandardToCustom));
  EXPECT_FALSE(label.IsCustomSizeRequested(TLabel::kCustomToCustom));
}

// A printer of the maker that refuses custom sizes: no sheet layout, and a label without header or
// tail goes back to one part; one that takes them keeps its parts (a back side).
TEST_F(PrinterBinding, LabelPartsAreResetOnlyWhereCustomSizesAreRefused) {
  settings().nLabelParts = 2;
  settings().CurrentPart = 2;
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(settings().nLabelParts, 2);

  use({{"Paper/Paper1", "A6|1050|1480|70"},
       {"Paper/Paper2", "A5|1480|2100|11"},
       {"Paper/Paper3", "Letter|2159|2794|1"},
       {"Paper/Paper4", "Legal|2159|3556|5"}});
  ASSERT_FALSE(label.GetPrinter().AllowCustomSize());
  settings().bSheetLayout = true;
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(settings().nLabelParts, 1);
  EXPECT_EQ(settings().CurrentPart, 1);
  EXPECT_FALSE(settings().bSheetLayout);
}

struct MarkerCase {
  const char* name;
  bool preference;
  bool newLabel;
  bool marker;
};

class MarkerLine : public PrinterBinding, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(MarkerLine, OnlyANewLabelWithThePreferenceGetsOne) {
  const MarkerCase& c = GetParam();
  DeskTop.bCreateLineMarker = c.preference;
  label.SetNewLabel(c.newLabel);
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.HasMarkerLine(), c.marker);
  TObject* line = label.FindObject(QByteArray(TLabel::kMarkerLineName));
  ASSERT_EQ(line != nullptr, c.marker);
  if (!line)
    return;
  EXPECT_TRUE(line->bMarkerLine);
  EXPECT_EQ(line->Kind, TObject::KindLine);
  // Portrait, no null layout: along the far edge, "LineXOffset" from it, "LineThickness" thick.
  EXPECT_EQ(line->Rect.top, settings().LabelSizeY - DeskTop.nLineXOffset - DeskTop.nLineThickness);
  EXPECT_EQ(line->Rect.Height(), DeskTop.nLineThickness);
  EXPECT_EQ(line->Rect.Width(), settings().LabelSizeX);

  // It follows the label's size.
  settings().LabelSizeY = 9000;
  label.UpdateMarkerLineSize();
  EXPECT_EQ(line->Rect.top, 9000 - DeskTop.nLineXOffset - DeskTop.nLineThickness);
}

INSTANTIATE_TEST_SUITE_P(Binding, MarkerLine,
                         ::testing::Values(MarkerCase{"PreferenceOff", false, true, false},
                                           MarkerCase{"NewLabel", true, true, true},
                                           MarkerCase{"ExistingLabel", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An object that reports problems while it adapts to a printer, as parts of the label do.
class ComplainingObject : public TObject {
public:
  ComplainingObject(TLabel* label, int id, int errors) : TObject(label, id), errors_(errors) {}
  void ChangePrinter() override {
    for (int i = 0; i < errors_; ++i)
      GetLabel()->AddPrinterChangeError(5511 + i % 3);
    GetLabel()->AddPrinterChangeMessage(TVoraContents("tag type missing"));
  }

private:
  int errors_;
};

TEST_F(PrinterBinding, CollectedErrorsAreReportedOnceAndBounded) {
  label.AttachObject(new ComplainingObject(&label, label.IncObjectCount(), 14));
  label.ChangePrinter(false, false, true);
  EXPECT_TRUE(reports.empty()) << "nothing is reported when quiet";
  EXPECT_EQ(label.GetPrinterChangeErrorCount(), TLabel::kMaxPrinterChangeErrors);

  label.ChangePrinter(false, false, false);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kPrinterChangeErrors);
  EXPECT_EQ(reports[0].details.count(QStringLiteral("551")), TLabel::kMaxPrinterChangeErrors);
  EXPECT_TRUE(reports[0].details.contains(QStringLiteral("tag type missing")));

  // Under pure automation the binding is always quiet.
  reports.clear();
  bRealAutomation = true;
  label.ChangePrinter(false, false, false);
  bRealAutomation = false;
  EXPECT_TRUE(reports.empty());
}

// The label's RFID tag checked against the new printer: each problem is reported with the other
// printer-change errors, and the tag is kept as it was.
struct RFIDAdaptCase {
  const char* name;
  QMap<QString, QString> profile;
  int tagID;
  std::vector<int32_t> fieldTypes;  // the tag's data fields
  bool readStore;
  std::vector<int> errors;
};

class RFIDTagOnNewPrinter : public PrinterBinding, public ::testing::WithParamInterface<RFIDAdaptCase> {};

const QString kRFIDFieldTypes1 = QStringLiteral("1|EPC|6|2|2");
const QString kRFIDFieldTypes2 = QStringLiteral("4|User|32|2|0");

TEST_P(RFIDTagOnNewPrinter, ReportsWhatThePrinterLacks) {
  const RFIDAdaptCase& c = GetParam();
  use(c.profile);
  TRFIDTag& tag = label.GetRFIDTag();
  if (c.tagID != -1)
    tag.SetID(c.tagID, false);
  for (int32_t type : c.fieldTypes) {
    TRFIDTagData field;
    field.FieldTypeID = type;
    field.IsReadStoreRequired = c.readStore;
    tag.GetDataFields().push_back(field);
  }
  label.ChangePrinter(false, false, false);
  std::vector<int> reported;
  if (!reports.empty()) {
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].id, TLabel::kPrinterChangeErrors);
    static const QRegularExpression idLine(QStringLiteral("(?m)^(\\d+):"));
    for (auto m = idLine.globalMatch(reports[0].details); m.hasNext();)
      reported.push_back(m.next().captured(1).toInt());
  }
  EXPECT_EQ(reported, c.errors);
  EXPECT_EQ(tag.GetID(), c.tagID);
  EXPECT_EQ(tag.GetDataFields().size(), c.fieldTypes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RFIDTagOnNewPrinter,
    ::testing::Values(
        RFIDAdaptCase{"NoTag", {}, -1, {}, false, {}},
        RFIDAdaptCase{"PrinterWithoutEncoder", {}, 1, {0}, false, {TRFIDTag::kNoRFIDPrinter}},
        RFIDAdaptCase{"TagTypeNotOffered", {{"RFID/Tag1", "1|ISO|0x0184|28|4|0|"}}, 7, {0}, false,
                      {TRFIDTag::kTagTypeNotOffered}},
        RFIDAdaptCase{"SingleFieldMatches", {{"RFID/Tag1", "1|ISO|0x0184|28|4|0|"}}, 1, {0}, true, {}},
        RFIDAdaptCase{"FieldsDiffer",
                      {{"RFID/Tag1", "2|Gen2|0x0014|8|2|5|"}, {"RFID/Field1", kRFIDFieldTypes1},
                       {"RFID/Field2", kRFIDFieldTypes2}},
                      2, {0}, false, {TRFIDTag::kDataFieldsDiffer}},
        RFIDAdaptCase{"FieldListMatches",
                      {{"RFID/Tag1", "2|Gen2|0x0014|8|2|5|"}, {"RFID/Field1", kRFIDFieldTypes1},
                       {"RFID/Field2", kRFIDFieldTypes2}},
                      2, {1, 4}, true, {}},
        RFIDAdaptCase{"CannotReadBack", {{"RFID/Tag1", "1|Plain|0|28|4|0|"}}, 1, {0}, true,
                      {TRFIDTag::kCannotReadBack}},
        RFIDAdaptCase{"DiffersAndCannotReadBack",
                      {{"RFID/Tag1", "2|Gen2|0|8|2|4|"}, {"RFID/Field1", kRFIDFieldTypes2}}, 2, {1, 4}, true,
                      {TRFIDTag::kDataFieldsDiffer, TRFIDTag::kCannotReadBack}}),
    [](const auto& info) { return std::string(info.param.name); });

class CountingBars : public LabelBars {
public:
  void SelectionChanged(TLabel&) override {}
  void SetSelectedColor(TColor, bool) override {}
  void NeedUpdate() override { ++updates; }
  int updates = 0;
};

// A label shown in a view shows its printer and form, takes the default zoom once and again when
// the orientation changed, and has the frame's bars refreshed; a quiet binding does none of it.
class ShownLabel : public PrinterBinding {
protected:
  void SetUp() override {
    PrinterBinding::SetUp();
    viewData.SetChild(&child);
    label.SetViewData(&viewData);
    label.SetParentWindow(&view);
    InstallLabelBars(&bars);
    DeskTop.nDefaultZoom = TLabel::FitPage;
  }
  void TearDown() override {
    InstallLabelBars(nullptr);
    label.SetParentWindow(nullptr);
    label.SetViewData(nullptr);
    DeskTop.nDefaultZoom = 1;
    PrinterBinding::TearDown();
  }
  ViewWindow view{400, 300};
  ChildFrame child;
  TCommonViewData viewData;
  CountingBars bars;
};

TEST_F(ShownLabel, ShowsPrinterFormAndZoomUnlessQuiet) {
  settings().FormFileName = "Roll";
  label.ChangePrinter(false, false, true);
  EXPECT_TRUE(child.printer.isEmpty());
  EXPECT_TRUE(child.form.isEmpty());
  EXPECT_EQ(bars.updates, 0);
  EXPECT_FALSE(label.IsWorkplaceArranged());

  label.ChangePrinter(false, false, false);
  EXPECT_EQ(child.printer, QString::fromLatin1(kPrinter));
  EXPECT_EQ(child.form, QStringLiteral("Roll"));
  EXPECT_EQ(bars.updates, 1);
  EXPECT_TRUE(label.IsWorkplaceArranged());
  EXPECT_EQ(label.GetWorkArea(), TLabel::FitPage);
  const int fitted = label.GetZoomFactor();

  // Arranged once: a later binding keeps the user's zoom unless the orientation changed.
  label.Zoom(fitted * 2);
  label.ChangePrinter(false, false, false);
  EXPECT_EQ(label.GetZoomFactor(), fitted * 2);
  label.RequestNewZoom();
  label.ChangePrinter(false, false, true);
  EXPECT_TRUE(label.IsNewZoomRequested()) << "kept for the next shown binding";
  label.ChangePrinter(false, false, false);
  EXPECT_FALSE(label.IsNewZoomRequested());
  EXPECT_EQ(label.GetZoomFactor(), fitted);
}

class UnfitObjects : public BarcodeLabel {};

// A barcode whose contents the engine refuses cannot be laid out: it stays in the label, selected
// and in the drawing order, and is tried again at the next binding.
TEST_F(UnfitObjects, StayInTheLabelAndAreTriedAgain) {
  bindPrinter(QString::fromLatin1(kPrinter));
  TRectangle* box = addShape(TLRect(1000, 3000, 3000, 4000));
  TBarcode* barcode = addBarcode(7, QStringLiteral("400638133393"));
  label.Select(barcode, true);
  barcode->Contents = TVoraContents("ABC");

  label.ChangePrinter(false, false, true);
  EXPECT_TRUE(reports.empty()) << "quiet";
  EXPECT_EQ(barcode->Status, TObject::kStatusUnfit);
  label.ChangePrinter(false, false, false);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TLabel::kObjectsUnfit);
  EXPECT_EQ(label.FindObject(barcode->ID), barcode);
  EXPECT_EQ(label.GetSelectedObjects().size(), 1u);
  EXPECT_EQ(label.GetZOrder().size(), 2u);
  EXPECT_EQ(box->Status, TObject::kStatusValid);

  barcode->Contents = TVoraContents("400638133393");
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(barcode->Status, TObject::kStatusValid);
}

struct SampleCase {
  const char* name;
  std::vector<std::pair<int, int>> ranges;  // the format's characters
  const char* sample;
};

class SampleContents : public TextFixture, public ::testing::WithParamInterface<SampleCase> {
protected:
  void TearDown() override {
    std::erase(label.GetFormats(), &format);
    TextFixture::TearDown();
  }
  TFormat format;
};

// A text whose variable the label lacks shows sample characters of its format, as long as its
// contents, from the first letter the format's walk reaches.
TEST_P(SampleContents, ShowTheFormatsCharacters) {
  format.ID = 5;
  format.CharSet = CharacterSet::None();
  for (const auto& [first, last] : GetParam().ranges)
    for (int c = first; c <= last; ++c)
      format.CharSet.Add(c);
  label.GetFormats().push_back(&format);
  label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  TText* text = addText(TVoraContents("99999"));
  text->SetFormatID(5);
  text->StoredVarID = 10001;
  label.SetUnresolvedVariables(true);
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray(GetParam().sample));
}

INSTANTIATE_TEST_SUITE_P(Binding, SampleContents,
                         ::testing::Values(SampleCase{"DigitsAndCapitals", {{'0', '9'}, {'A', 'Z'}}, "ABCDE"},
                                           SampleCase{"SmallLetters", {{'a', 'z'}}, "abcde"},
                                           SampleCase{"DigitsOnly", {{'0', '9'}}, "12345"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VariantCase {
  const char* name;
  const char* slot;
  int printType;
  int storeVariant;
  int printTypeAfter;
  const char* slotAfter;
};

class StoreVariant : public PrinterBinding, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(StoreVariant, ComesFromTheDriversExportVariants) {
  const VariantCase& c = GetParam();
  // Variants 1 to 3 store and recall; of the two named alike the later is taken.
  use({{"Export/Variant1", "Form|2"},
       {"Export/Variant2", "Printer memory|1"},
       {"Export/Variant3", "Card|1"},
       {"Export/Variant4", "Card|3"}});
  label.SetPrintType(c.printType);
  label.SetPrintSlot(c.slot);
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetStoreVariant(), c.storeVariant);
  EXPECT_EQ(label.GetCurrentStoreVariant(), c.storeVariant);
  EXPECT_EQ(label.GetCurrentPrintType(), c.printTypeAfter);
  EXPECT_EQ(label.GetCurrentPrintSlot(), QByteArray(c.slotAfter));
}

INSTANTIATE_TEST_SUITE_P(Binding, StoreVariant,
                         ::testing::Values(VariantCase{"SlotNamesAVariant", "Card", 1, 3, 1, "Card"},
                                           VariantCase{"UnknownSlotTakesTheFirst", "Disk", 1, 1, 1, "Printer memory"},
                                           VariantCase{"NotStoringClearsTheSlot", "Card", 0, -1, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterBinding, WithoutAStoreVariantTheLabelPrintsPlainly) {
  use({{"Export/Variant1", "Form|2"}});
  label.SetPrintType(1);
  label.SetPrintSlot("Form");
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetStoreVariant(), -1);
  EXPECT_EQ(label.GetPrintType(), 0);
  EXPECT_EQ(label.GetCurrentPrintType(), 0);
  EXPECT_TRUE(label.GetPrintSlot().isEmpty());
}

TEST_F(PrinterBinding, SlotNamesAndVariantIndexesTranslateOverStoreVariantsOnly) {
  use({{"Export/Variant1", "Form|2"}, {"Export/Variant2", "Printer memory|1"}, {"Export/Variant3", "Card|1"}});
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.PrintSlotToPrintVariant("Card"), 2);
  EXPECT_EQ(label.PrintSlotToPrintVariant("Form"), -1);
  EXPECT_EQ(label.PrintSlotToPrintVariant("card"), -1);
  EXPECT_EQ(label.PrintVariantToPrintSlot(1), QByteArray("Printer memory"));
  EXPECT_TRUE(label.PrintVariantToPrintSlot(0).isEmpty());
  EXPECT_TRUE(label.PrintVariantToPrintSlot(3).isEmpty());
  EXPECT_TRUE(label.PrintVariantToPrintSlot(-1).isEmpty());
}

TEST_F(PrinterBinding, PrinterInErrorFallsBackToTheDefaultPrinter) {
  label.GetPrinter().SetPrinter(QStringLiteral("winspool"), QStringLiteral("No Such Printer"), QString());
  label.ChangePrinter(false, false, true);
  EXPECT_EQ(label.GetPrinter().GetSetup().GetDeviceName(), QString::fromLatin1(kPrinter));
  EXPECT_TRUE(label.GetPrnDC());

  Spooler::clearSources();
  label.GetPrinter().SetPrinter(QStringLiteral("winspool"), QStringLiteral("No Such Printer"), QString());
  try {
    label.ChangePrinter(false, false, true);
    FAIL() << "no default printer";
  } catch (const TXOwl& error) {
    EXPECT_EQ(error.Code(), TLabel::kNoDefaultPrinter);
  }
  EXPECT_FALSE(label.GetPrnDC());
}

}  // namespace
