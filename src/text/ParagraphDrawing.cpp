// Drawing a laid-out paragraph: the text object's painting with the lines placed by quarter turns,
// the text block moved by the vertical alignment, justified lines stretched over their gaps, and a
// dotted frame that shows the box of a paragraph in a screen font. Drawing never changes the layout.

#include "text/TParagraph.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/GdiObjects.h"
#include "platform/TColor.h"
#include "platform/TDC.h"

#include <algorithm>

// The dotted frame is left out in previews, while copying, under the printer transform, in
// production and in any selection state, so it marks only unselected screen-font paragraphs while
// the view option is on.
void TParagraph::Show(TDC& dc, const TLRect& area) {
  TText::Show(dc, area);
  if (!Label || Label->GetPreviewFlag() || Label->IsCopying() || !DeskTop.bViewParagraphs || bPrinterFont ||
      Label->IsPrinterTransformCurrent() || SelState != NotSelected || Label->GetProduction())
    return;
  const TRect r = deviceRectOf(Rect);
  dc.SelectStockObject(Gdi::NULL_BRUSH);
  dc.SelectObject(TPen(TColor::Black, 1, Gdi::PS_DOT));
  // GDI's Rectangle leaves out the right and bottom coordinates, so the dots run one pixel outside
  // the box on the left and top and at r.right and r.bottom on the other sides.
  dc.Rectangle(TRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1));
  dc.RestoreObjects();
}

void TParagraph::drawLines(TDC& target, bool picture, bool printerResolution,
                           const std::function<TPoint(double, double)>& toDevice) {
  const TXY& xy = Label->GetCurrentXY();
  const int n = std::max(1, NumberOfLines);
  // Recovers the height of one line from the total that UpdateOne stored: three lines of 40 with a
  // spacing of 5 give 130, and (130 - 10) / 3 is 40 again, with a step p of 45.
  const long h = (TextSize.cy - (n - 1) * SpacingY) / n;
  const double p = static_cast<double>(h + SpacingY);
  const double R = RotationOffset;
  const double X = Rect.left, Y = Rect.top, W = Rect.Width(), H = Rect.Height();
  LineSteps start;
  // The quarter turns run counterclockwise: at 1 the text reads upwards from the bottom edge and
  // further lines step to the right, at 3 it reads downwards and they step to the left.
  switch (Rotation) {
  case 0: start = {X + R, Y + h, 0, p}; break;
  case 1: start = {X + h, Y + H - R, p, 0}; break;
  case 2: start = {X + W - R, Y + H - h, 0, -p}; break;
  default: start = {X + W - h, Y + R, -p, 0}; break;
  }
  const TColor color = GetColor();
  const TargetState before = prepareTarget(target, color);
  const TRect clip = picture ? TRect(0, 0, xy.LPtoDP(Rect.Width(), true), xy.LPtoDP(Rect.Height(), false))
                             : deviceRectOf(Rect);
  const bool horizontal = HorizRotation();
  const bool wide = Contents.IsWide();
  const TLPoint shift = alignmentShift();
  unsigned options = 0;
  if (picture)
    options = bInverse ? Gdi::ETO_CLIPPED : 0;
  else if (bInverse)
    options = Gdi::ETO_OPAQUE | Gdi::ETO_CLIPPED;
  else if (SelState == Moving || SelState == Resizing)
    options = Gdi::ETO_CLIPPED;
  // The start and each step are cut to whole logical units, so fractions don't add up: from 100
  // with a step of 45.6 the lines stand at 145 and 190.
  double x = static_cast<int32_t>(start.x);
  double y = static_cast<int32_t>(start.y);
  for (int i = 0; i < n; ++i) {
    const double L = LineIndent[i];
    const double ix = Rotation == 0 ? L : Rotation == 2 ? -L : 0;
    const double iy = Rotation == 1 ? -L : Rotation == 3 ? L : 0;
    const int c = LineChars[i];
    if (c > 0) {
      auto [extra, gaps] = justification(i);
      const QString text = wide ? LineTextW(i) : QString::fromLatin1(LineText(i));
      std::vector<int> dx;
      // Without a full set of advances dx stays empty, and the device spaces the characters
      // itself.
      const bool advances = (!printerResolution && !LineAdvances[i].empty()) || SpacingX != 0;
      if (advances && static_cast<int>(LineAdvances[i].size()) == c) {
        // The extra width goes to the break characters, a share each, with the remainder at the end.
        long position = 0;
        int sum = 0;
        for (int j = 0; j < c; ++j) {
          position += LineAdvances[i][static_cast<size_t>(j)];
          if (gaps > 0 && IsBreakCharacter(text[j].unicode(), wide)) {
            // Dividing what is left by the gaps left uses up the extra width exactly: 10 over 3
            // gaps gives 3, 3 and 4.
            const int share = extra / gaps;
            position += share;
            extra -= share;
            --gaps;
          }
          // The running position is converted, not each advance, so rounding can't pile up along
          // the line.
          const int deviceEnd = xy.LPtoDP(static_cast<int32_t>(position), horizontal);
          dx.push_back(deviceEnd - sum);
          sum = deviceEnd;
        }
      }
      const bool spread = dx.empty() && gaps > 0;
      if (spread)
        target.SetTextJustification(xy.LPtoDP(extra, horizontal), LineSpaces[i]);
      TColor oldBack;
      if (bInverse) {
        oldBack = target.SetBkColor(TColor::Black);
        // Flips the 24 colour bits, so black text turns white on the black ground.
        target.SetTextColor(TColor(~color.GetValue() & 0xFFFFFF));
        target.SetBkMode(Gdi::OPAQUE);
      }
      const TPoint at = toDevice(x + ix + shift.x, y + iy + shift.y);
      const TRect* rect = options != 0 ? &clip : nullptr;
      const int* widths = dx.empty() ? nullptr : dx.data();
      if (wide)
        target.ExtTextOut(at, options, rect, QStringView(text), widths);
      else
        target.ExtTextOut(at, options, rect, QByteArrayView(LineText(i)), widths);
      if (bInverse) {
        target.SetBkColor(oldBack);
        target.SetTextColor(color);
        target.SetBkMode(Gdi::TRANSPARENT);
      }
      // The device context keeps the justification, so without this reset the next line would be
      // stretched too.
      if (spread)
        target.SetTextJustification(0, LineSpaces[i]);
    }
    x = static_cast<int32_t>(x + start.stepX);
    y = static_cast<int32_t>(y + start.stepY);
  }
  restoreTarget(target, before);
}
