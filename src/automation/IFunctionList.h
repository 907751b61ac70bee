#pragma once
// IFunctionList: the automation interface of a label's function list. Count and Item (from 1) see
// the functions that are not database lookups; FindByName (exact, letter case counting) and
// FindByID see every function and hand it out as IFunction only; CreateExternalFunction makes a
// plug-in function, first in the list, and hands it out as IExtFunction. Item hands a plug-in
// function out as IExtFunction (InterfaceOfFunction). The interface refers to the list, which the
// label keeps owning.

#include "automation/ModelInterface.h"

class TOperator;
class TOperators;

class IFunctionList : public ModelInterface {
public:
  explicit IFunctionList(TOperators& list);
};

// The function's interface by its kind: IDatabase (4), IExtFunction (9), else IFunction; the empty
// value for none.
AutoVariant InterfaceOfFunction(TOperator* function);
// The function as a plain IFunction, whatever its kind; the empty value for none.
AutoVariant PlainFunction(TOperator* function);
