#pragma once
// IFunction: the automation interface of a label function of any kind. Its members, in table
// order, reach the function's Get_/Set_ accessors and Check; member ids are the positions in that
// order, from 1. Texts are passed as wide strings and stored in the ANSI code page; flags are
// answered as the longs 0 and 1, and a put of any non-zero value stores true. The interface refers to the function; the label keeps owning
// it.

#include "automation/ModelInterface.h"

class TOperator;

class IFunction : public ModelInterface {
public:
  explicit IFunction(TOperator& function);
};
