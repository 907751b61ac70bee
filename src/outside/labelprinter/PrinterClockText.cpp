/*
 * Turns a clock picture into the digits of a given reading. Fill picks which listed picture stands
 * in an element's text and hands only that piece to Format, which walks it from left to right,
 * taking a known code, a brace pair or a single plain character at each step. No state is kept
 * between calls.
 */
#include "outside/labelprinter/PrinterClockText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The codes of the printers' pictures, the longest first where one begins another.
QString Code(const QString& code, const QDateTime& reading) {
  const QDate date = reading.date();
  const QTime time = reading.time();
  const auto twoDigits = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
  if (code == QLatin1String("YYYY")) return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
  if (code == QLatin1String("YY")) return twoDigits(date.year() % 100);
  if (code == QLatin1String("MM")) return twoDigits(date.month());
  if (code == QLatin1String("DD")) return twoDigits(date.day());
  if (code == QLatin1String("JJJ")) return QStringLiteral("%1").arg(date.dayOfYear(), 3, 10, QLatin1Char('0'));
  if (code == QLatin1String("HH")) return twoDigits(time.hour());
  // Hours 0 and 12 both print 12, and 13 prints 01.
  if (code == QLatin1String("hh")) return twoDigits(time.hour() % 12 == 0 ? 12 : time.hour() % 12);
  if (code == QLatin1String("mm")) return twoDigits(time.minute());
  // Reached for ss, but also for a code added to kCodes without its own branch above.
  return twoDigits(time.second());
}

// Format takes the first match: with YY ahead of YYYY, the year 2031 would print as 3131.
constexpr std::array<const char*, 9> kCodes = {"YYYY", "YY", "MM", "DD", "JJJ", "HH", "hh", "mm", "ss"};

}  // namespace

QString PrinterClockText::Format(const QString& picture, const QDateTime& reading) {
  QString out;
  for (qsizetype at = 0; at < picture.size();) {
    const auto code = std::find_if(kCodes.begin(), kCodes.end(), [&](const char* c) {
      return picture.mid(at).startsWith(QLatin1String(c));
    });
    if (code != kCodes.end()) {
      out += Code(QLatin1String(*code), reading);
      at += qsizetype(qstrlen(*code));
      continue;
    }
    // {before noon,after noon}
    const qsizetype close = picture.indexOf(QLatin1Char('}'), at);
    const qsizetype comma = picture.indexOf(QLatin1Char(','), at);
    if (picture[at] == QLatin1Char('{') && comma > at && close > comma) {
      // In {AM,PM} at 0 the comma is at 3 and the brace at 6, giving two characters from 1 or from
      // 4.
      out += reading.time().hour() < 12 ? picture.mid(at + 1, comma - at - 1) : picture.mid(comma + 1, close - comma - 1);
      at = close + 1;
      continue;
    }
    out += picture[at++];
  }
  return out;
}

QString PrinterClockText::Fill(const QString& text, const QStringList& pictures, const QDateTime& reading) {
  // Among pictures of equal length the earlier in the list wins.
  QString longest;
  for (const QString& picture : pictures)
    if (!picture.isEmpty() && picture.size() > longest.size() && text.contains(picture))
      longest = picture;
  if (longest.isEmpty())
    return text;
  QString filled = text;
  // Replacing by position changes the first occurrence only, and letters around it that look like
  // codes stay.
  return filled.replace(filled.indexOf(longest), longest.size(), Format(longest, reading));
}
