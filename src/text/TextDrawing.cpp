// Drawing a laid-out text: the font for the device in use, the lines at their reference points with
// drift-free advances, inverse bands, mirrored and multi-line inverse text through an off-screen
// picture, greeking when the font is too small to show, the in-place editing frame and the mark of
// a printer element. Drawing never changes the layout.

#include "text/TText.h"

#include "text/TextConversions.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/DeviceCaps.h"
#include "platform/GdiObjects.h"
#include "platform/TBitmap.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "platform/TDib.h"
#include "platform/TMemoryDC.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Draw-mode words of the driver for pictures of text.
constexpr int kInvertingDrawMode = 1;
constexpr int kTextCopyingDrawMode = 2;
constexpr TColor kPureRed(255, 0, 0);

// The face a text shows on screen in: a font resident in the printer in the face the printer draws
// it with, so that its characters stand at the advances the layout measured on the printer; else
// the face the printer names for the screen, if any.
QString ScreenFace(const TLabel& label, const QString& face, const QString& printerScreenFace) {
  if (const TPrintDC* printer = label.GetPrnDC())
    for (const DeviceFontFace& device : printer->DeviceFaces())
      if (device.face.compare(face, Qt::CaseInsensitive) == 0 && !device.standIn.isEmpty())
        return device.standIn;
  return printerScreenFace;
}

}  // namespace

// Builds the font in dots of the current transform from a copy of LogFont. A stepped font takes
// its size from the factor tables, which are in printer dots; other fonts start from the point
// size.
LOGFONT TText::deviceFont(bool printerResolution) const {
  LOGFONT font = LogFont;
  const TXY& xy = Label->GetCurrentXY();
  const TXY& tp = Label->GetPrinterXY();
  if (FontKind == kSteppedFont) {
    font.lfEscapement = font.lfOrientation = escapement();
    const TResizeData& r = ResizeData;
    // The inner max keeps the clamp range valid for an empty table; index 0 is then not read,
    // because the lines below test nFactors first.
    const int yi = std::clamp(heightStepIndex(), 0, std::max(0, r.AxisY.nFactors - 1));
    const int xi = std::clamp(widthStepIndex(), 0, std::max(0, r.AxisX.nFactors - 1));
    font.lfHeight = r.AxisY.nFactors > 0 ? -r.AxisY.pFactors[yi] : font.lfHeight;
    font.lfWidth = r.bProportional || r.AxisX.nFactors == 0 ? 0 : r.AxisX.pFactors[xi];
    if (!printerResolution) {
      // Counts how many times the smallest step goes into the chosen one: 30 over 10 gives three
      // gaps to add to the height.
      const int gapSteps = r.AxisY.nFactors > 0 && r.AxisY.pFactors[0] != 0 ? r.AxisY.pFactors[yi] / r.AxisY.pFactors[0] : 0;
      font.lfHeight = xy.LPtoDP(tp.DPtoLP(font.lfHeight, false), false) - 1 +
                      xy.LPtoDP(tp.DPtoLP(FontStepGap, false), false) * gapSteps;
      if (font.lfWidth != 0)
        font.lfWidth = xy.LPtoDP(tp.DPtoLP(font.lfWidth, true), true) - 1;
    }
    return font;
  }
  const TXY t720 = textconv::Make720();
  font.lfEscapement = font.lfOrientation = escapement();
  // PtSizeY is in tenths of a point, which are dots at 720 dpi: 120 is a sixth of an inch, about
  // 50 dots at 300 dpi. The minus sign asks GDI for character height instead of cell height.
  font.lfHeight = -xy.LPtoDP(t720.DPtoLP(PtSizeY, false), false);
  // Zero stays zero, so GDI picks the face's natural width.
  font.lfWidth = PtSizeX == 0 ? 0 : xy.LPtoDP(t720.DPtoLP(PtSizeX, true), true);
  return font;
}

// Chooses the font, draws the lines directly or into a bitmap, transfers the bitmap, and then adds
// the edit frame, the base class's part and the printer mark on top.
void TText::Show(TDC& dc, const TLRect& /*area*/) {
  if (!Label)
    return;
  // Leaves before the base class and the mark too, so such a text puts nothing on the device while
  // a label prints.
  if (DeskTop.bPrintingLabel && bPrinterFont)
    return;
  const bool printerResolution = Label->IsPrinterTransformCurrent();
  if ((SelState != Moving && SelState != Resizing) || showsTextWhileMoving()) {
    // The font for this device is the drawing's own: LogFont keeps the sizes in printer dots that
    // the layout wrote, which a save stores, whatever the view's zoom or a preview drew last.
    const LOGFONT font = deviceFont(printerResolution);
    LOGFONT primary = font;
    LOGFONT fallback = font;
    if (!printerResolution) {
      primary.lfOutPrecision = 4;
      primary.lfQuality = 1;
      if (const QString face = ScreenFace(*Label, LogFont.FaceName(), ScreenFaceName); !face.isEmpty())
        primary.SetFaceName(face);
      fallback.SetFaceName(QString());
    }
    const TXY& xy = Label->GetCurrentXY();
    const TRect device = deviceRectOf(Rect);
    // Mirroring needs finished pixels, and inverse text of several lines or with a variable is
    // composed off-screen as well. Copying draws directly in every case.
    const bool picture = !Label->IsCopying() && (bMirror || (bInverse && (NumberOfLines > 1 || GetVariable())));
    std::optional<TMemoryDC> memory;
    TBitmap bitmap;
    if (picture) {
      const TSize size = xy.LPtoDP(TLSize(Rect.Width(), Rect.Height()));
      // At least one dot each way, since a narrow text can convert to zero dots when zoomed out.
      bitmap = TBitmap(dc, std::max(1, size.cx), std::max(1, size.cy));
      memory.emplace(&dc);
      memory->SelectObject(bitmap);
      // White is neutral in the AND transfer, so untouched pixels leave the background as it is.
      memory->PatBlt(TRect(0, 0, bitmap.Width(), bitmap.Height()), Gdi::WHITENESS);
    }
    TDC& target = picture ? *memory : dc;
    // The bitmap starts at 0,0, so toDevice subtracts the text's device corner when drawing
    // off-screen.
    const TPoint origin = picture ? TPoint(device.left, device.top) : TPoint();
    const auto toDevice = [&](double x, double y) {
      const TRect r = deviceRectOf(TLRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x),
                                          static_cast<int32_t>(y)));
      return TPoint(r.left - origin.x, r.top - origin.y);
    };
    target.SelectObject(TFont(primary));
    TEXTMETRIC tm;
    target.GetTextMetrics(tm);
    // The smallest font shows characters one unit high.
    const auto tooSmall = [&] { return std::abs(font.lfHeight) < std::max(1, tm.tmHeight - tm.tmInternalLeading); };
    bool greeked = false;
    // The second font is tried before giving up on characters; at printer resolution text is never
    // greeked.
    if (!printerResolution && tooSmall()) {
      target.SelectObject(TFont(fallback));
      target.GetTextMetrics(tm);
      greeked = tooSmall();
    }
    if (greeked) {
      target.MoveTo(toDevice(Rect.left, Rect.top + Rect.Height() / 2));
      target.LineTo(toDevice(Rect.right, Rect.top + Rect.Height() / 2));
    } else {
      drawLines(target, picture, printerResolution, toDevice);
    }
    target.RestoreFont();
    if (picture)
      transferPicture(dc, *memory, bitmap, device, printerResolution);
    // Drawn on dc, not on target, so that the frame lies over the transferred picture.
    if (SelState == EditedInPlace)
      drawEditFrame(dc);
  }
  TObject::Show(dc, Rect);
  drawPrinterElementMark(dc, printerResolution);
}

// Finds the reference point of the first line for the quadrant of the rotation, then steps from
// line to line. Coordinates stay in label units until toDevice converts them. Expects the font to
// be selected in target already.
void TText::drawLines(TDC& target, bool picture, bool printerResolution,
                      const std::function<TPoint(double, double)>& toDevice) {
  const TXY& xy = Label->GetCurrentXY();
  // Brings any angle into 0 to 3599 tenths of a degree, so -900 becomes 2700 and the quadrant
  // index is not negative.
  const int turned = ((escapement() % 3600) + 3600) % 3600;
  // The angle inside the quadrant: 1350 lies in range 1 and leaves 45 degrees.
  const double rad = ((turned / 10) % 90) * (std::numbers::pi / 180);
  const double c = std::cos(rad);
  const double s = std::sin(rad);
  const int n = std::max(1, NumberOfLines);
  // Height of one line without the gaps: 100 high with three lines and a spacing of 5 gives (100 -
  // 10) / 3 = 30, so lines are 35 apart.
  const long h = (TextSize.cy - (n - 1) * SpacingY) / n;
  const double p = static_cast<double>(h + SpacingY);
  const double T = TextSize.cx;
  const double R = RotationOffset;
  const double X = Rect.left, Y = Rect.top, W = Rect.Width(), H = Rect.Height();
  LineSteps start;
  const int range = turned / 900;
  // The start is the bottom of the first line, matching the TA_BOTTOM alignment. Unrotated it is
  // (X + R, Y + h) with steps of (0, p); at 90 degrees it is (X + h, Y + H - R) with steps of (p,
  // 0), so lines follow each other to the right.
  switch (range) {
  case 0: start = {X + h * s + R * c, Y + h * c + (T - R) * s, p * s, p * c}; break;
  case 1: start = {X + h * c + (T - R) * s, Y + H - h * s - R * c, p * c, -p * s}; break;
  case 2: start = {X + W - h * s - R * c, Y + H - h * c - (T - R) * s, -p * s, -p * c}; break;
  default: start = {X + W - h * c - (T - R) * s, Y + h * s + R * c, -p * c, p * s}; break;
  }
  const TColor color = GetColor();
  const TargetState before = prepareTarget(target, color);
  const TRect pictureRect = picture ? TRect(0, 0, xy.LPtoDP(Rect.Width(), true), xy.LPtoDP(Rect.Height(), false))
                                    : deviceRectOf(Rect);
  const bool banded = picture && bInverse && n > 1;
  const int quarter = GetRotation90();
  const bool horizontal = HorizRotation();
  const bool inRun = Label->GetProduction() != nullptr;
  const bool colourPrinter = (Label->GetSupervisor().GetGeneralFlags() & 0x0001) != 0;
  // Positions are held in whole label units here and after each step: from 100 with a step of 10.7
  // the lines stand at 100, 110 and 120.
  double x = static_cast<int32_t>(start.x);
  double y = static_cast<int32_t>(start.y);
  for (int i = 0; i < n; ++i) {
    const double L = LineIndent[i];
    double ix = 0, iy = 0;
    // The indent runs along the reading direction: rightward when unrotated, upward at 90 degrees.
    switch (range) {
    case 0: ix = L * c; iy = -L * s; break;
    case 1: ix = -L * s; iy = -L * c; break;
    case 2: ix = -L * c; iy = L * s; break;
    default: ix = L * s; iy = L * c; break;
    }
    TRect clip = pictureRect;
    if (banded) {
      const bool rows = quarter % 2 == 0;
      const int b = static_cast<int>((rows ? pictureRect.Height() : pictureRect.Width()) / static_cast<double>(n));
      const int slot = quarter < 2 ? i : n - 1 - i;
      clip = rows ? TRect(0, slot * b, pictureRect.right, slot * b + b) : TRect(slot * b, 0, slot * b + b, pictureRect.bottom);
    }
    // An empty line draws no text and no band, but the position still moves on below.
    if (LineChars[i] > 0) {
      std::vector<int> dx;
      // A printer's own font stands in a face of the computer at the printer's resolution too (a
      // preview, a PDF): its characters keep the printer's advances the layout measured.
      const bool measured = !printerResolution || bPrinterFont;
      // Spacing between characters always needs explicit advances; otherwise they are left out for
      // variable text in a production run.
      const bool advances = (measured && !LineAdvances[i].empty() && (!inRun || !GetVariable())) || SpacingX != 0;
      // ExtTextOut reads one width per character, so a list of another length is not passed.
      if (advances && static_cast<int>(LineAdvances[i].size()) == LineChars[i]) {
        long position = 0;
        int sum = 0;
        for (int a : LineAdvances[i]) {
          position += a;
          // Converts the running total and takes differences, so rounding does not pile up: three
          // advances of 1.4 dots add up to 4, where rounding each alone would give 3.
          const int deviceEnd = xy.LPtoDP(static_cast<int32_t>(position), horizontal);
          dx.push_back(deviceEnd - sum);
          sum = deviceEnd;
        }
      }
      TColor oldBack;
      if (bInverse) {
        oldBack = target.SetBkColor(colourPrinter ? color : TColor::Black);
        TColor text = TColor::White;
        // In a picture the characters stay white; drawn directly, they depend on validity and the
        // printer's colour flag. The complement turns black, 0, into white, 0xFFFFFF.
        if (!picture) {
          if (Status == kStatusInvalid && !printerResolution)
            text = kPureRed;
          else if (colourPrinter)
            text = oldBack;
          else
            text = TColor(~color.GetValue() & 0xFFFFFF);
        }
        target.SetTextColor(text);
        target.SetBkMode(Gdi::OPAQUE);
      }
      const TPoint at = toDevice(x + ix, y + iy);
      // The opaque option fills the rectangle with the background colour behind the characters,
      // and clipping keeps them inside it.
      const unsigned options = bInverse ? Gdi::ETO_OPAQUE | Gdi::ETO_CLIPPED : 0;
      const TRect* opaque = bInverse ? &clip : nullptr;
      const int* widths = dx.empty() ? nullptr : dx.data();
      if (Contents.IsWide())
        target.ExtTextOut(at, options, opaque, QStringView(LineTextW(i)), widths);
      else
        target.ExtTextOut(at, options, opaque, QByteArrayView(LineText(i)), widths);
      // Undone per line, because the next line reads the old background again when it sets its
      // own.
      if (bInverse) {
        target.SetBkColor(oldBack);
        target.SetTextColor(color);
        target.SetBkMode(Gdi::TRANSPARENT);
      }
    }
    x = static_cast<int32_t>(x + start.stepX);
    y = static_cast<int32_t>(y + start.stepY);
  }
  restoreTarget(target, before);
}

// Sets the colour, mode and alignment that drawLines relies on and returns the previous values for
// restoreTarget. Hebrew (177) and Arabic (178) fonts read right to left even without bRTL.
TText::TargetState TText::prepareTarget(TDC& target, TColor color) const {
  TargetState state;
  state.text = target.SetTextColor(color);
  state.mode = target.SetBkMode(Gdi::TRANSPARENT);
  state.align = target.SetTextAlign(
      Gdi::TA_BOTTOM | (bRTL || LogFont.lfCharSet == 177 || LogFont.lfCharSet == 178 ? Gdi::TA_RTLREADING : 0));
  return state;
}

void TText::restoreTarget(TDC& target, const TargetState& state) {
  target.SetTextAlign(state.align);
  target.SetBkMode(state.mode);
  target.SetTextColor(state.text);
}

// Stretches the bitmap directly on a screen device that can do so; at printer resolution, or
// without that ability, it sends the pixels as a DIB. Inverting happens only on the DIB route.
void TText::transferPicture(TDC& dc, TMemoryDC& memory, const TBitmap& bitmap, const TRect& device,
                            bool printerResolution) {
  // The driver's draw mode says how the picture meets what lies beneath: 1 inverts it, 2 covers it.
  const TSVisor& visor = Label->GetSupervisor();
  const bool invert = visor.GetDrawMode() == kInvertingDrawMode;
  const bool copy = visor.GetDrawMode() == kTextCopyingDrawMode;
  const TRect source(0, 0, bitmap.Width(), bitmap.Height());
  if (!printerResolution && (dc.GetDeviceCaps(DeviceCaps::RASTERCAPS) & DeviceCaps::RC_STRETCHBLT)) {
    // The device takes the label's background colour, white, for the transfer.
    const TColor oldBack = dc.SetBkColor(TColor::White);
    // Swapping left and right gives a negative width, which makes StretchBlt mirror the picture.
    const TRect to = bMirror ? TRect(device.right, device.top, device.left, device.bottom) : device;
    // AND keeps what lies beneath white pixels; a copy replaces it, white included.
    dc.StretchBlt(to, memory, source, copy ? Gdi::SRCCOPY : Gdi::SRCAND);
    dc.SetBkColor(oldBack);
    return;
  }
  const QImage* pixels = memory.RasterImage();
  if (!pixels)
    return;
  // The DIB goes to an unswapped rectangle, so the pixels themselves are mirrored beforehand.
  const QImage image = bMirror ? pixels->mirrored(true, false) : *pixels;
  const TDib dib = TDib::FromImage(image);
  // With XOR followed by inverting the destination, white source pixels leave the background alone
  // and black ones invert it: black on white turns black, black on black turns white.
  dc.StretchDIBits(device, source, dib, invert ? Gdi::SRCINVERT : copy ? Gdi::SRCCOPY : Gdi::SRCAND);
  if (invert)
    dc.PatBlt(device, Gdi::DSTINVERT);
}

// Frames the text during in-place editing, including the saved rectangle when variable data was
// saved, so both extents are enclosed.
void TText::drawEditFrame(TDC& dc) {
  TLRect area = Rect;
  if (bVarDataSaved)
    area |= SavedRect;
  // Uses the screen transform and adds the scroll offset by hand.
  TRect r = Label->GetScreenXY().LPtoDP(area);
  const TSize scroll = Label->GetScrollerSize();
  r = TRect(r.left + scroll.cx, r.top + scroll.cy, r.right + scroll.cx, r.bottom + scroll.cy);
  // Without a brush the rectangles leave the text inside untouched; the two outlines, one and two
  // dots out, make a thicker frame.
  dc.SelectStockObject(Gdi::NULL_BRUSH);
  dc.SelectStockObject(Gdi::BLACK_PEN);
  for (int grow : {1, 2})
    dc.Rectangle(TRect(r.left - grow, r.top - grow, r.right + grow, r.bottom + grow));
  dc.RestoreObjects();
}

// The mark is an aid for editing on screen, so previews, copies, production runs and printer
// resolution go without it, as does a text being moved, resized or edited in place.
void TText::drawPrinterElementMark(TDC& dc, bool printerResolution) {
  if (Label->GetPreviewFlag() || Label->IsCopying() || !DeskTop.bViewPrinterElements || Label->GetProduction() ||
      printerResolution || !marksPrinterElement() || (SelState != NotSelected && SelState != Selected))
    return;
  showPrinterElementMark(dc, deviceRectOf(Rect));
}
