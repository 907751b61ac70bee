#include "automation/ILabel.h"

#include "automation/IDatabaseList.h"
#include "automation/IFunctionList.h"
#include "automation/IObjectList.h"
#include "label/TLabel.h"

#include <memory>

ILabel::ILabel(TLabel& label) : ModelInterface(label, "ILabel") {
  TLabel& l = label;
  AddGet("Objects", 1, [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IObjectList>(l))); });
  AddGet("Variables", 2, [&l](AutoArgs&) { return AutoVariant(l.GetVariables().GetUnknown()); });
  AddGet("Functions", 3,
         [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IFunctionList>(l.GetOperators()))); });
  AddGet("Databases", 4,
         [&l](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<IDatabaseList>(l.GetOperators()))); });
}
