#pragma once
// What the session shares with the database and data-set objects it hands out: the last error
// (every member clears it first; a failing member leaves its id and text) and whether field names
// cross as UTF-8 bytes, one byte in each UTF-16 unit.

#include "outside/database/DatabaseBackend.h"
#include "platform/AutoObject.h"

#include <map>
#include <memory>

struct DatabaseSessionState {
  qint32 errorId = 0;
  QString errorMessage;
  qint32 utf8FieldNames = 0;
  // Bookmarks are row positions of the session: a query opened again (a new data set of the same
  // statement and values) can go back to a row marked before; each is good for one GotoBookmark.
  std::map<qint32, qsizetype> bookmarks;
  qint32 nextBookmark = 1;

  void ClearError() {
    errorId = 0;
    errorMessage.clear();
  }
  void Fail(const DatabaseFailure& failure) {
    errorId = failure.Id();
    errorMessage = failure.Text();
  }
  // A field name as the client sends it, and as it is sent to the client.
  QString FieldNameFromClient(const QString& name) const;
  QString FieldNameToClient(const QString& name) const;
};

using DatabaseSessionStatePtr = std::shared_ptr<DatabaseSessionState>;

// The member table of the session's objects: every member added with AddCall clears the last error
// first; a DatabaseFailure a member throws becomes the last error and an automation ServerFailure.
class DatabaseSessionMembers : public AutoMemberTable {
protected:
  explicit DatabaseSessionMembers(DatabaseSessionStatePtr state) : state_(std::move(state)) {}
  void AddCall(const QString& name, int id, std::vector<AutoParam> params, Handler handler);
  [[noreturn]] void Fail(const QString& member, const DatabaseFailure& failure);
  // A member that answers a status: 0 for done, else the id of the failure it leaves.
  void AddStatus(const QString& name, int id, std::vector<AutoParam> params, std::function<qint32(AutoArgs&)> handler);

  DatabaseSessionStatePtr state_;
};
