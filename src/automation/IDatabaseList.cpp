/*
 * Answers count, position, name and id queries from the View member and passes what it finds
 * through InterfaceOfFunction, so a failed search ends as the empty value.
 */
#include "automation/IDatabaseList.h"

#include "automation/IFunctionList.h"
#include "outside/common/TVoraContents.h"

IDatabaseList::IDatabaseList(const TOperators& functions)
    : ModelInterface(functions, "IDatabaseList"), View(functions) {
  // Binds to the member, not to the constructor's argument, so the view lives as long as the
  // handlers' owner.
  const TDatabases& v = View;
  AddLong("Count", 1, [&v] { return v.Get_Count(); });
  AddMethod("Item", 2, {AutoIn(AutoType::Long, "Index")}, [&v](AutoArgs& a) { return InterfaceOfFunction(v.Item(a[0].ToLong())); });
  AddMethod("FindByName", 3, {AutoIn(AutoType::String, "Name")},
            [&v](AutoArgs& a) { return InterfaceOfFunction(v.FindByName(TVoraContents(a[0].ToString()).GetNarrow())); });
  AddMethod("FindByID", 4, {AutoIn(AutoType::Long, "ID")}, [&v](AutoArgs& a) { return InterfaceOfFunction(v.FindByID(a[0].ToLong())); });
}
