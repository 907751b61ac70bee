/*
 * Turns typed methods into calls by member id: arguments are wrapped as AutoVariant, sent under a
 * number, and the answer is converted back. The ids belong to the class, so 1 is Init on a
 * session, Connect on a database and Close on a data set. Control runs downwards: the session's
 * GetDatabase binds a database proxy, whose GetTableDS or GetQueryDS binds a data-set proxy, and a
 * proxy must be bound before its own methods are used. Texts come back as the result, through
 * CallWithText, or out of the argument list after Invoke.
 */
#include "core/SessionProxies.h"

#include "platform/CodePages.h"

// Starts out null, so nothing may be called through it before start-up has made the proxy.
std::unique_ptr<TISessionProxy> IQDSession;

qint32 TISessionProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile)}).ToLong();
}

qint32 TISessionProxy::DefineDB(HWND owner, QString& connection) const {
  return CallWithText(2, {AutoVariant(qint32(owner))}, connection).ToLong();
}

// Two texts come back from this call, so it uses Invoke with a named argument list that can be
// read afterwards.
qint32 TISessionProxy::BrowseDB(HWND owner, QString& connection, QString& table) const {
  AutoArgs args{AutoVariant(qint32(owner)), AutoVariant(connection), AutoVariant(table)};
  const qint32 result = Invoke(3, AutoCallKind::Method, args).ToLong();
  // Positions count from 0 with owner first, so 1 is the connection and 2 the table; a change to
  // the list above must be matched here. Both texts are overwritten whatever the result says.
  connection = args[1].ToString();
  table = args[2].ToString();
  return result;
}

// Gives no status of its own: the object in the call's result goes straight into the caller's
// proxy, which the caller keeps owning.
void TISessionProxy::GetDatabase(const QString& connection, TIQDDatabaseProxy& database) const {
  database.Bind(Call(4, {AutoVariant(connection)}).ToObject());
}

// Shared by members 5 and 201, so that both send the same eight arguments in the same order: three
// texts, four numbers, one text. The arguments go by position, so swapping two of the same type
// would compile unnoticed.
AutoArgs TISessionProxy::ConnectionArgs(const QString& a, const QString& b, const QString& c, qint32 d, qint32 e,
                                        qint32 f, qint32 g, const QString& h) {
  return {AutoVariant(a), AutoVariant(b), AutoVariant(c), AutoVariant(d),
          AutoVariant(e), AutoVariant(f), AutoVariant(g), AutoVariant(h)};
}

QString TISessionProxy::GetConnectionString(const QString& a, const QString& b, const QString& c, qint32 d,
                                            qint32 e, qint32 f, qint32 g, const QString& h) const {
  return Call(5, ConnectionArgs(a, b, c, d, e, f, g, h)).ToString();
}

QString TISessionProxy::GetDefaultConnectionString() const { return Call(6).ToString(); }
qint32 TISessionProxy::ErrorID() const { return Get(7).ToLong(); }
QString TISessionProxy::ErrorMessage() const { return Get(8).ToString(); }
QString TISessionProxy::GetDatabases() const { return Call(9).ToString(); }

QString TISessionProxy::GetConnectionStringForDatabase(const QString& database) const {
  return Call(10, {AutoVariant(database)}).ToString();
}

qint32 TISessionProxy::GetLevel() const { return Get(11).ToLong(); }
// The same id serves reading and writing; Get or Put decides which. Utf8FieldNames works likewise
// under 206.
void TISessionProxy::SetLevel(qint32 level) const { Put(11, AutoVariant(level)); }
void TISessionProxy::SetEnableBrForTables(qint32 enable) const { Put(12, AutoVariant(enable)); }

// Sends what GetConnectionString sends, but takes the text from an out argument instead of the
// result. The call's own result is dropped, so a caller learns of a failure only by other means,
// such as ErrorID.
void TISessionProxy::GetConnectionStringEx(const QString& a, const QString& b, const QString& c, qint32 d,
                                           qint32 e, qint32 f, qint32 g, const QString& h, QString& out) const {
  CallWithText(201, ConnectionArgs(a, b, c, d, e, f, g, h), out);
}

void TISessionProxy::GetDefaultConnectionStringEx(QString& out) const { CallWithText(202, {}, out); }
void TISessionProxy::ErrorMessageEx(QString& out) const { CallWithText(203, {}, out); }
void TISessionProxy::GetDatabasesEx(QString& out) const { CallWithText(204, {}, out); }

void TISessionProxy::GetConnectionStringForDatabaseEx(const QString& database, QString& out) const {
  CallWithText(205, {AutoVariant(database)}, out);
}

qint32 TISessionProxy::GetUtf8FieldNames() const { return Get(206).ToLong(); }
void TISessionProxy::SetUtf8FieldNames(qint32 on) const { Put(206, AutoVariant(on)); }
void TISessionProxy::SetProduct(qint32 product) const { Call(207, {AutoVariant(product)}); }

qint32 TIQDDataSetProxy::Close() const { return Call(1).ToLong(); }
qint32 TIQDDataSetProxy::First() const { return Call(4).ToLong(); }
qint32 TIQDDataSetProxy::Next() const { return Call(5).ToLong(); }
qint32 TIQDDataSetProxy::Prior() const { return Call(6).ToLong(); }
qint32 TIQDDataSetProxy::Last() const { return Call(7).ToLong(); }
qint32 TIQDDataSetProxy::IsBOF() const { return Call(8).ToLong(); }
qint32 TIQDDataSetProxy::IsEOF() const { return Call(9).ToLong(); }
// The bookmark is a plain number that the caller keeps for GotoBookmark and hands to FreeBookmark;
// neither of the other two calls frees it.
qint32 TIQDDataSetProxy::GetBookmark() const { return Call(10).ToLong(); }
qint32 TIQDDataSetProxy::GotoBookmark(qint32 bookmark) const { return Call(11, {AutoVariant(bookmark)}).ToLong(); }

// The window handle crosses as a 32-bit integer, here and in the other members that take an owner.
qint32 TIQDDataSetProxy::Open(HWND owner, qint32 flags) const {
  return Call(12, {AutoVariant(qint32(owner)), AutoVariant(flags)}).ToLong();
}

qint32 TIQDDataSetProxy::FreeBookmark(qint32 bookmark) const { return Call(13, {AutoVariant(bookmark)}).ToLong(); }

qint32 TIQDDataSetProxy::SelectRecords(HWND owner, qint32 eachRecord, qint32 select, QString& selection) const {
  AutoArgs args{AutoVariant(qint32(owner)), AutoVariant(eachRecord), AutoVariant(select), AutoVariant(selection)};
  const qint32 count = Invoke(20, AutoCallKind::Method, args).ToLong();
  // Selection is the fourth argument, hence index 3. It is replaced even when count is negative,
  // so a caller that needs the old selection must keep a copy.
  selection = args[3].ToString();
  return count;
}

// SelectRecords does not call this itself; ending the selection is left to the caller.
void TIQDDataSetProxy::EndSelectRecords() const { Call(21); }
qint32 TIQDDataSetProxy::IsFieldUnicode(const QString& field) const { return Call(22, {AutoVariant(field)}).ToLong(); }

qint32 TIQDDataSetProxy::GetFieldUnicodeValue(const QString& field, QString& value) const {
  return CallWithText(23, {AutoVariant(field)}, value).ToLong();
}

qint32 TIQDDataSetProxy::GetFieldValueEx(const QString& field, qint32 flags, QString& value) const {
  return CallWithText(24, {AutoVariant(field), AutoVariant(flags)}, value).ToLong();
}

qint32 TIQDDataSetProxy::GetGraphics(const QString& field, const QString& fileName) const {
  return Call(25, {AutoVariant(field), AutoVariant(fileName)}).ToLong();
}

qint32 TIQDDataSetProxy::BindParameter(qint32 index, qint32 type, const QString& value) const {
  return Call(202, {AutoVariant(index), AutoVariant(type), AutoVariant(value)}).ToLong();
}

QByteArray TIQDDataSetProxy::GetFieldValueAsString(const QString& field, qint32 flags, short& status) const {
  QString value;
  // The cast keeps the low 16 bits: -1 stays -1, but 70000 arrives as 4464 (70000 - 65536).
  // Callers that need the full number use GetFieldValueEx.
  status = short(GetFieldValueEx(field, flags, value));
  return CodePages::toNarrow(value);
}

qint32 TIQDDatabaseProxy::Connect(HWND owner) const { return Call(1, {AutoVariant(qint32(owner))}).ToLong(); }
qint32 TIQDDatabaseProxy::Disconnect(HWND owner) const { return Call(2, {AutoVariant(qint32(owner))}).ToLong(); }

// Differs from GetQueryDS only in the id and in sending a table name where that one sends SQL.
// Both bind the caller's data-set proxy to the returned object and give no status.
void TIQDDatabaseProxy::GetTableDS(TIQDDataSetProxy& dataSet, HWND owner, const QString& table,
                                   const QString& definitions) const {
  dataSet.Bind(Call(5, {AutoVariant(qint32(owner)), AutoVariant(table), AutoVariant(definitions)}).ToObject());
}

void TIQDDatabaseProxy::GetQueryDS(TIQDDataSetProxy& dataSet, HWND owner, const QString& sql,
                                   const QString& definitions) const {
  dataSet.Bind(Call(6, {AutoVariant(qint32(owner)), AutoVariant(sql), AutoVariant(definitions)}).ToObject());
}

qint32 TIQDDatabaseProxy::IsBrowsable() const { return Call(7).ToLong(); }
qint32 TIQDDatabaseProxy::SupportsFilter() const { return Call(8).ToLong(); }
qint32 TIQDDatabaseProxy::IsText() const { return Call(9).ToLong(); }
qint32 TIQDDatabaseProxy::CheckTable(const QString& table) const { return Call(10, {AutoVariant(table)}).ToLong(); }
qint32 TIQDDatabaseProxy::IsFileDatabase() const { return Call(12).ToLong(); }

// The common form of members 13 and 18: text goes in with its current value and comes back
// changed. It is assigned only after Invoke has returned, so an exception leaves the caller's text
// as it was.
qint32 TIQDDatabaseProxy::CallInOut(int id, HWND owner, const QString& table, QString& text) const {
  AutoArgs args{AutoVariant(qint32(owner)), AutoVariant(table), AutoVariant(text)};
  const qint32 result = Invoke(id, AutoCallKind::Method, args).ToLong();
  text = args[2].ToString();
  return result;
}

qint32 TIQDDatabaseProxy::DefineFieldsForTable(HWND owner, const QString& table, QString& definitions) const {
  return CallInOut(13, owner, table, definitions);
}

// The connection is kept out of the braces because CallWithText takes the text that comes back as
// a parameter of its own; the status is the call's result.
qint32 TIQDDatabaseProxy::VerifyPaths(HWND owner, const QString& table, const QString& labelFolder, qint32 flag,
                                      QString& connection) const {
  return CallWithText(14, {AutoVariant(qint32(owner)), AutoVariant(table), AutoVariant(labelFolder), AutoVariant(flag)},
                      connection)
      .ToLong();
}

qint32 TIQDDatabaseProxy::GetBrowseForTables() const { return Get(16).ToLong(); }

qint32 TIQDDatabaseProxy::OverloadDatabase(const QString& path, QString& connection) const {
  return CallWithText(17, {AutoVariant(path)}, connection).ToLong();
}

qint32 TIQDDatabaseProxy::DefineOrderForTable(HWND owner, const QString& table, QString& order) const {
  return CallInOut(18, owner, table, order);
}

void TIQDDatabaseProxy::GetTablesEx(qint32 flags, QString& tables) const { CallWithText(201, {AutoVariant(flags)}, tables); }

void TIQDDatabaseProxy::GetFieldsForTableEx(const QString& table, qint32& flag, QString& fields) const {
  // The flag goes in with the caller's value and is read back from position 1. The fields go in as
  // an empty text, so whatever the caller had in fields is never sent, only replaced.
  AutoArgs args{AutoVariant(table), AutoVariant(flag), AutoVariant(QString())};
  Invoke(202, AutoCallKind::Method, args);
  flag = args[1].ToLong();
  fields = args[2].ToString();
}

void TIQDDatabaseProxy::GetDatabasePathEx(const QString& table, QString& path) const {
  CallWithText(203, {AutoVariant(table)}, path);
}
