/*
 * Drives the automation servers mostly as the program does, through proxies bound by a registered
 * name, and checks results, error numbers and what is stored. The stock tests share a global
 * server pointer and one database file, so their fixture removes the file beforehand and releases
 * the pointer afterwards. No windows are opened: functions installed as the quick print dialog or
 * the text editor play the user, and without them the servers answer on their own. A small
 * automation collection defined here plays the label variables that quick print reads and changes.
 */
#include "core/OutsideServerSettings.h"
#include "core/PerUseProxies.h"
#include "core/RunLog.h"
#include "core/SessionProxies.h"
#include "core/StockManagerProxy.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/RichTextEditorServer.h"
#include "outside/servers/QuickPrintDialogServer.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/StockManagerServer.h"
#include "platform/AutoRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr const char* kStockProgId = "VStockManager5.StockManager";

// Gives the stock tests an empty database and a factory that counts how often a server is really
// made, which tells a reused server from a new one.
class StockManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The standard factories come first, so that the counting factory registered next is the one
    // in effect for the stock manager.
    RegisterOutsideServers(AutoRegistry::Instance());
    AutoRegistry::Instance().RegisterFactory(QString::fromLatin1(kStockProgId), [this] {
      ++serversMade;
      return std::make_shared<StockManagerServer>();
    });
    QFile::remove(ServerFiles::StockDatabasePath());
  }
  void TearDown() override {
    ReleaseStockManager();
    // The registry outlives the fixture and the counting factory captures this, so the standard
    // factory has to take its place before the fixture goes.
    RegisterOutsideServers(AutoRegistry::Instance());
  }
  // Stocks are put in the real database file, as the management window would.
  static void AddStocks(const QList<Stock>& stocks) {
    // This server is separate from the one behind IStockManager. It is gone when the method
    // returns, and the stocks reach the tested server through the database file alone.
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    for (const Stock& stock : stocks)
      ASSERT_TRUE(server.SaveStock(stock)) << server.LastDetailedErrorMessage().toStdString();
  }

  int serversMade = 0;
};

TEST_F(StockManagerTest, ASecondInitialisationReturnsAtOnce) {
  EXPECT_EQ(InitializeStockManager(), 0); // Init answering 1 counts as success
  ASSERT_NE(IStockManager, nullptr);
  // The second call finds the initialised server and makes no other, so the count stays at 1.
  EXPECT_EQ(InitializeStockManager(), 0);
  EXPECT_EQ(serversMade, 1);
}

TEST_F(StockManagerTest, AMissingServerGivesMinus666AndIsTriedAgain) {
  QTemporaryDir dir;
  // The bind error is reported in the run log, so the log is sent to a file that the test can
  // read.
  LogFileName = dir.filePath(QStringLiteral("VORARUN.LOG"));
  AutoRegistry::Instance().Unregister(QString::fromLatin1(kStockProgId));
  EXPECT_EQ(InitializeStockManager(), kStockManagerBindFailed);
  EXPECT_EQ(IStockManager, nullptr);
  QFile log(LogFileName);
  // Cleared before the first assertion that can leave the test, so that later tests do not log to
  // this folder. The QFile above already has the name.
  LogFileName.clear();
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = log.readAll().split('\n');
  ASSERT_EQ(lines.size(), 2); // one entry and the end of its line
  EXPECT_TRUE(lines[0].contains(".....Bind error for VStockManager5.StockManager: No automation server"));
  // Registering the server again is enough: the failed attempt left nothing behind that has to be
  // reset first.
  RegisterOutsideServers(AutoRegistry::Instance());
  EXPECT_EQ(InitializeStockManager(), 0);
}

TEST_F(StockManagerTest, AFailedInitIsReportedUntilItSucceeds) {
  // The data folder cannot be made: a file stands in its way.
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("blocker")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // A regular file cannot hold a folder, so making "blocker/data" fails whatever rights the test
  // runs with.
  qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/data")));
  const int first = InitializeStockManager();
  // The variable is put back before any check, so that an assertion leaving the test cannot pass
  // the broken folder on to later tests.
  qputenv("XDG_DATA_HOME", dataHome);
  EXPECT_NE(first, 0);
  ASSERT_NE(IStockManager, nullptr); // kept so that the caller can read why
  EXPECT_EQ(IStockManager->LastErrorID(), StockManagerServer::kErrorDatabase);
  QString detail;
  IStockManager->LastDetailedErrorMessageEx(detail);
  EXPECT_TRUE(detail.contains(QStringLiteral("blocker")));
  // The next call does not pretend success: it initialises again, and now the folder works.
  EXPECT_EQ(InitializeStockManager(), 0);
}

TEST_F(StockManagerTest, AFailedInitKeptInPlaceIsInitialisedAgain) {
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  // Folders cannot be made below /proc, not even by the superuser, so both of the next calls fail.
  qputenv("XDG_DATA_HOME", "/proc/no-such-place");
  EXPECT_NE(InitializeStockManager(), 0);
  EXPECT_NE(InitializeStockManager(), 0); // still failing: no false success
  qputenv("XDG_DATA_HOME", dataHome);
  ASSERT_NE(IStockManager, nullptr);
  EXPECT_EQ(InitializeStockManager(), 0);
  // Two failed calls and a successful one all worked on the server made by the first: a failed
  // Init is repeated on the same object.
  EXPECT_EQ(serversMade, 1);
}

TEST_F(StockManagerTest, ListsStockDataAndBooksQuantities) {
  // The two numbers are the quantity in stock and the minimum: 100 sheets with a minimum of 10.
  AddStocks({{"Labels", "A4 sheet", "Width=21000\r\nHeight=29700", 100, 10, "DEVMODE-BYTES", "PNG-BYTES"},
             {"Labels", "Roll 50", "Width=5000", 5, 0, {}, {}},
             {"Tags", "Small", "Width=2000", 0, 0, {}, {}}});
  ASSERT_EQ(InitializeStockManager(), 0);

  QString list;
  EXPECT_EQ(IStockManager->GetAllStockTypes(list), 0);
  // Each entry is quoted and followed by a comma, the last one too. A type appears once, however
  // many stocks it has: two stocks here are Labels.
  EXPECT_EQ(list, QStringLiteral("\"Labels\",\"Tags\","));
  EXPECT_EQ(IStockManager->GetAllStockNamesOfType(QStringLiteral("Labels"), list), 0);
  EXPECT_EQ(list, QStringLiteral("\"A4 sheet\",\"Roll 50\","));

  QString data;
  // With empty file names the answer is just the stored text; the device mode and the picture are
  // not mentioned.
  IStockManager->GetStockDataEx(QStringLiteral("Labels"), QStringLiteral("A4 sheet"), QString(), QString(), data);
  EXPECT_EQ(data, QStringLiteral("Width=21000\r\nHeight=29700"));

  QTemporaryDir files;
  const QString devMode = files.filePath(QStringLiteral("devmode.tmp"));
  const QString picture = files.filePath(QStringLiteral("bgpic.tmp"));
  // Given file names, the server writes the stored bytes into those files and adds a DevMode and a
  // BgPic line that name them.
  IStockManager->GetStockDataEx(QStringLiteral("Labels"), QStringLiteral("A4 sheet"), devMode, picture, data);
  EXPECT_TRUE(data.contains(QStringLiteral("DevMode=") + devMode));
  EXPECT_TRUE(data.contains(QStringLiteral("BgPic=") + picture));
  QFile written(devMode);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("DEVMODE-BYTES"));

  // The quote and the SQL text in the name are looked up as plain characters: the answer is an
  // unknown stock, and the bookings below still find the table.
  IStockManager->GetStockDataEx(QStringLiteral("Labels"), QStringLiteral("'; DROP TABLE stocks; --"), QString(),
                                QString(), data);
  EXPECT_EQ(data, QStringLiteral("*ERROR*"));
  EXPECT_EQ(IStockManager->LastErrorID(), StockManagerServer::kErrorNoSuchStock);

  // 100 - 50 leaves 50, above the minimum of 10, which gives 0. The next booking leaves 50 - 40 =
  // 10, and reaching the minimum exactly already gives 1.
  EXPECT_EQ(IStockManager->UpdateQuantityOnStock(QStringLiteral("Labels"), QStringLiteral("A4 sheet"), 50), 0);
  EXPECT_EQ(IStockManager->UpdateQuantityOnStock(QStringLiteral("Labels"), QStringLiteral("A4 sheet"), 40), 1);
  EXPECT_EQ(IStockManager->PerformActionOnMinReached(0, QStringLiteral("Labels"), QStringLiteral("A4 sheet")), 0);
  EXPECT_LT(IStockManager->UpdateQuantityOnStock(QStringLiteral("Labels"), QStringLiteral("Nothing"), 1), 0);
  EXPECT_EQ(IStockManager->LastErrorID(), StockManagerServer::kErrorNoSuchStock);

  // Managing stocks needs the window of the user interface, which tests do not install.
  EXPECT_LT(IStockManager->ManageStocks(0, nullptr), 0);
  EXPECT_EQ(IStockManager->LastErrorID(), StockManagerServer::kErrorNoWindow);
}

TEST_F(StockManagerTest, NamesThatWouldBreakTheListsAreRefused) {
  StockManagerServer server;
  ASSERT_TRUE(server.Open());
  // The lists quote their entries, so a quote inside a type would end its entry early; an empty
  // type and a blank name are refused as well. The first pair is spelled out because the element
  // type of the list is deduced from it.
  for (const auto& [type, name] : {std::pair{"", "name"}, {"type", " "}, {"ty\"pe", "name"}}) {
    Stock bad;
    bad.type = QString::fromUtf8(type);
    bad.name = QString::fromUtf8(name);
    EXPECT_FALSE(server.SaveStock(bad));
    EXPECT_EQ(server.LastErrorID(), StockManagerServer::kErrorBadName);
  }
  EXPECT_TRUE(server.Stocks().isEmpty());
}

// The label's variables as the automation model hands them out: a collection with Count and
// Item, each item with Name, Prompt, DefaultValue and SetValue (the value a run prints; "refused"
// is refused with 1022, as a value of the wrong length).
class Variables : public AutoMemberTable {
public:
  // The handlers capture this, so a Variable must stay at its address. The collection holds shared
  // pointers, and growing the vector moves the pointers but not the variables.
  class Variable : public AutoMemberTable {
  public:
    Variable(QString name, QString value) : name_(std::move(name)), value_(std::move(value)) {
      AddGet("Name", 1, [this](AutoArgs&) { return AutoVariant(name_); });
      AddGet("Prompt", 25, [this](AutoArgs&) { return AutoVariant(name_ + QLatin1Char('?')); });
      AddGet("DefaultValue", 26, [this](AutoArgs&) { return AutoVariant(value_); });
      // Shares number 26 with the getter above: one property, read and written through the same
      // member.
      AddPut("DefaultValue", 26, AutoType::String, [this](AutoArgs& a) {
        value_ = a[0].ToString();
        return AutoVariant();
      });
      // Returns 0 when the value is taken. A refusal returns before the assignment, so printed_
      // keeps what it had.
      AddMethod("SetValue", 43, {AutoIn(AutoType::String)}, [this](AutoArgs& a) {
        if (a[0].ToString() == QLatin1String("refused"))
          return AutoVariant(qint32(1022));
        printed_ = a[0].ToString();
        return AutoVariant(qint32(0));
      });
    }
    // value_ is the default that is kept between runs, and printed_ the value for the run.
    // printed_ stays empty until SetValue accepts something.
    QString name_, value_, printed_;
  };

  Variables() {
    items.push_back(std::make_shared<Variable>("Article", "A-100"));
    items.push_back(std::make_shared<Variable>("Batch", "7"));
    AddGet("Count", 1, [this](AutoArgs&) { return AutoVariant(qint32(items.size())); });
    // Item counts from 1, so Item(2) is items[1], the batch. An index of 0 or above Count makes
    // at() throw.
    AddMethod("Item", 2, {AutoIn(AutoType::Long)},
              [this](AutoArgs& a) { return AutoVariant(AutoObjectPtr(items.at(a[0].ToLong() - 1))); });
  }
  std::vector<std::shared_ptr<Variable>> items;
};

class QuickPrintTest : public ::testing::Test {
protected:
  void SetUp() override { RegisterOutsideServers(AutoRegistry::Instance()); }
  // The dialog is installed for the whole server class, so one left behind would answer in later
  // tests and might use locals that no longer exist.
  void TearDown() override { QuickPrintDialogServer::SetDialog({}); }

  // The caller's sequence: bind, Init, lists, Execute, clear the lists, read the job text back.
  qint32 RunQuickPrint(QString& jobText) {
    TIQuickPrintDialogProxy proxy;
    proxy.Bind(QStringLiteral("VUtilities5.QuickPrintDialog"));
    EXPECT_EQ(proxy.Init(OutsideServerSettings::kProduct, 0, QString()), 1);
    proxy.SetStoreVaiablesList(variables);
    proxy.SetRecallVaiablesList(variables);
    // The result is 1 for a confirmed dialog and 0 for a cancelled or refused one. The job text is
    // fetched from the server only for 1 or more.
    const qint32 result = proxy.Execute(0, jobText, nullptr, variables, 1);
    proxy.ClearStoreVariablesList();
    proxy.ClearRecallVariablesList();
    if (result >= 1)
      proxy.GetDialogDataEx(jobText);
    return result;
  }

  std::shared_ptr<Variables> variables = std::make_shared<Variables>();
};

TEST_F(QuickPrintTest, WithoutAUserEverythingStaysAsItWas) {
  QString job = QStringLiteral("1,0,0");
  // With no dialog installed the server answers as if the user had confirmed without an edit.
  EXPECT_EQ(RunQuickPrint(job), 1);
  // The same job, given back in the line form.
  EXPECT_EQ(job, QStringLiteral("1\r\n0\r\n0\r\n"));
  EXPECT_EQ(variables->items[0]->value_, QStringLiteral("A-100"));
}

TEST_F(QuickPrintTest, ConfirmedEditsReachTheJobAndTheVariables) {
  // The dialog edits the request in place. Its rows follow the order of the collection but count
  // from 0, so row 1 is Item(2), the batch.
  QuickPrintDialogServer::SetDialog([](HWND, QuickPrintRequest& request) {
    EXPECT_EQ(request.variables.size(), 2);
    EXPECT_EQ(request.variables[1].name, QStringLiteral("Batch"));
    request.jobText = QStringLiteral("5,0,0");
    request.variables[1].value = QStringLiteral("8");
    return QuickPrintDialogServer::kConfirmed;
  });
  QString job = QStringLiteral("1,0,0");
  EXPECT_EQ(RunQuickPrint(job), 1);
  EXPECT_EQ(job, QStringLiteral("5\r\n0\r\n0\r\n"));
  EXPECT_EQ(variables->items[1]->value_, QStringLiteral("8"));
  // A confirmed edit goes two ways: it becomes the new default and the value that the run prints.
  EXPECT_EQ(variables->items[1]->printed_, QStringLiteral("8"));

  QuickPrintDialogServer::SetDialog([](HWND, QuickPrintRequest& request) {
    request.variables[0].value = QStringLiteral("changed");
    return QuickPrintDialogServer::kCancelled;
  });
  EXPECT_EQ(RunQuickPrint(job), 0);
  EXPECT_EQ(variables->items[0]->value_, QStringLiteral("A-100"));
  // This value comes from the confirmed run above, which passed the unedited article to SetValue
  // too. The cancelled run did not replace it with "changed".
  EXPECT_EQ(variables->items[0]->printed_, QStringLiteral("A-100"));
}

// Each row is asked with its prompt; a value its variable refuses is told with the variable's
// message, and a dialog that lets one through prints nothing and keeps no value.
TEST_F(QuickPrintTest, ARefusedValueIsToldAndNothingIsKept) {
  QString told;
  QuickPrintDialogServer::SetDialog([&told](HWND, QuickPrintRequest& request) {
    EXPECT_EQ(request.variables[1].prompt, QStringLiteral("Batch?"));
    // Asks whether the variable in that row would take the value. The answer is the message for
    // the user, or an empty text if the value is accepted.
    told = request.refusal(1, QStringLiteral("refused"));
    EXPECT_TRUE(request.refusal(0, QStringLiteral("A-200")).isEmpty());
    // One good and one refused value are confirmed together, to show that the good one is not kept
    // by itself.
    request.variables[0].value = QStringLiteral("A-200");
    request.variables[1].value = QStringLiteral("refused");
    return QuickPrintDialogServer::kConfirmed;
  });
  QString job = QStringLiteral("1,0,0");
  EXPECT_EQ(RunQuickPrint(job), 0);
  EXPECT_TRUE(told.startsWith(QStringLiteral("Batch?: "))) << told.toStdString();
  EXPECT_EQ(variables->items[0]->value_, QStringLiteral("A-100"));
  EXPECT_EQ(variables->items[1]->value_, QStringLiteral("7"));
}

TEST(UtilitiesTest, ShortcutsAreSymbolicLinksMadeInPlace) {
  RegisterOutsideServers(AutoRegistry::Instance());
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Samples"));
  ASSERT_TRUE(QDir().mkpath(target));
  TIUtilitiesProxy proxy;
  proxy.Bind(QStringLiteral("VUtilities5.Utilities"));
  // A shortcut that cannot be made is an error, not a silent nothing.
  EXPECT_THROW(proxy.CreateShortCut(dir.filePath(QStringLiteral("docs/Samples.lnk")), target, QString(), target, 1,
                                    QString(), 0),
               AutoError);
  // The missing docs folder was the sole obstacle: the same arguments work once it exists.
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("docs"))));
  // Made twice: the second replaces the first.
  proxy.CreateShortCut(dir.filePath(QStringLiteral("docs/Samples.lnk")), target, QString(), target, 1, QString(), 0);
  proxy.CreateShortCut(dir.filePath(QStringLiteral("docs/Samples.lnk")), target, QString(), target, 1, QString(), 0);
  // The link is made without the .lnk ending that the caller passed: docs/Samples.lnk becomes
  // docs/Samples.
  const QFileInfo link(dir.filePath(QStringLiteral("docs/Samples")));
  EXPECT_TRUE(link.isSymLink());
  EXPECT_EQ(link.symLinkTarget(), target);
}

TEST(RichTextEditorServerTest, EditsThroughTheInstalledEditorAndCancelsWithoutOne) {
  RegisterOutsideServers(AutoRegistry::Instance());
  TIRichEditorProxy editor;
  editor.Bind(QStringLiteral("vRichEdit5.RichTextEditor"));
  EXPECT_EQ(editor.Init(10, 4, QStringLiteral("/help/qorvel.help")), 1);
  editor.SetShowFixedSize(1);
  QString document = QStringLiteral("{\\rtf1 old}");
  // Without a display there is no editor: cancelled, the document as it was.
  RichTextEditorServer::SetEditor({});
  EXPECT_EQ(editor.Edit(0, QString(), document), 0);
  EXPECT_EQ(document, QStringLiteral("{\\rtf1 old}"));
  // The editor changes the text it is given, and accepting hands that text back in the caller's
  // document with a result of 1.
  RichTextEditorServer::SetEditor([](HWND, QString& text) {
    text.replace(QStringLiteral("old"), QStringLiteral("new"));
    return RichTextEditorServer::kAccepted;
  });
  EXPECT_EQ(editor.Edit(0, QString(), document), 1);
  EXPECT_EQ(document, QStringLiteral("{\\rtf1 new}"));
  // No fixture cleans up after this test, so it removes its editor itself.
  RichTextEditorServer::SetEditor({});
}

TEST(DatabaseSessionTest, KeepsItsSettingsAndTheLastErrorOfItsObjects) {
  RegisterOutsideServers(AutoRegistry::Instance());
  TISessionProxy session;
  session.Bind(QStringLiteral("QDDS5.DBSession"));
  EXPECT_EQ(session.Init(10, 4, QStringLiteral("/help/qorvelGER.help")), 1);
  session.SetUtf8FieldNames(1);
  session.SetProduct(2);
  session.SetLevel(3);
  EXPECT_EQ(session.GetUtf8FieldNames(), 1);
  EXPECT_EQ(session.GetLevel(), 3);
  EXPECT_EQ(session.ErrorID(), 0);

  QString text, table;
  session.GetDefaultConnectionStringEx(text);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Driver=SQLITE\r\n"))) << qPrintable(text);
  // Both forms of the call, by return value and by output argument, must give the same text.
  EXPECT_EQ(session.GetDefaultConnectionString(), text);
  // Without the dialogs of the user interface, browsing answers as cancelled.
  EXPECT_EQ(session.BrowseDB(0, text, table), 1);

  session.GetConnectionStringEx("PARADOX", "/data", "", 1, 0, '"', ',', "*.db", text);
  TIQDDatabaseProxy database;
  // The database object comes from the session. The failure happens in that object's Connect,
  // which returns the error number, and the session then reports the same number as its last
  // error.
  session.GetDatabase(text, database);
  EXPECT_EQ(database.Connect(0), 96207);
  // Reading the error leaves it in place.
  EXPECT_EQ(session.ErrorID(), 96207);
  const QString expected = QStringLiteral("The database driver PARADOX is not available on this system.");
  EXPECT_EQ(session.ErrorMessage(), expected);
  QString message;
  session.ErrorMessageEx(message);
  EXPECT_EQ(message, expected);
  // A call that succeeds clears it.
  session.SetLevel(3);
  EXPECT_EQ(session.ErrorID(), 0);
}

} // namespace

namespace {

// Imports one good file, then a bad and a missing one, and checks that the failures leave the
// stocks as the good file made them.
TEST_F(StockManagerTest, ImportsStocksFromAnIniFileAllOrNothing) {
  ASSERT_EQ(InitializeStockManager(), 0);
  QTemporaryDir dir;
  const QString good = dir.filePath(QStringLiteral("good.ini"));
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Type, Name, Quantity and Minimum fill fields of the stock. The keys left over, Width and Gap,
  // become its data, joined by a line end with none after the last. The second stock shows that
  // quantity, minimum and data may be absent.
  file.write("[1]\r\nType=Rolls\r\nName=Thermal 100\r\nQuantity=20\r\nMinimum=5\r\nWidth=10000\r\nGap=300\r\n"
             "[2]\r\nType=Rolls\r\nName=Thermal 50\r\n");
  // Closing writes out the buffered text, which the import then reads through the file's name.
  file.close();
  EXPECT_EQ(IStockManager->ImportStocks(good, nullptr), 2);
  QString data;
  IStockManager->GetStockDataEx(QStringLiteral("Rolls"), QStringLiteral("Thermal 100"), QString(), QString(), data);
  EXPECT_EQ(data, QStringLiteral("Width=10000\r\nGap=300"));
  // 20 - 15 leaves 5, which is the imported minimum, so the result is 1.
  EXPECT_EQ(IStockManager->UpdateQuantityOnStock(QStringLiteral("Rolls"), QStringLiteral("Thermal 100"), 15), 1);

  const QString bad = dir.filePath(QStringLiteral("bad.ini"));
  QFile badFile(bad);
  ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
  // The first section is valid and the second has an empty name. Were sections stored one by one,
  // "Fine" would remain and Tags would show up in the list of types.
  badFile.write("[1]\nType=Tags\nName=Fine\n[2]\nType=Tags\nName=\n");
  badFile.close();
  EXPECT_LT(IStockManager->ImportStocks(bad, nullptr), 0);
  QString types;
  IStockManager->GetAllStockTypes(types);
  EXPECT_EQ(types, QStringLiteral("\"Rolls\","));
  EXPECT_LT(IStockManager->ImportStocks(dir.filePath(QStringLiteral("none.ini")), nullptr), 0);
  EXPECT_EQ(IStockManager->LastErrorID(), StockManagerServer::kErrorImport);
}

} // namespace
