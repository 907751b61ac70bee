// The layout of a text: its lines, the font sizes, and the measuring of every line on the label's
// printer with the printer's own metrics (two sweeps where the printer's resolution is square: one
// turned by a quarter, which some printers measure differently, and the one at the text's angle).
// From them come the widths, indents and advances of the lines, the text block, the object's
// rotated box and the sizes it may snap to. The layout is always made for the printer.

#include "text/TText.h"

#include "text/TextConversions.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/FormatMaskedValue.h"
#include "platform/CodePages.h"
#include "platform/GdiObjects.h"
#include "platform/TDC.h"
#include "platform/TXOwl.h"
#include "printer/LabelPrinterDC.h"
#include "printer/TSVisor.h"
#include "text/TFontCache.h"
#include "variables/TVar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kLastLine = TText::kMaxLines - 1;

bool IsBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

// The width the scale gives the natural width, no larger than a text keeps: a scale from an
// automation client may be huge.
int scaledWidth(int natural, int scale) {
  const double width = natural * static_cast<double>(scale) * 0.01;
  return static_cast<int>(std::clamp(width, 0.0, static_cast<double>(TText::kLargestPointSize)));
}

// The scale of a width against the natural width, within what a text keeps: a narrow face given a
// large width would otherwise get a scale its record refuses.
int scaleOf(int width, int natural) { return std::clamp(width * 100 / natural, 1, TText::kLargestScale); }

// The line table of one form of the text. CR LF, a lone CR and a lone LF each break a line once.
template <class Text>
struct LineScan {
  std::array<int, TText::kMaxLines> start{};
  std::array<int, TText::kMaxLines> chars{};
  std::array<int, TText::kMaxLines> spaces{};
  int lines = 0;

  void run(const Text& text, bool stacked) {
    const int length = static_cast<int>(text.size());
    if (stacked) {
      runStacked(text, length);
      return;
    }
    lines = 1;
    int i = 0;
    while (i < length) {
      const QChar c = charAt(text, i);
      if (IsBreak(c)) {
        chars[lines - 1] = i - start[lines - 1];
        i += (c == QLatin1Char('\r') && i + 1 < length && charAt(text, i + 1) == QLatin1Char('\n')) ? 2 : 1;
        ++lines;
        start[lines - 1] = i;
        if (lines == TText::kMaxLines) {
          chars[kLastLine] = 0;
          return;
        }
        continue;
      }
      if (c == QLatin1Char(' '))
        ++spaces[lines - 1];
      ++i;
    }
    chars[lines - 1] = length - start[lines - 1];
  }

  void runStacked(const Text& text, int length) {
    lines = 0;
    int i = 0;
    while (i < length && lines < kLastLine) {
      const QChar c = charAt(text, i);
      start[lines] = i;
      if (IsBreak(c)) {
        chars[lines] = 0;
        i += (c == QLatin1Char('\r') && i + 1 < length && charAt(text, i + 1) == QLatin1Char('\n')) ? 2 : 1;
      } else {
        chars[lines] = 1;
        spaces[lines] = 1;
        ++i;
      }
      ++lines;
    }
    if (lines == 0) {
      lines = 1;
      chars[0] = 0;
    }
  }

  static QChar charAt(const QByteArray& text, int i) { return QChar::fromLatin1(text[i]); }
  static QChar charAt(const QString& text, int i) { return text[i]; }
};

}  // namespace

// --- Lines ---------------------------------------------------------------------------------------

void TText::SetLines() {
  DisplayContents = FormatMaskedValue(Contents, ContentsMask, QChar::fromLatin1(MaskCharacter));
  LineChars.fill(0);
  LineSpaces.fill(0);
  LineStart.fill(0);
  LineStartW.fill(0);
  LineScan<QByteArray> narrow;
  narrow.run(DisplayContents.GetNarrow(), bStackedText);
  NumberOfLines = narrow.lines;
  LineStart = narrow.start;
  LineChars = narrow.chars;
  LineSpaces = narrow.spaces;
  if (Contents.IsWide()) {
    LineScan<QString> wide;
    wide.run(DisplayContents.GetWide(), bStackedText);
    NumberOfLines = wide.lines;
    LineStartW = wide.start;
    LineChars = wide.chars;
    LineSpaces = wide.spaces;
  }
}

std::vector<TText::EditLine> TText::GetEditLines() const {
  const auto lines = [](const auto& scan) {
    std::vector<EditLine> result(static_cast<size_t>(scan.lines));
    for (int i = 0; i < scan.lines; ++i)
      result[static_cast<size_t>(i)] = {scan.start[i], scan.chars[i]};
    return result;
  };
  if (Contents.IsWide()) {
    LineScan<QString> wide;
    wide.run(Contents.GetWide(), bStackedText);
    return lines(wide);
  }
  LineScan<QByteArray> narrow;
  narrow.run(Contents.GetNarrow(), bStackedText);
  return lines(narrow);
}

// --- Layout --------------------------------------------------------------------------------------

// During printing a fixed text keeps its design-time layout, and so does a variable one whose size
// and position cannot change with its value. On a label alone on its page (one across, one down) a
// variable text is always laid out again, so that a value with line breaks gets its lines.
bool TText::printShortcut() const {
  if (bAdditionalPrintObject || ID == kPrintTimeTextID)
    return false;
  if (!Label->IsPrinterTransformCurrent() && !Label->GetProduction())
    return false;
  const TVar* var = GetVariable();
  if (!var)
    return true;
  const bool aloneOnPage = Label->GetLabelsAcross() == 1 && Label->GetLabelsDown() == 1;
  const bool mayChange = var->bMultiLine || Label->GetSupervisor().IsVoraPrinter() || SpacingX != 0 || aloneOnPage ||
                         IsUsedInAnotherObject() || Rotation != 0 || GetRotAnchor() != 0;
  return !mayChange;
}

void TText::Update() {
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  SetLines();
  if (!Label || printShortcut())
    return;
  LabelPrinterDC printer(*Label);
  TDC& dc = printer.dc();
  const TResizeData& steps = ResizeData;
  if (FontKind == kSteppedFont) {
    const int xi = steps.StepsX.nCurrent;
    const int yi = steps.StepsY.nCurrent;
    if (xi < 0 || yi < 0 || xi > steps.AxisX.nFactors - 1 || yi > steps.AxisY.nFactors - 1) {
      QString text;
      StringFromResource(nullptr, kFontSizeMissing, text);
      throw TXOwl(text);
    }
    LogFont.lfHeight = -steps.AxisY.pFactors[yi];
    LogFont.lfWidth = steps.bProportional || !bPrinterFont ? 0 : steps.AxisX.pFactors[xi];
    ScaleFactor = 100;
  } else {
    fitFontSizes(dc);
  }
  if (Kind == KindCurvedText) {
    bNeedsUpdate = false;
    followGroupAfterLayout();
    return;
  }
  const TFontKey key{printer.deviceName(), TSize(Label->GetResX(), Label->GetResY()), LogFont.FaceName(),
                     TSize(PtSizeX, PtSizeY), LogFont.lfCharSet, LogFont.lfWeight >= 401, LogFont.lfItalic != 0};
  TFCInfo* entry = FontCache.Get(key);
  const bool newEntry = entry == nullptr;
  if (newEntry) {
    entry = FontCache.Add(std::make_unique<TFCInfo>(key));
  }
  measure(dc, *entry, newEntry);
  bNeedsUpdate = false;
  followGroupAfterLayout();
}

int TText::naturalWidth(TDC& dc, int ptSizeY) const {
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  LOGFONT font = LogFont;
  font.lfHeight = -tp.LPtoDP(t720.DPtoLP(ptSizeY, false), false);
  font.lfWidth = 0;
  dc.SelectObject(TFont(font));
  TEXTMETRIC tm;
  dc.GetTextMetrics(tm);
  dc.RestoreFont();
  return t720.LPtoDP(tp.DPtoLP(tm.tmAveCharWidth, true), true);
}

// Point sizes of a font without steps: limits, natural width, scale and the resize that changed them.
void TText::fitFontSizes(TDC& dc) {
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  const int minWidth = bPrinterFont ? t720.DPtoLP(ResizeData.AxisX.nMin, true) : 1;
  const int minHeight = bPrinterFont ? t720.DPtoLP(ResizeData.AxisY.nMin, false) : 1;
  int natural = std::max(1, naturalWidth(dc, PtSizeY));
  if (bPrinterFont && PtSizeX == 0)
    PtSizeX = natural;
  if (bApplyScale) {
    PtSizeX = ScaleFactor == 100 && !bPrinterFont ? 0 : std::max(1, scaledWidth(natural, ScaleFactor));
    bApplyScale = false;
  } else if (!bSizingFont) {
    if (PtSizeX == 0)
      ScaleFactor = 100;
    else if (scaledWidth(natural, ScaleFactor) != PtSizeX)
      ScaleFactor = scaleOf(PtSizeX, natural);
  }
  if (bSizingFont) {
    rescaleAfterResize(dc, natural);
    natural = std::max(1, naturalWidth(dc, PtSizeY));
  }
  if (PtSizeX != 0 && PtSizeX < minWidth)
    PtSizeX = minWidth;
  if (PtSizeY < minHeight) {
    PtSizeY = minHeight;
    natural = std::max(1, naturalWidth(dc, PtSizeY));
  }
  LogFont.lfHeight = -tp.LPtoDP(t720.DPtoLP(PtSizeY, false), false);
  LogFont.lfWidth = PtSizeX == 0 ? 0 : std::max(1, tp.LPtoDP(t720.DPtoLP(PtSizeX, true), true));
  if (bRecalcScale) {
    ScaleFactor = PtSizeX == 0 ? 100 : scaleOf(PtSizeX, natural);
    bRecalcScale = false;
  }
}

// The font follows the ratio of the new rectangle to the one before the resize: a corner scales the
// height in whole points, an edge along the text the width, an edge across it the height in tenths.
void TText::rescaleAfterResize(TDC& dc, int natural) {
  const TXY t720 = textconv::Make720();
  const TXY& tp = Label->GetPrinterXY();
  int q = Rotation;
  if (RotateFlag == kFreeAngle) {
    const int a = ((Rotation % 360) + 360) % 360;
    q = a >= 46 && a <= 135 ? 1 : a >= 136 && a <= 225 ? 2 : a >= 226 && a <= 315 ? 3 : 0;
  }
  const bool even = q % 2 == 0;
  const auto along = [even](const TLRect& r) { return even ? r.Width() : r.Height(); };
  const auto across = [even](const TLRect& r) { return even ? r.Height() : r.Width(); };
  const auto ratio = [](int value, int now, int before) {
    return before == 0 ? value : static_cast<int>(static_cast<long long>(value) * now / before);
  };
  // A set width squeezed below one unit stays 1: a width of 0 is the font's natural width.
  const auto widthRatio = [&ratio](int value, int now, int before) {
    const int scaled = ratio(value, now, before);
    return value > 0 && scaled == 0 ? 1 : scaled;
  };
  const int h = ResizeHandle;
  if (h % 2 == 0) {
    PtSizeY = ratio(PtSizeY, along(Rect), along(SavedRect));
    PtSizeY = std::max(10, (PtSizeY + 5) / 10 * 10);
    if (PtSizeX != 0)
      PtSizeX = widthRatio(PtSizeX, across(Rect), across(SavedRect));
  } else if (((h == 3 || h == 5) && even) || ((h == 1 || h == 7) && !even)) {
    if (PtSizeX == 0) {
      const int width = tp.LPtoDP(t720.DPtoLP(natural, true), true);
      PtSizeX = t720.LPtoDP(tp.DPtoLP(width, true), true);
    }
    PtSizeX = widthRatio(PtSizeX, along(Rect), along(SavedRect));
  } else {
    if (PtSizeX == 0)
      PtSizeX = naturalWidth(dc, PtSizeY);
    PtSizeY = std::max(10, ratio(PtSizeY, across(Rect), across(SavedRect)));
  }
  bRecalcScale = true;
  bSizingFont = false;
}

void TText::measure(TDC& dc, TFCInfo& entry, bool newEntry) {
  const TXY& tp = Label->GetPrinterXY();
  const unsigned savedAlign = dc.GetTextAlign();
  LineWidth.fill(0);
  int a = ((angleDegrees() % 360) + 360) % 360;
  Sweep rotated;
  if (Label->GetResX() == Label->GetResY()) {
    const int turned = (a + 90) % 360;
    LogFont.lfEscapement = LogFont.lfOrientation = turned * 10;
    measuringSweep(dc, entry, newEntry, turned, true, rotated);
    a = turned - 90 < 0 ? turned - 90 + 360 : turned - 90;
  }
  LogFont.lfEscapement = LogFont.lfOrientation = a * 10;
  Sweep normal;
  normal.lineMax = rotated.lineMax;
  normal.maxLineHeight = rotated.maxLineHeight;
  measuringSweep(dc, entry, newEntry, a, false, normal);
  int width = std::max(rotated.maxLineWidth, normal.maxLineWidth);
  int lineHeight = normal.maxLineHeight;
  if (lineHeight == 0) {
    dc.SelectObject(TFont(LogFont));
    const TSize extent = dc.GetTextExtent(QStringView(u"A"));
    dc.RestoreFont();
    lineHeight = FontKind == kDeviceFont && (a == 90 || a == 270) && entry.bExtentsSwapped ? extent.cx : extent.cy;
  }
  width += tp.LPtoDP(ExtraSize.cx, true);
  const bool horizontal = RotateFlag == kFreeAngle ? a % 180 == 0 : Rotation % 2 == 0;
  for (int i = 0; i < NumberOfLines; ++i) {
    const int rest = width - normal.lineMax[i];
    if (Justification == 2)
      LineIndent[i] += tp.DPtoLP(rest / 2, horizontal);
    else if (Justification == 3)
      LineIndent[i] += tp.DPtoLP(rest, horizontal);
  }
  TextSize = TLSize(tp.DPtoLP(width, horizontal),
                    tp.DPtoLP(lineHeight * NumberOfLines, false) + static_cast<int32_t>((NumberOfLines - 1) * SpacingY));
  RotationOffset = 0;
  LineHeight = tp.DPtoLP(lineHeight, false);
  const double w = TextSize.cx;
  const double h = TextSize.cy;
  const double rad = (a % 90) * (std::numbers::pi / 180);
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  const int32_t wide = static_cast<int32_t>(h * s + w * c + 0.5) + 2;
  const int32_t tall = static_cast<int32_t>(std::abs(h) * c + w * s + 0.5) + 2;
  const bool firstOrThird = a < 90 || (a >= 180 && a < 270);
  const TLSize box = firstOrThird ? TLSize(wide, tall) : TLSize(tall, wide);
  if (bLegacyRecord) {
    Rect.right = Rect.left + box.cx;
    Rect.bottom = Rect.top + box.cy;
    bLegacyRecord = false;
  }
  SetNewRect(box);
  setSnapSizes(box, GetRotation90());
  dc.SetTextAlign(savedAlign);
}

void TText::setSnapSizes(const TLSize& box, int quarters) {
  TResizeData& r = ResizeData;
  const bool odd = quarters % 2 == 1;
  const int32_t d = odd ? box.cy : box.cx;
  const int32_t e = odd ? box.cx : box.cy;
  if (FontKind != kSteppedFont) {
    r.StepsX.nCurrent = RotateFlag == kFreeAngle ? box.cx : d;
    r.StepsY.nCurrent = RotateFlag == kFreeAngle ? box.cy : e;
    return;
  }
  // Every other step of an axis scales the box's size by the ratio of the font's steps along it;
  // the width keeps the extra width out of the scaling.
  const auto snap = [](TWAxisData& sizes, const TAxisData& steps, int32_t size, int32_t extra) {
    const int current = sizes.nCurrent;
    sizes.pSizes.resize(std::max(sizes.pSizes.size(), static_cast<size_t>(steps.nFactors)));
    for (int i = 0; i < sizes.nSizes(); ++i) {
      const bool known = i < steps.nFactors && current >= 0 && current < steps.nFactors && steps.pFactors[current] != 0;
      const double ratio = known ? static_cast<double>(steps.pFactors[i]) / steps.pFactors[current] : 1;
      sizes.pSizes[i] = i == current ? size : static_cast<int32_t>((size - extra) * ratio + extra + 0.5);
    }
  };
  snap(r.StepsX, odd ? r.AxisY : r.AxisX, d, ExtraSize.cx);
  snap(r.StepsY, odd ? r.AxisX : r.AxisY, e, 0);
}

// One measuring sweep at angle a: the width table of a new cache entry, then per line the advances
// (normal sweep only), the width with spacing and overhangs, and the indent.
void TText::measuringSweep(TDC& dc, TFCInfo& entry, bool newEntry, int a, bool rotated, Sweep& sweep) {
  const TXY& tp = Label->GetPrinterXY();
  LOGFONT font = textconv::MeasuringFont(LogFont, Contents.GetWide());
  dc.SelectObject(TFont(font));
  const bool rtl = bRTL || LogFont.lfCharSet == 177 || LogFont.lfCharSet == 178;
  dc.SetTextAlign(Gdi::TA_BOTTOM | (rtl ? Gdi::TA_RTLREADING : 0));
  const bool quarter = a == 90 || a == 270;
  if (newEntry) {
    std::array<ABC, 224> abc{};
    if (FontKind == kTrueTypeFont && dc.GetCharABCWidths(32, 255, abc.data(), false)) {
      for (int c = 32; c < 256; ++c) {
        ABC& stored = entry.CharWidths[c];
        if (rotated || stored.abcB == TFCInfo::kUnmeasured || stored.abcB < abc[c - 32].abcB)
          stored = abc[c - 32];
      }
    } else {
      if (rotated && LogFont.lfCharSet != 1 && FontKind != kTrueTypeFont &&
          dc.GetTextFace().compare(font.FaceName(), Qt::CaseInsensitive) != 0) {
        LogFont.lfCharSet = 1;
        font.lfCharSet = 1;
        dc.SelectObject(TFont(font));
      }
      TEXTMETRIC tm;
      dc.GetTextMetrics(tm);
      const int first = std::max<int>(32, tm.tmFirstChar);
      const int last = tm.tmLastChar == 255 ? 255 : tm.tmLastChar;
      std::array<int, 224> widths{};
      dc.GetCharWidth(32, 255, widths.data(), false);
      for (int c = 32; c < 256; ++c) {
        const uint32_t w = c < first || c > last ? 0 : static_cast<uint32_t>(widths[c - 32]);
        ABC& stored = entry.CharWidths[c];
        if (rotated || stored.abcB == TFCInfo::kUnmeasured || stored.abcB < w)
          stored = ABC{0, w, 0};
      }
    }
    if (quarter) {
      const TSize one = dc.GetTextExtent(QStringView(u"A"));
      const TSize two = dc.GetTextExtent(QStringView(u"AB"));
      entry.bExtentsSwapped = one.cy < two.cy;
    }
    if (!rotated) {
      const uint32_t question = entry.CharWidths['?'].abcB;
      if (question == 0 || question == TFCInfo::kUnmeasured) {
        for (int c = 33; c <= 254; ++c) {
          const uint32_t w = entry.CharWidths[c].abcB;
          if (w != 0 && w != TFCInfo::kUnmeasured) {
            entry.CharWidths['?'].abcB = w;
            entry.SubstituteChar = static_cast<char>(c);
            break;
          }
        }
      }
    }
  }
  const bool swapped = quarter && entry.bExtentsSwapped;
  const bool horizontal = HorizRotation();
  const bool wideText = Contents.IsWide();
  for (int i = 0; i < NumberOfLines; ++i) {
    if (!rotated)
      LineAdvances[i].clear();
    if (LineChars[i] == 0) {
      sweep.lineMax[i] = std::max(sweep.lineMax[i], 0);
      if (!rotated)
        LineIndent[i] = 0;
      continue;
    }
    const QString wideLine = wideText ? printedLine(LineTextW(i)) : QString();
    const QByteArray narrowLine = wideText ? QByteArray() : LineText(i);
    // The characters measured are those printed: a stand-in takes the place of a character of two
    // code units.
    const int n = wideText ? int(wideLine.size()) : LineChars[i];
    const auto abcOf = [&](int index) {
      if (!wideText)
        return entry.CharWidths[static_cast<unsigned char>(narrowLine[index])];
      const char16_t ch = wideLine[index].unicode();
      if (ch < 256)
        return entry.CharWidths[ch];
      ABC one{};
      dc.GetCharABCWidths(ch, ch, &one, true);
      return one;
    };
    const ABC firstABC = abcOf(0);
    const ABC lastABC = abcOf(n - 1);
    int s = std::clamp(tp.LPtoDP(static_cast<int32_t>(SpacingX), true), MinSpacing, std::max(MinSpacing, MaxSpacing));
    if (MaxSpacing == 0 && MinSpacing == 0)
      s = tp.LPtoDP(static_cast<int32_t>(SpacingX), true);
    const int xi = widthStepIndex();
    if (bSpacingScales && bPrinterFont && xi >= 0 && xi < ResizeData.AxisX.nFactors && ResizeData.AxisX.pFactors[0] != 0)
      s = ResizeData.AxisX.pFactors[xi] / ResizeData.AxisX.pFactors[0] * s;
    // The extent comes with the advances of the normal sweep, and by itself in the turned one.
    TSize extent;
    if (!rotated) {
      std::vector<int> positions(n);
      const bool measured = wideText ? dc.GetTextExtentExPoint(QStringView(wideLine), -1, nullptr, positions.data(), extent)
                                     : dc.GetTextExtentExPoint(QByteArrayView(narrowLine), -1, nullptr, positions.data(), extent);
      std::vector<int>& advances = LineAdvances[i];
      advances.resize(n);
      // Most characters of a line share their advance with the one before: each new advance is
      // converted once.
      const int spacing = tp.DPtoLP(s, horizontal);
      int lastStep = 0;
      int lastLogical = tp.DPtoLP(0, horizontal);
      for (int j = 0; j < n; ++j) {
        const int step = measured ? positions[j] - (j > 0 ? positions[j - 1] : 0) : 0;
        if (step != lastStep) {
          lastStep = step;
          lastLogical = tp.DPtoLP(step, horizontal);
        }
        advances[j] = lastLogical + spacing;
      }
    } else {
      extent = wideText ? dc.GetTextExtent(QStringView(wideLine)) : dc.GetTextExtent(QByteArrayView(narrowLine));
    }
    if (swapped)
      extent = TSize(extent.cy, extent.cx);
    int wl = extent.cx;
    if (entry.SubstituteChar != 0 && !wideText)
      wl += static_cast<int>(entry.CharWidths['?'].abcB) * static_cast<int>(narrowLine.count('?'));
    wl += (n - 1) * s;
    sweep.maxLineHeight = std::max(sweep.maxLineHeight, extent.cy);
    int indent = 0;
    if (!(rotated && wideText)) {
      if (firstABC.abcA < 0) {
        wl -= firstABC.abcA;
        indent = tp.DPtoLP(-firstABC.abcA, horizontal);
      }
      if (lastABC.abcC < 0)
        wl -= lastABC.abcC;
    }
    const int width = tp.DPtoLP(wl, horizontal);
    if (rotated) {
      LineIndent[i] = indent;
      LineWidth[i] = width;
    } else {
      LineIndent[i] = std::max(LineIndent[i], indent);
      LineWidth[i] = std::max(LineWidth[i], width);
    }
    sweep.lineMax[i] = std::max(sweep.lineMax[i], wl);
    sweep.maxLineWidth = std::max(sweep.maxLineWidth, wl);
  }
  dc.RestoreFont();
}

QString TText::printedLine(const QString& line) const {
  if (!bPrinterFont || (FontFlags & kUnicodeFont))
    return line;
  const int codePage = textconv::CharSetCodePage(LogFont.lfCharSet);
  // The printer takes the line in its code page, where a character the code page lacks (one of two
  // code units among them) is the stand-in "?".
  return CodePages::toWide(CodePages::toNarrow(line, codePage), codePage);
}

TLRect TText::GetPrintRect(int part) {
  if (!bPrinterFont || !Label || Label->GetSupervisor().GetVersion() < 3 || NumberOfLines <= 0)
    return GetRect();
  const int32_t h = static_cast<int32_t>((TextSize.cy - (NumberOfLines - 1) * SpacingY) / NumberOfLines);
  const int32_t step = h + static_cast<int32_t>(SpacingY);
  const bool aligns = (Label->GetSupervisor().GetFontCaps() & 0xC000) != 0;
  TLRect r = Rect;
  int seen = -1;
  for (int i = 0; i < NumberOfLines; ++i) {
    if (LineChars[i] > 0 && ++seen == part) {
      switch (Rotation) {
      case 0: r.bottom = r.top + h; break;
      case 1: r.right = r.left + h; break;
      case 2: r.top = r.bottom - h; break;
      default: r.left = r.right - h; break;
      }
      if (!aligns) {
        const int32_t indent = LineIndent[i];
        const int32_t width = LineWidth[i];
        switch (Rotation) {
        case 0: r.left += indent; r.right = r.left + width; break;
        case 1: r.bottom -= indent; r.top = r.bottom - width; break;
        case 2: r.right -= indent; r.left = r.right - width; break;
        default: r.top += indent; r.bottom = r.top + width; break;
        }
      }
      return r;
    }
    switch (Rotation) {
    case 0: r.top += step; break;
    case 1: r.left += step; break;
    case 2: r.bottom -= step; break;
    default: r.right -= step; break;
    }
  }
  return Rect;
}
