#pragma once
// Client proxies of the outside database-session server "QDDS5.DBSession" (IQDSession, bound at
// start-up) and of the database objects it hands out.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

#include <memory>

// A database object of the session server; bound by TISessionProxy::GetDatabase.
class TIQDDatabaseProxy : public TAutoProxy {};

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
