#pragma once
// IVariableList: the automation interface of a list of variables: the label's own list or a
// function's inputs or outputs. Its twelve members reach the list's automation operations; member
// ids are the positions in table order, from 1. Variables are handed out as IVar, an empty value
// when there is none. Remove, Delete and FlushList keep a variable in the label's own list while
// objects, functions or lookups use it; on a function's list they drop only the reference. The
// interface refers to the list; its owner keeps it, and once the list is gone every call answers
// the empty value.

#include "automation/ModelInterface.h"

class TVars;

class IVariableList : public ModelInterface {
public:
  explicit IVariableList(TVars& list);
};
