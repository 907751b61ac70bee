#pragma once
// Stand-in of the maker's database session "QDDS5.DBSession": the one session the program starts
// at its start and keeps. It holds what the program sets at the start (the product, the feature
// level, whether field names cross as UTF-8) and the error of the last call: every member except
// the error getters clears it first, and a failing member leaves its id and message there, also
// for the database and data-set objects the session hands out.
//
// Data sources are SQLite files (the default), ODBC data sources through unixODBC and folders of
// text files (docs/database.md). The browse dialog is the installed DatabaseDialogs; without it
// BrowseDB and DefineDB answer as cancelled (1).

#include "outside/servers/DatabaseSessionState.h"

class DatabaseSessionServer : public DatabaseSessionMembers {
public:
  DatabaseSessionServer();

private:
  void AddSessionMembers();
  void AddErrorMembers();
  void AddConnectionMembers();
  void AddDatabaseMembers();
  void AddProperty(const QString& name, int id, qint32* value);
  // The connection text of the arguments of GetConnectionString (the first eight).
  static QString DescriptionText(const AutoArgs& args);
  static QString DataSourceText(const QString& dataSource);

  qint32 product_ = 0;
  qint32 level_ = 0;
  qint32 enableBrowseForTables_ = 1;
};
