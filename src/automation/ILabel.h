#pragma once
// ILabel: the automation interface of a label as plug-in providers receive it. Of the label's
// members it offers Variables (member id 2), the label's own variable list as an IVariableList.
// The interface refers to the label.

#include "platform/AutoObject.h"

class TLabel;

class ILabel : public AutoMemberTable {
public:
  explicit ILabel(TLabel& label);
};
