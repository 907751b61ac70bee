#pragma once
// TVoraField describes one field of a table as the database session reports it (number, name,
// length, offset, type code) and its use in the label (selected, bound to an output variable).
// TFieldArray is the list of such descriptions a record cursor and a database lookup keep; Item
// and FindByName hand out copies the caller owns. Copies never carry VarName, which the lookup sets
// only while its fields are pasted into another label.

#include "platform/LiveAnchor.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TVar;

class TVoraField {
public:
  TVoraField() = default;
  TVoraField(const TVoraField& other) { *this = other; }
  // Copies every member but VarName, which keeps its value.
  TVoraField& operator=(const TVoraField& other);
  // Names compared without regard to case.
  bool operator==(const TVoraField& other) const;

  int Get_Number() const { return Number; }
  const QByteArray& Get_name() const { return name; }
  int Get_Length() const { return Length; }
  int Get_Offset() const { return Offset; }
  bool Get_bSelected() const { return bSelected; }
  TVar* Get_Variable() const { return Variable; }

  int Number = -1;
  QByteArray name;
  int Length = 10;
  int Offset = -1;
  bool bSelected = false;
  TVar* Variable = nullptr;
  int VarID = -1;
  QByteArray VarName;
  short Type = 0;
};

class TFieldArray : public LiveAnchor {
public:
  // The size and growth step only reserve room; the lower bound is 0 for every array.
  explicit TFieldArray(int size = 10, int lowerBound = 0, int growthStep = 10);

  int Get_Count() const { return int(Fields.size()); }
  // A copy of description i (from 1); none outside 1 to Get_Count.
  std::unique_ptr<TVoraField> Item(int i) const;
  // A copy of the first description of that name; none when there is none.
  std::unique_ptr<TVoraField> FindByName(const QByteArray& name) const;

  void Add(const TVoraField& field) { Fields.push_back(field); }
  void Flush() { Fields.clear(); }
  TVoraField& operator[](int index) { return Fields[size_t(index)]; }
  const TVoraField& operator[](int index) const { return Fields[size_t(index)]; }
  auto begin() const { return Fields.begin(); }
  auto end() const { return Fields.end(); }

private:
  std::vector<TVoraField> Fields;
};

// A field list that owns its descriptions by pointer.
using TVoraFieldList = std::vector<std::unique_ptr<TVoraField>>;
