#pragma once
// IParagraph: the automation interface of paragraphs. It answers exactly the members of IText at the
// same member ids; only its class tells a client that the object is a paragraph. The best-fit
// members reach the paragraph's own switch and size bounds.

#include "automation/IText.h"

class TParagraph;

class IParagraph : public IText {
public:
  explicit IParagraph(TParagraph& paragraph);
};
