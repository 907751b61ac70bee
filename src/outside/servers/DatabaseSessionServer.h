#pragma once
// Stand-in of the maker's database session "QDDS5.DBSession": the one session the program starts
// at its start and keeps. It holds what the program sets at the start (the product, the feature
// level, whether field names cross as UTF-8) and the error of the last call: every member except
// the error getters clears it first, and a failing member leaves its id and message there.
//
// Reaching databases (the database objects, connection texts, the list of databases and the
// browse and define dialogs) is not built yet: those members fail with a ServerFailure error,
// "Database access is not available yet.", which also becomes the session's last error.

#include "platform/AutoObject.h"

class DatabaseSessionServer : public AutoMemberTable {
public:
  static constexpr qint32 kErrorNoDatabaseAccess = 96200;

  DatabaseSessionServer();

private:
  void AddSessionMembers();
  void AddErrorMembers();
  void AddDatabaseMembers();
  // A member that clears the last error before its handler runs.
  void AddCall(const QString& name, int id, std::vector<AutoParam> params, Handler handler);
  void AddProperty(const QString& name, int id, qint32 DatabaseSessionServer::*value);
  [[noreturn]] void FailNoDatabaseAccess(const QString& member);
  void ClearError();

  qint32 product_ = 0;
  qint32 level_ = 0;
  qint32 utf8FieldNames_ = 0;
  qint32 errorId_ = 0;
  QString errorMessage_;
};
