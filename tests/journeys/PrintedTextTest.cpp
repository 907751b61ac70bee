// The journeys' reader of printed text tells a page that shows the text from one that shows it
// with a wrong letter or with lines missing: pages drawn here as a 203-dpi thermal printer prints
// them, one dot black or white.
#include "journeys/PrintedText.h"

#include <QFont>

#include <cmath>
#include <functional>

namespace journeys {
namespace {

constexpr int kDpi = 203;

// A white page of the size that draw paints on in a sans face of the size in points, each dot then
// made black or white.
QImage printedPage(QSize size, int points, const std::function<void(QPainter&)>& draw) {
  QImage page(size, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(points * kDpi / 72);
  painter.setFont(font);
  painter.setPen(Qt::black);
  draw(painter);
  painter.end();
  return page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither).convertToFormat(QImage::Format_RGB32);
}

// A page with the lines drawn one under the other in a 12-point face.
QImage pageShowing(const QStringList& lines) {
  return printedPage(QSize(800, 400), 12, [&lines](QPainter& painter) {
    int baseline = 60;
    for (const QString& line : lines) {
      painter.drawText(40, baseline, line);
      baseline += painter.fontMetrics().lineSpacing();
    }
  });
}

struct PrintedCase {
  const char* name;
  QStringList lines;  // as the page shows them
  const char* printed;  // what the journey printed
  bool reads;           // the page reads as printed
};

void PrintTo(const PrintedCase& row, std::ostream* out) { *out << row.name; }

const PrintedCase kCases[] = {
    {"TheWordAsPrinted", {"Hello"}, "Hello", true},
    {"AWrongLastLetter", {"Hellx"}, "Hello", false},
    {"AParagraphWrappedAnywhere", {"Words that wrap", "in their box"}, "Words that wrap in their box", true},
    {"AParagraphCutAfterItsFirstLine", {"Words that wrap"}, "Words that wrap in their box", false},
    {"ABlankPage", {}, "Hello", false},
};

class ReadingAPrintedText : public ::testing::TestWithParam<PrintedCase> {};

TEST_P(ReadingAPrintedText, TellsTheTextFromAnother) {
  REQUIRE_TOOL("tesseract");
  const PrintedCase& row = GetParam();
  const QImage page = pageShowing(row.lines);
  const ::testing::AssertionResult read = PrintedTextIs(page, page.rect(), QLatin1String(row.printed));
  EXPECT_EQ(bool(read), row.reads) << read.message();
}

INSTANTIATE_TEST_SUITE_P(Pages, ReadingAPrintedText, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A page with the word drawn clockwise along the top of the circle inscribed in area, each
// character standing on the circle half its height inside it, turned to the circle where it stands.
QImage pageCurving(const QString& word, const QRect& area) {
  return printedPage(QSize(400, 300), 10, [&word, &area](QPainter& painter) {
    const double radius = area.width() / 2.0 - painter.fontMetrics().height() / 2.0;
    double along = 0;
    for (const QChar character : word) {
      const double angle = M_PI - along / radius;
      painter.save();
      painter.translate(QRectF(area).center() + QPointF(radius * std::cos(angle), -radius * std::sin(angle)));
      painter.rotate(90 - angle * 180 / M_PI);
      painter.drawText(0, 0, QString(character));
      painter.restore();
      along += painter.fontMetrics().horizontalAdvance(character);
    }
  });
}

// A curved text is read along its arc: the word printed reads, one with a wrong letter does not.
TEST(ReadingACurvedText, TellsTheWordFromAnother) {
  REQUIRE_TOOL("tesseract");
  const QRect area(40, 40, 160, 160);
  EXPECT_TRUE(CurvedTextIs(pageCurving(QStringLiteral("Around"), area), area, QStringLiteral("Around")));
  EXPECT_FALSE(CurvedTextIs(pageCurving(QStringLiteral("Arownd"), area), area, QStringLiteral("Around")));
}

}  // namespace
}  // namespace journeys
