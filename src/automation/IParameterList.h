#pragma once
// IParameterList and IDBParameter: the automation interfaces of a lookup's conditions and of one
// condition (field, relation and the variable compared with). They refer to the lookup's own list,
// which keeps owning its conditions.

#include "automation/ModelInterface.h"

class TSeekParam;
class TSeekParams;

class IParameterList : public ModelInterface {
public:
  explicit IParameterList(TSeekParams& list);
};

class IDBParameter : public ModelInterface {
public:
  explicit IDBParameter(TSeekParam& param);
};
