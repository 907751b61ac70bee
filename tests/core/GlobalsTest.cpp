/*
 * Runs the program's global start and shutdown in an environment of its own and checks what they
 * bind, log, show and throw. The fixture redirects the configuration, system and program folders,
 * writes the run log to a file and collects message boxes as text. A test first changes the server
 * registry or the system folder, then calls ConstructGlobals and reads the log, the boxes and the
 * global objects. TearDown shuts the globals down even after a start that threw. The last two
 * tests need no start and check the help language table and the engine flag.
 */
#include "core/Globals.h"

#include "core/HelpUtilities.h"
#include "core/IniReader.h"
#include "core/RunLog.h"
#include "core/SessionProxies.h"
#include "core/SystemFolderSeed.h"
#include "core/TDeskTop.h"
#include "functions/StartUpLists.h"
#include "functions/TAppID.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/servers/DatabaseSessionServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoError.h"
#include "platform/AutoRegistry.h"
#include "platform/MessageBox.h"
#include "platform/ShippedData.h"
#include "platform/TXOwl.h"
#include "variables/TFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// A fresh registry, system folder, program folder and run log for each start.
class GlobalsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    qputenv("TANDREL_MACHINE_CONFIG_DIR", home.filePath("machine").toLocal8Bit());
    qputenv("TANDREL_USER_CONFIG_DIR", home.filePath("user").toLocal8Bit());
    qputenv("TANDREL_SYSTEM_DIR", home.filePath("system").toLocal8Bit());
    qputenv("TANDREL_PROGRAM_DIR", home.filePath("program").toLocal8Bit());
    LogFileName = home.filePath("run.log");
    RegisterOutsideServers(AutoRegistry::Instance());
    InstallStartUpSteps();
    SetMessageBoxHandler([this](HWND, const QString& text, const QString& caption, unsigned) {
      // Kept as "caption|text", so one comparison covers both. Answering OK at once keeps a start
      // that reports an error from waiting for a user.
      boxes << caption + "|" + text;
      return IDOK;
    });
  }
  void TearDown() override {
    // Some tests have already called this themselves and others leave a start that stopped
    // halfway, so it has to cope with both. It still writes to the run log, which is why the log
    // name is cleared only afterwards.
    DestructGlobals();
    SetMessageBoxHandler({});
    LogFileName.clear();
    for (const char* name : {"TANDREL_MACHINE_CONFIG_DIR", "TANDREL_USER_CONFIG_DIR", "TANDREL_SYSTEM_DIR",
                             "TANDREL_PROGRAM_DIR"})
      qunsetenv(name);
  }
  // A log that cannot be opened reads as empty, so checks for an entry fail with a plain message.
  QByteArray log() const {
    QFile file(home.filePath("run.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The run-log texts in order, without their time prefixes.
  QStringList entries() const {
    QStringList texts;
    // The text begins after the first "* " of a line, and the two characters are skipped by at +
    // 2. Lines without that mark are left out.
    for (const QByteArray& line : log().split('\n'))
      if (const qsizetype at = line.indexOf("* "); at >= 0)
        texts << QString::fromLatin1(line.mid(at + 2)).trimmed();
    return texts;
  }

  QTemporaryDir home;
  QStringList boxes;
};

// The real session server, with the calls it receives written down.
class RecordedSession : public DatabaseSessionServer {
public:
  struct Call {
    int id;
    AutoCallKind kind;
    AutoArgs args;
  };
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override {
    // Written down before it is passed on, so a call that throws is in the list as well.
    calls.push_back({id, kind, args});
    return DatabaseSessionServer::Invoke(id, kind, args);
  }
  std::vector<Call> calls;
};

TEST_F(GlobalsTest, TheStartBindsTheSessionAndSetsItUpInOrder) {
  auto session = std::make_shared<RecordedSession>();
  // The factory hands out this one object on every request, so the test can look into the very
  // session the program uses.
  AutoRegistry::Instance().RegisterFactory(QStringLiteral("QDDS5.DBSession"), [session] { return session; });
  ConstructGlobals();
  EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
  EXPECT_TRUE(entries().contains("....QDDS5 session intialized"));
  EXPECT_FALSE(log().contains("Bind error"));
  ASSERT_TRUE(BarServerBase);
  BarServerBase->Log("GS1-128: a remark");  // the engine's remarks on values it encodes all the same
  EXPECT_TRUE(entries().contains("Barcode engine: GS1-128: a remark"));

  ASSERT_EQ(session->calls.size(), 4u);
  // Id, kind and first argument of each call, in the order they must arrive. The count is asserted
  // before the loop, since expected has just four rows to index.
  const std::tuple<int, AutoCallKind, qint32> expected[] = {{1, AutoCallKind::Method, 10},
                                                            {206, AutoCallKind::PropertyPut, 1},
                                                            {207, AutoCallKind::Method, 2},
                                                            {11, AutoCallKind::PropertyPut, 3}};
  for (size_t i = 0; i < session->calls.size(); ++i) {
    const auto& [id, kind, first] = expected[i];
    EXPECT_EQ(session->calls[i].id, id) << i;
    EXPECT_EQ(session->calls[i].kind, kind) << i;
    EXPECT_EQ(session->calls[i].args.at(0).ToLong(), first) << i;
  }
  // The third argument of the first call is the help file, so the help names must be set before
  // the session is bound.
  EXPECT_EQ(session->calls[0].args.at(2).ToString(), HtmlHelpFileName);
  ASSERT_TRUE(IQDSession);
  EXPECT_EQ(IQDSession->GetLevel(), 3);
  EXPECT_EQ(IQDSession->GetUtf8FieldNames(), 1);

  // Shutdown is called here and not left to TearDown, so that the released session can be checked.
  DestructGlobals();
  EXPECT_FALSE(IQDSession);
  EXPECT_EQ(session.use_count(), 2); // the test's and the registry's: the program let go of it
}

TEST_F(GlobalsTest, AnUnavailableSessionServerEndsTheStartAfterTheOtherServices) {
  // Replaces the factory that SetUp registered, so only the session fails and the services before
  // it start as usual.
  AutoRegistry::Instance().RegisterFactory(QStringLiteral("QDDS5.DBSession"),
                                           NotAvailableServer(QStringLiteral("database session server")));
  EXPECT_THROW(ConstructGlobals(), AutoError);
  const QStringList texts = entries();
  const QStringList milestones = {"Initializing ODBC", "....ConstructGlobals BEGIN", "....HelpFileName Set",
                                  ".....Algo set", ".....Creating TBarServerBase", ".....Created TBarServerBase",
                                  ".....BarSserverBase Formats:", ".....InitAppIDList DONE", ".....Bind error for QDDS5.DBSession:",
                                  "....QDDS5 session intialized"};
  // Each search starts just behind the previous match, so the milestones must appear in this order
  // while other entries may lie between them. They are compared by their beginnings because some
  // entries go on, such as the bind error with its reason.
  qsizetype from = 0;
  for (const QString& milestone : milestones) {
    const auto found = std::find_if(texts.begin() + from, texts.end(),
                                    [&](const QString& t) { return t.startsWith(milestone); });
    ASSERT_NE(found, texts.end()) << qPrintable(milestone) << "\n" << qPrintable(texts.join('\n'));
    from = found - texts.begin() + 1;
  }
  EXPECT_EQ(boxes, QStringList({"Fatal Error|Application component (QDDS5) is not installed properly. Please "
                                "reinstall application!"}));
  // The exception does not undo the services that were already up; they remain until
  // DestructGlobals releases them below.
  ASSERT_TRUE(BarServerBase);
  // The list may hold more than the engine's own formats, so only a lower bound is checked.
  EXPECT_EQ(int(GlobFormats.size()) >= BarServerBase->EnumFormats(nullptr), true);
  // Nothing beside the program: the help shipped with the program's data.
  EXPECT_EQ(HelpFileName, ShippedData::folder() + "/help/qorveleng.hlp");
  EXPECT_EQ(HtmlHelpFileName, ShippedData::folder() + "/help/qorveleng.help");
  ASSERT_FALSE(AppIDList.empty()) << "the shipped identifiers";
  EXPECT_EQ(AppIDList[0]->GetAppID(), QByteArray("00"));

  DestructGlobals();
  EXPECT_FALSE(BarServerBase);
  EXPECT_TRUE(AppIDList.empty());
  EXPECT_FALSE(IQDSession);
  EXPECT_TRUE(GlobFormats.empty());
  // The log name is still set at this point, so the closing entry of the shutdown can be read as
  // the last text in the file.
  EXPECT_TRUE(log().endsWith("Closing ODBC"));
}

TEST_F(GlobalsTest, AMissingPicturesFileStopsTheStartWithItsMessage) {
  const QDir shipped(TANDREL_SOURCE_DIR "/data/system");
  QDir().mkpath(home.filePath("system"));
  for (const QString& name : shipped.entryList(QDir::Files)) {
    // Every shipped system file but this one is copied, so the start can only stop over the
    // missing pictures. The comparison ignores case because the shipped name may be spelled either
    // way.
    if (name.compare("pictures.def", Qt::CaseInsensitive) != 0) {
      ASSERT_TRUE(QFile::copy(shipped.filePath(name), home.filePath("system/" + name)));
    }
  }
  // A file of the user's own makes it a folder made by hand, which the start does not complete
  // (shipped copies alone would be a first start's unfinished seed, which it does).
  QFile own(home.filePath("system/own.ini"));
  ASSERT_TRUE(own.open(QIODevice::WriteOnly));
  own.write("[Own]\n");
  own.close();
  // Caught by hand because the text matters as well as the type: it must name the folder that was
  // searched. FAIL ends the test if the start returns normally.
  try {
    ConstructGlobals();
    FAIL() << "the start went on";
  } catch (const TXOwl& error) {
    EXPECT_EQ(error.Text(), "Vital system files can not be found (" + home.filePath("system") +
                                "). Please reinstall the application or check your network configuration!");
  }
  // The start stopped before the barcode engine was created.
  EXPECT_FALSE(BarServerBase);
}

TEST_F(GlobalsTest, ACodePageThatCannotBeConvertedIsRefusedInTheRunLog) {
  // A complete folder is seeded first, so the code page entry is the only thing out of the
  // ordinary. Opening the file for writing then empties it, leaving just the one entry.
  ASSERT_TRUE(SeedSystemFolder(home.filePath("system")));
  QFile codepages(home.filePath("system/codepages.ini"));
  ASSERT_TRUE(codepages.open(QIODevice::WriteOnly));
  codepages.write("[Codepages]\r\n24=437\r\n");
  codepages.close();
  ConstructGlobals();
  const QString expected = "....." + home.filePath("system/codepages.ini") +
                           ": symbology 24: code page 437 cannot be converted; the entry is refused";
  EXPECT_TRUE(entries().contains(expected)) << qPrintable(entries().join('\n'));
  // The refused entry does not stop the start: symbology 24 stays at 1252 and does not take the
  // 437 from the file.
  EXPECT_EQ(BarServerBase->CodePageOf(24), 1252);
}

// Number 31 still has a suffix of its own, while 0, 32 and -5 lie outside the table and give ENG.
TEST(HelpLanguageSuffix, FallsBackToEnglishOutsideTheTable) {
  EXPECT_EQ(HelpLanguageSuffix(1), "ENG");
  EXPECT_EQ(HelpLanguageSuffix(4), "GER");
  EXPECT_EQ(HelpLanguageSuffix(31), "PBR");
  EXPECT_EQ(HelpLanguageSuffix(0), "ENG");
  EXPECT_EQ(HelpLanguageSuffix(32), "ENG");
  EXPECT_EQ(HelpLanguageSuffix(-5), "ENG");
}

TEST(EngineFlag, IsOpenUntilStartedAndThenFollowsTheSession) {
  EXPECT_TRUE(IsEngineOpened(false));
  StartEngine();
  // Compared with the session pointer and not with a set value, so the test holds whether or not a
  // session is bound.
  EXPECT_EQ(IsEngineOpened(false), IQDSession != nullptr);
  // Stopping returns the flag to its first state, in which the engine counts as open, so later
  // tests find it as this one did.
  StopEngine();
  EXPECT_TRUE(IsEngineOpened(false));
}

}  // namespace
