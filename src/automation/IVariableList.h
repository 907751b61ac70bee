#pragma once
// IVariableList: the automation interface of a list of variables: the label's own list or a
// function's inputs or outputs. Its twelve members reach the list's automation operations; member
// ids are the positions in table order, from 1. Variables are handed out as IVar, an empty value
// when there is none. The interface refers to the list; its owner keeps it.

#include "platform/AutoObject.h"

class TVars;

class IVariableList : public AutoMemberTable {
public:
  explicit IVariableList(TVars& list);
};
