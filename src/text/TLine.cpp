/*
 * Builds the caret tables of one layout row and answers questions from them. The constructor first
 * marks which positions start a character, then sums the row's advances into offsets; the placing
 * step relies on the marks. In a right-to-left font the tables keep their order and only the index
 * going in or out is mirrored.
 */
#include "text/TLine.h"

#include "platform/CodePages.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

constexpr int kHebrewCharset = 177;
constexpr int kArabicCharset = 178;

}  // namespace

TLine::TLine(const TText& text, int row, const TText::EditLine& line)
    : nStart(line.start), nLength(line.length), pPositions(static_cast<size_t>(line.length) + 1, text.RotationOffset),
      pCharStarts(static_cast<size_t>(line.length) + 1, 1),
      bLastLine(line.start + line.length >= text.Contents.Length()),
      bRightToLeft(text.LogFont.lfCharSet == kHebrewCharset || text.LogFont.lfCharSet == kArabicCharset) {
  if (!text.Contents.IsWide()) {
    // Narrow text is in the program's code page, whose lead bytes begin two-byte characters.
    const QByteArray bytes = text.Contents.GetNarrow().mid(nStart, nLength);
    for (int i = 0; i < nLength; ++i) {
      // A lead byte that ends the line has no partner and counts as a character of its own, which
      // keeps the end position a valid caret stop.
      if (CodePages::isLeadByte(CodePages::ansiCodePage(), static_cast<unsigned char>(bytes[i])) && i + 1 < nLength)
        pCharStarts[static_cast<size_t>(++i)] = 0;
    }
  } else {
    // Wide text: the caret stops only between the characters the user sees (grapheme clusters).
    const QString units = text.Contents.GetWide().mid(nStart, nLength);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, units);
    for (int i = 1; i < units.size(); ++i) {
      graphemes.setPosition(i);
      pCharStarts[static_cast<size_t>(i)] = graphemes.isAtBoundary() ? 1 : 0;
    }
  }
  const std::vector<int>& advances = text.LineAdvances[static_cast<size_t>(row)];
  if (advances.empty())
    return;
  if (static_cast<int>(advances.size()) == nLength)
    placeByBytes(advances);
  else
    placeByCharacters(advances);
}

void TLine::placeByBytes(const std::vector<int>& advances) {
  for (int i = 1; i <= nLength; ++i)
    pPositions[static_cast<size_t>(i)] = pPositions[static_cast<size_t>(i) - 1] + advances[static_cast<size_t>(i) - 1];
}

// The layout counted characters where the line counts bytes: the k-th character start takes the
// advances of the k characters before it, second bytes take 0.
void TLine::placeByCharacters(const std::vector<int>& advances) {
  // Advances 10 and 20 for a two-byte character followed by a one-byte one give the positions 0,
  // 0, 10 and 30 when the start is 0.
  const int start = pPositions[0];
  int offset = start;
  size_t character = 0;
  for (int i = 1; i <= nLength; ++i) {
    if (!pCharStarts[static_cast<size_t>(i)]) {
      pPositions[static_cast<size_t>(i)] = 0;
      continue;
    }
    if (character < advances.size())
      offset += advances[character++];
    pPositions[static_cast<size_t>(i)] = offset;
  }
}

int TLine::PreviousPos(int pos) const {
  do
    --pos;
  while (pos > 0 && !IsValidPos(pos));
  return std::clamp(pos, 0, nLength);
}

int TLine::NextPos(int pos) const {
  do
    ++pos;
  while (pos < nLength && !IsValidPos(pos));
  return std::clamp(pos, 0, nLength);
}

int TLine::GetCurPosition(int pos) const {
  // In a mirrored line of length 5, caret position 1 reads entry 4.
  const int index = std::clamp(bRightToLeft ? nLength - pos : pos, 0, nLength);
  return pPositions[static_cast<size_t>(index)];
}

int TLine::GetClosestCharPos(long x) const {
  int i = 0;
  while (i <= nLength && x > pPositions[static_cast<size_t>(i)])
    ++i;
  int answer = nLength;
  if (i == 0) {
    answer = 0;
  } else if (i <= nLength) {
    // The search can stop beside a second byte, so both neighbours are moved to character starts
    // before the distances are compared. With positions 0, 0, 10, 30 and x = 4 the search stops at
    // 2, previous goes from 1 to 0, and 4 against 6 picks 0.
    if (!IsValidPos(i) && i < nLength)
      i = NextPos(i);
    int previous = i - 1;
    if (!IsValidPos(previous) && i > 1)
      previous = PreviousPos(previous);
    const long toPrevious = x - pPositions[static_cast<size_t>(previous)];
    const long toNext = pPositions[static_cast<size_t>(i)] - x;
    answer = std::abs(toPrevious) < std::abs(toNext) ? previous : i;
  }
  return bRightToLeft ? nLength - answer : answer;
}
