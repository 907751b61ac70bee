#pragma once
// IDatabaseList: the automation interface of a label's database lookups, a view over the label's
// function list that the client owns (a new one at every ILabel.Databases). Count and Item (from
// 1) see the lookups only; FindByName (exact, letter case counting) and FindByID pass over
// functions of other kinds. Lookups go out as IDatabase. Once the label is gone every call answers
// the empty value.

#include "automation/ModelInterface.h"
#include "variables/TOperators.h"

class IDatabaseList : public ModelInterface {
public:
  explicit IDatabaseList(const TOperators& functions);

private:
  TDatabases View;
};
