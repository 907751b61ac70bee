/*
 * Builds the member table through which an automation client works on a list of variables. The
 * constructor registers the members under fixed ids, and a call runs a lambda that converts the
 * arguments, calls the list directly and wraps the answer as a long, a flag or an object. The
 * lambdas hold a bare reference to the list, so they may run only while it exists; the list is
 * also passed to the base class.
 */
#include "automation/IVariableList.h"

#include "automation/AutoValues.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

using namespace autovalues;

IVariableList::IVariableList(TVars& list) : ModelInterface(list, "IVariableList") {
  TVars& l = list;
  const AutoType number = AutoType::Long;
  const AutoType text = AutoType::String;
  AddGet("Count", 1, [&l](AutoArgs&) { return Long(l.Get_Count()); });
  AddMethod("Item", 2, {AutoIn(number, "Index")}, [&l](AutoArgs& a) { return ObjectOf(l.Item(a[0].ToLong())); });
  AddMethod("FindByName", 3, {AutoIn(text, "Name")}, [&l](AutoArgs& a) { return ObjectOf(l.FindByName(Narrow(a[0]))); });
  AddMethod("FindByID", 4, {AutoIn(number, "ID")}, [&l](AutoArgs& a) { return ObjectOf(l.FindByID(a[0].ToLong())); });
  AddMethod("Create", 5, {AutoIn(text, "Name")}, [&l](AutoArgs& a) { return ObjectOf(l.Create(Narrow(a[0]))); });
  AddMethod("CreatePrompted", 6, {AutoIn(text, "Name")},
            [&l](AutoArgs& a) { return ObjectOf(l.CreatePrompted(Narrow(a[0]))); });
  AddMethod("Add", 7, {AutoIn(number, "ID")}, [&l](AutoArgs& a) { return Flag(l.AddVar(a[0].ToLong())); });
  AddMethod("Remove", 8, {AutoIn(number, "ID")}, [&l](AutoArgs& a) { return Flag(l.ClientRemoveVar(a[0].ToLong())); });
  AddMethod("Delete", 9, {AutoIn(number, "ID")}, [&l](AutoArgs& a) { return Flag(l.ClientDeleteVar(a[0].ToLong())); });
  AddMethod("FlushList", 10, {}, [&l](AutoArgs&) { return Flag(l.ClientFlushList()); });
  // The values text skips Narrow, unlike the names, so the call itself does not reduce it to the
  // ANSI code page.
  AddMethod("SetValues", 11, {AutoIn(text, "Values")},
            [&l](AutoArgs& a) { return Long(l.SetValues(TVoraContents(a[0].ToString()))); });
  AddMethod("CreateGlobal", 12, {AutoIn(text, "Name"), AutoIn(text, "Value"), AutoIn(number, "Format"), AutoIn(number, "Length"),
                                    AutoIn(number, "Increment")},
            [&l](AutoArgs& a) {
              // The name is narrowed while the value stays wide.
              return ObjectOf(l.CreateGlobal(Narrow(a[0]), TVoraContents(a[1].ToString()), a[2].ToLong(),
                                             a[3].ToLong(), a[4].ToLong()));
            });
}
