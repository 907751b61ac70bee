// Reading and laying out a rich text that is one unbreakable run (no space, no line break) of 25, 50
// and 100 KB in a 50 mm wide box at 300 dpi, as a rich-text object measures what fits: the median and
// the slowest time of each size. Twice the run should take about twice the time.

#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "platform/TRichEdit.h"

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr int kDpi = 300;
// 50 x 5000 mm in twips: the box is wide enough for one word of a line and tall enough for all.
constexpr int kBoxWidthTwips = 50 * 1440 * 10 / 254;
constexpr int kBoxHeightTwips = 5000 * 1440 * 10 / 254;

struct Timings {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

QByteArray UnbreakableRun(int kilobytes) {
  QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs20 ";
  rtf += QByteArray(kilobytes * 1024, 'x');
  rtf += "}";
  return rtf;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  TBitmap bitmap(8, 8, 1);
  TMemoryDC printer(bitmap, kDpi, kDpi);
  std::printf("%-46s %8s %12s %12s\n", "rich_text (one unbreakable run, 50 mm box)", "rounds", "median ms", "slowest ms");
  for (const int kilobytes : {25, 50, 100}) {
    const QByteArray rtf = UnbreakableRun(kilobytes);
    Timings layout;
    for (int round = 0; round < kRounds; ++round) {
      TRichEdit edit;
      const auto start = std::chrono::steady_clock::now();
      edit.LoadRtf(rtf);
      const int fit = edit.FormatRange({&printer, TRect(0, 0, kBoxWidthTwips, kBoxHeightTwips), 0, -1}, false);
      layout.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (fit <= 0) {
        std::fprintf(stderr, "rich_text: nothing of the run fits\n");
        return 1;
      }
    }
    char name[64];
    std::snprintf(name, sizeof name, "lay out %d KB", kilobytes);
    std::printf("%-46s %8d %12.1f %12.1f\n", name, kRounds, layout.median(), layout.slowest());
  }
  return 0;
}
