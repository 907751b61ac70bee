#include "outside/servers/SessionDatabase.h"

#include "outside/database/OdbcDatabase.h"
#include "outside/database/OdbcDriverLibrary.h"
#include "outside/database/SqliteDatabase.h"
#include "outside/database/TextDatabase.h"
#include "outside/database/TextSchema.h"
#include "outside/servers/DatabaseDialogs.h"
#include "outside/servers/SessionParams.h"
#include "outside/servers/SessionDataSet.h"

#include <QDir>
#include <QFileInfo>

using namespace sessionparams;

namespace {

// An item of a comma-joined list, quoted when it holds a comma or a quote.
QString ListItem(const QString& item) {
  if (!item.contains(QLatin1Char(',')) && !item.contains(QLatin1Char('"')))
    return item;
  return QLatin1Char('"') + QString(item).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The items of an order ("name" or "name DESC", joined by ",") that name a field of the list.
QString KnownOrder(const QString& order, const QStringList& fields) {
  QStringList kept;
  for (const QString& item : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    QString name = item.trimmed();
    const bool descending = name.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive);
    if (descending)
      name = name.chopped(5).trimmed();
    if (fields.contains(name))
      kept << (descending ? name + QStringLiteral(" DESC") : name);
  }
  return kept.join(QLatin1Char(','));
}

} // namespace

SessionDatabase::SessionDatabase(DatabaseSessionStatePtr state, const QString& connection)
    : DatabaseSessionMembers(std::move(state)), connection_(ConnectionText::Parse(connection)) {
  AddConnectionMembers();
  AddListMembers();
  AddDataSetMembers();
  AddDialogMembers();
}

std::unique_ptr<DatabaseBackend> SessionDatabase::OpenDataSource(const ConnectionText& connection) {
  if (connection.Is(ConnectionText::kSqlite)) {
    if (connection.database.isEmpty())
      FailDatabase(DatabaseErrors::kNoDatabase);
    return SqliteDatabase::OpenFile(connection.database);
  }
  if (connection.Is(ConnectionText::kText))
    return std::make_unique<TextDatabase>(connection.database, connection.fileMask);
  if (connection.Is(ConnectionText::kOdbc)) {
    // The SQLite ODBC driver would run any function the statement calls, loading code among them:
    // its data sources are read through the SQLite source, which refuses that.
    if (const QString file = OdbcDatabase::SqliteFileOf(connection.database); !file.isEmpty())
      return SqliteDatabase::OpenFile(file);
    // A database the data source names by its path is a file the program looks at first: a driver
    // would make a missing one, or wait on a FIFO.
    if (const QString database = OdbcIniValue(connection.database, "Database", "odbc.ini"); database.startsWith(QLatin1Char('/')))
      CheckDatabaseFile(database);
    return std::make_unique<OdbcDatabase>(connection.database, connection.password);
  }
  FailDatabase(DatabaseErrors::kNoDriver, {connection.driver});
}

DatabaseBackend& SessionDatabase::Backend() {
  if (!backend_)
    backend_ = OpenDataSource(connection_);
  return *backend_;
}

bool SessionDatabase::IsFileDatabase() const {
  return connection_.Is(ConnectionText::kSqlite) || connection_.Is(ConnectionText::kText);
}

QString SessionDatabase::WithDatabase(const QString& database) const {
  ConnectionText changed = connection_;
  changed.database = database;
  return changed.Text();
}

void SessionDatabase::AddConnectionMembers() {
  AddStatus(QStringLiteral("Connect"), 1, {kLong}, [this](AutoArgs&) {
    backend_.reset();
    Backend();
    return 0;
  });
  AddStatus(QStringLiteral("Disconnect"), 2, {kLong}, [this](AutoArgs&) {
    backend_.reset();
    return 0;
  });
  AddStatus(QStringLiteral("CheckTable"), 10, {kText}, [this](AutoArgs& args) {
    Backend().ExistingTable(args[0].ToString());
    return 0;
  });
  AddStatus(QStringLiteral("IsBrowsable"), 7, {}, [this](AutoArgs&) { return qint32(connection_.browsable); });
  AddStatus(QStringLiteral("SupportsFilter"), 8, {}, [](AutoArgs&) { return 1; });
  AddStatus(QStringLiteral("IsText"), 9, {}, [this](AutoArgs&) { return qint32(connection_.Is(ConnectionText::kText)); });
  AddStatus(QStringLiteral("IsFileDatabase"), 12, {}, [this](AutoArgs&) { return qint32(IsFileDatabase()); });
  AddGet(QStringLiteral("BrowseForTables"), 16, [this](AutoArgs&) { return AutoVariant(browseForTables_); });
  AddPut(QStringLiteral("BrowseForTables"), 16, AutoType::Long, [this](AutoArgs& args) {
    browseForTables_ = args[0].ToLong();
    return AutoVariant();
  });
  // A file database that is not where the connection says is looked for in the label's folder;
  // the answer is 0 when it is in neither place.
  AddStatus(QStringLiteral("VerifyPaths"), 14, {kLong, kText, kText, kLong, kOutText}, [this](AutoArgs& args) {
    args[4] = AutoVariant(connection_.Text());
    if (!IsFileDatabase())
      return 1;
    const QString table = args[1].ToString(), labelFolder = args[2].ToString();
    const bool text = connection_.Is(ConnectionText::kText);
    if (text && table.isEmpty())
      return qint32(QFileInfo(connection_.database).isDir());
    const QString name = text ? table : QFileInfo(connection_.database).fileName();
    const QString inPlace = text ? QDir(connection_.database).filePath(table) : connection_.database;
    if (QFileInfo::exists(inPlace))
      return 1;
    if (labelFolder.isEmpty() || name.isEmpty() || !QFileInfo::exists(QDir(labelFolder).filePath(name)))
      return 0;
    args[4] = AutoVariant(WithDatabase(text ? labelFolder : QDir(labelFolder).filePath(name)));
    return 1;
  });
  AddStatus(QStringLiteral("OverloadDatabase"), 17, {kText, kOutText}, [this](AutoArgs& args) {
    args[1] = AutoVariant(WithDatabase(args[0].ToString()));
    return 1;
  });
}

QStringList SessionDatabase::FieldNames(const QString& table) {
  QStringList names;
  for (const DatabaseField& field : Backend().Fields(table))
    names << field.name;
  return names;
}

QString SessionDatabase::FieldList(const QString& table) {
  const std::vector<DatabaseField> fields = Backend().Fields(table);
  QString text;
  for (size_t i = 0; i < fields.size(); ++i)
    text += QStringLiteral("Field%1=%2,%3,%4,%5\r\n")
                .arg(i + 1)
                .arg(ListItem(state_->FieldNameToClient(fields[i].name)))
                .arg(fields[i].type)
                .arg(fields[i].length)
                .arg(fields[i].offset);
  if (connection_.Is(ConnectionText::kText)) {
    text += QStringLiteral("Delimited=%1\r\n").arg(QLatin1String(connection_.delimited ? "TRUE" : "FALSE"));
    text += QStringLiteral("Delimiter=%1\r\nSeparator=%2\r\n").arg(connection_.delimiter).arg(ConnectionText::EscapedSeparator(connection_.separator));
  }
  return text;
}

// The lists answer an empty text when they fail; the reason stays in the session.
void SessionDatabase::AddListMembers() {
  AddCall(QStringLiteral("GetTablesEx"), 201, {kLong, kOutText}, [this](AutoArgs& args) {
    try {
      QStringList items;
      for (const QString& table : Backend().Tables())
        items << ListItem(table);
      args[1] = AutoVariant(items.join(QLatin1Char(',')));
    } catch (const DatabaseFailure& failure) {
      state_->Fail(failure);
    }
    return AutoVariant();
  });
  AddCall(QStringLiteral("GetFieldsForTableEx"), 202, {kText, AutoOut(AutoType::Long), kOutText}, [this](AutoArgs& args) {
    try {
      args[2] = AutoVariant(FieldList(args[0].ToString()));
      args[1] = AutoVariant(qint32(connection_.Is(ConnectionText::kText)));
    } catch (const DatabaseFailure& failure) {
      state_->Fail(failure);
    }
    return AutoVariant();
  });
  AddCall(QStringLiteral("GetDatabasePathEx"), 203, {kText, kOutText}, [this](AutoArgs& args) {
    const QString table = args[0].ToString();
    args[1] = AutoVariant(connection_.Is(ConnectionText::kText) && !table.isEmpty()
                              ? QDir(connection_.database).filePath(Backend().ExistingTable(table))
                              : connection_.database);
    return AutoVariant();
  });
}

void SessionDatabase::AddDataSetMembers() {
  // The data source is reached when the data set is asked for; the table or statement is checked
  // when the data set opens.
  AddCall(QStringLiteral("GetTableDS"), 5, {kLong, kText, kText}, [this](AutoArgs& args) {
    Backend();
    const QString table = args[1].ToString(), definitions = args[2].ToString();
    if (auto* text = dynamic_cast<TextDatabase*>(backend_.get()); text && !definitions.isEmpty())
      text->SetDefinitions(table, definitions.toUtf8());
    return AutoVariant(AutoObjectPtr(std::make_shared<SessionDataSet>(state_, backend_, table, QString())));
  });
  AddCall(QStringLiteral("GetQueryDS"), 6, {kLong, kText, kText}, [this](AutoArgs& args) {
    Backend();
    return AutoVariant(AutoObjectPtr(std::make_shared<SessionDataSet>(state_, backend_, QString(), args[1].ToString())));
  });
}

void SessionDatabase::AddDialogMembers() {
  // A text table's new definitions become its schema file, which is written only inside the text
  // folder: the table must be one of the folder's own files.
  AddCall(QStringLiteral("DefineFieldsForTable"), 13, {kLong, kText, kOutText}, [this](AutoArgs& args) {
    DatabaseDialogs* dialogs = InstalledDatabaseDialogs();
    const QString table = args[1].ToString();
    QString definitions = args[2].ToString();
    try {
      auto* text = dynamic_cast<TextDatabase*>(&Backend());
      const QString file = text ? QDir(text->Folder()).filePath(text->ExistingTable(table)) : QString();
      if (!dialogs || !dialogs->DefineFields(args[0].ToLong(), table, file, definitions))
        return AutoVariant(qint32(0));
      if (text && !WriteTableSchema(file, definitions.toUtf8()))
        FailDatabase(DatabaseErrors::kTextUnreadable, {table, QStringLiteral("the schema file cannot be written")});
    } catch (const DatabaseFailure& failure) {
      state_->Fail(failure);
      return AutoVariant(qint32(0));
    }
    args[2] = AutoVariant(definitions);
    return AutoVariant(qint32(1));
  });
  // The order names only fields of the table: anything else the dialog gave is dropped.
  AddCall(QStringLiteral("DefineOrderForTable"), 18, {kLong, kText, kOutText}, [this](AutoArgs& args) {
    DatabaseDialogs* dialogs = InstalledDatabaseDialogs();
    const QString table = args[1].ToString();
    QString order = args[2].ToString();
    QStringList fields;
    try {
      fields = FieldNames(table);
    } catch (const DatabaseFailure& failure) {
      state_->Fail(failure);
      return AutoVariant(qint32(0));
    }
    if (!dialogs || !dialogs->DefineOrder(args[0].ToLong(), table, fields, order))
      return AutoVariant(qint32(0));
    args[2] = AutoVariant(KnownOrder(order, fields));
    return AutoVariant(qint32(1));
  });
}
