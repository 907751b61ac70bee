#include "core/SessionProxies.h"

std::unique_ptr<TISessionProxy> IQDSession;

qint32 TISessionProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(1, {AutoVariant(product), AutoVariant(languageId), AutoVariant(helpFile)}).ToLong();
}

qint32 TISessionProxy::DefineDB(HWND owner, QString& connection) const {
  return CallWithText(2, {AutoVariant(qint32(owner))}, connection).ToLong();
}

qint32 TISessionProxy::BrowseDB(HWND owner, QString& connection, QString& table) const {
  AutoArgs args{AutoVariant(qint32(owner)), AutoVariant(connection), AutoVariant(table)};
  const qint32 result = Invoke(3, AutoCallKind::Method, args).ToLong();
  connection = args[1].ToString();
  table = args[2].ToString();
  return result;
}

void TISessionProxy::GetDatabase(const QString& connection, TIQDDatabaseProxy& database) const {
  database.Bind(Call(4, {AutoVariant(connection)}).ToObject());
}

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
void TISessionProxy::SetLevel(qint32 level) const { Put(11, AutoVariant(level)); }
void TISessionProxy::SetEnableBrForTables(qint32 enable) const { Put(12, AutoVariant(enable)); }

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
