// The application's own menu commands: sending a label by mail through a stand-in xdg-email, the
// batch converter, the stock manager, the help menu's additions, the upgrade link, new labels from
// templates, the printer-cache clearing and the version text (voraAppCommands).
#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "core/StockManagerProxy.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/TLabelSettings.h"
#include "outside/bars/ui/CommandBars.h"
#include "outside/servers/StockManagerServer.h"
#include "platform/TCommandEnabler.h"
#include "platform/TModule.h"
#include "storage/voraDocument.h"
#include "support/EnvironmentSetting.h"
#include "support/ErrorServerSandbox.h"
#include "support/RegistrySandbox.h"
#include "support/ScriptedFileDialog.h"
#include "support/ShippedLabelPrinters.h"
#include "support/Waits.h"
#include "text/TFontCache.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Stands in for the desktop's browser and mail program: each address handed to it is kept as text
// in the order received. It needs Q_OBJECT because QDesktopServices finds the handler through the
// meta-object, and so the .moc include at the end of the file has to stay.
class UpgradeLinkRecorder : public QObject {
  Q_OBJECT
public:
  QStringList opened;
public slots:
  // QDesktopServices calls this slot by the name given to setUrlHandler, so a rename here has to
  // be matched there; the compiler would not notice a difference.
  void open(const QUrl& url) { opened << url.toString(); }
};

// An executable shell script at path.
void WriteStandInScript(const QString& path, const QByteArray& body) {
  QFile file(path);
  // A failed assertion here leaves only this helper, not the calling test, which then goes on
  // without a script.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + body);
  // Closing writes out the buffered text and ends the write access; Linux refuses to execute a
  // file that is still open for writing.
  file.close();
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file that cannot be opened reads as empty, so a wait may poll this before the script has
// created its output.
QByteArray ScriptOutput(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a fresh application whose files lie in a temporary folder. The tests change PATH
// and the program's own environment variables freely, because TearDown puts them back.
class AppMenuCommands : public RegistrySandbox, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    path = qgetenv("PATH");
    // Set before the application is created, so that from its start it finds its state folder
    // inside the test's own folder.
    setenv("TANDREL_STATE_DIR", QFile::encodeName(dir.filePath("state")).constData(), 1);
    application = std::make_unique<voraApp>();
  }
  void TearDown() override {
    // The application goes first, while its resource module and the test's environment still
    // exist. A test that has already reset it leaves a null pointer, for which this does nothing.
    application.reset();
    setenv("PATH", path.constData(), 1);
    unsetenv("TANDREL_STATE_DIR");
    unsetenv("TANDREL_PROGRAM_DIR");
    FreeResourceModule();
    RegistrySandbox::TearDown();
  }

  // A label saved at the name in the test's folder and opened through the document manager.
  voraDocument* openLabel(const QString& name) {
    {
      // This document lives only in the inner block: it is destroyed before the manager opens the
      // saved file, so the two never hold the label at the same time.
      voraDocument document;
      document.SetDocPath(dir.filePath(name));
      document.InitDoc();
      document.GetLabel()->GetSettings().Title = "Shelf";
      document.SetDirty();
      EXPECT_TRUE(document.Commit(true));
    }
    voraDocManager& manager = *application->GetDocManager();
    // Gives null when no document was created or it is of another class. The manager keeps the
    // document, so callers close it with DeleteDoc and do not delete it.
    return dynamic_cast<voraDocument*>(manager.CreateDoc(manager.GetLabelTemplate(), dir.filePath(name), 0));
  }

  // Asks the application as a menu would. A command that no handler took counts as disabled,
  // whatever state the enabler holds.
  bool enabled(int command) {
    TCommandEnabler enabler(command);
    application->CommandEnable(enabler);
    return enabler.WasHandled() && enabler.IsEnabled();
  }

  QTemporaryDir dir;
  QByteArray path;
  std::unique_ptr<voraApp> application;
};

// The changed label goes as a copy under its title; the label itself keeps path, title and changed
// state, and the copy stays for the mail program until the application ends.
TEST_F(AppMenuCommands, SendingALabelAttachesACopyUnderItsTitle) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
  // The script appends its arguments as one line, joined by blanks. echo is built into the shell
  // and /bin/sh is an absolute path, so it runs even with the PATH set next.
  WriteStandInScript(dir.filePath("bin/xdg-email"), "echo \"$@\" >> \"" + QFile::encodeName(dir.filePath("mail.txt")) + "\"\n");
  setenv("PATH", QFile::encodeName(dir.filePath("bin")).constData(), 1);
  const struct {
    const char* file;
    const char* attachment;
  } cases[] = {{"shelf.lbl", "shelf.lbl"}, {"shelf.lbl.bak", "shelf.lbl.bak"}, {"crate.label", "crate.label.lbl"}};
  QStringList copies;
  for (const auto& c : cases) {
    voraDocument* document = openLabel(c.file);
    ASSERT_NE(document, nullptr);
    // Changed on purpose, so that the check of IsDirty below shows that sending did not count as
    // saving.
    document->SetDirty();
    const QString title = document->GetTitle();
    EXPECT_TRUE(enabled(voraApp::kFileSendCommand));
    // The line of the case before would satisfy the wait at once, and its attachment would be
    // taken for this one's.
    QFile::remove(dir.filePath("mail.txt"));
    EXPECT_TRUE(application->EvCommand(voraApp::kFileSendCommand));
    // The file exists as soon as the script opens it; its line is whole once it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ScriptOutput(dir.filePath("mail.txt")).endsWith('\n'); }, kOutsideWaitMs));
    // Splitting at blanks works only while the temporary folder's path has none; otherwise the
    // count of two would not hold.
    const QStringList arguments = QString::fromLocal8Bit(ScriptOutput(dir.filePath("mail.txt"))).trimmed().split(' ');
    ASSERT_EQ(arguments.size(), 2);
    EXPECT_EQ(arguments[0], "--attach");
    EXPECT_EQ(QFileInfo(arguments[1]).fileName(), c.attachment);
    EXPECT_TRUE(arguments[1].startsWith(dir.filePath("state/mail/")));
    EXPECT_GT(QFileInfo(arguments[1]).size(), 0);
    EXPECT_EQ(document->GetDocPath(), dir.filePath(c.file));
    EXPECT_EQ(document->GetTitle(), title);
    EXPECT_TRUE(document->IsDirty());
    copies << arguments[1];
    // Closes the label but not its copy: the loop below expects all three copies to outlive their
    // documents.
    application->GetDocManager()->DeleteDoc(document);
  }
  for (const QString& copy : copies)
    EXPECT_TRUE(QFile::exists(copy));
  // Ends the application early to see the copies removed with it; TearDown copes with the empty
  // pointer.
  application.reset();
  for (const QString& copy : copies)
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(AppMenuCommands, WithoutAMailProgramSendingIsReportedAndThenDisabled) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("empty")));
  // An empty folder as PATH means that no xdg-email can be found. The command is still offered at
  // first and is disabled only after a send has failed.
  setenv("PATH", QFile::encodeName(dir.filePath("empty")).constData(), 1);
  ASSERT_NE(openLabel("shelf.lbl"), nullptr);
  EXPECT_TRUE(enabled(voraApp::kFileSendCommand));
  application->EvCommand(voraApp::kFileSendCommand);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, voraApp::kNoMailProgram);
  EXPECT_FALSE(enabled(voraApp::kFileSendCommand));
  EXPECT_FALSE(QDir(dir.filePath("state/mail")).exists());
}

// xdg-email is there but the desktop has no program for e-mail: its complaint becomes the detail
// of the one report, and the label is still there to send once a mail program is set up.
TEST_F(AppMenuCommands, ADesktopWithoutAMailProgramIsReportedWithXdgEmailsReason) {
  ASSERT_TRUE(QDir().mkpath(dir.filePath("bin")));
  // The complaint goes to the error output and the exit status is not zero, so the start succeeds
  // and the failure shows only when the script ends.
  WriteStandInScript(dir.filePath("bin/xdg-email"),
                     "echo \"xdg-email: no method available for opening 'mailto:'\" >&2\nexit 3\n");
  setenv("PATH", QFile::encodeName(dir.filePath("bin")).constData(), 1);
  voraDocument* document = openLabel("shelf.lbl");
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(application->EvCommand(voraApp::kFileSendCommand));
  // The report comes after the command has returned, so the event loop has to run until it
  // arrives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !reports.empty(); }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, voraApp::kNoMailProgram);
  EXPECT_TRUE(reports[0].message.contains("mail program")) << reports[0].message.toStdString();
  EXPECT_TRUE(reports[0].details.contains("no method available for opening")) << reports[0].details.toStdString();
  EXPECT_EQ(document->GetDocPath(), dir.filePath("shelf.lbl"));
  // Unlike a program that cannot be found, one that ran and failed leaves the command enabled.
  EXPECT_TRUE(enabled(voraApp::kFileSendCommand));
}

TEST_F(AppMenuCommands, TheBatchConverterBesideTheProgramIsStartedOnItsOwn) {
  setenv("TANDREL_PROGRAM_DIR", QFile::encodeName(dir.path()).constData(), 1);
  // The folder has no converter yet. The same question asked again after the script is written
  // gives true, so the answer is not kept from the first time.
  EXPECT_FALSE(enabled(voraApp::kBatchImportCommand));
  // $# is the number of arguments, so "started 0" shows that the converter gets none, not even the
  // open label.
  WriteStandInScript(dir.filePath("brannic5"), "echo \"started $#\" > \"" + QFile::encodeName(dir.filePath("batch.txt")) + "\"\n");
  EXPECT_TRUE(enabled(voraApp::kBatchImportCommand));
  EXPECT_TRUE(application->EvCommand(voraApp::kBatchImportCommand));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ScriptOutput(dir.filePath("batch.txt")).isEmpty(); }, kOutsideWaitMs));
  EXPECT_EQ(ScriptOutput(dir.filePath("batch.txt")), "started 0\n");
}

TEST_F(AppMenuCommands, TheCheckDigitDialogWaitsWhileAPrintHoldsTheApplication) {
  EXPECT_TRUE(enabled(voraApp::kAlgosCommand));
  application->BeginBusy();
  EXPECT_FALSE(enabled(voraApp::kAlgosCommand));
  application->EndBusy();
}

TEST_F(AppMenuCommands, StockManagementOpensTheWindowOrReportsTheServersError) {
  EnvironmentSetting dataHome("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
  int windows = 0;
  // The comma expression counts the call and returns 0. The lambda refers to a local variable,
  // which is why the window function is taken away again at the end of the test.
  StockManagerServer::SetManageWindow([&windows](HWND, StockManagerServer&) { return ++windows, 0; });
  application->EvCommand(voraApp::kManageStocksCommand);
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(reports.empty());
  // Lets go of the running server, so that the next command has to start one with the changed data
  // folder.
  ReleaseStockManager();
  // A folder where the stock database belongs: the server cannot start.
  const QString database = dir.filePath("broken/Quendal/Corvane/5.0/stocks.sqlite");
  // Creates a directory with the database's own file name, which cannot be opened as a database
  // file.
  ASSERT_TRUE(QDir().mkpath(database));
  dataHome.Set(QFile::encodeName(dir.filePath("broken")));
  application->EvCommand(voraApp::kManageStocksCommand);
  EXPECT_EQ(windows, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, StockManagerServer::kErrorDatabase);
  EXPECT_TRUE(reports[0].details.contains(database)) << reports[0].details.toStdString();
  EXPECT_EQ(IStockManager, nullptr);
  StockManagerServer::SetManageWindow({});
}

TEST_F(AppMenuCommands, TheHelpMenuCarriesTheProductNameOnceAndTheUpgradeItemWhenAllThreeAreSet) {
  TModule module;
  module.LoadText("menu 1\t&Help=>2\nmenu 2\t&Help on the web=185|-|&About=2009\n");
  // One case with all three settings, then three that each lack one of them, so every condition is
  // seen to matter by itself.
  const struct {
    bool oem;
    const char* text;
    const char* link;
    bool upgrade;
  } cases[] = {{true, "Upgrade", "https://example.com/up", true},
               {false, "Upgrade", "https://example.com/up", false},
               {true, "", "https://example.com/up", false},
               {true, "Upgrade", "", false}};
  for (const auto& c : cases) {
    DeskTop.bOEM = c.oem;
    DeskTop.sOEMUpgradeText = c.text;
    DeskTop.sOEMUpgradeURLLink = c.link;
    QObject target;
    VoraMenuBar bar(module, 1, &target, {});
    application->PreProcessMenu(bar);
    // The second pass over the same menu must add nothing: neither the product name nor the
    // upgrade item may appear twice.
    application->PreProcessMenu(bar);
    QStringList items;
    for (QAction* action : bar.actions().last()->menu()->actions())
      items << (action->isSeparator() ? "-" : action->text() + "=" + action->data().toString());
    QStringList expected{"Corvane &Help on the web=185", "-", "&About=2009"};
    // Position 2 is behind the separator: the web item, "-", the upgrade item, then About.
    if (c.upgrade)
      expected.insert(2, "Upgrade=31950");
    EXPECT_EQ(items, expected) << c.text << " " << c.link;
  }
  // DeskTop is global and outlives the test, so later tests would otherwise see the last case's
  // values.
  DeskTop.bOEM = false;
  DeskTop.sOEMUpgradeText.clear();
  DeskTop.sOEMUpgradeURLLink.clear();
}

// Only a web address is opened.
TEST_F(AppMenuCommands, TheUpgradeLinkOpensOnlyWebAddresses) {
  UpgradeLinkRecorder recorder;
  // file and mailto get the recorder too: if such a link were opened, it would be recorded and
  // fail the comparison instead of starting a program on the desktop.
  for (const char* scheme : {"https", "http", "file", "mailto"})
    QDesktopServices::setUrlHandler(scheme, &recorder, "open");
  // The last two are a plain path without a scheme and a web scheme without a host; neither may be
  // opened.
  for (const char* link : {"https://example.com/up", "http://example.com/up", "file:///etc/passwd", "mailto:a@b.c",
                           "/usr/bin/xterm", "https://"}) {
    DeskTop.sOEMUpgradeURLLink = link;
    application->EvCommand(voraApp::kUpgradeLinkCommand);
  }
  EXPECT_EQ(recorder.opened, (QStringList{"https://example.com/up", "http://example.com/up"}));
  // The recorder is a local object, so the handlers are removed before it is destroyed.
  for (const char* scheme : {"https", "http", "file", "mailto"})
    QDesktopServices::unsetUrlHandler(scheme);
  DeskTop.sOEMUpgradeURLLink.clear();
}

// The labels picked in the templates folder open as new, changed, untitled labels; the labels
// folder is what it was before, for the template and the preferences.
TEST_F(AppMenuCommands, NewLabelsFromTemplatesAreUntitledAndChanged) {
  QStringList templates;
  for (const char* name : {"a.lbl", "b.lbl", "c.lbl"}) {
    openLabel(name);
    templates << dir.filePath(name);
  }
  voraDocManager& manager = *application->GetDocManager();
  // openLabel leaves its three documents open; they are closed here so that the count of three
  // below is of the new labels alone.
  while (!manager.GetDocuments().empty())
    manager.DeleteDoc(manager.GetDocuments().front().get());
  const QString before = DeskTop.sTemplatesDir;
  const QString labels = DeskTop.sLabelsDir;
  DeskTop.sTemplatesDir = dir.path();
  // Differs from the templates folder, so that a command that left the template or the preferences
  // pointing there would be noticed.
  DeskTop.sLabelsDir = dir.filePath("labels");
  ScriptedFileDialog fileDialog;
  // The single scripted answer picks all three files at once, so one dialog has to yield three
  // documents.
  fileDialog.choices.push_back({templates, 0});
  application->EvCommand(voraApp::kNewFromTemplateCommand);
  ASSERT_EQ(fileDialog.plans.size(), 1u);
  EXPECT_EQ(fileDialog.plans[0].folder, dir.path());
  ASSERT_EQ(manager.GetDocuments().size(), 3u);
  for (const auto& document : manager.GetDocuments()) {
    EXPECT_TRUE(document->GetDocPath().isEmpty());
    EXPECT_TRUE(document->IsDirty());
  }
  EXPECT_EQ(application->GetLabelTemplate()->GetDirectory(), dir.filePath("labels"));
  EXPECT_EQ(DeskTop.sLabelsDir, dir.filePath("labels"));
  // Opening the templates must not leave the manager in read-only mode, which would affect the
  // next label opened.
  EXPECT_FALSE(manager.IsReadOnlyOpen());
  DeskTop.sTemplatesDir = before;
  DeskTop.sLabelsDir = labels;
}

// The views' part is the main window's (TVoraFrameTest).
TEST_F(AppMenuCommands, ClearingThePrinterCacheEmptiesTheFontCache) {
  // An entry is put in first, as an empty cache would pass the final check without the command
  // doing anything.
  FontCache.Add(std::make_unique<TFCInfo>(QStringLiteral("Label printer")));
  ASSERT_GT(FontCache.Count(), 0);
  EXPECT_TRUE(application->EvCommand(voraApp::kClearPrinterCacheCommand));
  EXPECT_EQ(FontCache.Count(), 0);
}

TEST(voraAppVersion, GivesItsPartsOrTheWholeVersion) {
  // 1 to 4 select one part of 5.4.1.6940, so 3 gives "1"; 0 and 9, outside that range, give the
  // whole text.
  const std::pair<int, const char*> cases[] = {{1, "5"}, {2, "4"}, {3, "1"}, {4, "6940"}, {0, "5.4.1.6940"}, {9, "5.4.1.6940"}};
  for (const auto& [kind, text] : cases)
    EXPECT_EQ(voraApp::GetVersion(kind), text) << kind;
}

}  // namespace

#include "AppMenuCommandsTest.moc"
