#pragma once
// IVar: the automation interface of a label variable of any class. Its members, in table order,
// reach the variable's settings, its value and its links to functions; member ids are the
// positions in that order, from 1, except Default, which has id 0 and leaves 42 free. Texts are
// passed as wide strings and stored in the ANSI code page except the values (DefaultValue,
// SetValue, GetValue ...), which keep Unicode; flags are answered as the longs 0 and 1, and a put
// of any non-zero value stores true. Puts are stored without checks. The interface refers to the
// variable; its label keeps owning it.

#include "platform/AutoObject.h"

#include <functional>

class TVar;

class IVar : public AutoMemberTable {
public:
  explicit IVar(TVar& var);

private:
  void addNumber(const char* name, int id, std::function<int()> get, std::function<void(int)> put);
  void addFlag(const char* name, int id, std::function<bool()> get, std::function<void(bool)> put);
  void addText(const char* name, int id, std::function<QString()> get, std::function<void(const QString&)> put);
  void addSettings(TVar& v);
  void addPromptAndSteps(TVar& v);
  void addValueMembers(TVar& v);
};
