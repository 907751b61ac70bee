/*
 * Turns a rich or plain document into the laid-out picture of a text element. SetContents has to
 * run first: it loads the document and notes whether the element's own format must be applied.
 * UpdateContents then formats if needed, reports a uniform face and size back to the TRTFText,
 * measures how much fits and hands over the new picture. Measuring and drawing share one metafile
 * context.
 */
#include "text/TVoraRichEdit.h"

#include "label/TLabel.h"
#include "platform/TMetaFileDC.h"
#include "text/TRTFText.h"

namespace {
constexpr int kTwipsPerInch = 1440;
constexpr int kHundredthsPerInch = 2540;
}  // namespace

TVoraRichEdit::TVoraRichEdit(const TRect& box, TRTFText* text, TDC* refDC) : pRTFText(text), pRefDC(refDC) {
  SetClientSize(QSize(box.Width(), box.Height()));
}

void TVoraRichEdit::SetContents(const TVoraContents& document) {
  RTFContents = document;
  const QByteArray narrow = document.GetNarrow();
  if (narrow.contains("\\fs")) {
    LoadRtf(narrow);
    return;
  }
  // A document without sizes takes the text's size (and best fit sizes it as a whole); one that is
  // RTF keeps its own faces and styles.
  nContentKind = kPlainText;
  bOwnStyles = narrow.trimmed().startsWith("{\\rtf");
  if (bOwnStyles)
    LoadRtf(narrow);
  else
    LoadText(document.GetWide());
}

void TVoraRichEdit::applyPlainFormat() {
  const TRTFText& text = *pRTFText;
  CharFormat format;
  // An empty mask changes nothing, so an RTF document keeps its styles; size is added below unless
  // best fit decides it.
  format.mask = bOwnStyles ? 0 : Face | Bold | Italic | Underline;
  format.face = text.LogFont.FaceName();
  if (!text.bBestFit) {
    format.mask |= Size;
    format.twips = text.DefaultTwips();
  }
  format.bold = text.LogFont.lfWeight >= 700;
  format.italic = text.LogFont.lfItalic != 0;
  format.underline = text.LogFont.lfUnderline != 0;
  SelectAll();
  SetSelectionCharFormat(format);
  // Written out whole and read back, so that the layout below reads RTF in both cases.
  RTFContents = TVoraContents(SaveRtf());
  LoadRtf(RTFContents.GetNarrow());
}

void TVoraRichEdit::noteUniformity() {
  SelectAll();
  const CharFormat format = GetSelectionCharFormat();
  TRTFText& text = *pRTFText;
  text.bUniformFace = (nContentKind == kPlainText && !bOwnStyles) || (format.mask & Face);
  text.bUniformSize = (format.mask & Size) != 0;
  // Twips become tenths of a point: 240 twips, 12 points, give 120.
  if (text.bUniformSize)
    text.PtSizeY = format.twips * 720 / kTwipsPerInch;
  ClearSelection();
  text.bNeedsUpdate = true;
}

void TVoraRichEdit::UpdateContents() {
  if (nContentKind == kPlainText)
    applyPlainFormat();
  noteUniformity();
  TRTFText& text = *pRTFText;
  // Dropped first, so that the early return leaves no outdated picture.
  text.SetPicture({});
  TLabel* label = text.GetLabel();
  if (!label || !pRefDC)
    return;
  const TXY& printer = label->GetPrinterXY();
  const TLSize size = printer.DPtoLP(TSize(GetClientSize().width(), GetClientSize().height()));
  const TRect frame(0, 0, size.cx, size.cy);
  TMetaFileDC picture(pRefDC, &frame, QString::fromLatin1(kPictureDescription));
  // The frame is in hundredths of a millimetre: 5080 becomes 2880 twips.
  const TRect twips(0, 0, frame.right * kTwipsPerInch / kHundredthsPerInch,
                    frame.bottom * kTwipsPerInch / kHundredthsPerInch);
  // A measuring pass finds the end of the fitting text; the drawing pass stops there.
  nFitChars = GetTextLength() > 0 ? FormatRange({&picture, twips, 0, -1}, false) : 0;
  if (bRender && nFitChars > 0)
    FormatRange({&picture, twips, 0, nFitChars}, true);
  text.SetPicture(picture.Close());
}
