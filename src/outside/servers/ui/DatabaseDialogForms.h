#pragma once
// The database session's dialogs on the screen: Browse, Define fields, the sort order and the
// record selection, each shown modally over the window the session was given.

#include "outside/servers/DatabaseDialogs.h"

class DatabaseDialogForms : public DatabaseDialogs {
public:
  bool BrowseDatabase(qint32 owner, QString& connection, QString& table) override;
  bool DefineFields(qint32 owner, const QString& table, const QString& tableFile, QString& definitions) override;
  bool DefineOrder(qint32 owner, const QString& table, const QStringList& fields, QString& order) override;
  bool SelectRecords(qint32 owner, const RecordSelectionView& view, bool eachRecord, bool select,
                     QString& selection) override;
};
