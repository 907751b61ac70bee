/*
 * Settles a table's layout by elimination over one small sample: line lengths first, then a steady
 * separator count, then plain totals. The empty sample must be ruled out before OccursAlike, which
 * reads the first line unchecked.
 */
#include "outside/database/TextLayoutDetection.h"

#include <algorithm>

namespace {

constexpr qsizetype kExaminedLines = 11;

bool AllOfFirstLength(const QStringList& examined) {
  return std::all_of(examined.begin(), examined.end(),
                     [&](const QString& line) { return line.size() == examined.front().size(); });
}

bool OccursAlike(const QStringList& examined, QChar candidate) {
  const qsizetype first = examined.front().count(candidate);
  if (first == 0)
    return false;
  // Blank lines are passed over, but a blank first line counts 0 and so rejects every candidate.
  return std::all_of(examined.begin(), examined.end(),
                     [&](const QString& line) { return line.isEmpty() || line.count(candidate) == first; });
}

QChar MostFrequent(const QStringList& examined) {
  QChar best = QLatin1Char(',');
  qsizetype bestCount = 0;
  for (const char16_t candidate : kDetectedSeparators) {
    qsizetype count = 0;
    for (const QString& line : examined)
      count += line.count(QChar(candidate));
    // Strictly greater, so a tie keeps the earlier candidate: three tabs and three semicolons give
    // the tab.
    if (count > bestCount) {
      best = QChar(candidate);
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

TextLayout DetectTextLayout(const QStringList& lines) {
  const QStringList examined = lines.mid(0, kExaminedLines);
  // Equal length wins over separators: "a;b" and "c;d" are taken as fixed width.
  if (examined.isEmpty() || AllOfFirstLength(examined))
    return {};
  TextLayout layout;
  layout.delimited = true;
  const auto* accepted = std::find_if(std::begin(kDetectedSeparators), std::end(kDetectedSeparators),
                                      [&](char16_t candidate) { return OccursAlike(examined, QChar(candidate)); });
  // For "a;b,c" and "dd;e" the semicolon is accepted with one in each line.
  layout.separator = accepted != std::end(kDetectedSeparators) ? QChar(*accepted) : MostFrequent(examined);
  return layout;
}
