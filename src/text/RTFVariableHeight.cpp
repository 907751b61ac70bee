#include "text/RTFVariableHeight.h"

#include "label/TLabel.h"
#include "text/RtfSizeWords.h"
#include "text/TRTFText.h"
#include "text/TVoraRichEdit.h"

#include <algorithm>

namespace {
// No box grows beyond this many dots (some metres at any printer's resolution).
constexpr int kMaxHeightDots = 1 << 20;

// Tenths of a point (dots at 720 dpi) in the printer's dots.
int PrinterDots(const TRTFText& text, double tenths) {
  TLabel* label = text.GetLabel();
  return label ? label->GetPrinterXY().LPtoDP(static_cast<int32_t>(tenths * 2540 / 720), false) : 0;
}
}  // namespace

void RTFVariableHeight::SetContents(const TVoraContents& document) {
  Document = document;
  const QByteArray rtf = document.GetNarrow();
  int largest = 0, smallest = 0;
  for (qsizetype at = rtfsize::NextSizeWord(rtf, 0); at >= 0; at = rtfsize::NextSizeWord(rtf, at + 3)) {
    const int size = static_cast<int>(rtfsize::SizeAt(rtf, at));
    largest = std::max(largest, size);
    if (smallest == 0 || size < smallest)
      smallest = size;
  }
  if (largest == 0)
    largest = smallest = pRTFText->DefaultTwips() / 20;
  nMinHeight = PrinterDots(*pRTFText, static_cast<int>(largest * 1.2 * 10));
  nMaxSize = PrinterDots(*pRTFText, largest * 10);
  nMinSize = PrinterDots(*pRTFText, smallest * 10);
}

bool RTFVariableHeight::fitsAt(int width, int height, int total) {
  pEdit->SetClientSize(QSize(width, height));
  pEdit->UpdateContents();
  return pEdit->nFitChars >= total;
}

// Grows the height by half of itself until the document fits, then halves the range between the
// last height that did not fit and the first that did; every step is at least one dot and the
// height stops at kMaxHeightDots.
void RTFVariableHeight::Resize(const TRect& box) {
  pEdit->SelectAll();
  const int total = pEdit->GetTextLength();
  pEdit->UpdateContents();
  if (total == 0)
    return;
  const int width = box.Width();
  const int start = std::max(1, pEdit->GetClientSize().height());
  int fitting = start, failing = 0;
  if (!fitsAt(width, start, total)) {
    failing = start;
    fitting = start;
    while (fitting < kMaxHeightDots && !fitsAt(width, fitting, total)) {
      failing = fitting;
      fitting = std::min(kMaxHeightDots, fitting + std::max(1, fitting / 2));
    }
  }
  while (fitting - failing > 1) {
    const int middle = failing + (fitting - failing) / 2;
    if (fitsAt(width, middle, total))
      fitting = middle;
    else
      failing = middle;
  }
  const int height = std::max(fitting, nMinHeight);
  fitsAt(width, height, total);
  TLabel* label = pRTFText->GetLabel();
  if (!label)
    return;
  const bool turned = pRTFText->GetRotation90() % 2 != 0;
  const TLSize size = label->GetPrinterXY().DPtoLP(turned ? TSize(height, width) : TSize(width, height));
  TLRect& rect = pRTFText->Rect;
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
}
