// The layout of a paragraph: the box, the font for the label's printer, the word wrap that breaks
// the text to the box's width, and the measuring of every line with the text object's sweep. As for
// texts, the layout is made for the printer and the screen drawing scales it. Narrow text is broken
// with the cached width table of the font; wide text by measuring the line so far per character.

#include "text/TParagraph.h"

#include "text/TextConversions.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TGroup.h"
#include "platform/CodePages.h"
#include "platform/GdiObjects.h"
#include "platform/TDC.h"
#include "platform/TXOwl.h"
#include "printer/LabelPrinterDC.h"
#include "text/TFontCache.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace {

bool IsLineBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

char16_t CharAt(const QByteArray& text, int i) { return static_cast<unsigned char>(text[i]); }
char16_t CharAt(const QString& text, int i) { return text[i].unicode(); }


}  // namespace

bool Niswspace(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

bool TParagraph::IsBreakCharacter(char16_t c, bool wide) {
  const bool space = wide ? Niswspace(c) : c < 256 && std::isspace(static_cast<unsigned char>(c)) != 0;
  return space || AdditionalStringDelimiters(c);
}

bool TParagraph::AdditionalStringDelimiters(char16_t c) {
  const QByteArray delimiters = DeskTop.sTextDelimiters.toLatin1();
  return std::any_of(delimiters.begin(), delimiters.end(),
                     [c](char d) { return static_cast<unsigned char>(d) == c; });
}

void TParagraph::Update() {
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  if (!Label) {
    SetLines();
    return;
  }
  if (!bBestFit)
    UpdateOne();
  else if (bFitBySize)
    UpdateBestFitFontSize();
  else
    UpdateBestFitScale();
  if (bAutoHeight) {
    LabelPrinterDC printer(*Label);
    followTextHeight(printer.dc());
  }
  if (bDoesNotFit && Status != kStatusNotShowing) {
    // While designing, a value of a variable may not fit without it being an error.
    if (GetVariable() && !Label->GetProduction())
      return;
    Status = kStatusInvalid;
    ErrorText = ResourceText(kDoesNotFit).toUtf8();
  }
  if (IsGrouped() && (GetGroup()->SelState == NotSelected || GetGroup()->SelState == Selected))
    GetGroup()->Update();
}

// The box's extent across the lines takes the height of the lines.
void TParagraph::followTextHeight(TDC& dc) {
  dc.SelectObject(TFont(LogFont));
  const TSize ab = Contents.IsWide() ? dc.GetTextExtent(QStringView(u"AB")) : dc.GetTextExtent(QByteArrayView("AB"));
  dc.RestoreFont();
  const int t = NumberOfLines * ab.cy;
  if (t <= 0)
    return;
  const TXY& tp = Label->GetPrinterXY();
  TSize size = tp.LPtoDP(TLSize(Rect.Width(), Rect.Height()));
  if (Rotation % 2 == 0)
    size.cy = t;
  else
    size.cx = t;
  SetNewRect(TLSize(tp.DPtoLP(size.cx, true), tp.DPtoLP(size.cy, false)));
}

// The box sizes freely from 1 mm up; the printer font's steps are the font sizes' own.
void TParagraph::setupBoxSteps() {
  TResizeData& r = ResizeData;
  r.StepsX.Setup(TAxisData(true), r.nAxisUnit);
  r.StepsY.Setup(TAxisData(false), r.nAxisUnit);
  FontStepsX.Setup(r.AxisX, kAxisUnitPrinterDots);
  FontStepsY.Setup(r.AxisY, kAxisUnitPrinterDots);
}

void TParagraph::setBox() {
  TResizeData& r = ResizeData;
  setupBoxSteps();
  const bool turned = r.bTurnsContents && Rotation % 2 == 1;
  const auto within = [](const TWAxisData& axis, int32_t size) {
    size = std::max(size, axis.nMin);
    return axis.nMax > 0 ? std::min(size, axis.nMax) : size;
  };
  r.StepsX.nCurrent = within(r.StepsX, turned ? Rect.Height() : Rect.Width());
  r.StepsY.nCurrent = within(r.StepsY, turned ? Rect.Width() : Rect.Height());
  const TLSize size = r.GetCurrentSize();
  SetNewRect(turned ? TLSize(size.cy, size.cx) : size);
  bNeedsUpdate = false;
}

void TParagraph::setFontSizes(TDC& dc) {
  const TResizeData& r = ResizeData;
  if (FontKind != kSteppedFont) {
    bRecalcScale = false;
    fitFontSizes(dc);
    return;
  }
  const int yi = FontStepsY.nCurrent;
  if (yi < 0 || yi > r.AxisY.nFactors - 1 || FontStepsX.nCurrent < 0) {
    QString text;
    StringFromResource(nullptr, kFontSizeMissing, text);
    throw TXOwl(text);
  }
  // A font with fewer width than height steps pairs the higher heights with its widest step.
  const int xi = std::min(FontStepsX.nCurrent, r.AxisX.nFactors - 1);
  const int height = r.AxisY.pFactors[yi];
  const int width = xi >= 0 ? r.AxisX.pFactors[xi] : 0;
  LogFont.lfHeight = -height;
  LogFont.lfWidth = bPrinterFont && !r.bProportional ? width : 0;
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  const bool horizontal = HorizRotation();
  const int gapSteps = r.AxisY.pFactors[0] != 0 ? height / r.AxisY.pFactors[0] : 0;
  PtSizeY = t720.LPtoDP(tp.DPtoLP(height - gapSteps * FontStepGap, !horizontal), false);
  PtSizeX = t720.LPtoDP(tp.DPtoLP(width, horizontal), true);
}

void TParagraph::UpdateOne() {
  if (!Label)
    return;
  setBox();
  LabelPrinterDC printer(*Label);
  TDC& dc = printer.dc();
  setFontSizes(dc);
  const TFontKey key{printer.deviceName(), TSize(Label->GetResX(), Label->GetResY()), LogFont.FaceName(),
                     TSize(PtSizeX, PtSizeY), LogFont.lfCharSet, LogFont.lfWeight > 400, LogFont.lfItalic != 0};
  TFCInfo* entry = FontCache.Get(key);
  const bool newEntry = entry == nullptr;
  if (newEntry)
    entry = FontCache.Add(std::make_unique<TFCInfo>(key));
  const int angle = (Rotation % 4 + 4) % 4 * 90;
  LogFont.lfEscapement = LogFont.lfOrientation = angle * 10;
  const unsigned savedAlign = dc.GetTextAlign();

  breakDoubleByteAsWide();
  // The width table of a new entry comes first: the wrap adds up its widths.
  SetLines();
  NumberOfLines = 0;
  Sweep table;
  measuringSweep(dc, *entry, newEntry, angle, false, table);

  dc.SelectObject(TFont(textconv::MeasuringFont(LogFont, Contents.GetWide())));
  const bool swapped = (angle == 90 || angle == 270) && entry->bExtentsSwapped;
  if (Contents.IsWide())
    wrapWords(dc, DisplayContents.GetWide(), *entry, swapped);
  else
    wrapWords(dc, DisplayContents.GetNarrow(), *entry, swapped);
  const TSize a = dc.GetTextExtent(QStringView(u"A"));
  dc.RestoreFont();

  LineWidth.fill(0);
  LineIndent.fill(0);
  Sweep lines;
  measuringSweep(dc, *entry, false, angle, false, lines);
  const TXY& tp = Label->GetPrinterXY();
  const bool horizontal = Rotation % 2 == 0;
  const int boxW = horizontal ? tp.LPtoDP(Rect.Width(), true) : tp.LPtoDP(Rect.Height(), false);
  for (int i = 0; i < NumberOfLines; ++i) {
    if (Justification == 2)
      LineIndent[i] += tp.DPtoLP((boxW - lines.lineMax[i]) / 2, horizontal);
    else if (Justification == 3)
      LineIndent[i] += tp.DPtoLP(boxW - lines.lineMax[i], horizontal);
  }
  int lineHeight = lines.maxLineHeight;
  if (lineHeight == 0)
    lineHeight = FontKind == kDeviceFont && swapped ? a.cx : a.cy;
  TextSize = TLSize(tp.DPtoLP(lines.maxLineWidth, horizontal),
                    tp.DPtoLP(lineHeight * NumberOfLines, false) + static_cast<int32_t>((NumberOfLines - 1) * SpacingY));
  RotationOffset = 0;
  LineHeight = tp.DPtoLP(lineHeight, false);
  dc.SetTextAlign(savedAlign);
  bNeedsUpdate = false;
}

// Narrow text with characters of more than one byte is broken as wide text, a character at a time.
void TParagraph::breakDoubleByteAsWide() {
  if (Contents.IsWide())
    return;
  const QByteArray narrow = Contents.GetNarrow();
  const QString wide = CodePages::toWide(narrow, textconv::CharSetCodePage(LogFont.lfCharSet));
  if (!wide.isEmpty() && wide.size() < narrow.size())
    Contents = TVoraContents(wide);
}

// Breaks the text into lines that fit the box's width. A line ends at the gap before a word that
// does not fit (the gap belongs to neither line), at a line break (CR LF, a lone CR or a lone LF:
// a hard break) or, inside a word wider than the box, at its last fitting character.
template <class Text>
void TParagraph::wrapWords(TDC& dc, const Text& text, const TFCInfo& entry, bool swapped) {
  const TXY& tp = Label->GetPrinterXY();
  const bool horizontal = HorizRotation();
  const int boxW = horizontal ? tp.LPtoDP(Rect.Width(), true) : tp.LPtoDP(Rect.Height(), false);
  const int boxH = horizontal ? tp.LPtoDP(Rect.Height(), false) : tp.LPtoDP(Rect.Width(), true);
  const int s = tp.LPtoDP(static_cast<int32_t>(SpacingX), true);
  const int spacingY = tp.LPtoDP(static_cast<int32_t>(SpacingY), false);
  constexpr bool wide = std::is_same_v<Text, QString>;
  const auto extentOf = [&](int from, int count) {
    TSize e;
    if constexpr (wide)
      e = dc.GetTextExtent(QStringView(text).sliced(from, count));
    else
      e = dc.GetTextExtent(QByteArrayView(text).sliced(from, count));
    return swapped ? TSize(e.cy, e.cx) : e;
  };
  const int abHeight = wide ? dc.GetTextExtent(QStringView(u"AB")).cy : dc.GetTextExtent(QByteArrayView("AB")).cy;
  const int length = static_cast<int>(text.size());
  bDoesNotFit = false;
  LineHardBreak.fill(false);
  int n = 0;
  int used = 0;
  int p = 0;
  while (p < length) {
    const int start = p;
    int c = 0, g = 0, w = 0, t = 0, b = 0, q = p, lastHeight = 0;
    bool hard = false, inGap = true;
    while (p < length) {
      const char16_t ch = CharAt(text, p);
      int candidate = 0;
      if constexpr (wide) {
        const TSize e = extentOf(start, c + 1);
        candidate = e.cx + c * s;
        lastHeight = e.cy;
      } else {
        const ABC& abc = entry.CharWidths[ch];
        candidate = w + abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
      }
      if (candidate > boxW) {
        if (inGap) {
          if (p != length - 1)
            ++p;
        } else if (IsBreakCharacter(ch, wide)) {
          t = 0;
          hard = ch == u'\r' || ch == u'\n';
          p += ch == u'\r' && p + 1 < length && CharAt(text, p + 1) == u'\n' ? 2 : 1;
        }
        break;
      }
      if (IsLineBreak(ch)) {
        hard = true;
        q = p++;
        ++t;
        if (ch == u'\r' && p < length && CharAt(text, p) == u'\n') {
          q = p++;
          ++t;
        }
        if (!inGap)
          t = 0;
        break;
      }
      w = candidate + s;
      ++c;
      if (IsBreakCharacter(ch, wide)) {
        if (!inGap) {
          q = p;
          ++g;
          b = c - 1;
          t = 0;
          inGap = true;
        } else {
          ++t;
          q = p;
        }
      } else {
        ++t;
        inGap = false;
      }
      ++p;
    }
    // A character wider than the box at the end of the text would start every line again.
    if (p == start)
      ++p;
    const bool remains = p < length;
    if (remains && g == 0 && !hard && !inGap && bBestFit)
      bDoesNotFit = true;
    if (remains && (t > 0 || inGap) && b > 0) {
      c = b;
      p = q + 1;
      --g;
    }
    if (!remains)
      hard = true;
    const int height = wide && lastHeight > 0 ? lastHeight : abHeight;
    if (used + height > boxH && !bAutoHeight) {
      bDoesNotFit = true;
      break;
    }
    used += height + spacingY;
    SetLineStart(n, start, wide);
    LineChars[n] = c;
    LineSpaces[n] = g;
    LineHardBreak[n] = hard;
    if (++n == kMaxLines) {
      n = kMaxWrappedLines;
      break;
    }
  }
  NumberOfLines = n;
  if (n == 0) {
    NumberOfLines = 1;
    LineChars[0] = 0;
    LineSpaces[0] = 0;
    LineHardBreak[0] = true;
  }
}
