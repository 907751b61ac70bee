/*
 * Checks how a folder setting with the documents placeholder becomes a real folder with shortcuts
 * to the installed samples, and how a help request ends in a page, a closed viewer or a message.
 * The folder fixture lays out documents and an installation inside the registry sandbox, and its
 * tests read the shortcuts back as symbolic links. The help fixture pairs a temporary help folder
 * with a recorder that notes the pages asked for. The remaining tests look for the running test
 * program by name, map help commands and follow the application's wait cursor.
 */
#include "core/FolderUtilities.h"

#include "core/HelpUtilities.h"
#include "core/RunLog.h"
#include "core/TRegProfile.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "support/HelpPageRecorder.h"
#include "support/RegistrySandbox.h"
#include "support/ShownMessages.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <optional>

namespace {

// A documents folder and an installation with samples, with the real utilities server making the
// shortcuts.
class FolderUtilitiesTest : public RegistrySandbox {
protected:
  // The keys and paths below belong to the sandbox, so the base set-up runs first. DESTINATION
  // names the installation folder, and the samples are expected in Samples below it.
  void SetUp() override {
    RegistrySandbox::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
    setenv("TANDREL_DOCUMENTS_DIR", QFile::encodeName(sandbox.filePath("docs")).constData(), 1);
    QDir().mkpath(sandbox.filePath("docs"));
    for (const char* sample : {"install/Samples/STOCKS", "install/Samples/Labels"})
      QDir().mkpath(sandbox.filePath(sample));
    key(RegistryRoot::LocalMachine, TRegProfile::kRootKey)
        .setValue("DESTINATION", RegistryValue::fromString(sandbox.filePath("install")));
  }
  void TearDown() override {
    unsetenv("TANDREL_DOCUMENTS_DIR");
    RegistrySandbox::TearDown();
  }
  // Writes the two values that move the documents to a common folder: the location kind and the
  // path itself. The tests call it before CheckFolder or GetMyDocuments, which depend on them.
  void useFixedPath(const QString& path) {
    RegistryKey desktop = key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\DESKTOP");
    desktop.setValue("DefaultDocLocation", RegistryValue::fromString("COMMON"));
    desktop.setValue("DefaultDocPath", RegistryValue::fromString(path));
  }
  // The result is empty when the path is missing or is no link, so a comparison with the expected
  // target fails in both cases.
  QString linkTarget(const QString& relative) const {
    return QFileInfo(sandbox.filePath(relative)).symLinkTarget();
  }
};

// Without the placeholder the text stays as it is, and the folder it names is not created either.
TEST_F(FolderUtilitiesTest, AFolderWithoutThePlaceholderIsLeftAlone) {
  QString folder = "/nowhere/at/all";
  CheckFolder(folder);
  EXPECT_EQ(folder, "/nowhere/at/all");
  EXPECT_FALSE(QFileInfo::exists("/nowhere/at/all"));
}

// Two shortcuts are made: one inside the folder to the matching samples, and one called Samples in
// its parent to the whole sample folder. The backslashes of the setting come out as forward
// slashes.
TEST_F(FolderUtilitiesTest, StocksFolderGetsTheStandardStocksShortcut) {
  QString folder = "%MyDocumentsDir%\\Corvane\\STOCKS";
  QDir().mkpath(sandbox.filePath("docs/Corvane"));
  CheckFolder(folder);
  EXPECT_EQ(folder, sandbox.filePath("docs/Corvane/STOCKS"));
  EXPECT_EQ(linkTarget("docs/Corvane/STOCKS/Standard Stocks"), sandbox.filePath("install/Samples/STOCKS"));
  EXPECT_EQ(linkTarget("docs/Corvane/Samples"), sandbox.filePath("install/Samples"));
}

// Here the folder lies directly below the documents folder, and the setting uses a forward slash.
// Its shortcut is named after the folder, "Sample Labels", unlike the "Standard Stocks" of the
// test above.
TEST_F(FolderUtilitiesTest, ASingleFolderNameGetsItsSampleShortcut) {
  QString folder = "%MyDocumentsDir%/Labels";
  CheckFolder(folder);
  EXPECT_EQ(folder, sandbox.filePath("docs/Labels"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(linkTarget("docs/Labels/Sample Labels"), sandbox.filePath("install/Samples/Labels"));
}

// A new user may have no documents folder yet: it is made with the program's folders below it.
TEST_F(FolderUtilitiesTest, AMissingDocumentsFolderIsMadeWithTheFolderBelowIt) {
  // SetUp has already made this folder, so it is removed again to get the state under test.
  ASSERT_TRUE(QDir(sandbox.filePath("docs")).removeRecursively());
  QString folder = "%MyDocumentsDir%\\My Labels\\Labels";
  CheckFolder(folder);
  EXPECT_EQ(folder, sandbox.filePath("docs/My Labels/Labels"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(linkTarget("docs/My Labels/Labels/Sample Labels"), sandbox.filePath("install/Samples/Labels"));
}

// The fixed path takes the place of the placeholder together with the "My Labels" part:
// "%MyDocumentsDir%\My Labels\Labels" becomes common/Labels, not common/My Labels/Labels.
// GetMyDocuments reports the same folder and sets its flag.
TEST_F(FolderUtilitiesTest, TheFixedPathReplacesMyLabels) {
  useFixedPath(sandbox.filePath("common"));
  QDir().mkpath(sandbox.filePath("common"));
  QString folder = "%MyDocumentsDir%\\My Labels\\Labels";
  CheckFolder(folder);
  EXPECT_EQ(folder, sandbox.filePath("common/Labels"));
  EXPECT_EQ(linkTarget("common/Samples"), sandbox.filePath("install/Samples"));
  bool bFixed = false;
  EXPECT_EQ(GetMyDocuments(bFixed), sandbox.filePath("common"));
  EXPECT_TRUE(bFixed);
}

TEST_F(FolderUtilitiesTest, WithoutAnInstallationOrItsSampleFolderNoShortcutIsMade) {
  QString folder = "%MyDocumentsDir%/Other";
  CheckFolder(folder);
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // System is in the filter because Qt lists broken links only with it; a shortcut to a missing
  // sample folder would otherwise go unnoticed.
  EXPECT_TRUE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(FolderUtilitiesTest, AMissingUtilitiesServerIsWrittenToTheRunLog) {
  // Only the shortcuts depend on this server, so the folder itself must still be made. The next
  // SetUp registers the servers again.
  AutoRegistry::Instance().Unregister("VUtilities5.Utilities");
  LogFileName = sandbox.filePath("run.log");
  QString folder = "%MyDocumentsDir%/Labels";
  CheckFolder(folder);
  // The log name is global, so it is cleared right after the call, before an assertion can end the
  // test early and leave later tests writing to this file.
  LogFileName.clear();
  QFile log(sandbox.filePath("run.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(log.readAll().contains(".....Bind error for VUtilities5.Utilities: "));
  EXPECT_TRUE(QFileInfo(folder).isDir());
}

// The upper-case name shows that case does not matter. The result is 1 for a running program and 0
// for one that is not, while an empty name and one of 261 characters are both refused with 632.
TEST(FindProcByName, FindsThisTestProgramAndRefusesBadNames) {
  EXPECT_EQ(FindProcByName(QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper()), 1);
  EXPECT_EQ(FindProcByName("no-such-program-here"), 0);
  EXPECT_EQ(FindProcByName(""), 632);
  EXPECT_EQ(FindProcByName(QString(261, 'a')), 632);
}

class HelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* page : {"index.html", "2009.html"}) {
      QFile file(help.filePath(page));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  QTemporaryDir help;
  // Declared after the help folder because its initialiser needs that folder's path. It is
  // optional so that a test can drop the recorder midway and see what happens without a viewer.
  std::optional<HelpPageRecorder> viewer{std::in_place, help.path()};
};

TEST_F(HelpTest, AContextOpensItsPageOrTheDefaultTopic) {
  EXPECT_TRUE(CallHelp(0, HELP_CONTEXT, 2009));
  EXPECT_TRUE(CallHelp(0, HELP_CONTEXT, 4711));
  EXPECT_TRUE(CallHelp(0, HELP_FINDER, 0));
  EXPECT_EQ(viewer->pages, QStringList({help.filePath("2009.html"), help.filePath("index.html"),
                                        help.filePath("index.html")}));
  // Closing returns false although the viewer did receive it, so the result tells whether a page
  // was opened, not whether the command was carried out.
  EXPECT_FALSE(CallHelp(0, HELP_QUIT, 0));
  EXPECT_EQ(viewer->closed, 1);
  viewer.reset();
  EXPECT_FALSE(CallHelp(0, HELP_CONTEXT, 2009));
}

// Contexts that share a page: the topics list names the page, which opens at the context's anchor.
// A context's own page comes first; a page the list names that is missing, or that is not one of the
// folder's own, leaves the default topic.
TEST_F(HelpTest, AContextTheTopicsListNamesOpensItsSharedPageAtItsAnchor) {
  ASSERT_TRUE(QDir(help.path()).mkdir("sub"));
  // The page in the sub-folder really exists, so context 24333 ending at the default topic shows
  // that its path was refused, not that the file was missing.
  for (const char* page : {"menus.html", "sub/menus.html"}) {
    QFile file(help.filePath(page));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QFile topics(help.filePath("topics.ini"));
  ASSERT_TRUE(topics.open(QIODevice::WriteOnly));
  // Context 24331 opens menus.html at #24331, while 2009 has a page of its own and ignores its
  // entry. The last three name a missing page, one in a sub-folder and one outside the folder, and
  // all end at index.html.
  topics.write("[Topics]\n24331=menus.html\n2009=menus.html\n24332=gone.html\n24333=sub/menus.html\n24334=../menus.html\n");
  topics.close();
  for (const int context : {24331, 2009, 24332, 24333, 24334})
    EXPECT_TRUE(CallHelp(0, HELP_CONTEXT, quintptr(context))) << context;
  EXPECT_EQ(viewer->pages, QStringList({help.filePath("menus.html#24331"), help.filePath("2009.html"),
                                        help.filePath("index.html"), help.filePath("index.html"),
                                        help.filePath("index.html")}));
}

// A help folder without even its contents page: the user is told where the pages were looked for.
TEST_F(HelpTest, NoPageAtAllIsToldInAMessage) {
  ASSERT_TRUE(QFile::remove(help.filePath("index.html")));
  ShownMessages messages;
  EXPECT_FALSE(CallHelp(0, HELP_CONTEXT, 4711));
  EXPECT_FALSE(CallHelp(0, HELP_FINDER, 0));
  EXPECT_TRUE(viewer->pages.isEmpty());
  // One message for each of the two failed requests.
  ASSERT_EQ(messages.texts.size(), 2);
  EXPECT_TRUE(messages.texts.front().contains(QDir::toNativeSeparators(help.path()))) << messages.texts.front().toStdString();
  // Closing help at the end is no request for a page.
  EXPECT_FALSE(CallHelp(0, HELP_QUIT, 0));
  EXPECT_EQ(messages.texts.size(), 2);
}

TEST(HtmlHelpCommandFor, MapsTheWinHelpCommands) {
  EXPECT_EQ(HtmlHelpCommandFor(HELP_QUIT), HH_CLOSE_ALL);
  EXPECT_EQ(HtmlHelpCommandFor(HELP_CONTENTS), HH_DISPLAY_TOC);
  EXPECT_EQ(HtmlHelpCommandFor(HELP_FINDER), HH_DISPLAY_TOC);
  EXPECT_EQ(HtmlHelpCommandFor(HELP_CONTEXTMENU), HH_TP_HELP_CONTEXTMENU);
  EXPECT_EQ(HtmlHelpCommandFor(HELP_WM_HELP), HH_TP_HELP_WM_HELP);
  EXPECT_EQ(HtmlHelpCommandFor(HELP_CONTEXT), HH_HELP_CONTEXT);
}

// Sets are counted, so one reset undoes only one of two sets and the wait cursor stays.
TEST(Hourglass, TwoSetsAndOneResetLeaveTheWaitCursor) {
  SetHourglass();
  SetHourglass();
  ResetHourglass();
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The override cursor belongs to the whole application. Clearing what is left lets the second
  // half start without one and keeps it from reaching other tests.
  while (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
  SetHourglass();
  ResetHourglass();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace

