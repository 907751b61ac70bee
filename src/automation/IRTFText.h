#pragma once
// IRTFText: the automation interface of rich texts. It offers the members of IText; among them
// BestFit acts on the rich text's best fit, and MinSizeY and MaxSizeY read its smallest and largest
// fitting size in tenths of a point and store a positive value divided by 10 (others unchanged).

#include "automation/IText.h"

class TRTFText;

class IRTFText : public IText {
public:
  explicit IRTFText(TRTFText& text);
};
