/*
 * Builds the session's table of named and numbered members, each a lambda that reads its arguments
 * by position and answers with a variant. Results that go back through an argument are written
 * into the same argument list. The state object made in the constructor holds the error and the
 * field-name setting, and is passed on to the databases the session hands out. Connection members
 * only compose text, while the browsing members depend on the installed dialogs.
 */
#include "outside/servers/DatabaseSessionServer.h"

#include "outside/database/ConnectionText.h"
#include "outside/database/OdbcDatabase.h"
#include "outside/servers/DatabaseDialogs.h"
#include "outside/servers/SessionParams.h"
#include "outside/servers/SessionDatabase.h"

using namespace sessionparams;

namespace {
}

// The state is created before any member is added, because AddSessionMembers takes the address of
// a field in it. The lambdas keep this, so they must not be called after the server is gone.
DatabaseSessionServer::DatabaseSessionServer() : DatabaseSessionMembers(std::make_shared<DatabaseSessionState>()) {
  AddSessionMembers();
  AddErrorMembers();
  AddConnectionMembers();
  AddDatabaseMembers();
}

// Adds a getter and a setter under one id, both working directly on value, which must therefore
// live as long as the members do. Either access clears the last error first.
void DatabaseSessionServer::AddProperty(const QString& name, int id, qint32* value) {
  AddGet(name, id, [this, value](AutoArgs&) {
    state_->ClearError();
    return AutoVariant(*value);
  });
  AddPut(name, id, AutoType::Long, [this, value](AutoArgs& args) {
    state_->ClearError();
    *value = args[0].ToLong();
    return AutoVariant();
  });
}

void DatabaseSessionServer::AddSessionMembers() {
  // The product row, language and help file matter to the dialogs of the database access; the
  // session itself is ready at once.
  AddCall("Init", 1, {kLong, kLong, kText}, [](AutoArgs&) { return AutoVariant(qint32(1)); });
  // The product decides which database drivers the session will offer.
  AddCall("SetProduct", 207, {kLong}, [this](AutoArgs& args) {
    product_ = args[0].ToLong();
    return AutoVariant();
  });
  AddProperty("Level", 11, &level_);
  AddProperty("Utf8FieldNames", 206, &state_->utf8FieldNames);
  AddPut("EnableBrForTables", 12, AutoType::Long, [this](AutoArgs& args) {
    enableBrowseForTables_ = args[0].ToLong();
    return AutoVariant();
  });
}

void DatabaseSessionServer::AddErrorMembers() {
  // The error members do not clear the error, unlike those of AddProperty, since that would wipe
  // what they are asked to report.
  AddGet("ErrorID", 7, [this](AutoArgs&) { return AutoVariant(state_->errorId); });
  AddGet("ErrorMessage", 8, [this](AutoArgs&) { return AutoVariant(state_->errorMessage); });
  AddMethod("ErrorMessageEx", 203, {kOutText}, [this](AutoArgs& args) {
    args[0] = AutoVariant(state_->errorMessage);
    return AutoVariant();
  });
}

// Reads the eight arguments in the order of the description list in AddConnectionMembers; the two
// must change together. Arguments 3 and 4 are flags, true for anything but 0, and 5 and 6 are
// character codes, so 44 gives a comma.
QString DatabaseSessionServer::DescriptionText(const AutoArgs& args) {
  return ConnectionText::FromDescription(args[0].ToString(), args[1].ToString(), args[2].ToString(),
                                         args[3].ToLong() != 0, args[4].ToLong() != 0, QChar(char16_t(args[5].ToLong())),
                                         QChar(char16_t(args[6].ToLong())), args[7].ToString())
      .Text();
}

// The ODBC driver is looked up from the data source's name and written into the text along with
// it.
QString DatabaseSessionServer::DataSourceText(const QString& dataSource) {
  ConnectionText connection;
  connection.driver = QString::fromLatin1(ConnectionText::kOdbc);
  connection.database = dataSource;
  connection.odbcDriver = OdbcDatabase::DriverOf(dataSource);
  return connection.Text();
}

// Each text member comes in two forms: the old one answers the text, the Ex form hands it back
// through its last argument.
void DatabaseSessionServer::AddConnectionMembers() {
  const std::vector<AutoParam> description = {kText, kText, kText, kLong, kLong, kLong, kLong, kText};
  std::vector<AutoParam> descriptionEx = description;
  descriptionEx.push_back(kOutText);
  struct TextMember {
    const char* name;
    int id;
    std::vector<AutoParam> params;
    std::function<QString(const AutoArgs&)> text;
  };
  const TextMember members[] = {
      {"GetConnectionString", 5, description, DescriptionText},
      {"GetDefaultConnectionString", 6, {}, [](const AutoArgs&) { return ConnectionText().Text(); }},
      {"GetDatabases", 9, {}, [](const AutoArgs&) { return OdbcDatabase::DataSources().join(QLatin1Char(',')); }},
      {"GetConnectionStringForDatabase", 10, {kText}, [](const AutoArgs& args) { return DataSourceText(args[0].ToString()); }},
  };
  // Matched to members by position: GetConnectionString has 5 and its Ex form 201. 203 is left out
  // because ErrorMessageEx uses it. A new row above needs an id here too, or the loop reads past
  // the end.
  const int exIds[] = {201, 202, 204, 205};
  for (size_t i = 0; i < std::size(members); ++i) {
    const TextMember& member = members[i];
    // The text function is copied into the lambda, as members is gone once this method returns.
    AddCall(QString::fromLatin1(member.name), member.id, member.params,
            [text = member.text](AutoArgs& args) { return AutoVariant(text(args)); });
    // The out argument is added at the end of a copy, so the input positions the text function
    // reads stay the same in both forms.
    std::vector<AutoParam> params = member.params;
    params.push_back(kOutText);
    AddCall(QString::fromLatin1(member.name) + QStringLiteral("Ex"), exIds[i], params, [text = member.text](AutoArgs& args) {
      args.back() = AutoVariant(text(args));
      return AutoVariant();
    });
  }
}

void DatabaseSessionServer::AddDatabaseMembers() {
  AddCall("GetDatabase", 4, {kText}, [this](AutoArgs& args) {
    return AutoVariant(AutoObjectPtr(std::make_shared<SessionDatabase>(state_, args[0].ToString())));
  });
  // Answers 0 when the user chose and 1 when cancelled or when no dialogs are installed, the
  // reverse of the dialog's own bool.
  AddCall("BrowseDB", 3, {kLong, kOutText, kOutText}, [](AutoArgs& args) {
    // The dialog works on local copies that start from the caller's texts; the arguments are
    // written only after a choice.
    QString connection = args[1].ToString(), table = args[2].ToString();
    DatabaseDialogs* dialogs = InstalledDatabaseDialogs();
    if (!dialogs || !dialogs->BrowseDatabase(args[0].ToLong(), connection, table))
      return AutoVariant(qint32(1));
    args[1] = AutoVariant(connection);
    args[2] = AutoVariant(table);
    return AutoVariant(qint32(0));
  });
  // Uses the same dialog as BrowseDB but hands back the connection alone; the chosen table is
  // dropped.
  AddCall("DefineDB", 2, {kLong, kOutText}, [](AutoArgs& args) {
    QString connection = args[1].ToString(), table;
    DatabaseDialogs* dialogs = InstalledDatabaseDialogs();
    if (!dialogs || !dialogs->BrowseDatabase(args[0].ToLong(), connection, table))
      return AutoVariant(qint32(1));
    args[1] = AutoVariant(connection);
    return AutoVariant(qint32(0));
  });
}
