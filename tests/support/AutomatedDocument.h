#pragma once
// A label's document as the quick-print dialog needs it: with an automation object.

#include "label/TLabel.h"
#include "platform/AutoVariant.h"
#include "platform/TDocument.h"

class AutomatedDocument : public TDocument {
public:
  explicit AutomatedDocument(TLabel& label) : label_(label) {}
  AutoObjectPtr GetUnknown() override { return label_.GetUnknown(); }

private:
  TLabel& label_;
};
