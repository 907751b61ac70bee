#include "outside/servers/DatabaseSessionServer.h"

#include "outside/servers/ServerTexts.h"

DatabaseSessionServer::DatabaseSessionServer() {
  AddSessionMembers();
  AddErrorMembers();
  AddDatabaseMembers();
}

void DatabaseSessionServer::AddCall(const QString& name, int id, std::vector<AutoParam> params, Handler handler) {
  AddMethod(name, id, std::move(params), [this, handler = std::move(handler)](AutoArgs& args) {
    ClearError();
    return handler(args);
  });
}

void DatabaseSessionServer::AddProperty(const QString& name, int id, qint32 DatabaseSessionServer::*value) {
  AddGet(name, id, [this, value](AutoArgs&) {
    ClearError();
    return AutoVariant(this->*value);
  });
  AddPut(name, id, AutoType::Long, [this, value](AutoArgs& args) {
    ClearError();
    this->*value = args[0].ToLong();
    return AutoVariant();
  });
}

void DatabaseSessionServer::AddSessionMembers() {
  const AutoParam number = AutoIn(AutoType::Long), text = AutoIn(AutoType::String);
  // The product row, language and help file matter to the dialogs of the database access; the
  // session itself is ready at once.
  AddCall("Init", 1, {number, number, text}, [](AutoArgs&) { return AutoVariant(qint32(1)); });
  // The product decides which database drivers the session will offer.
  AddCall("SetProduct", 207, {number}, [this](AutoArgs& args) {
    product_ = args[0].ToLong();
    return AutoVariant();
  });
  AddProperty("Level", 11, &DatabaseSessionServer::level_);
  AddProperty("Utf8FieldNames", 206, &DatabaseSessionServer::utf8FieldNames_);
}

void DatabaseSessionServer::AddErrorMembers() {
  AddGet("ErrorID", 7, [this](AutoArgs&) { return AutoVariant(errorId_); });
  AddGet("ErrorMessage", 8, [this](AutoArgs&) { return AutoVariant(errorMessage_); });
  AddMethod("ErrorMessageEx", 203, {AutoOut(AutoType::String)}, [this](AutoArgs& args) {
    args[0] = AutoVariant(errorMessage_);
    return AutoVariant();
  });
}

void DatabaseSessionServer::AddDatabaseMembers() {
  const AutoParam number = AutoIn(AutoType::Long), text = AutoIn(AutoType::String),
                  outText = AutoOut(AutoType::String);
  const std::vector<AutoParam> connection = {text, text, text, number, number, number, number, text};
  std::vector<AutoParam> connectionEx = connection;
  connectionEx.push_back(outText);
  struct Member {
    const char* name;
    int id;
    std::vector<AutoParam> params;
  };
  const Member members[] = {
      {"DefineDB", 2, {number, outText}},
      {"BrowseDB", 3, {number, outText, outText}},
      {"GetDatabase", 4, {text}},
      {"GetConnectionString", 5, connection},
      {"GetDefaultConnectionString", 6, {}},
      {"GetDatabases", 9, {}},
      {"GetConnectionStringForDatabase", 10, {text}},
      {"GetConnectionStringEx", 201, connectionEx},
      {"GetDefaultConnectionStringEx", 202, {outText}},
      {"GetDatabasesEx", 204, {outText}},
      {"GetConnectionStringForDatabaseEx", 205, {text, outText}},
  };
  for (const Member& member : members) {
    const QString name = QString::fromLatin1(member.name);
    AddMethod(name, member.id, member.params, [this, name](AutoArgs&) -> AutoVariant { FailNoDatabaseAccess(name); });
  }
}

void DatabaseSessionServer::FailNoDatabaseAccess(const QString& member) {
  errorId_ = kErrorNoDatabaseAccess;
  errorMessage_ =
      ServerTexts::Text(kErrorNoDatabaseAccess, QStringLiteral("Database access is not available yet."));
  throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("%1: %2").arg(member, errorMessage_));
}

void DatabaseSessionServer::ClearError() {
  errorId_ = 0;
  errorMessage_.clear();
}
