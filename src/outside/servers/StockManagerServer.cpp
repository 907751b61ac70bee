/*
 * Keeps label stocks in one SQLite table and offers them to callers of the member table filled at
 * construction as well as to C++ code. Open, which Init calls, has to succeed first: the methods
 * that touch stocks go through Ready and fail without a connection. Queries run in short-lived
 * StockStatement objects that bind values in order and finalize themselves, and full rows become
 * Stock values. Import hands its stocks to SaveStocks, which saves them one by one through
 * SaveStock, so one naming rule holds for both. Fail records the last error and gives the -1 that
 * the numeric methods return.
 */
#include "outside/servers/StockManagerServer.h"

#include "outside/servers/ServerFiles.h"
#include "outside/servers/ServerTexts.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "outside/database/SqliteCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

// A static inside a function is made at first use, so a window can be installed at any time, even
// during static initialization. The one object is shared by all servers of the process and stays
// an empty function until it is set.
StockManagerServer::ManageWindow& InstalledManageWindow() {
  static StockManagerServer::ManageWindow window;
  return window;
}

StockManagerServer::MinimumNotice& InstalledMinimumNotice() {
  static StockManagerServer::MinimumNotice notice;
  return notice;
}

// One prepared statement; values are always bound, never pasted into the SQL.
class StockStatement {
public:
  // A statement that cannot be prepared leaves statement_ null. Nothing is reported here; the
  // first Next turns it into a failure, so callers need to check only once, after running.
  StockStatement(sqlite3* db, const char* sql) : db_(db) {
    sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
  }
  ~StockStatement() { sqlite3_finalize(statement_); }
  // The object owns its statement handle; a copy would finalize it a second time.
  StockStatement(const StockStatement&) = delete;
  StockStatement& operator=(const StockStatement&) = delete;

  StockStatement& Bind(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLite numbers parameters from 1, hence the increment before use, and the order of the Bind
    // calls has to follow the question marks in the SQL. SQLITE_TRANSIENT makes SQLite copy the
    // bytes, which is needed because utf8 is gone when this method returns.
    sqlite3_bind_text(statement_, ++bound_, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
  }
  StockStatement& Bind(qint32 value) {
    sqlite3_bind_int(statement_, ++bound_, value);
    return *this;
  }
  StockStatement& Bind(const QByteArray& blob) {
    // An empty block is stored as NULL, and Blob gives an empty array for NULL again, so "no
    // DEVMODE" and "no picture" survive the round trip.
    if (blob.isEmpty())
      sqlite3_bind_null(statement_, ++bound_);
    else
      sqlite3_bind_blob(statement_, ++bound_, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    return *this;
  }

  // True while there is a row; after the last one Failed tells whether it ended in an error.
  bool Next() {
    if (!statement_) {
      failed_ = true;
      return false;
    }
    const int rc = sqlite3_step(statement_);
    failed_ = rc != SQLITE_ROW && rc != SQLITE_DONE;
    return rc == SQLITE_ROW;
  }
  // Steps to the end and discards any rows; used for statements whose effect matters and not their
  // result.
  bool Run() {
    while (Next()) {
    }
    return !failed_;
  }
  bool Failed() const { return failed_; }
  // SQLite keeps the message per connection, not per statement, so it has to be read before
  // another call on the same connection replaces it.
  QString Error() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

  QString Text(int column) const {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                             sqlite3_column_bytes(statement_, column));
  }
  qint32 Int(int column) const { return sqlite3_column_int(statement_, column); }
  QByteArray Blob(int column) const {
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement_, column)),
                      sqlite3_column_bytes(statement_, column));
  }

private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int bound_ = 0;
  bool failed_ = false;
};

// The key of type and name together is what lets SaveStock replace a stock; the same name may
// occur under several types.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS stocks (type TEXT NOT NULL, name TEXT NOT NULL, data TEXT NOT NULL DEFAULT '',"
    " quantity INTEGER NOT NULL DEFAULT 0, minimum INTEGER NOT NULL DEFAULT 0, devmode BLOB, picture BLOB,"
    " PRIMARY KEY (type, name))";
// StockOf reads these columns by position, and they stand in the order of the fields of Stock. A
// change to this list has to be made there as well.
constexpr const char* kSelectStock =
    "SELECT type, name, data, quantity, minimum, devmode, picture FROM stocks";

Stock StockOf(const StockStatement& row) {
  return Stock{row.Text(0), row.Text(1), row.Text(2), row.Int(3), row.Int(4), row.Blob(5), row.Blob(6)};
}

// The lists the callers read: each field in double quotes, followed by a comma.
QString QuotedList(const QStringList& items) {
  // The items A4 and A5 give "A4","A5", with the last comma kept; no items give an empty string.
  // Quotes inside an item are not escaped, which is why SaveStock refuses names that contain one.
  QString out;
  for (const QString& item : items)
    out += QLatin1Char('"') + item + QStringLiteral("\",");
  return out;
}

QString ErrorText(qint32 id, const char* english) {
  return ServerTexts::Text(id, QString::fromUtf8(english));
}

} // namespace

void StockManagerServer::SetManageWindow(ManageWindow window) { InstalledManageWindow() = std::move(window); }

void StockManagerServer::SetMinimumNotice(MinimumNotice notice) {
  InstalledMinimumNotice() = std::move(notice);
}

// Opens nothing yet: the database is touched only when Open is called.
StockManagerServer::StockManagerServer(QString databasePath) : databasePath_(std::move(databasePath)) {
  AddMembers();
}

StockManagerServer::~StockManagerServer() { sqlite3_close(db_); }

// Each entry ties a name and a number to its parameter kinds and a handler. The handlers read a[i]
// by position, so the kinds and the indexes have to change together; results for out parameters
// are assigned back into a[i].
void StockManagerServer::AddMembers() {
  using T = AutoType;
  const AutoParam text = AutoIn(T::String), number = AutoIn(T::Long), object = AutoIn(T::Object),
                  outText = AutoOut(T::String);
  AddMethod("GetStockData", 1, {text, text, text, text}, [this](AutoArgs& a) {
    return AutoVariant(StockData(a[0].ToString(), a[1].ToString(), a[2].ToString(), a[3].ToString()));
  });
  AddMethod("ManageStocks", 2, {number, object}, [this](AutoArgs& a) {
    // Being ready is checked before the window, so a caller who skipped Init learns that first.
    if (!Ready())
      return AutoVariant(qint32(-1));
    if (!InstalledManageWindow())
      return AutoVariant(Fail(kErrorNoWindow, QStringLiteral("The stock management window cannot be shown here.")));
    // Cleared before the window runs, so that an error the window's own work leaves behind is
    // still there for the caller afterwards.
    ClearError();
    return AutoVariant(InstalledManageWindow()(static_cast<HWND>(a[0].ToLong()), *this));
  });
  AddMethod("GetAllStockTypes", 3, {outText}, [this](AutoArgs& a) {
    QString out;
    const qint32 result = ListTypes(out);
    // Assigned on failure too; the caller then gets an empty string along with -1.
    a[0] = AutoVariant(out);
    return AutoVariant(result);
  });
  AddMethod("GetAllStockNamesOfType", 4, {text, outText}, [this](AutoArgs& a) {
    QString out;
    const qint32 result = ListNames(a[0].ToString(), out);
    a[1] = AutoVariant(out);
    return AutoVariant(result);
  });
  AddMethod("Init", 5, {number, number, text, text, text}, [this](AutoArgs& a) {
    // Only the fourth argument, the system folder, is used. Success is 1 here, not 0 as in the
    // list methods.
    return AutoVariant(qint32(Open(a[3].ToString()) ? 1 : -1));
  });
  AddMethod("ImportStocks", 6, {text, object}, [this](AutoArgs& a) { return AutoVariant(Import(a[0].ToString())); });
  AddMethod("UpdateQuantityOnStock", 7, {text, text, number}, [this](AutoArgs& a) {
    return AutoVariant(UpdateQuantity(a[0].ToString(), a[1].ToString(), a[2].ToLong()));
  });
  AddMethod("PerformActionOnMinReached", 8, {number, text, text}, [this](AutoArgs& a) {
    return AutoVariant(ActOnMinimum(static_cast<HWND>(a[0].ToLong()), a[1].ToString(), a[2].ToString()));
  });
  AddGet("LastErrorID", 9, [this](AutoArgs&) { return AutoVariant(lastErrorId_); });
  AddGet("LastErrorMessage", 10, [this](AutoArgs&) { return AutoVariant(lastMessage_); });
  AddGet("LastDetailedErrorMessage", 11, [this](AutoArgs&) { return AutoVariant(lastDetail_); });
  AddMethod("GetStockDataEx", 201, {text, text, text, text, outText}, [this](AutoArgs& a) {
    a[4] = AutoVariant(StockData(a[0].ToString(), a[1].ToString(), a[2].ToString(), a[3].ToString()));
    return AutoVariant();
  });
  AddMethod("LastErrorMessageEx", 202, {outText}, [this](AutoArgs& a) {
    a[0] = AutoVariant(lastMessage_);
    return AutoVariant();
  });
  AddMethod("LastDetailedErrorMessageEx", 203, {outText}, [this](AutoArgs& a) {
    a[0] = AutoVariant(lastDetail_);
    return AutoVariant();
  });
}

qint32 StockManagerServer::Fail(qint32 id, const QString& detail) {
  // Every id passed to Fail needs an entry, because at() throws for an unknown one.
  // kMinimumReached has none: it is the id of a notice and never goes through Fail.
  static const std::map<qint32, const char*> kEnglish = {
      {kErrorNotReady, "The stock manager is not ready."},
      {kErrorDatabase, "The stock database cannot be used."},
      {kErrorNoSuchStock, "The stock does not exist."},
      {kErrorNoWindow, "Stocks cannot be managed here."},
      {kErrorImport, "The stocks cannot be imported."},
      {kErrorBadName, "A stock needs a type and a name, and neither may contain a double quote."}};
  lastErrorId_ = id;
  lastMessage_ = ErrorText(id, kEnglish.at(id));
  lastDetail_ = detail;
  return -1;
}

void StockManagerServer::ClearError() {
  lastErrorId_ = 0;
  lastMessage_.clear();
  lastDetail_.clear();
}

// Does nothing when the database is already open; systemFolder is then ignored.
bool StockManagerServer::Open(const QString& systemFolder) {
  if (db_)
    return true;
  const QString path = databasePath_.isEmpty() ? ServerFiles::StockDatabasePath() : databasePath_;
  // Has to be asked before sqlite3_open_v2, which creates the file and would make every database
  // look old.
  const bool made = !QFileInfo::exists(path);
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The library must be found before the first call into it below; the text names what is missing
  // and is empty when all is there.
  if (const QString missing = SqliteLibrary().Require(); !missing.isEmpty()) {
    Fail(kErrorDatabase, QStringLiteral("%1: %2").arg(path, missing));
    return false;
  }
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    // SQLite can hand back a connection even when opening fails. It holds the message, so that is
    // read first, and it still has to be closed. Resetting db_ to null keeps Ready false and lets
    // a later Init try again.
    const QString error = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    sqlite3_close(db_);
    db_ = nullptr;
    Fail(kErrorDatabase, QStringLiteral("%1: %2").arg(path, error));
    return false;
  }
  StockStatement schema(db_, kSchema);
  if (!schema.Run()) {
    Fail(kErrorDatabase, QStringLiteral("%1: %2").arg(path, schema.Error()));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  // A shipped file that does not import leaves the new database empty; the manager still works.
  const QString shipped = QDir(systemFolder).filePath(QLatin1String(kShippedStocks));
  // Only a new database is filled, so stocks the user has deleted or changed do not come back at
  // the next start. Import needs db_ open and the table made, hence its place down here.
  if (made && !systemFolder.isEmpty() && QFileInfo(shipped).isFile())
    Import(shipped);
  // Drops the error that a failed import may have left, so that success goes with an empty last
  // error.
  ClearError();
  return true;
}

bool StockManagerServer::Ready() {
  if (db_)
    return true;
  Fail(kErrorNotReady, QStringLiteral("Init was not called or failed."));
  return false;
}

QList<Stock> StockManagerServer::Stocks(const QString& type) {
  QList<Stock> stocks;
  if (!Ready())
    return stocks;
  // An empty type selects the stocks of all types. The SQL then has no question mark, so the Bind
  // below is left out under the same condition.
  const QByteArray sql = QByteArray(kSelectStock) +
                         (type.isEmpty() ? " ORDER BY type, name" : " WHERE type = ? ORDER BY name");
  StockStatement select(db_, sql.constData());
  if (!type.isEmpty())
    select.Bind(type);
  while (select.Next())
    stocks << StockOf(select);
  if (select.Failed())
    Fail(kErrorDatabase, select.Error());
  return stocks;
}

// Writes the whole row: a stock already kept under the same type and name loses its old quantity,
// DEVMODE block and picture, also where the new one has them empty. To change one field, start
// from the Stock that Stocks gives. Names are trimmed only for the check and are stored as given.
bool StockManagerServer::SaveStock(const Stock& stock) {
  if (!Ready())
    return false;
  // The lists give names in double quotes; a name must not hold one, nor be empty.
  for (const QString& part : {stock.type, stock.name})
    if (part.trimmed().isEmpty() || part.contains(QLatin1Char('"')))
      return Fail(kErrorBadName, QStringLiteral("\"%1\" / \"%2\"").arg(stock.type, stock.name)), false;
  StockStatement save(db_, "INSERT OR REPLACE INTO stocks (type, name, data, quantity, minimum, devmode, picture)"
                      " VALUES (?, ?, ?, ?, ?, ?, ?)");
  // The order follows the column list of the INSERT; the chained calls number the values 1 to 7.
  save.Bind(stock.type).Bind(stock.name).Bind(stock.data).Bind(stock.quantity).Bind(stock.minimum);
  save.Bind(stock.devMode).Bind(stock.picture);
  if (!save.Run())
    return Fail(kErrorDatabase, save.Error()), false;
  ClearError();
  return true;
}

bool StockManagerServer::SaveStocks(const QList<Stock>& stocks, bool replace) {
  if (!Ready())
    return false;
  // The transaction joins the single saves below. Each of these temporary statements is finalized
  // at the end of its line.
  StockStatement(db_, "BEGIN").Run();
  // Deleting inside the transaction means that a later bad stock brings the old ones back. With
  // replace and an empty list the table ends up empty.
  if (replace)
    StockStatement(db_, "DELETE FROM stocks").Run();
  // If two stocks in the list share type and name, the later one wins.
  for (const Stock& stock : stocks) {
    if (!SaveStock(stock)) {
      // Running a statement does not touch the last error, so the caller still sees why SaveStock
      // refused.
      StockStatement(db_, "ROLLBACK").Run();
      return false;
    }
  }
  StockStatement commit(db_, "COMMIT");
  if (!commit.Run())
    return Fail(kErrorDatabase, commit.Error()), false;
  return true;
}

QString StockManagerServer::StockData(const QString& type, const QString& name, const QString& devModePath,
                                      const QString& picturePath) {
  // The text result has no room for a code, so this mark stands for failure and the last error
  // tells the reason.
  static const QString kError = QStringLiteral("*ERROR*");
  if (!Ready())
    return kError;
  StockStatement select(db_, (QByteArray(kSelectStock) + " WHERE type = ? AND name = ?").constData());
  select.Bind(type).Bind(name);
  // No row can mean an unknown stock or a failed query; Failed tells them apart.
  if (!select.Next()) {
    if (select.Failed())
      Fail(kErrorDatabase, select.Error());
    else
      Fail(kErrorNoSuchStock, QStringLiteral("%1 / %2").arg(type, name));
    return kError;
  }
  const Stock stock = StockOf(select);
  QString data = stock.data;
  QString error;
  // Writes one stored block to the path the caller named and adds a line that points to it.
  // Without a path or a block there is nothing to do, which counts as success.
  const auto addFile = [&](const QString& key, const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || bytes.isEmpty())
      return true;
    if (!FileReplace::write(path, bytes, &error))
      return false;
    // Keeps the new line from running into the last one: "Width=100" with DevMode written to
    // /tmp/d becomes "Width=100", then "DevMode=/tmp/d", each ended by a line break.
    if (!data.isEmpty() && !data.endsWith(QLatin1Char('\n')))
      data += QStringLiteral("\r\n");
    data += key + QLatin1Char('=') + path + QStringLiteral("\r\n");
    return true;
  };
  // The picture is not attempted once the DEVMODE file has failed.
  if (!addFile(QStringLiteral("DevMode"), devModePath, stock.devMode) ||
      !addFile(QStringLiteral("BgPic"), picturePath, stock.picture)) {
    Fail(kErrorDatabase, error);
    return kError;
  }
  ClearError();
  return data;
}

qint32 StockManagerServer::ListTypes(QString& out) {
  if (!Ready())
    return -1;
  QStringList types;
  StockStatement select(db_, "SELECT DISTINCT type FROM stocks ORDER BY type");
  while (select.Next())
    types << select.Text(0);
  if (select.Failed())
    return Fail(kErrorDatabase, select.Error());
  out = QuotedList(types);
  return 0;
}

// With an empty type the names of all types come in one list, ordered by type first, and a name
// used under two types appears twice.
qint32 StockManagerServer::ListNames(const QString& type, QString& out) {
  QStringList names;
  for (const Stock& stock : Stocks(type))
    names << stock.name;
  if (lastErrorId_ != 0)
    return -1;
  out = QuotedList(names);
  return 0;
}

qint32 StockManagerServer::UpdateQuantity(const QString& type, const QString& name, qint32 printed) {
  if (!Ready())
    return -1;
  // The quantity stops at zero: 5 on stock and 8 printed gives max(-3, 0) = 0. RETURNING gives the
  // new values in the same statement, so no other writer can come between the change and the
  // comparison.
  StockStatement update(db_, "UPDATE stocks SET quantity = max(quantity - ?, 0) WHERE type = ? AND name = ?"
                        " RETURNING quantity, minimum");
  update.Bind(printed).Bind(type).Bind(name);
  if (!update.Next())
    return update.Failed() ? Fail(kErrorDatabase, update.Error())
                           : Fail(kErrorNoSuchStock, QStringLiteral("%1 / %2").arg(type, name));
  // Equal counts as reached: 10 left with a minimum of 10 gives 1, 11 left gives 0.
  const bool reachedMinimum = update.Int(0) <= update.Int(1);
  // Steps past the returned row so that the statement is complete before success is reported.
  update.Run();
  ClearError();
  return reachedMinimum ? 1 : 0;
}

// Does not compare the quantity with the minimum; the caller decides when to call, for instance
// after UpdateQuantity gave 1.
qint32 StockManagerServer::ActOnMinimum(HWND owner, const QString& type, const QString& name) {
  const QList<Stock> stocks = Stocks(type);
  for (const Stock& stock : stocks) {
    if (stock.name != name)
      continue;
    const QString text = ErrorText(kMinimumReached, "The stock \"%1 / %2\" has reached its minimum: %3 left, minimum %4.")
                             .arg(type, name)
                             .arg(stock.quantity)
                             .arg(stock.minimum);
    // The log entry is written whether or not a notice is installed.
    ServerFiles::AppendToLog(ServerFiles::ErrorLogPath(), text + QLatin1Char('\n'));
    if (InstalledMinimumNotice())
      InstalledMinimumNotice()(owner, text);
    return 0;
  }
  return lastErrorId_ != 0 ? -1 : Fail(kErrorNoSuchStock, QStringLiteral("%1 / %2").arg(type, name));
}

qint32 StockManagerServer::Import(const QString& path) {
  if (!Ready())
    return -1;
  const IniFile file(path);
  if (!file.isRead())
    return Fail(kErrorImport, path);
  // Written in lower case because the key of each line is lowered before the comparison.
  static const QList<QByteArray> kOwnKeys = {"type", "name", "quantity", "minimum"};
  QList<Stock> stocks;
  // The section's own name is not used. A section with Type=Roll, Name=A, Quantity=20 and
  // Width=5000 becomes stock Roll / A with 20 on stock and the data "Width=5000". A missing Type
  // or Name gives an empty text, which SaveStock later refuses, and so the whole import fails.
  for (const QByteArray& section : file.sections()) {
    Stock stock;
    stock.type = QString::fromUtf8(file.value(section, "Type")).trimmed();
    stock.name = QString::fromUtf8(file.value(section, "Name")).trimmed();
    // A missing quantity counts as 0, and so does one that is not a whole number, because toInt
    // gives 0 for it.
    stock.quantity = file.value(section, "Quantity", "0").toInt();
    stock.minimum = file.value(section, "Minimum", "0").toInt();
    QStringList data;
    for (const QByteArray& line : file.sectionLines(section))
      if (!kOwnKeys.contains(line.left(line.indexOf('=')).trimmed().toLower()))
        data << QString::fromUtf8(line);
    stock.data = data.join(QStringLiteral("\r\n"));
    stocks << stock;
  }
  // All or nothing: a bad stock in the file leaves the database as it was.
  return SaveStocks(stocks, false) ? qint32(stocks.size()) : -1;
}
