/*
 * Copies, compares and looks up field descriptions, the lookups returning fresh copies so that a
 * caller's change never reaches the array.
 */
#include "database/TVoraField.h"

TVoraField& TVoraField::operator=(const TVoraField& other) {
  Number = other.Number;
  name = other.name;
  Length = other.Length;
  Offset = other.Offset;
  bSelected = other.bSelected;
  Variable = other.Variable;
  VarID = other.VarID;
  Type = other.Type;
  return *this;
}

bool TVoraField::operator==(const TVoraField& other) const { return name.compare(other.name, Qt::CaseInsensitive) == 0; }

// A negative size is raised to 0, since the cast to size_t would turn it into a huge reservation.
TFieldArray::TFieldArray(int size, int, int) { Fields.reserve(size_t(std::max(size, 0))); }

std::unique_ptr<TVoraField> TFieldArray::Item(int i) const {
  // Item 1 reads Fields[0], and Get_Count itself is still valid.
  if (i < 1 || i > Get_Count())
    return nullptr;
  return std::make_unique<TVoraField>(Fields[size_t(i - 1)]);
}

std::unique_ptr<TVoraField> TFieldArray::FindByName(const QByteArray& name) const {
  for (const TVoraField& field : Fields)
    if (field.name.compare(name, Qt::CaseInsensitive) == 0)
      return std::make_unique<TVoraField>(field);
  return nullptr;
}
