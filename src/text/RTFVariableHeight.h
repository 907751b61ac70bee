#pragma once
// Variable height of a rich text: the smallest box height, in printer dots, that holds the whole
// document, at least 1.2 times its largest font size; the object takes that height.

#include "outside/common/TVoraContents.h"
#include "platform/Geometry.h"

class TRTFText;
class TVoraRichEdit;

class RTFVariableHeight {
public:
  RTFVariableHeight(TVoraRichEdit* edit, TRTFText* text) : pEdit(edit), pRTFText(text) {}

  // Notes the largest and smallest size of the document (the text's own size for plain text).
  void SetContents(const TVoraContents& document);
  // Searches the height for the box (printer dots) and gives the object its size.
  void Resize(const TRect& box);

  int nMaxSize = 0;
  int nMinSize = 0;
  int nMinHeight = 0;

private:
  bool fitsAt(int width, int height, int total);

  TVoraRichEdit* pEdit;
  TRTFText* pRTFText;
  TVoraContents Document;
};
