// Labels sent to the driver as pictures: monochrome rows (raw or LZ-coded) and full-colour PCX strips.

#include "label/ElementHeader.h"
#include "objects/TRectangle.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

namespace {

// One row of the table below: the printer profile, merge setting and box that go in, and the text
// expected in the first bitmap escape the printer logged. The text is matched as a substring, so a
// row may leave out its tail, as the packed one does with the data size.
struct PictureCase {
  const char* name;
  QMap<QString, QString> profile;
  bool mergeGraphics;
  // In hundredths of a millimetre: 1000 to 2000 is 10 mm, which makes 80 dots at 203 dpi.
  TLRect box;
  // What the bitmap escape says of the picture.
  const char* bitmap;
};

class LabelPictures : public ObjectFixture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(LabelPictures, CarryThePicturedObjects) {
  const PictureCase& c = GetParam();
  TRectangle* box = addShape(c.box);
  // A solid fill makes the ink inside the box equal its area, which the count on the page below
  // relies on.
  box->FillStyle = TRectangle::kSolidFill;
  box->PrintAsGraphics = true;
  LabelPrinter printer(c.profile);
  printer.bind(label);
  label.GetSettings().bMergeGraphics = c.mergeGraphics;
  EXPECT_EQ(printer.printPage(label), 0);
  const QStringList headers = printer.logOf(6095).filter(QStringLiteral("element 990,"));
  ASSERT_EQ(headers.size(), 1);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("changed 1, element 990, variable 990"))) << headers[0].toStdString();
  EXPECT_TRUE(headers[0].contains(QStringLiteral("kind 303, value kind 0, colour 0x0"))) << headers[0].toStdString();
  const QStringList bitmaps = printer.logOf(6116);
  ASSERT_FALSE(bitmaps.isEmpty());
  EXPECT_TRUE(bitmaps[0].contains(QString::fromLatin1(c.bitmap))) << bitmaps[0].toStdString();
  // The picture lies where the box is.
  const QRect dots = printer.headerRects().first();
  const QImage page = printer.lastPage();
  // Two dots are left off at each edge, so rounding at the border cannot fail the count: an 80 x
  // 80 picture must hold 76 * 76 = 5776 inked dots.
  EXPECT_EQ(LabelPrinter::InkIn(page, dots.adjusted(2, 2, -2, -2)), (dots.width() - 4) * (dots.height() - 4));
  // QRect::right() is the last column inside, so this strip starts after a gap of one dot; ink in
  // it would mean a picture placed or scaled wrongly.
  EXPECT_EQ(LabelPrinter::InkIn(page, QRect(dots.right() + 2, dots.top(), 20, dots.height())), 0);
}

const QMap<QString, QString> kLargePage600 = {{QStringLiteral("Printer/ResolutionX"), QStringLiteral("600")},
                                              {QStringLiteral("Printer/ResolutionY"), QStringLiteral("600")},
                                              {QStringLiteral("Paper/Paper1"), QStringLiteral("Label 200 x 200 mm|2000|2000")},
                                              {QStringLiteral("Paper/MaxWidth"), QStringLiteral("2000")},
                                              {QStringLiteral("Capabilities/Graphics"), QStringLiteral("2 0")}};

// At 203 dpi 80 dots fill 10 bytes, and 80 rows give 800. At 600 dpi 200 mm are 4724 dots or 591
// bytes, padded to 592, and 4724 rows make 2,796,608 bytes, enough for packing. The colour row has
// 4 bytes a dot, hence 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPictures,
    ::testing::Values(
        PictureCase{"WholeLabelBitmapRaw", {{QStringLiteral("Capabilities/DrawMode"), QStringLiteral("3 1")}}, false,
                    TLRect(1000, 1000, 2000, 2000), "bitmap 80 x 80, 10 bytes a row, coding 0, 800 data bytes"},
        // Rows above 2,097,153 bytes go LZ-coded to a driver that takes them.
        PictureCase{"MergedGraphicsPacked", kLargePage600, true, TLRect(0, 0, 20000, 20000),
                    "bitmap 4724 x 4724, 592 bytes a row, coding 1"},
        PictureCase{"FullColourPcx",
                    {{QStringLiteral("Printer/Color"), QStringLiteral("1")},
                     {QStringLiteral("Capabilities/DrawMode"), QStringLiteral("3 1")},
                     {QStringLiteral("Capabilities/Graphics"), QStringLiteral("3 0")}},
                    false, TLRect(1000, 1000, 2000, 2000), "bitmap 80 x 80, 320 bytes a row, coding 2"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.name); });

TEST_F(ObjectFixture, TheBackSidePictureUsesTheBackOffsetAndPutsItBack) {
  LabelPrinter printer({{QStringLiteral("Capabilities/DrawMode"), QStringLiteral("3 1")}});
  printer.bind(label);
  label.SetDoubleSided(true);
  for (int side : {0, 1}) {
    TRectangle* box = addShape(TLRect(1000, 1000, 2000, 2000));
    box->FillStyle = TRectangle::kSolidFill;
    box->PrintAsGraphics = true;
    box->Side = side;
  }
  // The back offset replaces the front one and is not added to it: the box starts at dot 80, so
  // the front lies at 80 + 5 = 85 and the back at 80 + 300 = 380, not 385.
  label.SetPrnOffset(TPoint(5, 0));
  label.SetBackPrnOffset(TPoint(300, 10));
  EXPECT_EQ(printer.printPage(label), 0);
  const QStringList headers = printer.logOf(6095);
  ASSERT_EQ(headers.size(), 2);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("element 990, variable 990, rect (85,80)-(165,160)"))) << headers[0].toStdString();
  EXPECT_TRUE(headers[1].contains(QStringLiteral("element 991, variable 991, rect (380,90)-(460,170)"))) << headers[1].toStdString();
  EXPECT_TRUE(headers[1].endsWith(QStringLiteral("side 1"))) << headers[1].toStdString();
  // Printing the back side switches the offset and the current side for a while; leaving them
  // switched would shift the next page.
  EXPECT_EQ(label.GetPrnOffset(), TPoint(5, 0));
  EXPECT_EQ(label.GetCurrentSide(), 0);
  const QImage page = printer.lastPage();
  EXPECT_EQ(LabelPrinter::InkIn(page, QRect(382, 92, 76, 76)), 76 * 76) << "the back side's picture";
}

// The expected counts are those of a division by 270336 rounded down, but at least 1: 540671 still
// gives one strip, 540672 gives two, and a size of 0 gives one, not none.
TEST(PcxStrips, WholeUnitsOfTheFirstConversion) {
  EXPECT_EQ(TLabel::PcxStripCount(0), 1);
  EXPECT_EQ(TLabel::PcxStripCount(262143), 1);
  EXPECT_EQ(TLabel::PcxStripCount(262144), 1);
  EXPECT_EQ(TLabel::PcxStripCount(540671), 1);
  EXPECT_EQ(TLabel::PcxStripCount(540672), 2);
  EXPECT_EQ(TLabel::PcxStripCount(3 * 270336), 3);
}

}  // namespace
