#pragma once
// The dialogs of the database session: choosing a data source and table, defining the fields of a
// text table, choosing a sort order and selecting records. The user-interface library installs
// them; without them every dialog answers as cancelled (false). Tests install scripted answers.

#include <QString>
#include <QStringList>

#include <vector>

// The records a selection dialog shows: the field names and each record's values as text.
struct RecordSelectionView {
  QStringList fields;
  std::vector<QStringList> records;
};

class DatabaseDialogs {
public:
  virtual ~DatabaseDialogs() = default;
  // True when the user chose; connection and table then hold the choice.
  virtual bool BrowseDatabase(qint32 owner, QString& connection, QString& table) = 0;
  // True with new definitions (docs/database.md) for a table's fields; tableFile is the text
  // table's file, whose first lines the dialog shows (empty for other tables).
  virtual bool DefineFields(qint32 owner, const QString& table, const QString& tableFile, QString& definitions) = 0;
  // True with a new order: field names joined by ",", each may end in " DESC".
  virtual bool DefineOrder(qint32 owner, const QString& table, const QStringList& fields, QString& order) = 0;
  // True with a new selection text (docs/database.md) over the shown records; eachRecord asks for
  // a quantity of each record.
  virtual bool SelectRecords(qint32 owner, const RecordSelectionView& view, bool eachRecord, bool select,
                             QString& selection) = 0;
};

// The installed dialogs, or none. The caller keeps them alive while they are installed.
DatabaseDialogs* InstalledDatabaseDialogs();
void InstallDatabaseDialogs(DatabaseDialogs* dialogs);
