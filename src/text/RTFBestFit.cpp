/*
 * Searches for the font sizes at which a document just fills its box: it edits the size words in
 * pWork, loads the result into the control and compares nFitChars with the text length.
 * SetContents has to come first, since Fit(min, max) works from the pWork, nFoundMax and bEmpty it
 * leaves. Fit(min, max) sets the largest size and then repeats Fit(), which goes the plain or the
 * rich way by nContentKind. Scale changes only bytes; the control sees them after reload().
 */
#include "text/RTFBestFit.h"

#include "core/AsciiChars.h"
#include "text/RtfSizeWords.h"
#include "text/TRTFText.h"
#include "text/TVoraRichEdit.h"

#include <algorithm>
#include <cmath>

namespace {
// Fitting gives up after this many layouts; every loop below also ends on its own.
constexpr int kMaxSteps = 400;
// The size of text before any size word, in half-points.
constexpr int kDefaultHalfPoints = 24;

// The size in force at a position, in half-points: the value of the last size word before it.
int HalfPointsBefore(const QByteArray& rtf, qsizetype position) {
  // Size words inside earlier spans count too, and a "\fs" without digits leaves the size as it
  // was.
  int halfPoints = kDefaultHalfPoints;
  for (qsizetype at = rtfsize::NextSizeWord(rtf, 0); at >= 0 && at < position; at = rtfsize::NextSizeWord(rtf, at + 3))
    if (rtfsize::DigitCount(rtf, at) > 0)
      halfPoints = static_cast<int>(std::lround(rtfsize::SizeAt(rtf, at) * 2));
  return halfPoints;
}

bool SizeWordFollows(const QByteArray& rtf, qsizetype at) {
  // The bounds test stands before the read of the digit, because the text may end right after
  // "\fs".
  return rtf.mid(at, 3) == "\\fs" && at + 3 < rtf.size() && IsAsciiDigit(rtf[at + 3]);
}
}  // namespace

double RTFBestFit::GetFontSize(const QByteArray& rtf, qsizetype at) { return rtfsize::SizeAt(rtf, at); }

void RTFBestFit::SetContents(const TVoraContents& document) {
  pWork = document.GetNarrow();
  pEdit->SetContents(document);
  pEdit->UpdateContents();
  if (pEdit->GetTextLength() == 0) {
    bEmpty = true;
    return;
  }
  // On a fresh object nFitMin is 0 and steps are relative, so Scale(0) has a factor of 1 and only
  // drops half points: "\fs25" becomes "\fs24". It also leaves the largest size in nFoundMax for
  // Fit(min, max). The control is not reloaded and goes on showing the document as given.
  if (rtfsize::NextSizeWord(pWork, 0) >= 0)
    Scale(0);
  else
    pEdit->nContentKind = TVoraRichEdit::kPlainText;
}

template <class Visit>
void RTFBestFit::sweep(Visit visit) {
  qsizetype at = 0;
  // The visitor may change the length of pWork, so each word is searched afresh from the position
  // it returns; that must lie past the word or the loop would not advance.
  for (qsizetype word = rtfsize::NextSizeWord(pWork, at); word >= 0; word = rtfsize::NextSizeWord(pWork, at)) {
    const qsizetype span = rtfsize::NextSpanStart(pWork, at);
    if (span >= 0 && span < word) {
      // A span begins before the word: go on after its end (all the rest is the span when it has none).
      const qsizetype end = rtfsize::NextSpanEnd(pWork, span);
      if (end < 0)
        return;
      at = end + 3;
      continue;
    }
    at = visit(word);
  }
}

// In "\fs40 a\fl1 b\fl0 c" both markers get "\fs40 " after them. The one inside the span is passed
// over by sweep and keeps its 20 points, the one after the end is scaled with the rest. A second
// call finds both words in place and inserts nothing.
void RTFBestFit::markSpanSizes() {
  SpanSizes.clear();
  for (qsizetype start = rtfsize::NextSpanStart(pWork, 0); start >= 0; start = rtfsize::NextSpanStart(pWork, start + 3)) {
    // The span keeps the size it starts with; after it the surrounding size (scaled) goes on.
    const int surrounding = HalfPointsBefore(pWork, start);
    SpanSizes.push_back(surrounding / 2);
    qsizetype after = rtfsize::AfterWord(pWork, start);
    if (!SizeWordFollows(pWork, after))
      pWork.insert(after, "\\fs" + QByteArray::number(surrounding) + ' ');
    // Searched only now, since the insertion above moves what follows the start marker; the one
    // below lies behind end and leaves it valid.
    const qsizetype end = rtfsize::NextSpanEnd(pWork, start + 3);
    if (end < 0)
      return;
    SpanSizes.push_back(surrounding / 2);
    after = rtfsize::AfterWord(pWork, end);
    if (!SizeWordFollows(pWork, after))
      pWork.insert(after, "\\fs" + QByteArray::number(surrounding) + ' ');
    start = end;
  }
}

bool RTFBestFit::Scale(int delta) {
  markSpanSizes();
  nFoundMax = nFitMin;
  nFoundMin = nFitMax;
  sweep([&](qsizetype at) {
    const int size = static_cast<int>(GetFontSize(pWork, at));
    nFoundMax = std::max(nFoundMax, size);
    nFoundMin = std::min(nFoundMin, size);
    return at + 3;
  });
  if (nFoundMax == 0)
    nFoundMax = kSmallestSize;
  // Relative steps take delta in points: with a largest size of 80 and delta -15 the factor is
  // 0.8125, so 20 points become 16.25, cut to 16 and written as "\fs32" if nFitMin allows. A
  // factor of zero or less ends at the smallest size.
  const double factor = static_cast<double>(nFoundMax + delta) / nFoundMax;
  sweep([&](qsizetype at) {
    const double size = GetFontSize(pWork, at);
    int halfPoints;
    // Here delta counts half-points: 5 turns "\fs40" into "\fs45".
    if (bAbsoluteSteps)
      halfPoints = size < nFitMin ? 2 * nFitMin : static_cast<int>(2 * size) + delta;
    else
      halfPoints = 2 * std::max(nFitMin, GetClosestFontSize(size * factor));
    halfPoints = std::clamp(halfPoints, 2 * std::max(1, nFitMin), 2 * kLargestSize);
    const QByteArray digits = QByteArray::number(halfPoints);
    // A word without digits gets them here. The search goes on behind the new number, whose length
    // may differ from the old.
    pWork.replace(at + 3, rtfsize::DigitCount(pWork, at), digits);
    return at + 3 + digits.size();
  });
  return true;
}

void RTFBestFit::ScaleText(int size) {
  pEdit->SelectAll();
  TRichEdit::CharFormat format;
  format.mask = TRichEdit::Size;
  format.twips = size * 20;
  pEdit->SetSelectionCharFormat(format);
  pEdit->UpdateContents();
}

void RTFBestFit::reload() {
  pEdit->SetContents(TVoraContents(pWork));
  pEdit->UpdateContents();
}

// Every end of the stepping passes through here, because Fit(min, max) switches bRender off for
// the trial layouts.
bool RTFBestFit::finish() {
  pEdit->bRender = true;
  pEdit->UpdateContents();
  return true;
}

bool RTFBestFit::Fit(int minSize, int maxSize) {
  if (!pEdit || bEmpty)
    return false;
  nFitMax = maxSize;
  nFitMin = std::min(minSize, maxSize);
  nPlainSize = maxSize;
  const bool rich = rtfsize::NextSizeWord(pWork, 0) >= 0;
  pEdit->nContentKind = rich ? TVoraRichEdit::kRichText : TVoraRichEdit::kPlainText;
  if (rich) {
    // Sizes 12 and 24 with a maximum of 72 give delta 48 and factor 3, hence 36 and 72.
    Scale(nFitMax - nFoundMax);
    reload();
  } else {
    ScaleText(nFitMax);
    reload();
    if (nFitMin >= nFitMax)
      return true;
  }
  pEdit->bRender = false;
  for (int step = 0; step < kMaxSteps; ++step)
    if (Fit())
      return true;
  return finish();
}

bool RTFBestFit::Fit() {
  return pEdit->nContentKind == TVoraRichEdit::kPlainText ? fitPlain() : fitRich();
}

// One point smaller, down to the smallest allowed size.
bool RTFBestFit::fitPlain() {
  pEdit->SelectAll();
  const int total = pEdit->GetTextLength();
  if (pEdit->nFitChars >= total || nPlainSize <= nFitMin)
    return finish();
  --nPlainSize;
  ScaleText(nPlainSize);
  if (pEdit->nFitChars >= total || nPlainSize <= nFitMin)
    return finish();
  nLastFitChars = pEdit->nFitChars;
  return false;
}

bool RTFBestFit::fitRich() {
  pEdit->SelectAll();
  const int total = pEdit->GetTextLength();
  const int fitting = pEdit->nFitChars;
  if (fitting < total) {
    // The -1 is half a point, since bAbsoluteSteps is set together with bGrown; the other steps
    // are whole points.
    const int delta = bGrown ? -1 : nFoundMax > 120 ? -30 : nFoundMax > 72 ? -15 : -5;
    const QByteArray before = pWork;
    Scale(delta);
    reload();
    // Nothing changed: every size is at the smallest allowed one.
    if (pWork == before)
      return finish();
    nLastFitChars = fitting;
    return false;
  }
  // It fits: grow every size by 2.5 points until it overflows or passes the largest allowed size,
  // then shrink by half a point until it fits within it.
  bGrown = true;
  bAbsoluteSteps = true;
  for (int step = 0; step < kMaxSteps; ++step) {
    const QByteArray before = pWork;
    Scale(5);
    reload();
    // With nFitMax 24, a largest word "\fs46" grows to 51, which is over 48, so the inner loop
    // goes back through 50 and 49 to 48, and further if the text still overflows.
    if (pEdit->nFitChars < total || largestHalfPoints() > 2 * nFitMax) {
      for (int back = 0; back < kMaxSteps; ++back) {
        const QByteArray larger = pWork;
        Scale(-1);
        reload();
        if ((pEdit->nFitChars >= total && largestHalfPoints() <= 2 * nFitMax) || pWork == larger)
          break;
      }
      return finish();
    }
    // Ends the growth when no size word lies outside the spans or the largest has reached the
    // ceiling.
    if (pWork == before || largestHalfPoints() >= 2 * kLargestSize)
      return finish();
  }
  return finish();
}

int RTFBestFit::largestHalfPoints() {
  int largest = 0;
  sweep([&](qsizetype at) {
    largest = std::max(largest, static_cast<int>(std::lround(GetFontSize(pWork, at) * 2)));
    return at + 3;
  });
  return largest;
}

bool RTFBestFit::CheckFitSize() {
  pEdit->SelectAll();
  if (pEdit->nFitChars >= pEdit->GetTextLength())
    return true;
  // Only the control's text is coloured; pWork keeps its bytes.
  SetTextToRed();
  return false;
}

void RTFBestFit::SetTextToRed() {
  pEdit->SelectAll();
  TRichEdit::CharFormat format;
  format.mask = TRichEdit::Colour;
  format.colour = QColor(255, 0, 0);
  pEdit->SetSelectionCharFormat(format);
  pEdit->UpdateContents();
}
