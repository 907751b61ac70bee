#pragma once
// IFieldList and IDBField: the automation interfaces of a list of database fields and of one field.
// Item and FindByName hand out copies of the fields, which the IDBField owns.

#include "automation/ModelInterface.h"
#include "platform/AutoObject.h"

#include <memory>

class TFieldArray;
class TVoraField;

class IFieldList : public ModelInterface {
public:
  explicit IFieldList(TFieldArray& fields);
};

class IDBField : public AutoMemberTable {
public:
  explicit IDBField(std::unique_ptr<TVoraField> field);
  ~IDBField() override;

private:
  std::unique_ptr<TVoraField> Field;
};
