#pragma once
// IVar: the automation interface of a label variable of any class. Its members, in table order,
// reach the variable's settings, its value and its links to functions; member ids are the
// positions in that order, from 1, except Default, which has id 0 and leaves 42 free. Texts are
// passed as wide strings and stored in the ANSI code page except the values (DefaultValue,
// SetValue, GetValue ...), which keep Unicode; flags are answered as the longs 0 and 1, and a put
// of any non-zero value stores true. Puts are stored without checks. The interface refers to the
// variable; its label keeps owning it, and once the variable is gone every call answers the empty
// value.

#include "automation/ModelInterface.h"

class TVar;

class IVar : public ModelInterface {
public:
  explicit IVar(TVar& var);

private:
  void addSettings(TVar& v);
  void addPromptAndSteps(TVar& v);
  void addValueMembers(TVar& v);
};
