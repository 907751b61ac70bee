/*
 * Draws barcodes into a picture, or prints them on a virtual label printer, and reads the result
 * back with outside decoders, so that a test judges the symbol and not just the calls that made
 * it. Other tests ask a barcode what the print code asks it: its print rectangle, its print kind,
 * whether the printer can count it and where its separate text goes. Picture tests go through
 * drawAtPrinterResolution; page tests go through printPage, which runs the label's print loop and
 * keeps the driver's log for counting commands. DeskTop, Spooler and ExtVoraError are state shared
 * beyond a single barcode, so what a test changes there matters to later calls.
 */
#include "objects/TBarcode.h"

#include "core/TDeskTop.h"
#include "outside/barcode/Symbologies.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/ByteRecord.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printer/vdmProdQuery.h"
#include "printing/TempPrintObjects.h"
#include "support/BarcodeLabel.h"
#include "support/LabelLinks.h"
#include "support/SymbolDecoder.h"
#include "text/TText.h"
#include "variables/TVar.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kThermal203 = QStringLiteral("Tandrel Thermal 203");

class BarcodeDrawing : public BarcodeLabel {
protected:
  // The base SetUp runs first because bindPrinter works on the label it prepares. Binding the
  // 203-dpi printer gives GetPrinterXY the resolution on which the dot rectangles below rest.
  void SetUp() override {
    BarcodeLabel::SetUp();
    bindPrinter(kThermal203);
  }

  // Where the barcode lies on the printed page (printer dots), with a margin: Data Matrix is read
  // there, as scanning a whole page for it is slow.
  QRect symbolArea(const TBarcode& barcode) {
    const TRect r = label.GetPrinterXY().LPtoDP(barcode.Rect);
    // The margin is 20 dots on each side, so the origin moves back by 20 and the size grows by 40.
    // Take the area after the barcode has its final Rect, since it is not kept up to date.
    return QRect(r.left - 20, r.top - 20, r.Width() + 40, r.Height() + 40);
  }

  // The barcode drawn at the printer's resolution on a white picture of its size.
  QImage drawAtPrinterResolution(TBarcode& barcode) {
    // The barcode is drawn through the label's current coordinates, so these must be the printer's
    // before the dots are worked out and Show is called. With the screen's coordinates still
    // current, the drawing and the crop below would use different scales.
    label.SetCurrentXY(label.GetPrinterXY());
    const TRect device = label.GetPrinterXY().LPtoDP(barcode.Rect);
    // The picture starts at the page origin because the barcode is drawn at its place on the
    // label, not at (0, 0). It reaches 10 dots past the right and bottom edges, and the copy at
    // the end cuts out just the barcode's rectangle.
    TBitmap bitmap(device.right + 10, device.bottom + 10, 32);
    TMemoryDC dc(bitmap, 203, 203);
    dc.FillRect(TRect(0, 0, device.right + 10, device.bottom + 10), TBrush(TColor::White));
    barcode.Show(dc, barcode.Rect);
    // Screen coordinates become current whatever was current before the call. A caller that needs
    // the printer's coordinates afterwards has to set them again.
    label.SetCurrentXY(label.GetScreenXY());
    return dc.RasterImage()->copy(device.left, device.top, device.Width(), device.Height());
  }
};

struct DrawnCase {
  const char* name;
  int symbology;
  const char* value;
  // The decoder's command name. It also sorts the cases in the page tests: zbarimg reads the whole
  // page, dmtxread one area of it.
  const char* tool;
  // The text the decoder must return. It differs from value where the symbol adds something: the
  // twelve digits 400638133393 read back as thirteen, with the check digit 1 at the end (20 + 3 *
  // 23 = 89, and 1 more makes 90).
  const char* read;
};

class BarcodeDecodes : public BarcodeDrawing, public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(BarcodeDecodes, DrawnIntoAPictureItReadsBack) {
  const DrawnCase& c = GetParam();
  REQUIRE_TOOL(c.tool);
  TBarcode* barcode = addBarcode(c.symbology, QString::fromLatin1(c.value));
  barcode->SelState = TObject::Selected;
  const QImage image = drawAtPrinterResolution(*barcode);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(symboldecoder::Decode(image, QString::fromLatin1(c.tool)), QString::fromLatin1(c.read));
  barcode->Rotation = 1;
  // The new rectangle exchanges the sides, H across and W down, and is built from the old size
  // before it is assigned. Rotation, Rect and DataRotation must agree before Update lays the
  // barcode out again; turning just one of them would leave the engine and the object with
  // different ideas of the shape.
  barcode->Rect = TLRect(1000, 1000, 1000 + barcode->H(), 1000 + barcode->W());
  barcode->BarcodeData.DataRotation = 1;
  barcode->Update();
  EXPECT_EQ(symboldecoder::Decode(drawAtPrinterResolution(*barcode), QString::fromLatin1(c.tool)),
            QString::fromLatin1(c.read))
      << "turned a quarter";
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeDecodes,
                         ::testing::Values(DrawnCase{"Code128", 24, "Tandrel 0042", "zbarimg", "Tandrel 0042"},
                                           DrawnCase{"Ean13", 7, "400638133393", "zbarimg", "4006381333931"},
                                           DrawnCase{"QrCode", Symbologies::kQrCode, "https://tandrel.example/42", "zbarimg",
                                                     "https://tandrel.example/42"},
                                           DrawnCase{"DataMatrix", 71, "DM-0042", "dmtxread", "DM-0042"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodeDrawing, APaddedValueDrawsRedOnlyInTheDataView) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("RED"));
  barcode->SelState = TObject::Selected;
  barcode->bPadded = true;
  // Matches pure red exactly, so a blended or darker red does not count. It stops at the first
  // hit.
  auto hasRed = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(255, 0, 0))
          return true;
    return false;
  };
  // The view mode is global and is put back by hand further down. The checks in between are
  // EXPECT, which carry on after a failure, so the restoring line is still reached; an ASSERT
  // there could leave the data view on for later tests.
  const int viewMode = DeskTop.nVariableViewMode;
  DeskTop.nVariableViewMode = 1;
  EXPECT_TRUE(hasRed(drawAtPrinterResolution(*barcode)));
  DeskTop.nVariableViewMode = 0;
  EXPECT_FALSE(hasRed(drawAtPrinterResolution(*barcode)));
  DeskTop.nVariableViewMode = viewMode;
  // The red is lent for the length of a drawing: after Show the engine's colour has to be the
  // object's own again, or a later drawing outside the data view would start from red.
  EXPECT_EQ(barcode->BarcodeData.DataColor, barcode->Color) << "at rest the engine draws in the object's colour";
}

TEST_F(BarcodeDrawing, AnEmptyBarcodeDrawsNothing) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("x"));
  // The value "x" is laid out first so that the barcode has a rectangle. Clearing Contents
  // directly does not lay it out again, so there is still an area to crop, and its centre must
  // have kept the white background.
  barcode->Contents.Clear();
  const QImage image = drawAtPrinterResolution(*barcode);
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
}

TEST_F(BarcodeDrawing, ThePrintRectangleLeavesOutTheQuietZones) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("QUIET"));
  barcode->BarcodeData.bQuietZone = true;
  barcode->BarcodeData.QuietZone = TSize(16, 0);
  // Round numbers in place of the printer's real resolution make the sums exact. A quiet zone of
  // 16 dots at 8 dots per mm is 2 mm, or 200 label units, taken off both ends of the bars.
  label.GetPrinterXY().dDotsPerMmX = 8.0;
  label.GetPrinterXY().dDotsPerMmY = 8.0;
  label.SetCurrentXY(label.GetPrinterXY());
  barcode->Rect = TLRect(1000, 1000, 5000, 2000);
  barcode->Rotation = 0;
  // Upright, the zones lie left and right: 1000 + 200 = 1200 and 5000 - 200 = 4800, with top and
  // bottom untouched.
  EXPECT_EQ(barcode->GetPrintRect(0), TLRect(1200, 1000, 4800, 2000));
  barcode->Rotation = 1;
  // After a quarter turn the same zones lie at the top and bottom: 1000 + 200 = 1200 and 2000 -
  // 200 = 1800. The rectangle itself is not turned here, so the full width stays.
  EXPECT_EQ(barcode->GetPrintRect(0), TLRect(1000, 1200, 5000, 1800));
  barcode->BarcodeData.bQuietZone = false;
  EXPECT_EQ(barcode->GetPrintRect(0), barcode->Rect);
}

TEST_F(BarcodeDrawing, ThePrintKindFollowsWhoDrawsTheBars) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("KIND"));
  ASSERT_TRUE(barcode->BarcodeData.bPrinterBarcode) << "the printer draws Code 128";
  EXPECT_EQ(barcode->GetPrintKind(), TObject::KindBarcode);
  EXPECT_TRUE(barcode->IsInternal());
  barcode->BarcodeData.bPrintAsGraphics = true;
  EXPECT_EQ(barcode->GetPrintKind(), TObject::KindPicture);
  // Print kind and IsInternal are separate answers. A barcode the printer could draw but which is
  // sent as graphics is a picture and not internal; one the printer cannot draw, below, is also a
  // picture yet counts as internal. Code that needs one of the two must not infer it from the
  // other.
  EXPECT_FALSE(barcode->IsInternal());
  barcode->BarcodeData.bPrintAsGraphics = false;
  barcode->BarcodeData.bPrinterBarcode = false;
  EXPECT_EQ(barcode->GetPrintKind(), TObject::KindPicture);
  EXPECT_TRUE(barcode->IsInternal());
}

// In the design view a barcode the printer draws carries the printer-element mark (one 16-unit
// cell of the mark strip); one printed as a bitmap does not.
TEST_F(BarcodeDrawing, OnlyAPrinterBarcodeCarriesThePrinterElementMark) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("MARK"));
  label.SetCurrentXY(label.GetScreenXY());
  const TRect device = label.GetScreenXY().LPtoDP(barcode->Rect);
  ASSERT_GE(device.Height(), 32) << "room for the mark";
  TBitmap bitmap(device.right + 10, device.bottom + 10, 32);
  TMemoryDC dc(bitmap, 96, 96);
  // The order of the two rounds matters: the first leaves MarkerOffset at 16, so the 0 expected in
  // the second shows that Show works the offset out anew each time and does not keep the old one.
  for (bool asGraphics : {false, true}) {
    barcode->BarcodeData.bPrintAsGraphics = asGraphics;
    barcode->SelState = TObject::NotSelected;
    barcode->Show(dc, barcode->Rect);
    EXPECT_EQ(barcode->MarkerOffset, asGraphics ? 0 : 16) << asGraphics;
  }
}

TEST_F(BarcodeDrawing, TheStatusBarNamesTheSymbology) {
  TBarcode* barcode = addBarcode(Symbologies::kQrCode, QStringLiteral("info"));
  EXPECT_TRUE(barcode->GetInfoString().startsWith(QStringLiteral("Barcode: QR Code ")))
      << barcode->GetInfoString().toStdString();
}

TEST_F(BarcodeDrawing, ThePrinterCountsWhatItCan) {
  TBarcode* counted = addBarcode(24, QStringLiteral("0001"));
  // The flag asks for the printer to supply the value. CanHWIncrement leaves it set when the
  // printer can count the symbol, and clears it when it answers 0, so a later print step sees the
  // decision in PrintFlags as well as in the return value.
  counted->BarcodeData.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  EXPECT_EQ(counted->CanHWIncrement(true), 1);
  EXPECT_EQ(counted->BarcodeData.PrintFlags, TBarcodeData::kPrinterSuppliesValue);
  TBarcode* square = addBarcode(Symbologies::kQrCode, QStringLiteral("0001"), "Square");
  square->BarcodeData.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  EXPECT_EQ(square->CanHWIncrement(true), 0) << "the printer does not count 2D symbols";
  EXPECT_EQ(square->BarcodeData.PrintFlags & TBarcodeData::kPrinterSuppliesValue, 0u);
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, TBarcode::kErrorCannotCountThis);
  // Empties the error queue, so that the count of 0 below belongs to the second call alone. That
  // call passes false and must refuse without queuing an explanation.
  ExtVoraError.Done();
  EXPECT_EQ(square->CanHWIncrement(false), 0);
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0) << "explained only when asked";
}

// The shipped 203-dpi printer with its barcode record saying it counts no barcodes.
class BarcodeOnANonCountingPrinter : public BarcodeLabel {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray profile = shipped.readAll();
    // The replacements work on the exact text of the shipped profile, and QByteArray::replace
    // changes nothing when it finds no match. If that line of the profile is edited, this text has
    // to follow, or the copy would go on saying that the printer counts barcodes.
    profile.replace("Barcodes=0x0003 0x0001 0", "Barcodes=0x0003 0x0000 0");
    // The copy needs a name of its own, because bindPrinter picks the printer by name and the
    // shipped one is called Tandrel Thermal 203.
    profile.replace("Name=Tandrel Thermal 203", "Name=Non-counting 203");
    QFile copy(profiles.filePath(QStringLiteral("thermal-203.ini")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(profile);
    // Closing writes out what QFile still buffers. It has to happen before VirtualPrinters is
    // given the directory, so that the source finds a complete profile.
    copy.close();
    source = std::make_shared<VirtualPrinters>(profiles.path(), output.path());
    Spooler::addSource(source);
    bindPrinter(QStringLiteral("Non-counting 203"));
  }
  void TearDown() override {
    // The source leaves the spooler before the base fixture is torn down; otherwise later tests
    // would still find a printer whose profile directory is gone.
    Spooler::removeSource(source);
    BarcodeLabel::TearDown();
  }

  QTemporaryDir profiles;
  QTemporaryDir output;
  // Declared after the two directories, so this reference is released before they are deleted:
  // members are destroyed in reverse order.
  std::shared_ptr<VirtualPrinters> source;
};

TEST_F(BarcodeOnANonCountingPrinter, AskingToCountExplainsThatItCannot) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("0001"));
  barcode->BarcodeData.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  EXPECT_EQ(barcode->CanHWIncrement(true), 0);
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  // The error tells the two refusals apart. Here the printer counts no barcode at all; for the QR
  // code above, the printer counts barcodes but not this kind.
  EXPECT_EQ(id, TBarcode::kErrorCannotCountBarcodes);
  EXPECT_EQ(barcode->BarcodeData.PrintFlags & TBarcodeData::kPrinterSuppliesValue, 0u);
}

}  // namespace

namespace {

struct PlaceCase {
  const char* name;
  int rotation;
  bool above;
  bool placed;
  TLPoint at;
};

class BarcodeTextPlace : public ::testing::TestWithParam<PlaceCase> {};

// A barcode at (1000, 2000)-(5001, 3001) and a text 300 wide and 100 high.
TEST_P(BarcodeTextPlace, TheTextsTopCentreGoesWhereTheTableSays) {
  // The odd edges show the rounding: the width 4001 halves to 2000, so the centre is 1000 + 2000 =
  // 3000, and the height 1001 halves to 500, which gives 2500.
  const PlaceCase& c = GetParam();
  TLPoint at(-1, -1);
  EXPECT_EQ(TBarcode::TextPlace(TLRect(1000, 2000, 5001, 3001), c.rotation, c.above, 300, 100, at), c.placed);
  if (c.placed) {
    EXPECT_EQ(at, c.at);
  }
}

// Upright, the offset is the text's height: 2000 - 100 = 1900 above and 3001 - 100 = 2901 below. A
// half turn adds it instead: 3001 + 100 = 3101 and 2000 + 100 = 2100. At a quarter and three
// quarters the width 300 is used along the other axis: 1000 - 300 = 700, and 5001 + 300 = 5301. A
// rotation that is not a quarter step, such as 45, returns false.
INSTANTIATE_TEST_SUITE_P(Turns, BarcodeTextPlace,
                         ::testing::Values(PlaceCase{"UprightAbove", 0, true, true, TLPoint(3000, 1900)},
                                           PlaceCase{"UprightBelow", 0, false, true, TLPoint(3000, 2901)},
                                           PlaceCase{"QuarterAbove", 1, true, true, TLPoint(700, 2500)},
                                           PlaceCase{"QuarterBelow", 1, false, true, TLPoint(4701, 2500)},
                                           PlaceCase{"HalfAbove", 2, true, true, TLPoint(3000, 3101)},
                                           PlaceCase{"HalfBelow", 2, false, true, TLPoint(3000, 2100)},
                                           PlaceCase{"ThreeQuartersAbove", 3, true, true, TLPoint(5301, 2500)},
                                           PlaceCase{"ThreeQuartersBelow", 3, false, true, TLPoint(1300, 2500)},
                                           PlaceCase{"NoQuarter", 45, true, false, TLPoint()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// One barcode of each kind the decoders read, for a printed page.
const DrawnCase kPageCases[] = {{"Code128", 24, "Tandrel 0042", "zbarimg", "Tandrel 0042"},
                                {"Ean13", 7, "400638133393", "zbarimg", "4006381333931"},
                                {"QrCode", Symbologies::kQrCode, "https://tandrel.example/42", "zbarimg", "https://tandrel.example/42"},
                                {"DataMatrix", 71, "DM-0042", "dmtxread", "DM-0042"}};

// The printer's own barcodes: each barcode's printer block sent after an element header, as the
// label's print loop sends them, and read back from the page the virtual printer rendered.
TEST_F(BarcodeDrawing, PrinterBarcodesReadBackFromThePrintedPage) {
  REQUIRE_TOOL("zbarimg");
  REQUIRE_TOOL("dmtxread");
  const auto& cases = kPageCases;
  std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(label.GetPrinter().GetSetup());
  ASSERT_TRUE(dc);
  ASSERT_GT(dc->StartDoc(QStringLiteral("printer barcodes")), 0);
  ASSERT_GT(dc->StartPage(), 0);
  int32_t top = 500;
  QRect square;
  for (const DrawnCase& c : cases) {
    TBarcode* barcode = addBarcode(c.symbology, QString::fromLatin1(c.value), c.name);
    barcode->Rect = TLRect(TLPoint(1000, top), barcode->Rect.Size());
    // Each barcode starts 1000 units below the previous one's bottom edge, so the symbols do not
    // touch and each keeps clear space for the decoder.
    top += barcode->H() + 1000;
    ASSERT_EQ(barcode->GetPrintKind(), TObject::KindBarcode) << c.name;
    ASSERT_NE(barcode->BarcodeData.hPrinterData, nullptr) << c.name;
    // The header carries the print rectangle in printer dots, not the object's Rect in label
    // units, so quiet zones have already been taken off. The values go into 16-bit fields and must
    // fit there.
    const TRect place = label.GetPrinterXY().LPtoDP(barcode->GetPrintRect(0));
    if (QLatin1String(c.tool) == QLatin1String("dmtxread"))
      square = symbolArea(*barcode);
    QByteArray header(110, '\0');
    const ByteRecord fields(header);
    fields.setI16(0, 28);
    fields.setI16(8, place.left);
    fields.setI16(10, place.top);
    fields.setI16(12, place.right);
    fields.setI16(14, place.bottom);
    fields.setI16(16, TObject::KindBarcode);
    int result = 0;
    // The header goes out before the barcode's own block, because it tells the driver the place
    // and kind of the element that follows. Each barcode needs its own pair, in this order.
    label.GetSupervisor().SendEscape(*dc, 6095, static_cast<int>(header.size()), header.data(), &result, false);
    MemoryHandle block = barcode->BarcodeData.hPrinterData;
    label.GetSupervisor().SendEscape(*dc, TBarcode::kBarcodeEscape, static_cast<int>(block->size()), block->data(),
                                     nullptr, false);
  }
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->EndDoc(), 0);
  // The driver belongs to the device context, so dc must still exist while its page list is read.
  // The list is read after EndPage and EndDoc, once the job is complete.
  const auto* driver = dynamic_cast<VirtualLabelDriver*>(dc->Driver());
  ASSERT_TRUE(driver);
  ASSERT_EQ(driver->pageFiles().size(), 1);
  const QString page = driver->pageFiles().first();
  // The output is split into lines, one for each symbol found. The checks look for each text
  // somewhere in the list and so do not depend on the order in which the decoder meets the
  // symbols.
  const QStringList linear = symboldecoder::DecodeFile(page, QStringLiteral("zbarimg")).split('\n');
  for (const DrawnCase& c : cases)
    if (QLatin1String(c.tool) == QLatin1String("zbarimg")) {
      EXPECT_TRUE(linear.contains(QString::fromLatin1(c.read))) << c.name << ": " << linear.join('|').toStdString();
    }
  EXPECT_EQ(symboldecoder::DecodeArea(page, square, QStringLiteral("dmtxread")), QStringLiteral("DM-0042"));
}

}  // namespace

namespace {

// The label's page with its barcodes printed through the label's print loop on the 203-dpi virtual
// printer: pictures and printer barcodes.
class BarcodePage : public BarcodeDrawing {
protected:
  // The page file; empty when the printer wrote none.
  QString printPage() {
    TVoraPrintDC dc(label.GetPrinter().GetSetup());
    const vdmProdQuery items[] = {{TObject::KindPicture, 3}, {TObject::KindBarcode, 3}};
    EXPECT_GT(dc.StartDoc(QStringLiteral("label barcodes")), 0);
    EXPECT_GT(dc.StartPage(), 0);
    EXPECT_EQ(label.PrintLabel(dc, items, 2, 0), 0);
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    const auto* driver = dynamic_cast<VirtualLabelDriver*>(dc.Driver());
    // Any number of pages other than one counts as no page, so callers check for an empty name
    // before they decode. The log is then left as it was.
    if (!driver || driver->pageFiles().size() != 1)
      return {};
    // Copied because dc, and the driver with it, ends with this function. escapes reads this copy,
    // so it says something only after printPage has succeeded.
    log = driver->log();
    return driver->pageFiles().first();
  }
  int escapes(int command) const {
    // A log line counts when it starts with the command number and a space. The space keeps 6116
    // from also matching a longer number that begins with the same digits.
    return static_cast<int>(log.filter(QRegularExpression(QStringLiteral("^%1 ").arg(command))).size());
  }
  // The dark pixels of the page inside rect (label units).
  int darkPixelsIn(const QImage& page, const TLRect& rect) {
    const TRect r = label.GetPrinterXY().LPtoDP(rect);
    int dark = 0;
    // The rectangle is cut to the page, so one that lies partly or wholly outside gives a smaller
    // count or 0, not a read beyond the image. Right and bottom edges are excluded, and grey
    // levels below 128 count as dark.
    for (int y = std::max(0, r.top); y < std::min(page.height(), r.bottom); ++y)
      for (int x = std::max(0, r.left); x < std::min(page.width(), r.right); ++x)
        dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
  }

  QStringList log;
};

// Through the label's print loop: a printer barcode (6097) read back from the 203-dpi virtual
// printer's page.
TEST_F(BarcodePage, APrinterBarcodePrintedByTheLabelReadsBackFromThePage) {
  REQUIRE_TOOL("zbarimg");
  TBarcode* resident = addBarcode(24, QStringLiteral("RESIDENT 6097"), "Resident");
  ASSERT_EQ(resident->GetPrintKind(), TObject::KindBarcode);
  const QString page = printPage();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(symboldecoder::DecodeFile(page, QStringLiteral("zbarimg")), QStringLiteral("RESIDENT 6097"));
  EXPECT_EQ(escapes(TBarcode::kBarcodeEscape), 1);
}

// A barcode printed as graphics goes to the printer as a bitmap (6116) of its own drawing.
TEST_F(BarcodePage, BarcodesPrintedAsBitmapsReadBackFromThePage) {
  REQUIRE_TOOL("zbarimg");
  REQUIRE_TOOL("dmtxread");
  int32_t top = 500;
  QRect square;
  for (const DrawnCase& c : kPageCases) {
    TBarcode* barcode = addBarcode(c.symbology, QString::fromLatin1(c.value), c.name);
    // Set before Update, so that the layout already knows the barcode goes out as a bitmap. The
    // area for the Data Matrix decoder is taken after Update, when the size is settled.
    barcode->BarcodeData.bPrintAsGraphics = true;
    barcode->Rect = TLRect(TLPoint(1000, top), barcode->Rect.Size());
    barcode->Update();
    top += barcode->H() + 1000;
    ASSERT_EQ(barcode->GetPrintKind(), TObject::KindPicture) << c.name;
    if (QLatin1String(c.tool) == QLatin1String("dmtxread"))
      square = symbolArea(*barcode);
  }
  const QString page = printPage();
  ASSERT_FALSE(page.isEmpty());
  // One bitmap for each of the four entries of kPageCases, and no barcode command below. Without
  // both counts, a barcode drawn by the printer would pass the decoding just as well.
  EXPECT_EQ(escapes(6116), 4);
  EXPECT_EQ(escapes(TBarcode::kBarcodeEscape), 0);
  const QStringList linear = symboldecoder::DecodeFile(page, QStringLiteral("zbarimg")).split('\n');
  for (const DrawnCase& c : kPageCases)
    if (QLatin1String(c.tool) == QLatin1String("zbarimg")) {
      EXPECT_TRUE(linear.contains(QString::fromLatin1(c.read))) << c.name << ": " << linear.join('|').toStdString();
    }
  EXPECT_EQ(symboldecoder::DecodeArea(page, square, QStringLiteral("dmtxread")), QStringLiteral("DM-0042"));
}

// The printer draws the bars and the program the text above them: the print job's extra text object
// carries the barcode's value and variable for the length of the job.
TEST_F(BarcodePage, TheSeparateTextPrintsAboveThePrinterBarcode) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("SEPARATE 19"));
  barcode->BarcodeData.TextPosition = TBarcodeData::kTextAbove;
  barcode->BarcodeData.TextFont.lfHeight = -40;
  barcode->Rect = TLRect(TLPoint(1000, 1500), barcode->Rect.Size());
  TVar* var = links::AddVar(label, 1, InputPrompted);
  barcode->LinkVariable(var);
  barcode->Update();
  ASSERT_TRUE(barcode->NeedsAdditionalPrintObjects());
  const int users = var->UseCount;
  const size_t objects = label.GetObjects().size();
  QString page;
  TLRect textRect;
  {
    // The extra text lives as long as this object, so the page has to be printed inside the block.
    // Leaving the block must take the text out of the label and give back its use of the variable,
    // which the two counts after it check.
    TempPrintObjects extra;
    extra.CreateTempPrintObjects(label);
    ASSERT_EQ(extra.Objects().size(), 1u);
    const auto* text = dynamic_cast<const TText*>(extra.Objects().front());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("SEPARATE 19"));
    EXPECT_EQ(text->GetVariable(), var);
    EXPECT_EQ(var->UseCount, users + 1);
    EXPECT_EQ(label.GetObjects().size(), objects + 1);
    // Copied by value, because the text object is gone by the time the page is examined.
    textRect = text->Rect;
    const TLRect& bars = barcode->Rect;
    EXPECT_EQ(textRect.top, bars.top - text->H()) << "its top centre lies h above the bars";
    EXPECT_EQ(textRect.left, bars.left + bars.Width() / 2 - text->W() / 2);
    page = printPage();
  }
  EXPECT_EQ(var->UseCount, users);
  EXPECT_EQ(label.GetObjects().size(), objects);
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(escapes(TBarcode::kBarcodeEscape), 1);
  EXPECT_EQ(escapes(6116), 1) << "the text as a bitmap";
  const QImage printed(page);
  EXPECT_GT(darkPixelsIn(printed, textRect), 40) << "the text is on the page";
  const TLRect& bars = barcode->Rect;
  // The band of 500 units above the text must be blank. Together with the dark pixels counted
  // inside textRect, this pins the text to its place instead of just proving that something was
  // printed.
  EXPECT_EQ(darkPixelsIn(printed, TLRect(bars.left, textRect.top - 500, bars.right, textRect.top)), 0);
  // The tool is asked for this late so that the checks above, which need no decoder, run on any
  // machine.
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(symboldecoder::DecodeFile(page, QStringLiteral("zbarimg")), QStringLiteral("SEPARATE 19"));
}

}  // namespace
