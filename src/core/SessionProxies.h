#pragma once
// Client proxies of the outside database-session server "QDDS5.DBSession" (IQDSession, bound at
// start-up), of the database objects it hands out and of their data sets. Texts cross as wide
// strings; the callers choose how they become narrow. Status members answer 0 for success.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

#include <memory>

// A data set of a database object; bound by TIQDDatabaseProxy::GetTableDS or GetQueryDS.
class TIQDDataSetProxy : public TAutoProxy {
public:
  qint32 Close() const;
  qint32 First() const;
  qint32 Next() const;
  qint32 Prior() const;
  qint32 Last() const;
  qint32 IsBOF() const;
  qint32 IsEOF() const;
  qint32 GetBookmark() const;
  qint32 GotoBookmark(qint32 bookmark) const;
  qint32 Open(HWND owner, qint32 flags) const;
  qint32 FreeBookmark(qint32 bookmark) const;
  // The number of selected records, negative when no selection was made; selection is in-out.
  qint32 SelectRecords(HWND owner, qint32 eachRecord, qint32 select, QString& selection) const;
  void EndSelectRecords() const;
  qint32 IsFieldUnicode(const QString& field) const;
  qint32 GetFieldUnicodeValue(const QString& field, QString& value) const;
  qint32 GetFieldValueEx(const QString& field, qint32 flags, QString& value) const;
  qint32 GetGraphics(const QString& field, const QString& fileName) const;
  // Binds the value of the query's placeholder number index (from 1) as the session's field type.
  qint32 BindParameter(qint32 index, qint32 type, const QString& value) const;

  // GetFieldValueEx with its result cut to 16 bits in status and the text in the ANSI code page.
  QByteArray GetFieldValueAsString(const QString& field, qint32 flags, short& status) const;
};

// A database object of the session server; bound by TISessionProxy::GetDatabase.
class TIQDDatabaseProxy : public TAutoProxy {
public:
  qint32 Connect(HWND owner) const;
  qint32 Disconnect(HWND owner) const;
  void GetTableDS(TIQDDataSetProxy& dataSet, HWND owner, const QString& table, const QString& definitions) const;
  void GetQueryDS(TIQDDataSetProxy& dataSet, HWND owner, const QString& sql, const QString& definitions) const;
  qint32 IsBrowsable() const;
  qint32 SupportsFilter() const;
  qint32 IsText() const;
  qint32 CheckTable(const QString& table) const;
  qint32 IsFileDatabase() const;
  // 1 with new definitions (in-out).
  qint32 DefineFieldsForTable(HWND owner, const QString& table, QString& definitions) const;
  qint32 VerifyPaths(HWND owner, const QString& table, const QString& labelFolder, qint32 flag,
                     QString& connection) const;
  qint32 GetBrowseForTables() const;
  qint32 OverloadDatabase(const QString& path, QString& connection) const;
  // 1 with a new order (in-out).
  qint32 DefineOrderForTable(HWND owner, const QString& table, QString& order) const;
  void GetTablesEx(qint32 flags, QString& tables) const;
  void GetFieldsForTableEx(const QString& table, qint32& flag, QString& fields) const;
  void GetDatabasePathEx(const QString& table, QString& path) const;

private:
  qint32 CallInOut(int id, HWND owner, const QString& table, QString& text) const;
};

class TISessionProxy : public TAutoProxy {
public:
  qint32 Init(qint32 product, qint32 languageId, const QString& helpFile) const;
  qint32 DefineDB(HWND owner, QString& connection) const;
  qint32 BrowseDB(HWND owner, QString& connection, QString& table) const;
  // Binds database to the object the server returns for the connection text.
  void GetDatabase(const QString& connection, TIQDDatabaseProxy& database) const;
  QString GetConnectionString(const QString& a, const QString& b, const QString& c, qint32 d, qint32 e, qint32 f,
                              qint32 g, const QString& h) const;
  QString GetDefaultConnectionString() const;
  qint32 ErrorID() const;
  QString ErrorMessage() const;
  QString GetDatabases() const;
  QString GetConnectionStringForDatabase(const QString& database) const;
  qint32 GetLevel() const;
  void SetLevel(qint32 level) const;
  void SetEnableBrForTables(qint32 enable) const;
  void GetConnectionStringEx(const QString& a, const QString& b, const QString& c, qint32 d, qint32 e, qint32 f,
                             qint32 g, const QString& h, QString& out) const;
  void GetDefaultConnectionStringEx(QString& out) const;
  void ErrorMessageEx(QString& out) const;
  void GetDatabasesEx(QString& out) const;
  void GetConnectionStringForDatabaseEx(const QString& database, QString& out) const;
  qint32 GetUtf8FieldNames() const;
  void SetUtf8FieldNames(qint32 on) const;
  void SetProduct(qint32 product) const;

private:
  static AutoArgs ConnectionArgs(const QString& a, const QString& b, const QString& c, qint32 d, qint32 e,
                                 qint32 f, qint32 g, const QString& h);
};

// The program's session proxy; bound by the start-up of the globals.
extern std::unique_ptr<TISessionProxy> IQDSession;
