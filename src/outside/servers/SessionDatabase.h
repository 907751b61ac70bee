#pragma once
// A database object of the database session: one connection text, connected on Connect (or on the
// first member that needs the data source) and disconnected on Disconnect. It lists tables and
// fields, checks paths of file databases and hands out data sets of a table or a query. Members
// that answer a status give 0 for done, else the id of the failure they leave in the session.

#include "outside/database/ConnectionText.h"
#include "outside/servers/DatabaseSessionState.h"

#include <memory>

class SessionDatabase : public DatabaseSessionMembers {
public:
  SessionDatabase(DatabaseSessionStatePtr state, const QString& connection);

  // The data source of a connection; throws kNoDriver for a driver this system lacks.
  static std::unique_ptr<DatabaseBackend> OpenDataSource(const ConnectionText& connection);

private:
  void AddConnectionMembers();
  void AddListMembers();
  void AddDataSetMembers();
  void AddDialogMembers();
  DatabaseBackend& Backend();
  bool IsFileDatabase() const;
  // The field list as the session sends it: "Field%d=name,type,length,offset" lines, then the text
  // file settings.
  QString FieldList(const QString& table);
  // The connection text with another database (file, folder or data source).
  QString WithDatabase(const QString& database) const;
  QStringList FieldNames(const QString& table);

  ConnectionText connection_;
  std::shared_ptr<DatabaseBackend> backend_;
  qint32 browseForTables_ = 1;
};
