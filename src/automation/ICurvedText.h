#pragma once
// ICurvedText: the automation interface of curved texts. It answers the members of IText at the same
// member ids; StartAngle, TextAngle (degrees) and TextDirection (1 clockwise, 2 counter-clockwise)
// reach the curved text: a put stores the value without a check or an undo step (a direction other
// than 1 or 2 changes nothing), lays the text out and repaints it.

#include "automation/IText.h"

class TCurvedText;

class ICurvedText : public IText {
public:
  explicit ICurvedText(TCurvedText& text);

private:
  TCurvedText& Curved;
};
