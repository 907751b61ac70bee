#pragma once
// The layout of a rich text: a rich-edit control without a window that holds the document, lays it
// out in the box of the text at the label printer's resolution, counts the characters that fit
// (nFitChars) and, while bRender is set, records the fitted part as the text's picture
// (described "VORA Label", framed in label units).
//
// A document with "\fs" is read as RTF; any other takes the text's default character format (an
// RTF document without sizes only its size, keeping its faces and styles; plain text all of it),
// and is then written out as RTF and read back so that it is laid out as RTF too.

#include "outside/common/TVoraContents.h"
#include "platform/TRichEdit.h"

class TDC;
class TRTFText;

class TVoraRichEdit : public TRichEdit {
public:
  static constexpr int kPlainText = 1;
  static constexpr int kRichText = 2;
  static constexpr const char* kPictureDescription = "VORA Label";

  // box: the layout area in printer dots; refDC: the printer's context the layout is measured on.
  TVoraRichEdit(const TRect& box, TRTFText* text, TDC* refDC);

  void SetContents(const TVoraContents& document);
  // Lays the document out in the client area and records the picture when bRender is set.
  void UpdateContents();
  TRTFText* GetRTFText() const { return pRTFText; }

  bool bRender = true;
  int nFitChars = 0;
  int nContentKind = kRichText;
  TVoraContents RTFContents;

private:
  void applyPlainFormat();

  // An RTF document without sizes: it keeps its faces and styles.
  bool bOwnStyles = false;
  void noteUniformity();

  TRTFText* pRTFText;
  TDC* pRefDC;
};
