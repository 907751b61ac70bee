// 1-bit page images written as PNG: whatever the dots and the width, a PNG reader gets back the
// same dots, the two colours and the resolution.

#include "outside/image/MonoPng.h"

#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Dots = std::function<bool(int x, int y, QRandomGenerator& random)>;

struct Case {
  std::string name;
  QSize size;
  Dots dark;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MonoPngTest : public testing::TestWithParam<Case> {};

QImage Page(QSize size, const Dots& dark) {
  QImage page(size, QImage::Format_Mono);
  page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  page.setDotsPerMeterX(7992);
  page.setDotsPerMeterY(11811);
  QRandomGenerator random(46);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) page.setPixel(x, y, dark(x, y, random) ? 1 : 0);
  return page;
}

TEST_P(MonoPngTest, ReadsBackAsTheSameDots) {
  const QImage page = Page(GetParam().size, GetParam().dark);
  QImage read;
  ASSERT_TRUE(read.loadFromData(MonoPng::encode(page), "PNG"));
  EXPECT_EQ(read.format(), QImage::Format_Mono);
  EXPECT_EQ(read.colorTable(), page.colorTable());
  EXPECT_EQ(read.dotsPerMeterX(), 7992);
  EXPECT_EQ(read.dotsPerMeterY(), 11811);
  EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), page.convertToFormat(QImage::Format_RGB32));
}

const Dots kWhite = [](int, int, QRandomGenerator&) { return false; };
const Dots kBlack = [](int, int, QRandomGenerator&) { return true; };
const Dots kNoise = [](int, int, QRandomGenerator& random) { return random.bounded(2) == 1; };
// Bars that repeat row after row below a band of scattered dots, as a barcode under a text.
const Dots kBarsUnderText = [](int x, int y, QRandomGenerator& random) {
  return y < 20 ? random.bounded(7) == 0 : (x / 3) % 2 == 1;
};

INSTANTIATE_TEST_SUITE_P(
    Pages, MonoPngTest,
    testing::Values(
        // Rows of one byte cannot be copied from the row above (too short a copy).
        Case{"OneDot", {1, 1}, kBlack}, Case{"NarrowColumnOfRepeats", {5, 40}, kBlack},
        // Widths that end inside a byte, and rows longer than one copy can be.
        Case{"WhitePage", {812, 1218}, kWhite}, Case{"BlackPage", {813, 300}, kBlack},
        Case{"Noise", {300, 200}, kNoise}, Case{"BarsUnderText", {813, 400}, kBarsUnderText},
        Case{"WideRows", {4001, 30}, kBarsUnderText}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// One encoder writes page after page: rows kept where they were, rows changed at their place,
// rows that now repeat the row above or no longer do, a page of another size between, and the
// first page again; every page reads back as its own dots.
TEST(MonoPngImageTest, AnEncoderOfPageAfterPageWritesEachPagesOwnDots) {
  const QImage text = Page({813, 400}, kBarsUnderText);
  QImage changed = text.copy();
  for (int y = 5; y < 30; ++y)
    for (int x = 100; x < 300; ++x) changed.setPixel(x, y, (x * y) % 3 == 0 ? 1 : 0);  // text rows and bars changed
  for (int x = 0; x < 813; ++x) changed.setPixel(x, 200, x % 5 == 0 ? 1 : 0);         // a bar row no longer repeats
  for (int x = 0; x < 813; ++x) changed.setPixel(x, 10, changed.pixelIndex(x, 9));    // a text row repeats now
  MonoPng::Encoder encoder;
  for (const QImage& page : {text, changed, Page({300, 200}, kNoise), changed, text}) {
    QImage read;
    ASSERT_TRUE(read.loadFromData(encoder.encode(page), "PNG"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), page.convertToFormat(QImage::Format_RGB32));
  }
}

TEST(MonoPngImageTest, RefusesAnImageThatIsNotTwoColoursOneBitADot) {
  EXPECT_TRUE(MonoPng::encode(QImage(8, 8, QImage::Format_RGB32)).isEmpty());
  EXPECT_TRUE(MonoPng::encode(QImage()).isEmpty());
}

}  // namespace
