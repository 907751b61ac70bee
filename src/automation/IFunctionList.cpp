/*
 * Wraps functions from the label's list as automation objects, either by kind or as a plain
 * IFunction, and registers the list's members on top of these two wrappers.
 */
#include "automation/IFunctionList.h"

#include "automation/IFunction.h"
#include "functions/TOperator.h"
#include "outside/common/TVoraContents.h"
#include "variables/TOperators.h"

#include <memory>

// The choice of interface is left to the function's own GetUnknown.
AutoVariant InterfaceOfFunction(TOperator* function) {
  return function ? AutoVariant(function->GetUnknown()) : AutoVariant();
}

// Makes a new IFunction at each call, so members of a richer interface, such as SQL of IDatabase,
// are not reachable through the result.
AutoVariant PlainFunction(TOperator* function) {
  return function ? AutoVariant(AutoObjectPtr(std::make_shared<IFunction>(*function))) : AutoVariant();
}

IFunctionList::IFunctionList(TOperators& list) : ModelInterface(list, "IFunctionList") {
  TOperators& l = list;
  AddLong("Count", 1, [&l] { return l.Get_Count(); });
  AddMethod("Item", 2, {AutoIn(AutoType::Long, "Index")}, [&l](AutoArgs& a) { return InterfaceOfFunction(l.Item(a[0].ToLong())); });
  AddMethod("FindByName", 3, {AutoIn(AutoType::String, "Name")},
            [&l](AutoArgs& a) { return PlainFunction(l.FindByName(TVoraContents(a[0].ToString()).GetNarrow())); });
  AddMethod("FindByID", 4, {AutoIn(AutoType::Long, "ID")}, [&l](AutoArgs& a) { return PlainFunction(l.FindByID(a[0].ToLong())); });
  AddMethod("CreateExternalFunction", 5, {}, [&l](AutoArgs&) { return InterfaceOfFunction(l.CreateExternalFunction()); });
}
