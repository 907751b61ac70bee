#pragma once
// A label, the real database session and the error server with scripted answers, over a real
// SQLite file (shop.db: orders, customers and sizes) and a text folder (items.csv without schema, stock.txt
// with STOCK.SCH). The session's dialogs are scripted: Define fields answers with the set
// definitions (none: cancelled), the sort order with the set order, Browse with the set connection
// and table.

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "platform/TDocument.h"
#include "outside/servers/DatabaseDialogs.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/SqliteFileMaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <optional>

// An unset optional answer plays the user's cancel: the method returns false and leaves its output
// arguments untouched.
class ScriptedDatabaseDialogs : public DatabaseDialogs {
public:
  bool BrowseDatabase(qint32, QString& connection, QString& table) override {
    if (!browseConnection)
      return false;
    connection = *browseConnection;
    table = browseTable;
    return true;
  }
  bool DefineFields(qint32, const QString& table, const QString& tableFile, QString& definitions) override {
    // Recorded before the answer is looked at, so a cancelled dialog counts too; the tables add
    // up, while definedFile keeps the last call's file.
    definedTables << table;
    definedFile = tableFile;
    if (!definitionsAnswer)
      return false;
    definitions = *definitionsAnswer;
    return true;
  }
  bool DefineOrder(qint32, const QString&, const QStringList&, QString& order) override {
    if (!orderAnswer)
      return false;
    order = *orderAnswer;
    return true;
  }
  bool SelectRecords(qint32, const RecordSelectionView&, bool, bool, QString&) override { return false; }

  std::optional<QString> browseConnection;
  // Handed out only together with browseConnection; alone it has no effect.
  QString browseTable;
  std::optional<QString> definitionsAnswer;
  std::optional<QString> orderAnswer;
  QStringList definedTables;
  QString definedFile;
};

class DatabaseWizardFixture : public ErrorServerSandbox, public DatabaseSessionTest {
protected:
  void SetUp() override {
    DatabaseSessionTest::SetUp();
    label.SetDocument(&document);
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    ASSERT_TRUE(MakeSqliteFile(ShopPath(), {"CREATE TABLE orders (id INTEGER, item TEXT, qty INTEGER, price REAL)",
                                            "INSERT INTO orders VALUES (1, 'Apple', 3, 1.5), (2, 'Pear', 2, 2.25)",
                                            "CREATE TABLE customers (name TEXT)",
                                            "CREATE TABLE sizes (\"Größe\" TEXT)"}));
    // The folder comes before its files, because opening a QFile for writing does not create
    // missing folders.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("text")));
    write(QStringLiteral("text/items.csv"), "1,Apple\r\n2,Pear\r\n");
    write(QStringLiteral("text/stock.txt"), "Apple,10\r\n");
    write(QStringLiteral("text/STOCK.SCH"),
          "[STOCK]\r\nField1=Item,CHAR,20,0,0\r\nField2=Count,CHAR,5,0,0\r\nFileType=VARYING\r\nDelimiter=\"\r\n"
          "Separator=,\r\n");
    InstallDatabaseDialogs(&dialogs);
    // Each report is kept in order, then answered by its id; an id without an entry in answers
    // gets kIdOk.
    ErrorLogServer::SetMessageBox([this](const ErrorReport& report) {
      reports.push_back(report);
      const auto answer = answers.find(report.id);
      return answer == answers.end() ? ErrorLogServer::kIdOk : answer->second;
    });
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // session and the fixture go.
    InstallDatabaseDialogs(nullptr);
    DatabaseSessionTest::TearDown();
  }

  QString ShopPath() const { return dir.filePath(QStringLiteral("shop.db")); }
  QString TextFolder() const { return dir.filePath(QStringLiteral("text")); }
  QByteArray SqliteConnection() const { return "Driver=SQLITE\r\nDatabase=" + ShopPath().toUtf8() + "\r\n"; }
  QByteArray TextConnection() const {
    return "Driver=TEXT\r\nDatabase=" + TextFolder().toUtf8() + "\r\nFileMask=*.csv;*.txt\r\n";
  }
  std::vector<int> reportedIDs() const {
    std::vector<int> ids;
    for (const ErrorReport& report : reports)
      ids.push_back(report.id);
    return ids;
  }
  // A failed open records a fatal failure but returns from this helper only; SetUp carries on with
  // its next step.
  void write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir;
  // Declared before the label, which is given its address, and so destroyed after it.
  TDocument document;
  TLabel label;
  ScriptedDatabaseDialogs dialogs;
  std::map<int, qint32> answers;  // the error server's answer by message id
};
