#pragma once
// IDatabase: the automation interface of a database lookup. It is IFunction (members 1-11), the
// members of the lookup's database connection (IDBDef, 12-17), then the lookup's own members: table,
// order, fields, navigation, conditions, SQL, connection string, filter and record selection.
// Texts are stored in the ANSI code page; flags are answered as the longs 0 and 1.

#include "automation/IFunction.h"

class TSeekOperator;

class IDatabase : public IFunction {
public:
  explicit IDatabase(TSeekOperator& lookup);

private:
  void addConnection(TSeekOperator& lookup);
  void addLookup(TSeekOperator& lookup);
};
