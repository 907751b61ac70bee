/*
 * Tests the text's characters one at a time against the format and rebuilds it from those that
 * pass, with no result when nothing had to go.
 */
#include "text/TextFormatFilter.h"

#include "outside/common/TVoraContents.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"

#include <algorithm>

std::optional<QString> FilterByFormat(const QString& contents, const TFormat& format) {
  const qsizetype examined = std::min<qsizetype>(contents.size(), kMaxFilteredChars);
  QString kept;
  bool dropped = false;
  // With a digits-only format "1a\r\n2" becomes "1\r\n2", but "a\r\n2" becomes "2": a line emptied
  // by the filter takes its break along.
  int keptOnLine = 0;
  TPicture picture;
  for (qsizetype i = 0; i < examined; ++i) {
    const QChar c = contents[i];
    const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
    if (format.StringOK(TVoraContents(QString(c)), picture)) {
      kept += c;
      ++keptOnLine;
    } else if (lineBreak && !(dropped && keptOnLine == 0)) {
      kept += c;
    } else {
      dropped = true;
    }
    if (c == QLatin1Char('\n'))
      keptOnLine = 0;
  }
  if (!dropped)
    return std::nullopt;
  kept += contents.mid(examined);
  const bool nothingButBreaks = std::all_of(kept.begin(), kept.end(), [](QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
  });
  if (nothingButBreaks)
    return QString(QChar::fromLatin1(format.FirstChar(false)));
  return kept;
}
