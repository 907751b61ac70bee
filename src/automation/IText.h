#pragma once
// IText: the automation interface of texts: IObject's members 1-23, then the text's own at 24-53.
// IParagraph, ICurvedText and IRTFText answer the same 53 members at the same ids. Members that
// only some kinds have (best fit, the fit sizes, the curved text's angles and direction) answer a
// plain text's fixed value (false, 0, -1) and ignore puts on the other kinds. The style bytes of
// IsItalic, IsUnderlined and IsStrikeOut hold the low byte of what was put; other flags go out as
// 0 and 1. A size, scale or justification outside what the text can draw changes nothing and
// records the error for ErrorID. The label keeps owning the text.

#include "automation/IObject.h"

class TText;

class IText : public IObject {
public:
  explicit IText(TText& text);
};
