// A paragraph in a printer-resident font prints in parts, each its own element with its own text
// escape: a line is one part, a justified line one part per word, so that the printer's font fills
// the justified width. Parts are numbered from 0 over the lines in order; empty lines have none.
// The vertical alignment of the text block in the box moves the parts as it moves the drawing.

#include "text/TParagraph.h"

#include "text/TextConversions.h"

#include "label/TLabel.h"
#include "printer/TSVisor.h"

#include <algorithm>
#include <numeric>

namespace {
constexpr int kFirstParagraphEscapeVersion = 3;
}  // namespace

struct TParagraph::Part {
  int line = 0;
  // The word of a justified line, or -1 for a whole line.
  int word = -1;
  int start = 0;
  int count = 0;
};

bool TParagraph::splitsIntoWords(int line) const {
  if (Justification != 0)
    return false;
  const bool arabic = LogFont.FaceName().compare(textconv::ArabicPrinterFace(), Qt::CaseInsensitive) == 0 &&
                      Contents.IsWide() && textconv::HasArabic(LineTextW(line));
  return !arabic;
}

// The parts in print order. The words of a justified line begin after the break characters that
// open the line; a word ends at a break character or a NUL, and the breaks after it are skipped.
// A line that ends in a gap has an empty last word.
std::vector<TParagraph::Part> TParagraph::printParts() const {
  std::vector<Part> parts;
  const bool wide = Contents.IsWide();
  for (int i = 0; i < NumberOfLines; ++i) {
    const int c = LineChars[i];
    if (c == 0)
      continue;
    if (!splitsIntoWords(i)) {
      parts.push_back({i, -1, 0, c});
      continue;
    }
    const QString text = wide ? LineTextW(i) : QString::fromLatin1(LineText(i));
    const auto isBreak = [&](int j) { return IsBreakCharacter(text[j].unicode(), wide); };
    int j = 0;
    while (j < c && isBreak(j))
      ++j;
    for (int k = 0; k <= LineSpaces[i]; ++k) {
      const int start = j;
      while (j < c && !isBreak(j) && text[j] != QChar(0))
        ++j;
      parts.push_back({i, k, start, j - start});
      while (j < c && isBreak(j))
        ++j;
    }
  }
  return parts;
}

int TParagraph::GetPrintParts(TDC* /*dc*/) {
  if (!bPrinterFont || !Label || Label->GetSupervisor().GetVersion() < kFirstParagraphEscapeVersion)
    return 1;
  return static_cast<int>(printParts().size());
}

std::pair<int, int> TParagraph::justification(int line) const {
  if (Justification != 0 || LineSpaces[line] <= 0 || LineHardBreak[line])
    return {0, 0};
  const int boxLen = HorizRotation() ? Rect.Width() : Rect.Height();
  return {boxLen - LineWidth[line], LineSpaces[line]};
}

// How far the text block moves inside the box for the anchor point: to the middle or the far side
// across the lines.
TLPoint TParagraph::alignmentShift() const {
  const int32_t h = Rect.Height(), w = Rect.Width(), cy = TextSize.cy;
  const int a = GetRotAnchor();
  const int32_t half = h / 2 - cy / 2, full = h - cy;
  const int32_t halfW = w / 2 - cy / 2, fullW = w - cy;
  switch (Rotation) {
  case 0: return TLPoint(0, a >= 3 && a <= 5 ? half : a >= 6 ? full : 0);
  case 1: return TLPoint(a % 3 == 1 ? halfW : a % 3 == 2 ? fullW : 0, 0);
  case 2: return TLPoint(0, a >= 3 && a <= 5 ? -half : a <= 2 ? -full : 0);
  default: return TLPoint(a % 3 == 1 ? -halfW : a % 3 == 0 ? -fullW : 0, 0);
  }
}

TLRect TParagraph::GetPrintRect(int part) {
  if (!bPrinterFont || !Label || Label->GetSupervisor().GetVersion() < kFirstParagraphEscapeVersion || NumberOfLines <= 0)
    return GetRect();
  const std::vector<Part> parts = printParts();
  if (part < 0 || part >= static_cast<int>(parts.size()))
    return Rect;
  const Part& wanted = parts[static_cast<size_t>(part)];
  const int32_t h = static_cast<int32_t>((TextSize.cy - (NumberOfLines - 1) * SpacingY) / NumberOfLines);
  const int32_t step = h + static_cast<int32_t>(SpacingY);
  TLRect r = Rect;
  const int i = wanted.line;
  switch (Rotation) {
  case 0: r.top += i * step; break;
  case 1: r.left += i * step; break;
  case 2: r.bottom -= i * step; break;
  default: r.right -= i * step; break;
  }
  const TLPoint shift = alignmentShift();
  switch (Rotation) {
  case 0: r.top += shift.y; break;
  case 1: r.left += shift.x; break;
  case 2: r.bottom += shift.y; break;
  default: r.right += shift.x; break;
  }
  int32_t off = LineIndent[i];
  int32_t len = LineWidth[i];
  if (wanted.word >= 0) {
    auto [extra, gaps] = justification(i);
    int32_t moved = 0;
    for (int k = 1; k <= wanted.word; ++k) {
      if (gaps <= 0)
        break;
      const int share = extra / gaps;
      moved += share;
      extra -= share;
      --gaps;
    }
    const std::vector<int>& advances = LineAdvances[i];
    const auto sum = [&](int from, int to) {
      from = std::clamp(from, 0, static_cast<int>(advances.size()));
      to = std::clamp(to, from, static_cast<int>(advances.size()));
      return std::accumulate(advances.begin() + from, advances.begin() + to, 0);
    };
    off += sum(0, wanted.start) + moved;
    len = sum(wanted.start, wanted.start + wanted.count);
  }
  switch (Rotation) {
  case 0: return TLRect(r.left + off, r.top, r.left + off + len, r.top + h);
  case 1: return TLRect(r.left, r.bottom - off - len, r.left + h, r.bottom - off);
  case 2: return TLRect(r.right - off - len, r.bottom - h, r.right - off, r.bottom);
  default: return TLRect(r.right - h, r.top + off, r.right, r.top + off + len);
  }
}

TVoraContents TParagraph::PartText(int part) const {
  const std::vector<Part> parts = printParts();
  const bool wide = Contents.IsWide();
  if (part < 0 || part >= static_cast<int>(parts.size()))
    return wide ? TVoraContents(QString()) : TVoraContents(QByteArray());
  const Part& p = parts[static_cast<size_t>(part)];
  if (wide)
    return TVoraContents(LineTextW(p.line).mid(p.start, p.count));
  return TVoraContents(LineText(p.line).mid(p.start, p.count));
}

QByteArray TParagraph::TextEscapePayload(int part, int driverVersion) {
  if (!Label)
    return {};
  return textEscape(PartText(part), driverVersion, true);
}
