#include "automation/ILabel.h"

#include "label/TLabel.h"

ILabel::ILabel(TLabel& label) {
  TLabel& l = label;
  AddGet("Variables", 2, [&l](AutoArgs&) { return AutoVariant(l.GetVariables().GetUnknown()); });
}
