// Shapes printed on the virtual label printers: what the driver's records let the printer draw,
// the escapes sent, and what goes as a bitmap.

#include "objects/TRectangle.h"
#include "printer/vdmProdQuery.h"
#include "objects/ObjectMarks.h"
#include "platform/TMemoryDC.h"
#include "printing/TProduction.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

#include <QRegularExpression>

namespace {

class ShapePrinting : public ObjectFixture {
protected:
  // The threshold at half the grey scale gives a yes or no for pixels that are not pure black or
  // white.
  static bool black(const QImage& page, int x, int y) { return qGray(page.pixel(x, y)) < 128; }
};

// The printer's log is read by escape number. 6095 comes once for each of the seven shapes; then a
// box goes out as 6096, a line as 6129, an inverse area as 6131 and a bitmap as 6116, which here
// adds up to 1 + 1 + 1 + 4.
TEST_F(ShapePrinting, ALabelOfShapesPrintsAsEscapesAndBitmaps) {
  LabelPrinter printer;
  printer.bind(label);
  // A label as large as the page: what lies beside a label does not print.
  label.GetSettings().LabelSizeX = 10000;
  label.GetSettings().LabelSizeY = 15000;
  // At 203 dpi a dot is 12.5 label units.
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));  // 80..160 x 80..160 dots
  box->ThicknessX = box->ThicknessY = 100;
  TRectangle* rounded = addShape(TLRect(4000, 1000, 6000, 2000));
  // Rounding alone sends this one as a bitmap: the printer's default box record does not cover
  // rounded corners.
  rounded->IsRounded = true;
  rounded->Radius = 300;
  TRectangle* line = addShape(TLRect(1000, 3000, 2000, 3030), true);
  line->Update();
  TRectangle* ellipse = addShape(TLRect(4000, 3000, 6000, 5000), false, false, true);
  ellipse->FillStyle = TRectangle::kSolidFill;
  TRectangle* inverse = addShape(TLRect(1000, 6000, 3000, 7000), false, true);
  inverse->Update();
  TRectangle* diagonal = addShape(TLRect(4000, 6000, 5000, 7000), true);
  diagonal->SetIsDiagonalLine(true);
  diagonal->Rotation = 45;
  // Set by hand, as the line is not dragged here; a drag would set it.
  diagonal->PrintAsGraphics = true;
  TRectangle* under = addShape(TLRect(1200, 6200, 1600, 6600));  // below the inverse area
  under->FillStyle = TRectangle::kSolidFill;
  // false keeps the object alive, since it is changed and attached again right after. With ZOrder
  // 0 it prints before the inverse area, which needs something black to invert.
  label.DetachObject(under, false);
  under->ZOrder = 0;
  label.AttachObject(under);

  ASSERT_EQ(printer.printPage(label), 0);
  const QStringList boxes = printer.logOf(6096);
  ASSERT_EQ(boxes.size(), 1) << "the filled box goes as a bitmap: the printer fills no boxes";
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("6096 16 bytes: box thickness 8 x 8, line style 0x1, radius 0, fill style 0x0")))
      << boxes[0].toStdString();
  const QStringList lines = printer.logOf(6129);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("6129 18 bytes: line 40, line style 0x1"))) << lines[0].toStdString();
  EXPECT_EQ(printer.logOf(6131).size(), 1);
  EXPECT_EQ(printer.logOf(6130).size(), 0) << "the printer draws no ellipses";
  EXPECT_EQ(printer.logOf(6116).size(), 4) << "filled and rounded rectangles, ellipse and diagonal line as bitmaps";
  const QStringList kinds = printer.logOf(6095);
  ASSERT_EQ(kinds.size(), 7);

  const QImage page = printer.lastPage();
  EXPECT_TRUE(black(page, 84, 120)) << "box edge";
  EXPECT_FALSE(black(page, 120, 120)) << "box inside";
  EXPECT_TRUE(black(page, 323, 120)) << "rounded edge";
  EXPECT_FALSE(black(page, 400, 120)) << "rounded inside";
  EXPECT_TRUE(black(page, 120, 241)) << "line";
  EXPECT_FALSE(black(page, 120, 246));
  EXPECT_TRUE(black(page, 400, 320)) << "filled ellipse";
  // The ellipse spans dots 320 to 480 across and 240 to 400 down, so this point is in its box but
  // outside the curve.
  EXPECT_FALSE(black(page, 322, 242)) << "ellipse corner";
  // The area spans dots 80 to 240 by 480 to 560 and the filled box 96 to 128 by 496 to 528. This
  // point meets the area alone, the next one both.
  EXPECT_TRUE(black(page, 150, 500)) << "inverse area over white";
  EXPECT_FALSE(black(page, 112, 510)) << "inverse area over the filled box under it";
  EXPECT_TRUE(black(page, 360, 520)) << "diagonal line centre";
  // At 45 degrees the line climbs from bottom left to top right, so a point near the top-left
  // corner stays white.
  EXPECT_FALSE(black(page, 330, 490)) << "beside the diagonal";
}

// --- What the records let the printer draw ----------------------------------------------------

struct KindCase {
  // One row of the table: profile replaces records of the printer, an empty one keeping the
  // defaults, and make builds a shape that the test itself attaches. printKind is the kind
  // expected back, 303 where the shape must go as a picture.
  const char* name;
  QMap<QString, QString> profile;
  std::function<TRectangle*(TLabel&)> make;
  int printKind;
};

class PrintKinds : public ObjectFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(PrintKinds, FollowTheDriversRecords) {
  LabelPrinter printer(GetParam().profile);
  // Must come before the kind is asked for: without a bound printer a shape is not drawn by the
  // printer at all.
  printer.bind(label);
  TRectangle* shape = GetParam().make(label);
  label.AttachObject(shape);
  EXPECT_EQ(shape->GetPrintKind(), GetParam().printKind);
  EXPECT_EQ(shape->IsInternal(), GetParam().printKind != TObject::KindPicture);
}

// Only the arguments differ between boxes: place and size are fixed at 2000 x 1000 label units.
// The radius stays 0 unless the box is rounded, so that square cases do not fail over it.
TRectangle* Box(TLabel& label, long tx, long ty, bool rounded = false, long fill = 0) {
  auto* box = new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 2000, 1000, false, false, false);
  box->ThicknessX = tx;
  box->ThicknessY = ty;
  box->IsRounded = rounded;
  box->Radius = rounded ? 100 : 0;
  box->FillStyle = fill;
  return box;
}

// Equal w and h make a circle, which a record for circles only lets through.
TRectangle* Ellipse(TLabel& label, int32_t w, int32_t h) {
  return new TRectangle(&label, label.IncObjectCount(), 1000, 1000, w, h, false, false, true);
}

// Keys of the records a case may replace. A record is one string of numbers, so a case has to
// spell out the whole of it to change a single field.
const QString kBox = QStringLiteral("Capabilities/Box");
const QString kEllipse = QStringLiteral("Capabilities/Ellipse");

// Most rows pair a shape with a record that just allows or just forbids it. The two rows on equal
// edges share one record and differ only in the box: 30 x 30 passes, 20 x 30 does not, although
// 1.6 and 2.4 dots would both round to 2. EdgeThickerThanTheLimit uses 1300 label units, which is
// 104 dots, against the 99 in the records written out here.
INSTANTIATE_TEST_SUITE_P(
    Records, PrintKinds,
    ::testing::Values(
        KindCase{"SquareBoxOnLevel1", {}, [](TLabel& l) { return Box(l, 100, 100); }, 302},
        KindCase{"RoundedBoxOnLevel1", {}, [](TLabel& l) { return Box(l, 100, 100, true); }, 303},
        KindCase{"RoundedBoxOnLevel2", {{kBox, "2 1 9999 1 9999 99 99 0x1 0 0 0 50 0x0"}},
                 [](TLabel& l) { return Box(l, 100, 100, true); }, 302},
        KindCase{"BoxOnLevel0", {{kBox, "0 1 9999 1 9999 99 99 0x1 0 0 0 0 0x0"}},
                 [](TLabel& l) { return Box(l, 100, 100); }, 303},
        // A largest width of 0 is no open limit.
        KindCase{"LargestWidth0", {{kBox, "1 1 0 1 9999 99 99 0x1 0 0 0 0 0x0"}},
                 [](TLabel& l) { return Box(l, 100, 100); }, 303},
        KindCase{"UnequalEdgesWhereEqualAreAsked", {{kBox, "1 1 9999 1 9999 99 99 0x1 0 1 0 0 0x0"}},
                 [](TLabel& l) { return Box(l, 20, 30); }, 303},
        KindCase{"EqualEdgesWhereEqualAreAsked", {{kBox, "1 1 9999 1 9999 99 99 0x1 0 1 0 0 0x0"}},
                 [](TLabel& l) { return Box(l, 30, 30); }, 302},
        KindCase{"EdgeThickerThanTheLimit", {}, [](TLabel& l) { return Box(l, 1300, 100); }, 303},
        KindCase{"SolidFillWhereOnlyWhiteIsDrawn", {{kBox, "1 1 9999 1 9999 99 99 0x1 0 0 0 0 0x1"}},
                 [](TLabel& l) { return Box(l, 100, 100, false, 2); }, 303},
        KindCase{"NoFillAlwaysPasses", {{kBox, "1 1 9999 1 9999 99 99 0x1 0 0 0 0 0x0"}},
                 [](TLabel& l) { return Box(l, 100, 100, false, 0); }, 302},
        KindCase{"UnknownLineStyle", {}, [](TLabel& l) {
                   TRectangle* box = Box(l, 100, 100);
                   // A style outside the record's set must turn the box into a picture, not into a
                   // box with another line.
                   box->LineStyle = 4;
                   return box;
                 }, 303},
        KindCase{"AskedAsGraphics", {}, [](TLabel& l) {
                   TRectangle* box = Box(l, 100, 100);
                   // This box is the same as in SquareBoxOnLevel1, so the flag alone moves it from
                   // 302 to 303.
                   box->PrintAsGraphics = true;
                   return box;
                 }, 303},
        KindCase{"EllipseOnCirclesOnly", {{kEllipse, "1 1 9999 1 9999 99 0x1 0 0x0"}},
                 [](TLabel& l) { return Ellipse(l, 3000, 2000); }, 303},
        KindCase{"CircleOnCirclesOnly", {{kEllipse, "1 1 9999 1 9999 99 0x1 0 0x0"}},
                 [](TLabel& l) { return Ellipse(l, 3000, 3000); }, 313},
        KindCase{"EllipseWithoutSupport", {}, [](TLabel& l) { return Ellipse(l, 3000, 3000); }, 303},
        KindCase{"ThickLine", {}, [](TLabel& l) {
                   // The line is 1300 label units thick, the same 104 dots that are too much for a
                   // box edge.
                   return new TRectangle(&l, l.IncObjectCount(), 0, 0, 3000, 1300, true, false, false);
                 }, 303},
        KindCase{"InverseArea", {}, [](TLabel& l) {
                   // As large as the thick line, yet left to the printer: its size does not make
                   // it a picture.
                   return new TRectangle(&l, l.IncObjectCount(), 0, 0, 3000, 1300, false, true, false);
                 }, 306}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(ShapePrinting, OnlyTheMakersDriversDrawShapes) {
  TRectangle* box = addShape(TLRect(1000, 1000, 2000, 2000));
  EXPECT_FALSE(box->IsInternal()) << "no printer bound";
}

// --- Payloads ---------------------------------------------------------------------------------

TEST_F(ShapePrinting, ThinValuesAreSentAsOneDotAndRadiiAsTheyConvert) {
  // A level 2 record, so that the rounded box goes out as a box escape too and its values can be
  // read from the log.
  LabelPrinter printer({{kBox, "2 1 9999 1 9999 99 99 0x1 0 0 0 50 0x0"}});
  printer.bind(label);
  TRectangle* thin = addShape(TLRect(1000, 1000, 2000, 2000));
  thin->ThicknessX = thin->ThicknessY = 2;  // below half a dot
  TRectangle* rounded = addShape(TLRect(3000, 1000, 4000, 2000));
  rounded->IsRounded = true;
  // The edges of a rounded box come from RoundThickness: 100 label units are the 8 x 8 dots
  // expected below, though ThicknessX and ThicknessY are not set here.
  rounded->RoundThickness = 100;
  // Unlike a thickness, a radius of 0 is not raised to one dot.
  rounded->Radius = 0;
  TRectangle* erase = addShape(TLRect(1000, 3000, 2000, 4000), false, true);
  // An erasing area uses the escape of the inverse area and differs only in the flag it sends, so
  // it does not count among the boxes.
  erase->bEraseArea = true;
  ASSERT_EQ(printer.printPage(label), 0);
  const QStringList boxes = printer.logOf(6096);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("box thickness 1 x 1, line style 0x1, radius 0"))) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[1].contains(QStringLiteral("box thickness 8 x 8, line style 0x1, radius 0"))) << boxes[1].toStdString();
  const QStringList inverse = printer.logOf(6131);
  ASSERT_EQ(inverse.size(), 1);
  EXPECT_TRUE(inverse[0].contains(QStringLiteral("inverse area, erase 1")));
}

// A box whose edges differ in thickness goes as a picture to a printer that draws only boxes of
// equal edges (the 300-dpi one's record); the picture's white leaves what the page already holds:
// the line printed inside it before.
TEST_F(ShapePrinting, AShapePrintedAsAPictureKeepsWhatWasPrintedBeforeIt) {
  LabelPrinter printer({{kBox, "1 1 9999 1 9999 99 99 0x1 0 1 0 0 0x0"}});
  printer.bind(label);
  // Attached before the box so that it prints first; the other way round the test would not show
  // whether the picture's white covers it.
  TRectangle* line = addShape(TLRect(1500, 1500, 2500, 1530), true);  // 120..200 x 120 dots
  line->Update();
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));
  // Edges of 100 and 150 label units, 8 and 12 dots, are what turns the box into a picture under
  // this record.
  box->ThicknessX = 100;
  box->ThicknessY = 150;
  ASSERT_EQ(printer.printPage(label), 0);
  EXPECT_EQ(printer.logOf(6116).size(), 1) << "the box as a picture";
  const QImage page = printer.lastPage();
  EXPECT_TRUE(black(page, 84, 140)) << "box edge";
  EXPECT_TRUE(black(page, 160, 121)) << "the line inside the box";
}

// An escape the driver refuses fails the label, for a shape the printer draws as for a picture.
TEST_F(ShapePrinting, AShapeTheDriverRefusesFailsTheLabel) {
  // 6096 is the box escape and 6116 the bitmap one, so each pass refuses the escape its own box
  // will need.
  for (const char* refused : {"6096", "6116"}) {
    SCOPED_TRACE(refused);
    LabelPrinter printer({{QStringLiteral("Printer/Refuse"), QString::fromLatin1(refused)}});
    printer.bind(label);
    TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));
    // Sends the box down the refused path. QByteArray makes this a comparison of the text, where
    // two plain char pointers would compare addresses.
    box->PrintAsGraphics = QByteArray(refused) == "6116";
    EXPECT_EQ(printer.printPage(label), -1);
    // Leaves the label empty for the next pass; otherwise the old box would print along with the
    // new one and could fail the page for the wrong reason.
    label.DetachObject(box, true);
  }
}

// --- Printing cycles --------------------------------------------------------------------------

TEST_F(ShapePrinting, LinesGoThroughTheLineKindsWhenTheCycleListsThem) {
  LabelPrinter printer;
  printer.bind(label);
  TRectangle* line = addShape(TLRect(1000, 1000, 3000, 1030), true);
  line->Update();
  // Each pair is a kind and its count in the cycle. The line is listed under KindLine with 3 but
  // under KindLinePrint with 0, and nothing is printed.
  ASSERT_EQ(printer.printPage(label, {{TObject::KindLine, 3}, {TObject::KindLinePrint, 0}}), 0);
  EXPECT_TRUE(printer.logOf(6095).isEmpty()) << "the entry of 314 decides";
  // The counts change places, and now the line goes out, under kind 314.
  ASSERT_EQ(printer.printPage(label, {{TObject::KindLine, 0}, {TObject::KindLinePrint, 3}}), 0);
  const QStringList headers = printer.logOf(6095);
  ASSERT_EQ(headers.size(), 1);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("kind 314"))) << headers[0].toStdString();
  // As a bitmap the line is a picture of its own entry.
  line->PrintAsGraphics = true;
  ASSERT_EQ(printer.printPage(label, {{TObject::KindPicture, 3}, {TObject::KindLinePrint, 0}}), 0);
  // The log keeps growing over the calls of printPage: one header from the run before and one from
  // this run.
  EXPECT_EQ(printer.logOf(6095).size(), 2);
  EXPECT_EQ(printer.logOf(6116).size(), 1);
}

TEST_F(ShapePrinting, APrintOnceShapePrintsOnTheFirstLabelOfEachRun) {
  TRectangle* once = addShape(TLRect(1000, 1000, 2000, 2000));
  once->bPrintOnce = true;
  // Without a driver's records the shapes print as bitmaps.
  const vdmProdQuery table[] = {{TObject::KindPicture, 3}};
  TProdInfo job;
  job.Quantity = 3;
  for (int run = 0; run < 2; ++run) {
    // Each run gets its own TProduction, and InitObjects makes the print-once shape due again;
    // without that the second run would find it already printed.
    TProduction production(label, PrintInteractive, job, 1);
    production.InitObjects();
    EXPECT_EQ(production.GetMaxUpdate(), 1) << "one label at a time while it is due";
    // Asking changes the answer: the first call uses up the shape's one print, and the following
    // calls get false. GetMaxUpdate therefore has to be read before it and again after.
    EXPECT_TRUE(once->ToBePrinted(table, 1)) << "run " << run;
    EXPECT_FALSE(once->ToBePrinted(table, 1));
    EXPECT_FALSE(once->ToBePrinted(table, 1));
    EXPECT_NE(production.GetMaxUpdate(), 1);
  }
  // A shape of the back side is not left out of a single-sided label.
  TRectangle* back = addShape(TLRect(1000, 1000, 2000, 2000));
  back->Side = 1;
  EXPECT_TRUE(back->ToBePrinted(table, 1));
}

// --- The design view's printer-element marker -------------------------------------------------

TEST_F(ShapePrinting, PrinterDrawnShapesAreMarkedOnTheDesignView) {
  LabelPrinter printer;
  printer.bind(label);
  label.GetScreenXY().SetupRes(254, 254);  // one device unit is ten label units
  // In pixels the low box spans 10 to 110 by 10 to 40 and the tall one 10 to 110 by 60 to 94. Half
  // of the height decides on the 16-pixel mark: 15 is too little, 17 is enough.
  TRectangle* low = addShape(TLRect(100, 100, 1100, 400));  // 100 x 30 units
  TRectangle* tall = addShape(TLRect(100, 600, 1100, 940));  // 100 x 34 units
  // Selection takes away the dotted frame but not the mark, so this one box checks both.
  tall->SelState = TObject::Selected;
  TBitmap bitmap(150, 120, 32);
  TMemoryDC dc(bitmap, 254, 254);
  dc.FillRect(TRect(0, 0, 150, 120), TBrush(TColor::White));
  low->Show(dc, low->Rect);
  tall->Show(dc, tall->Rect);
  const QImage image = dc.RasterImage()->copy();
  // Counts pure green pixels in one row, from one pixel left of the boxes to one pixel right of
  // them. The frame is dotted, so the test asks for more than 20 of the 103 pixels and not for a
  // full row.
  const auto green = [&](int y) {
    int count = 0;
    for (int x = 9; x <= 111; ++x)
      count += image.pixelColor(x, y) == QColor(0, 255, 0);
    return count;
  };
  // Row 9 is the one above the low box's top at 10, just as row 59 is for the tall box.
  EXPECT_GT(green(9), 20) << "dotted frame one unit outside, not selected";
  EXPECT_EQ(image.pixelColor(100, 39), QColor(Qt::black)) << "no mark: half of 30 is below 16";
  EXPECT_EQ(green(59), 0) << "selected: no frame";
  // The mark's cell sits in the bottom-right corner of the tall box.
  const QImage mark = MultiBmp().copy(0, 0, 16, 16);
  // The cell starts at 110 - 16 = 94 and 94 - 16 = 78. Images of different formats compare as
  // unequal, hence the conversion.
  EXPECT_EQ(image.copy(94, 78, 16, 16), mark.convertToFormat(image.format()));
}

}  // namespace

namespace {

TEST_F(ShapePrinting, CutOnlyPrintersGetOutlinesOfTheShapes) {
  // The setting asks for a printer that cuts and does not fill, so a thick edge has to become two
  // outlines, one along each side of the strip.
  LabelPrinter printer({{QStringLiteral("Printer/CutOnly"), QStringLiteral("1")}});
  printer.bind(label);
  TRectangle* box = addShape(TLRect(1000, 1000, 3000, 2000));  // 80..160 x 80..160 dots
  box->ThicknessX = box->ThicknessY = 200;                    // 16 dots
  TProdInfo job;
  TProduction run(label, PrintInteractive, job, 1);
  // The label must convert with the printer's resolution while it paints into a 203-dpi bitmap;
  // with the screen's, the box would not land on the dots sampled below.
  label.SetCurrentXY(label.GetPrinterXY());
  TBitmap bitmap(300, 200, 32);
  TMemoryDC dc(bitmap, 203, 203);
  dc.FillRect(TRect(0, 0, 300, 200), TBrush(TColor::White));
  label.PaintAllObjects(dc, label.GetLabelRect());
  // Back to the screen's resolution, so that the label is not left converting for the printer.
  label.SetCurrentXY(label.GetScreenXY());
  const QImage image = dc.RasterImage()->copy();
  EXPECT_TRUE(black(image, 80, 120)) << "outer outline";
  // The left strip runs from dot 80 to 80 + 16 = 96. Its two borders are black, while dot 88
  // halfway between them stays white.
  EXPECT_FALSE(black(image, 88, 120)) << "inside the edge strip: cut, not filled";
  EXPECT_TRUE(black(image, 96, 120)) << "inner outline";
  EXPECT_FALSE(black(image, 120, 120));
}

}  // namespace
