/*
 * Exposes a lookup's conditions and lets a client add to them and edit them. The list interface
 * wraps a condition in a new IDBParameter when it is asked for, and that interface reads and
 * writes the condition in place.
 */
#include "automation/IParameterList.h"

#include "automation/AutoValues.h"
#include "functions/TSeekParam.h"
#include "variables/TVar.h"

using namespace autovalues;

namespace {

// A null condition becomes the empty value, so Item and Create need no test of their own.
AutoVariant ParameterOf(TSeekParam* param) {
  return param ? AutoVariant(std::make_shared<IDBParameter>(*param)) : AutoVariant();
}

}  // namespace

IParameterList::IParameterList(TSeekParams& list) : ModelInterface(list, "IParameterList") {
  TSeekParams& l = list;
  AddGet("Count", 1, [&l](AutoArgs&) { return Long(l.Get_Count()); });
  AddMethod("Item", 2, {AutoIn(AutoType::Long, "Index")}, [&l](AutoArgs& a) { return ParameterOf(l.Item(a[0].ToLong())); });
  // The condition made for the field is passed to AddFront, and the client receives the one
  // AddFront returns.
  AddMethod("Create", 3, {AutoIn(AutoType::String, "Field")},
            [&l](AutoArgs& a) { return ParameterOf(l.AddFront(l.Create(Narrow(a[0])))); });
}

IDBParameter::IDBParameter(TSeekParam& param) : ModelInterface(param, "IDBParameter") {
  TSeekParam& p = param;
  AddGet("Field", 1, [&p](AutoArgs&) { return Wide(p.Get_Field()); });
  // The put shares id 1 with the get above, so that both act as one property.
  AddPut("Field", 1, AutoType::String, [&p](AutoArgs& a) {
    p.Set_Field(Narrow(a[0]));
    return AutoVariant();
  });
  AddGet("Relation", 2, [&p](AutoArgs&) { return Long(p.Get_Relation()); });
  AddPut("Relation", 2, AutoType::Long, [&p](AutoArgs& a) {
    p.Set_Relation(a[0].ToLong());
    return AutoVariant();
  });
  AddGet("Variable", 3, [&p](AutoArgs&) { return ObjectOf(p.Get_Variable()); });
  // The variable is chosen by its ID, and the result of the model's call goes back as a long.
  AddMethod("SetVariable", 4, {AutoIn(AutoType::Long, "ID")}, [&p](AutoArgs& a) { return Long(p.SetVariable(a[0].ToLong())); });
}
