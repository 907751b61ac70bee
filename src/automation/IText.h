#pragma once
// IText: the automation interface of texts. It extends IObject: its own members follow the object's,
// in table order, with member ids continuing after them. Members of the paragraph, rich and curved
// texts answer as a plain text does (best fit false, sizes 0, angles and direction -1) and ignore
// puts. The interface refers to the text; the label keeps owning it.

#include "automation/IObject.h"

class TText;

class IText : public IObject {
public:
  // The id of the first member of IText.
  static constexpr int kFirstID = 24;

  explicit IText(TText& text);

private:
  TText& Text;
};
