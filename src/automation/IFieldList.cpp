/*
 * Lets clients count and search a lookup's fields and read the properties of the one they get,
 * which lives on inside its own interface object.
 */
#include "automation/IFieldList.h"

#include "automation/AutoValues.h"
#include "database/TVoraField.h"
#include "variables/TVar.h"

using namespace autovalues;

namespace {

// Takes over the field; null, as from a search without a match, becomes the empty value, so an
// IDBField made here has a field behind it.
AutoVariant FieldOf(std::unique_ptr<TVoraField> field) {
  return field ? AutoVariant(std::make_shared<IDBField>(std::move(field))) : AutoVariant();
}

}  // namespace

IFieldList::IFieldList(TFieldArray& fields) : ModelInterface(fields, "IFieldList") {
  TFieldArray& f = fields;
  AddGet("Count", 1, [&f](AutoArgs&) { return Long(f.Get_Count()); });
  AddMethod("Item", 2, {AutoIn(AutoType::Long, "Index")}, [&f](AutoArgs& a) { return FieldOf(f.Item(a[0].ToLong())); });
  AddMethod("FindByName", 3, {AutoIn(AutoType::String, "Name")},
            [&f](AutoArgs& a) { return FieldOf(f.FindByName(Narrow(a[0]))); });
}

IDBField::IDBField(std::unique_ptr<TVoraField> field) : Field(std::move(field)) {
  SetInterfaceInfo(QStringLiteral("IDBField"));
  // The parameter was moved from in the initializer and is null by now, so the handlers must refer
  // to the member.
  const TVoraField& f = *Field;
  AddGet("Number", 1, [&f](AutoArgs&) { return Long(f.Get_Number()); });
  AddGet("Name", 2, [&f](AutoArgs&) { return Wide(f.Get_name()); });
  AddGet("Length", 3, [&f](AutoArgs&) { return Long(f.Get_Length()); });
  AddGet("Offset", 4, [&f](AutoArgs&) { return Long(f.Get_Offset()); });
  AddGet("IsSelected", 5, [&f](AutoArgs&) { return Flag(f.Get_bSelected()); });
  AddGet("Variable", 6, [&f](AutoArgs&) { return ObjectOf(f.Get_Variable()); });
}

// Defined here because unique_ptr needs the complete TVoraField to delete it, and the header only
// declares the class.
IDBField::~IDBField() = default;
