// Printer-resident text: a text in a font of the maker's label printer is not drawn; each line goes
// to the driver in the text escape (6115), whose header has 30, 46 or 112 bytes by the driver's
// interface version. docs/printers.md gives the layouts and flags.

#include "text/TText.h"

#include "text/TextConversions.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TextEncoding.h"
#include "label/TLabel.h"
#include "outside/shaping/ArabicShape.h"
#include "platform/ByteRecord.h"
#include "platform/CodePages.h"
#include "platform/GdiObjects.h"
#include "platform/TDC.h"
#include "printer/LabelPrinterDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

constexpr int kTextCommand = 6115;
constexpr int kShortHeader = 30;
constexpr int kMiddleHeader = 46;
constexpr int kLongHeader = 112;
// Versions 3 and 4 take the short header, 5 to 8 the middle one, 9 and up the long one; below 3 no
// escape is sent and the text is drawn.
constexpr int kFirstEscapeVersion = 3;
constexpr int kFirstMiddleVersion = 5;
constexpr int kFirstLongVersion = 9;
// Text flags.
constexpr uint16_t kBold = 0x0002;
constexpr uint16_t kItalic = 0x0004;
constexpr uint16_t kInverse = 0x0008;
constexpr uint16_t kUnderline = 0x0040;
constexpr uint16_t kMirror = 0x0100;
constexpr uint16_t kLeftToRight = 0x0400;
constexpr uint16_t kRightToLeft = 0x0800;
constexpr uint16_t kCentred = 0x4000;
constexpr uint16_t kRightAligned = 0x8000;
// Character placement: display order, glyph shapes.
constexpr uint32_t kReorder = 0x02;
constexpr uint32_t kGlyphShape = 0x10;

// The code page that turns narrow text into UTF-16 for a Unicode printer font. Thai (222) converts
// with its own code page 874, as everywhere else in the program.
int UnicodeFontCodePage(int charSet) {
  return charSet == 1 ? CodePages::ansiCodePage() : textconv::CharSetCodePage(charSet);
}

// QString counts UTF-16 code units, so the byte count is twice its size; the bytes are in the
// machine's own order and carry no terminator.
QByteArray Utf16Bytes(const QString& text) {
  return QByteArray(reinterpret_cast<const char*>(text.utf16()), static_cast<int>(2 * text.size()));
}

}  // namespace

int TText::GetPrintKind() { return bPrinterFont ? Kind : KindPicture; }

// Each non-empty line is one part, so the lines "A", "" and "B" give two parts and part 1 is "B".
// GetPrintRect and NonEmptyLineIndex must number the lines the same way, or a line would print in
// another line's place.
int TText::GetPrintParts(TDC* /*dc*/) {
  if (!bPrinterFont || !Label || Label->GetSupervisor().GetVersion() < kFirstEscapeVersion ||
      (DeskTop.bExportingToForm && GetVariable()))
    return 1;
  int lines = 0;
  for (int i = 0; i < NumberOfLines; ++i)
    if (LineChars[i] > 0)
      ++lines;
  if (lines > 0)
    return lines;
  // Without a line the element still prints when the driver takes empty elements.
  return Label->GetSupervisor().PrintsEmptyElements() ? 1 : 0;
}

int TText::Print(TVoraPrintDC& dc, const TRect& area, int part) {
  if (!Label)
    return 0;
  TSVisor& visor = Label->GetSupervisor();
  const int version = visor.GetVersion();
  if (version < kFirstEscapeVersion) {
    Show(dc, Rect);
    return 0;
  }
  if (!bPrinterFont)
    return PrintAsGraphics(dc, area);
  // The payload has to be built before the font is selected: textEscape also sets the height and
  // width of LogFont, which the font below is made from.
  QByteArray payload = TextEscapePayload(part, version);
  if (payload.isEmpty())
    return 0;
  // The driver realizes the font the context holds, and reads the narrow text in its character set,
  // the one the text was narrowed with.
  const TFont held = dc.GetFont();
  dc.SelectObject(TFont(LogFont));
  visor.SendEscape(dc, kTextCommand, static_cast<int>(payload.size()), payload.data(), nullptr, false);
  dc.SelectObject(held);
  return 0;
}

// Returns an empty string when there is nothing to check. Narrow contents are already in a code
// page, and drawn text doesn't pass through the escape.
QString TText::unprintableCharacter(const TVoraContents& value) const {
  const int version = Label ? Label->GetSupervisor().GetVersion() : 0;
  if (!bPrinterFont || !value.IsWide() || version < kFirstEscapeVersion)
    return {};
  // The same choice as the escape's: UTF-16 for a Unicode font from the middle header on, but an
  // export's variable text goes in its code page.
  if ((FontFlags & kUnicodeFont) && version >= kFirstMiddleVersion && !(DeskTop.bExportingToPrinter && GetVariable()))
    return {};
  return FirstUnwritableCharacter(value.GetWide(), LogFont.lfCharSet);
}

int TText::CanHWIncrement(bool report) {
  if (!Label || !Label->GetSupervisor().IsVoraPrinter())
    return 0;
  if (!bPrinterFont) {
    if (report)
      ExtVoraError.AddError(kCannotCount, TVoraContents());
    return 0;
  }
  // A masked text can't be counted by the printer, and this answer comes without an error even
  // when a report is asked for.
  if (!ContentsMask.isEmpty())
    return 0;
  const bool counts = (FontCaps & kCapsCounts) != 0;
  if (!counts && report)
    ExtVoraError.AddError(kCannotCount, TVoraContents());
  return counts ? 1 : 0;
}

// The prompted variable that feeds the text during an export, or -1.
static int ExportVariableID(const TText& text, TLabel& label) {
  const TVar* var = text.GetVariable();
  if (!var)
    return -1;
  // A linked field is followed back to the variable it came from. FindVar's result may be of
  // another type, in which case the cast yields null and the answer is -1.
  const int id = var->GetOriginalVarIDForLinkedField();
  const auto* original = dynamic_cast<const TPromptVar*>(FindVar(label.GetVariables(), id));
  if (!original || original->InputType != InputPrompted || original->DefaultType == 2)
    return -1;
  return id;
}

QByteArray TText::TextEscapePayload(int part, int version) {
  if (!Label)
    return {};
  const bool exporting = DeskTop.bExportingToPrinter || DeskTop.bExportingToForm;
  TVoraContents t;
  if (exporting && GetVariable() && ExportVariableID(*this, *Label) != -1) {
    // An exported prompted variable sends its whole contents, line breaks included, instead of the
    // line that belongs to the part.
    t = Contents;
  } else {
    const int line = NonEmptyLineIndex(part);
    // Without a line for this part the text is empty but keeps the width of the contents, so a
    // header with length 0 still goes out for an empty element.
    t = line >= 0 ? LineContents(line) : (Contents.IsWide() ? TVoraContents(QString()) : TVoraContents(QByteArray()));
  }
  return textEscape(t, version, false);
}

// Builds the header for the driver's version and appends the text. With paragraph set, the inverse
// and mirror flags and the export rule for the line count are left out, and a Unicode font's text
// may be put into display order here.
QByteArray TText::textEscape(const TVoraContents& t, int version, bool paragraph) {
  TSVisor& visor = Label->GetSupervisor();
  const bool exporting = !paragraph && (DeskTop.bExportingToPrinter || DeskTop.bExportingToForm);
  const QByteArray multibyte = t.IsWide() ? QByteArray::fromStdString(GetMBString(t, LogFont.lfCharSet)) : t.GetNarrow();

  const TXY& tp = Label->GetPrinterXY();
  // The font size is worked out anew from the current step or point size and stays in LogFont
  // afterwards. The step indexes are clamped to the factor tables, and a stepped font without
  // height factors keeps the size it had.
  if (FontKind == kSteppedFont && ResizeData.AxisY.nFactors > 0) {
    const TResizeData& r = ResizeData;
    LogFont.lfHeight = -r.AxisY.pFactors[std::clamp(heightStepIndex(), 0, r.AxisY.nFactors - 1)];
    LogFont.lfWidth = r.bProportional || r.AxisX.nFactors == 0 ? 0 : r.AxisX.pFactors[std::clamp(widthStepIndex(), 0, r.AxisX.nFactors - 1)];
  } else if (FontKind != kSteppedFont) {
    const TXY t720 = textconv::Make720();
    LogFont.lfHeight = -tp.LPtoDP(t720.DPtoLP(PtSizeY, false), false);
    LogFont.lfWidth = PtSizeX == 0 ? 0 : tp.LPtoDP(t720.DPtoLP(PtSizeX, true), true);
  }

  if (version < kFirstMiddleVersion) {
    QByteArray payload(kShortHeader, '\0');
    const ByteRecord r(payload);
    // The first field is the header size plus one, here 30 + 1; the longer headers follow the same
    // rule with 47 and 113.
    r.setI16(0, 31);
    // The name field ends where the width begins, at 2 + 16 = 18. The bounded length keeps a
    // longer face name from running into it.
    r.setText(2, 16, QByteArray(LogFont.lfFaceName, static_cast<int>(qstrnlen(LogFont.lfFaceName, 16))));
    r.setI16(18, LogFont.lfWidth);
    r.setI16(20, LogFont.lfHeight);
    r.setI16(24, Rotation);
    r.setI16(28, static_cast<int>(multibyte.size()));
    return payload + multibyte;
  }

  const int header = version < kFirstLongVersion ? kMiddleHeader : kLongHeader;
  QByteArray payload(header, '\0');
  const ByteRecord r(payload);
  r.setI16(0, header + 1);
  if (header == kLongHeader) {
    r.setI16(44, ScaleFactor);
    int lines = 0;
    // Stays 0 outside an export and for fixed text; a single-line variable counts as 1.
    if (exporting && GetVariable())
      lines = GetVariable()->bMultiLine ? GetVariable()->nLines : 1;
    r.setI16(46, lines);
  }
  r.setText(2, 32, QByteArray(LogFont.lfFaceName, static_cast<int>(qstrnlen(LogFont.lfFaceName, 32))));
  r.setI16(34, LogFont.lfWidth);
  r.setI16(36, LogFont.lfHeight);
  r.setI16(38, tp.LPtoDP(static_cast<int32_t>(SpacingX), true));
  r.setI16(40, Rotation);
  const uint16_t caps = visor.GetFontCaps();
  uint16_t flags = 0;
  // The capability word uses the same bits as the flags, so one constant both tests what the
  // driver offers and sets the flag.
  if ((caps & kBold) && LogFont.lfWeight > 400)
    flags |= kBold;
  if ((caps & kItalic) && LogFont.lfItalic)
    flags |= kItalic;
  if (bInverse && !paragraph)
    flags |= kInverse;
  if ((caps & kUnderline) && LogFont.lfUnderline)
    flags |= kUnderline;
  if (bMirror && !paragraph)
    flags |= kMirror;
  // A direction is sent only when the driver offers both; with just one of the two bits neither
  // flag is set.
  if ((caps & (kLeftToRight | kRightToLeft)) == (kLeftToRight | kRightToLeft))
    flags |= bRTL ? kRightToLeft : kLeftToRight;
  if (FontFlags & kUnicodeFont)
    flags |= kUnicodeFont;
  if (AnchorPoint == 1 || AnchorPoint == 4 || AnchorPoint == 7)
    flags |= kCentred;
  if (AnchorPoint == 2 || AnchorPoint == 5 || AnchorPoint == 8)
    flags |= kRightAligned;
  // The cast keeps the bit pattern: right-aligned bold, 0x8002, is stored as -32766.
  r.setI16(42, static_cast<int16_t>(flags));
  // The length takes the last two bytes of either header (44 + 2 = 46, 110 + 2 = 112), so the text
  // follows it directly.
  const int lengthField = header == kLongHeader ? 110 : 44;

  QByteArray text;
  if (!(FontFlags & kUnicodeFont) || (DeskTop.bExportingToPrinter && GetVariable())) {
    text = multibyte;
  } else {
    QString wide = t.IsWide() ? t.GetWide() : CodePages::toWide(t.GetNarrow(), UnicodeFontCodePage(LogFont.lfCharSet));
    // Shaped Arabic skips displayOrder even in a paragraph; the two steps exclude each other.
    if (LogFont.FaceName().compare(textconv::ArabicPrinterFace(), Qt::CaseInsensitive) == 0 && textconv::HasArabic(wide)) {
      const int options = (bRTL ? ArabicShape::kRightToLeft : 0) | (DeskTop.bIndianArabicDigits ? ArabicShape::kIndicDigits : 0);
      wide = ArabicShape::Shape(wide, options);
    } else if (paragraph) {
      wide = displayOrder(wide);
    }
    text = Utf16Bytes(wide);
  }
  // The length counts bytes, not characters: "AB" gives 4 in UTF-16 and 2 in a single-byte code
  // page.
  r.setI16(lengthField, static_cast<int>(text.size()));
  return payload + text;
}

// Asks GDI, with the text's font on the label's printer, where each character is displayed, and
// moves the characters there. The glyphs themselves are not used, and on failure the text comes
// back unchanged.
QString TText::displayOrder(const QString& text) const {
  if (text.isEmpty())
    return text;
  LabelPrinterDC printer(*Label);
  TDC& dc = printer.dc();
  dc.SelectObject(TFont(LogFont));
  const auto n = static_cast<size_t>(text.size());
  std::vector<uint32_t> order(n + 1, 0);
  std::vector<int32_t> advances(n + 1, 0);
  std::vector<int32_t> carets(n + 1, 0);
  std::vector<uint16_t> glyphs(2 * n + 1, 0);
  GCP_RESULTS results;
  results.lpOrder = order.data();
  results.lpDx = advances.data();
  results.lpCaretPos = carets.data();
  results.lpGlyphs = glyphs.data();
  results.nGlyphs = static_cast<uint32_t>(2 * n + 1);
  const uint32_t placed = dc.GetCharacterPlacement(QStringView(text), -1, results, kReorder | kGlyphShape);
  dc.RestoreFont();
  if (placed == 0)
    return text;
  QString ordered(text.size(), QChar());
  for (size_t i = 0; i < n; ++i) {
    // order[i] is the display position of character i: "abc" with the order 2, 1, 0 becomes "cba".
    // A position beyond the text would write outside the result, so the original order is kept
    // instead.
    if (order[i] >= n)
      return text;
    ordered[static_cast<qsizetype>(order[i])] = text[static_cast<qsizetype>(i)];
  }
  return ordered;
}
