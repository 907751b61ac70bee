#include "text/RtfSizeWords.h"

#include "core/AsciiChars.h"

#include <algorithm>

namespace rtfsize {

namespace {

// A backslash that starts a control word: not itself escaped by the backslashes before it.
bool StartsWord(const QByteArray& rtf, qsizetype at) {
  qsizetype before = 0;
  while (at - before - 1 >= 0 && rtf[at - before - 1] == '\\')
    ++before;
  return before % 2 == 0;
}

// The next "\name" word whose name ends right there, at or after from.
qsizetype NextWord(const QByteArray& rtf, qsizetype from, const char* name, bool digitsMayFollow) {
  const QByteArray pattern = QByteArray("\\") + name;
  for (qsizetype at = rtf.indexOf(pattern, from); at >= 0; at = rtf.indexOf(pattern, at + 1)) {
    const qsizetype next = at + pattern.size();
    const char following = next < rtf.size() ? rtf[next] : ' ';
    if (IsAsciiLetter(following) || (!digitsMayFollow && IsAsciiDigit(following)) || !StartsWord(rtf, at))
      continue;
    return at;
  }
  return -1;
}

}  // namespace

qsizetype NextSizeWord(const QByteArray& rtf, qsizetype from) { return NextWord(rtf, from, "fs", true); }

qsizetype DigitCount(const QByteArray& rtf, qsizetype at) {
  qsizetype count = 0;
  while (at + 3 + count < rtf.size() && IsAsciiDigit(rtf[at + 3 + count]))
    ++count;
  return count;
}

// Sizes are read from at most 9 digits, as many as a size can have.
double SizeAt(const QByteArray& rtf, qsizetype at) {
  const qsizetype digits = std::min<qsizetype>(DigitCount(rtf, at), 9);
  return digits ? rtf.mid(at + 3, digits).toLongLong() / 2.0 : 0.0;
}

qsizetype NextSpanStart(const QByteArray& rtf, qsizetype from) {
  for (qsizetype at = NextWord(rtf, from, "fl", true); at >= 0; at = NextWord(rtf, at + 1, "fl", true))
    if (!(at + 3 < rtf.size() && rtf[at + 3] == '0' && !(at + 4 < rtf.size() && IsAsciiDigit(rtf[at + 4]))))
      return at;
  return -1;
}

qsizetype NextSpanEnd(const QByteArray& rtf, qsizetype from) {
  for (qsizetype at = NextWord(rtf, from, "fl", true); at >= 0; at = NextWord(rtf, at + 1, "fl", true))
    if (at + 3 < rtf.size() && rtf[at + 3] == '0' && !(at + 4 < rtf.size() && IsAsciiDigit(rtf[at + 4])))
      return at;
  return -1;
}

qsizetype AfterWord(const QByteArray& rtf, qsizetype at) {
  qsizetype end = at + 1;
  while (end < rtf.size() && IsAsciiLetter(rtf[end]))
    ++end;
  if (end < rtf.size() && rtf[end] == '-')
    ++end;
  while (end < rtf.size() && IsAsciiDigit(rtf[end]))
    ++end;
  if (end < rtf.size() && rtf[end] == ' ')
    ++end;
  return end;
}

}  // namespace rtfsize
