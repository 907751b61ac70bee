#pragma once
// Stand-in of the maker's stock manager "VStockManager5.StockManager": label stocks (a type and a
// name, a description in INI-style Key=Value lines, the quantity on stock, the minimum, and
// optionally a DEVMODE block and a background picture) kept in a SQLite file in the user's data
// folder. Failures are kept as the last error: an id of the language module, a message and a
// detailed message.
//
// ImportStocks reads an INI file (UTF-8) with one section a stock: "Type", "Name", "Quantity" and
// "Minimum" give those, every other line of the section becomes the stock's description. It
// gives the number of stocks imported. A database made anew by Init starts with the stocks of
// kShippedStocks in the system folder Init names, imported so.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"

#include <QByteArray>
#include <QList>

#include <functional>

struct sqlite3;

struct Stock {
  QString type;
  QString name;
  QString data; // Key=Value lines
  qint32 quantity = 0;
  qint32 minimum = 0;
  QByteArray devMode;
  QByteArray picture;
};

class StockManagerServer : public AutoMemberTable {
public:
  // Error ids (texts in the language module).
  static constexpr qint32 kErrorNotReady = 96001, kErrorDatabase = 96002, kErrorNoSuchStock = 96003,
                          kErrorNoWindow = 96004, kErrorImport = 96005, kErrorBadName = 96006,
                          kMinimumReached = 96007;
  // The stocks a new database starts with, in the system folder.
  static constexpr const char* kShippedStocks = "stocks.ini";

  // The management window; gives a negative value on failure.
  using ManageWindow = std::function<qint32(HWND owner, StockManagerServer& server)>;
  // Tells the user that a stock reached its minimum.
  using MinimumNotice = std::function<void(HWND owner, const QString& text)>;
  static void SetManageWindow(ManageWindow window);
  static void SetMinimumNotice(MinimumNotice notice);

  // The database file is stocks.sqlite in the user's data folder, found anew at every Init until
  // one succeeds; databasePath overrides it.
  explicit StockManagerServer(QString databasePath = QString());
  ~StockManagerServer() override;

  // What the management window and Init use. False on failure, with the last error set. A
  // database made here starts with the shipped stocks of systemFolder, when one is given.
  bool Open(const QString& systemFolder = QString());
  QList<Stock> Stocks(const QString& type = QString());
  bool SaveStock(const Stock& stock);
  // Saves all the stocks or none; with replace, they take the place of every stock kept so far.
  bool SaveStocks(const QList<Stock>& stocks, bool replace);

  qint32 LastErrorID() const { return lastErrorId_; }
  QString LastErrorMessage() const { return lastMessage_; }
  QString LastDetailedErrorMessage() const { return lastDetail_; }

private:
  void AddMembers();
  qint32 Fail(qint32 id, const QString& detail);
  void ClearError();
  bool Ready();
  QString StockData(const QString& type, const QString& name, const QString& devModePath,
                    const QString& picturePath);
  qint32 ListTypes(QString& out);
  qint32 ListNames(const QString& type, QString& out);
  qint32 UpdateQuantity(const QString& type, const QString& name, qint32 printed);
  qint32 ActOnMinimum(HWND owner, const QString& type, const QString& name);
  qint32 Import(const QString& path);

  QString databasePath_;
  sqlite3* db_ = nullptr;
  qint32 lastErrorId_ = 0;
  QString lastMessage_;
  QString lastDetail_;
};
