#pragma once
// A lookup of a label over a table of a data source (a SQLite file), with the table's fields listed
// in order. Shared by the tests and the print benchmark, which feed labels from such a table.

#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "variables/TOperators.h"

#include <QString>

#include <initializer_list>

// A lookup over a table of the data source of the connection text.
inline TSeekOperator* AddLookup(TLabel& label, const QByteArray& connection, const char* table, int seekType,
                                std::initializer_list<const char*> fields) {
  auto* lookup = new TSeekOperator(&label, 1);
  lookup->Name = table;
  lookup->SeekType = seekType;
  label.GetOperators().Add(lookup);
  lookup->Database->SetQDDSConnection(connection);
  lookup->TableName = table;
  for (const char* field : fields) {
    TVoraField entry;
    entry.name = field;
    entry.Number = lookup->Fields.Get_Count() + 1;
    lookup->Fields.Add(entry);
  }
  return lookup;
}

inline TSeekOperator* AddSqliteLookup(TLabel& label, const QString& database, const char* table, int seekType,
                                      std::initializer_list<const char*> fields) {
  return AddLookup(label, "Driver=SQLITE\r\nDatabase=" + database.toUtf8() + "\r\n", table, seekType, fields);
}
