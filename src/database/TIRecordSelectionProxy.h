#pragma once
// Client proxy of an outside record-selection server: the database and table or SQL query, the
// columns, position and size of its dialog, showing it, stepping through the records and reading
// field values. The program declares it and never binds it; lookups select records through the
// database session instead.

#include "platform/TAutoProxy.h"

class TIRecordSelectionProxy : public TAutoProxy {
public:
  // The text properties by member id: DatabaseName 1, TableName 2, DatabaseFriendlyName 3,
  // DriverName 4, Password 5, SQL 6, HelpFileName 8, DlgColumnWidths 9, DlgColumnFields 10,
  // DlgPos 11, DlgSize 12, UserName 13, PdxPassword 22.
  enum TextProperty {
    DatabaseName = 1, TableName = 2, DatabaseFriendlyName = 3, DriverName = 4, Password = 5, SQL = 6,
    HelpFileName = 8, DlgColumnWidths = 9, DlgColumnFields = 10, DlgPos = 11, DlgSize = 12, UserName = 13,
    PdxPassword = 22,
  };
  QString GetText(TextProperty property) const;
  void SetText(TextProperty property, const QString& value) const;

  qint32 GetLanguage() const;
  void SetLanguage(qint32 language) const;
  bool GetShowQuantityColumn() const;
  void SetShowQuantityColumn(bool on) const;
  bool GetMultiselect() const;
  void SetMultiselect(bool on) const;

  bool Show() const;
  bool Next() const;
  bool Prev() const;
  bool Open() const;
  bool Close() const;
  qint32 GetRecordCount() const;
  // The value of a field of the current record; status receives the server's short.
  QString GetFieldValue(const QString& field, short& status) const;
  bool OpenSQL() const;
};
