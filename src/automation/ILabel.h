#pragma once
// ILabel: the automation interface of a label, which IVoraLabel offers after its own members and
// plug-in providers receive. Of the label's members it offers its collections: Objects (1) as an
// IObjectList, Variables (2) as an IVariableList, Functions (3) as an IFunctionList, and Databases
// (4), a new IDatabaseList at every call that the client owns. Once the label is gone every call
// answers the empty value.

#include "automation/ModelInterface.h"

class TLabel;

class ILabel : public ModelInterface {
public:
  explicit ILabel(TLabel& label);
};
