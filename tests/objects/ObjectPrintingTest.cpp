// Objects in a printing cycle and as bitmaps sent to the virtual label printer.

#include "core/TDeskTop.h"
#include "objects/BitmapRecord.h"
#include "objects/TRectangle.h"
#include "printer/vdmProdQuery.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

#include <QRegularExpression>

namespace {

// --- Whether an object prints in a cycle ------------------------------------------------------

struct CycleCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores only.
  const char* name;
  // Runs after the object is attached and before the query, so a case states only how it differs
  // from a valid rectangle on the current page and front side.
  std::function<void(TLabel&, TObject&)> arrange;
  std::vector<vdmProdQuery> table;
  bool prints;
};

class PrintCycle : public ObjectFixture, public ::testing::WithParamInterface<CycleCase> {};

// Bit 0 lets objects with a variable print and bit 1 fixed ones, so 3 lets both through.
const std::vector<vdmProdQuery> kBoth = {{TObject::KindRectangle, 3}};

TEST_P(PrintCycle, DecidesByStatusPageSideAndTable) {
  // Some cases change this global preference; it is put back below so that later tests do not see
  // the change.
  const bool printInvalid = DeskTop.bPrintInvalidElements;
  TObject* object = add(TObject::KindRectangle, "Box");
  GetParam().arrange(label, *object);
  const std::vector<vdmProdQuery>& table = GetParam().table;
  EXPECT_EQ(object->ToBePrinted(table.data(), static_cast<int>(table.size())), GetParam().prints);
  DeskTop.bPrintInvalidElements = printInvalid;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCycle,
    ::testing::Values(
        CycleCase{"Valid", [](TLabel&, TObject&) {}, kBoth, true},
        CycleCase{"DoNotPrint", [](TLabel&, TObject& o) { o.Status = TObject::kStatusNotShowing; }, kBoth, false},
        CycleCase{"InvalidWithPreference", [](TLabel&, TObject& o) {
                    o.Status = TObject::kStatusInvalid;
                    DeskTop.bPrintInvalidElements = true;
                  }, kBoth, true},
        CycleCase{"InvalidWithoutPreference", [](TLabel&, TObject& o) {
                    o.Status = TObject::kStatusInvalid;
                    DeskTop.bPrintInvalidElements = false;
                  }, kBoth, false},
        CycleCase{"OtherPage", [](TLabel&, TObject& o) { o.PageNumber = 2; }, kBoth, false},
        // One label on the page: both sides print in the same cycle.
        CycleCase{"BackSideOfOneLabel", [](TLabel& l, TObject& o) {
                    l.SetDoubleSided(true);
                    o.Side = 1;
                  }, kBoth, true},
        CycleCase{"BackSideOfTwoAcross", [](TLabel& l, TObject& o) {
                    l.SetDoubleSided(true);
                    l.SetLabelsOnPage(2, 1);
                    o.Side = 1;
                  }, kBoth, false},
        CycleCase{"BackSideOfSingleSided", [](TLabel&, TObject& o) { o.Side = 1; }, kBoth, false},
        CycleCase{"EmptyWithoutDriverLeave", [](TLabel&, TObject& o) { o.Rect.right = o.Rect.left; }, kBoth, false},
        CycleCase{"KindNotInTable", [](TLabel&, TObject&) {}, {{TObject::KindText, 3}}, false},
        CycleCase{"FixedNeedsBit1", [](TLabel&, TObject&) {}, {{TObject::KindRectangle, 1}}, false},
        CycleCase{"VariableNeedsBit0", [](TLabel& l, TObject& o) {
                    // A linked variable is what moves the object from the fixed to the variable
                    // group, so mask 1, which failed above, passes here.
                    o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                  }, {{TObject::KindRectangle, 1}}, true},
        CycleCase{"VariableWithoutBit0", [](TLabel& l, TObject& o) {
                    o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                  }, {{TObject::KindRectangle, 2}}, false},
        // The first entry of the kind decides.
        CycleCase{"FirstEntryDecides", [](TLabel&, TObject&) {},
                  {{TObject::KindRectangle, 1}, {TObject::KindRectangle, 2}}, false}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectFixture, PicturesWaitWhileTheLabelGoesAsOnePicture) {
  TObject* picture = add(TObject::KindPicture, "Picture");
  const vdmProdQuery table[] = {{TObject::KindPicture, 3}};
  EXPECT_TRUE(picture->ToBePrinted(table, 1));
  // The table still allows pictures; the label's own switch overrules it.
  label.SetPrintsAsOnePicture(true);
  EXPECT_FALSE(picture->ToBePrinted(table, 1));
}

TEST_F(ObjectFixture, PageValuesAreMadeOnlyForObjectsWithAVariable) {
  TObject* fixed = add(TObject::KindText, "Fixed");
  TObject* linked = links::AddObject(label, links::AddVar(label, 10001, InputPrompted));
  fixed->SetupPageValues(4);
  linked->SetupPageValues(4);
  EXPECT_TRUE(fixed->PageValues.empty());
  // Four entries for the four pages, each index still -1 because no value has been made yet.
  EXPECT_EQ(linked->PageValues.size(), 4u);
  EXPECT_EQ(linked->PageValueIndex, std::vector<int>(4, -1));
  linked->SetupPageValues(0);
  EXPECT_TRUE(linked->PageValues.empty());
}

TEST(BitmapCoding, RowsAboveTwoMegabytesAreCodedWhenTheDriverTakesIt) {
  // 2 MB are 2097152 bytes, but 2097153 still goes uncoded; 2097154 is the first size that is
  // coded. The second argument must be 2 for it, as 1 and 3 both leave the rows plain.
  EXPECT_EQ(BitmapRecord::RowsCoding(2097153, 2), 0);
  EXPECT_EQ(BitmapRecord::RowsCoding(2097154, 2), 1);
  EXPECT_EQ(BitmapRecord::RowsCoding(2097154, 1), 0);
  EXPECT_EQ(BitmapRecord::RowsCoding(2097154, 3), 0);
}

// --- Objects sent as bitmaps ------------------------------------------------------------------

class PrintAsGraphics : public ObjectFixture {
protected:
  // A filled black rectangle over the label-unit rectangle.
  TRectangle* addBox(const TLRect& rect) {
    auto* box = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(),
                               false, false, false);
    box->FillStyle = TRectangle::kSolidFill;
    label.AttachObject(box);
    return box;
  }

  // Sends the object as a bitmap of its device rectangle on a page of its own.
  static void send(LabelPrinter& printer, TLabel& label, TObject& object) {
    // The object draws through the label's current transform, so the printer's is made current
    // first and the screen's again at the end. A failing ASSERT_GT leaves this helper at once but
    // not the calling test.
    label.SetCurrentXY(label.GetPrinterXY());
    const TRect area = label.GetPrinterXY().LPtoDP(object.Rect);
    ASSERT_GT(printer.dc().StartDoc(QStringLiteral("bitmap")), 0);
    ASSERT_GT(printer.dc().StartPage(), 0);
    // The element header places the bitmap.
    QByteArray header(110, '\0');
    ByteRecord h(header);
    // The first field repeats the length passed to SendEscape, and the next four give the same
    // device rectangle that PrintAsGraphics gets.
    h.setI16(0, 110);
    h.setI16(8, area.left), h.setI16(10, area.top), h.setI16(12, area.right), h.setI16(14, area.bottom);
    label.GetSupervisor().SendEscape(printer.dc(), 6095, 110, header.data(), nullptr, false);
    EXPECT_EQ(object.PrintAsGraphics(printer.dc(), area), 0);
    ASSERT_GT(printer.dc().EndPage(), 0);
    ASSERT_GT(printer.dc().EndDoc(), 0);
    label.SetCurrentXY(label.GetScreenXY());
  }
};

TEST_F(PrintAsGraphics, AMonochromeRowOf17DotsTakesFourBytes) {
  LabelPrinter printer;
  printer.bind(label);
  // At 203 dpi 1251 units fall on dot 100 (1251 x 203 / 2540 = 99.98) and 1464 on dot 117, which
  // makes 17; down the page 1251 to 1500 is 100 to 120, or 20 rows.
  TRectangle* box = addBox(TLRect(1251, 1251, 1464, 1500));  // 17 dots wide at 203 dpi
  send(printer, label, *box);
  const QStringList sent = printer.logOf(6116);
  ASSERT_EQ(sent.size(), 1);
  // 17 dots need 3 bytes, but a row is filled up to a multiple of 4: 4 x 20 = 80 bytes.
  EXPECT_TRUE(sent[0].contains(QStringLiteral("bitmap 17 x 20, 4 bytes a row, coding 0, 80 data bytes"))) << sent[0].toStdString();
  const QImage page = printer.lastPage();
  EXPECT_EQ(page.pixelColor(108, 110), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(120, 110), QColor(Qt::white));
  EXPECT_TRUE(box->ObjectBitmap.IsNull()) << "freed after sending";
}

TEST_F(PrintAsGraphics, ALabelSizedBitmapAt600DpiArrivesWhole) {
  LabelPrinter printer({{QStringLiteral("Printer/ResolutionX"), QStringLiteral("600")},
                        {QStringLiteral("Printer/ResolutionY"), QStringLiteral("600")}});
  printer.bind(label);
  // 10000 units at 600 dpi are 10000 x 600 / 2540 = 2362 dots. That takes 295.25 bytes, rounded up
  // to 296, and 296 x 3543 rows = 1048728 bytes, below the size at which rows are coded.
  TRectangle* box = addBox(TLRect(0, 0, 10000, 15000));
  send(printer, label, *box);
  const QStringList sent = printer.logOf(6116);
  ASSERT_EQ(sent.size(), 1);
  EXPECT_TRUE(sent[0].contains(QStringLiteral("bitmap 2362 x 3543, 296 bytes a row, coding 0, 1048728 data bytes")))
      << sent[0].toStdString();
  const QImage page = printer.lastPage();
  EXPECT_EQ(page.pixelColor(2360, 3540), QColor(Qt::black)) << "the last rows arrived";
}

TEST_F(PrintAsGraphics, LargeBitmapsGoLZCodedWhenTheDriverTakesThem) {
  // The 2 in Capabilities/Graphics is what lets the rows go coded; the paper is enlarged to hold a
  // label of 20000 units, or 200 mm.
  LabelPrinter printer({{QStringLiteral("Printer/ResolutionX"), QStringLiteral("600")},
                        {QStringLiteral("Printer/ResolutionY"), QStringLiteral("600")},
                        {QStringLiteral("Paper/Paper1"), QStringLiteral("Label 200 x 200 mm|2000|2000")},
                        {QStringLiteral("Paper/MaxWidth"), QStringLiteral("2000")},
                        {QStringLiteral("Capabilities/Graphics"), QStringLiteral("2 0")}});
  printer.bind(label);
  TRectangle* box = addBox(TLRect(0, 0, 20000, 20000));
  // A hollow frame puts black and white runs in one row, so wrongly decoded rows would show at the
  // points checked below. The 500 units of thickness are 118 dots.
  box->FillStyle = TRectangle::kNoFill;
  box->ThicknessX = box->ThicknessY = 500;
  send(printer, label, *box);
  const QStringList sent = printer.logOf(6116);
  ASSERT_EQ(sent.size(), 1);
  // 592 x 4724 = 2796608 bytes, above the limit for plain rows.
  EXPECT_TRUE(sent[0].contains(QStringLiteral("4724 x 4724, 592 bytes a row, coding 1"))) << sent[0].toStdString();
  const QImage page = printer.lastPage();
  EXPECT_EQ(page.pixelColor(50, 2000), QColor(Qt::black)) << "left edge";
  EXPECT_EQ(page.pixelColor(2362, 2362), QColor(Qt::white)) << "hollow inside";
  EXPECT_EQ(page.pixelColor(4700, 4700), QColor(Qt::black)) << "bottom-right corner";
}

TEST_F(ObjectFixture, ScreenBitmapsShrinkToAThousandUnitsOnTheLargerSide) {
  label.GetScreenXY().SetupRes(254, 254);
  auto* box = new TRectangle(&label, label.IncObjectCount(), 0, 0, 30000, 15000, false, false, false);
  box->FillStyle = TRectangle::kSolidFill;
  label.AttachObject(box);
  // The rectangle is 3000 x 1500 device units; the larger side is brought down to 1000, a third,
  // and the other follows to 500.
  box->CreateObjectBitmap(nullptr, TRect(0, 0, 3000, 1500), false, false);
  ASSERT_FALSE(box->ObjectBitmap.IsNull());
  EXPECT_EQ(box->ObjectBitmap.Width(), 1000);
  EXPECT_EQ(box->ObjectBitmap.Height(), 500);
  EXPECT_EQ(box->ObjectBitmap.ToImage().pixelColor(500, 250), QColor(Qt::black)) << "drawn at the smaller zoom";
  // The smaller zoom is temporary: afterwards the screen transform must be current again and the
  // bitmap zoom back at 100.
  EXPECT_TRUE(label.IsScreenTransformCurrent());
  EXPECT_EQ(label.GetBitmapXY().nZoom, 100);
  box->DestroyObjectBitmap();
  EXPECT_TRUE(box->ObjectBitmap.IsNull());
}

}  // namespace
