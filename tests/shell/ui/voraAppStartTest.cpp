// The application's start and end (voraAppStart.cpp) over the real main window on Qt's offscreen
// platform: the steps of InitMainWindow in the run log with and without the splash, the stored
// placement and show command, the language module, the documents of the command line, and closing
// refused while a print holds the program.
#include "shell/voraApp.h"

#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "dialogs/TOpenWizard.h"
#include "dialogs/ui/TOpenWizardWindow.h"
#include "platform/MessageBox.h"
#include "platform/ShippedData.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "outside/bars/ToolbarLibrary.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/AppMainWindow.h"
#include "shell/MainWindowPlacement.h"
#include "shell/TVoraBars.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/PostedCommands.h"
#include "support/RegistrySandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

class AppStart : public RegistrySandbox, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    LogFileName = sandbox.filePath("VORARUN.LOG");
    application = std::make_unique<voraApp>();
  }
  void TearDown() override {
    application.reset();
    VoraBars.CloseBars();
    voraApp::Args.clear();
    DeskTop.bSilent = DeskTop.bAutomation = false;
    LogFileName.clear();
    FreeResourceModule();
    RegistrySandbox::TearDown();
  }
  QWidget* window() const { return application->GetMainWindow() ? &application->GetMainWindow()->Window() : nullptr; }
  void store(const char* name, int value) {
    key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\MainWindow")
        .setValue(name, RegistryValue::fromDWord(static_cast<quint32>(value)));
  }
  // The run-log entries without their time stamps.
  QStringList logEntries() const {
    QFile log(LogFileName);
    QStringList entries;
    if (log.open(QIODevice::ReadOnly))
      for (const QByteArray& line : log.readAll().split('\n'))
        if (const qsizetype at = line.indexOf("* "); at >= 0)
          entries << QString::fromLatin1(line.mid(at + 2)).trimmed();
    return entries;
  }

  std::unique_ptr<voraApp> application;
};

TEST_F(AppStart, WithoutArgumentsTheSplashShowsAndTheStepsAreLoggedInOrder) {
  voraApp::Args = {"tandrel"};
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(application->GetSplash(), nullptr) << "the splash goes when the window is made";
  // Other parts log between the steps; the steps keep their order.
  const QStringList entries = logEntries();
  qsizetype at = 0;
  for (const QString& step :
       QStringList{"..InitInstance BEGIN", "...InitMainWindow BEGIN", "....Splash Created", "....StartupInfo set",
                         "....LabelDir & StockDir Set", "....Frame Created", "....ResourceModule Got",
                         "....VPrinter Initialized", "....Icons Set", "....StatusBar Created",
                         "....StatusBar Initialized", "....MainWindow Set", "....Getting global formats",
                         "....Splash destroyed", "...InitMainWindow END", "...MainWindow Created",
                         "..InitInstance END"}) {
    at = entries.indexOf(step, at);
    EXPECT_GE(at, 0) << qPrintable(step);
  }
}

TEST_F(AppStart, ALabelArgumentOrSilenceShowsNoSplash) {
  for (const bool silent : {false, true}) {
    DeskTop.bSilent = silent;
    application.reset();
    application = std::make_unique<voraApp>(silent ? QStringList{"tandrel"} : QStringList{"tandrel", "a.lbl"});
    QFile::remove(LogFileName);
    application->InitMainWindow();
    EXPECT_FALSE(logEntries().contains("....Splash Created")) << silent;
    EXPECT_EQ(application->GetShowCommand(), silent ? MainWindowPlacement::Minimised : MainWindowPlacement::Normal);
  }
}

// The module the preferences name is loaded as named; a missing one stops the start with its box.
TEST_F(AppStart, AMissingLanguageModuleStopsTheStartWithItsBox) {
  QStringList shown;
  SetMessageBoxHandler([&shown](HWND, const QString& text, const QString& caption, unsigned) {
    shown << caption + "|" + text;
    return IDOK;
  });
  DeskTop.sLanguageModule = QStringLiteral("MISSING.DLL");
  application->InitInstance();
  SetMessageBoxHandler({});
  DeskTop.sLanguageModule = QStringLiteral("LANGMOD32.DLL");
  EXPECT_TRUE(application->IsStopped());
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(shown, QStringList{"|Error loading language resources!"});
  EXPECT_EQ(application->Run(true), 0);
}

TEST_F(AppStart, AStoredPlacementIsCorrectedAndTheWindowOpensThere) {
  store("Left", -10);
  store("Right", 20);
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->pos().x(), 0);
  // 800 wide inside its frame, where the screen has the room.
  const int frameWidth = window()->frameGeometry().width() - window()->width();
  EXPECT_EQ(window()->width(), std::min(800, window()->screen()->availableGeometry().width() - frameWidth));
  EXPECT_TRUE(window()->isVisible());
}

// Whatever the size of the screen the tests run on.
TEST_F(AppStart, WithNothingStoredTheWindowOpensOnMostOfTheScreenInItsMiddle) {
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  const QRect available = window()->screen()->availableGeometry();
  const QRect opened = window()->frameGeometry();
  EXPECT_TRUE(available.contains(opened)) << opened.width() << "x" << opened.height();
  EXPECT_GE(opened.width() * 4, available.width() * 3);
  EXPECT_GE(opened.height() * 4, available.height() * 3);
  EXPECT_GT(opened.left(), available.left()) << "centred, not in the corner";
  EXPECT_LE(std::abs(opened.center().x() - available.center().x()), 1);
  EXPECT_LE(std::abs(opened.center().y() - available.center().y()), 1);
}

TEST_F(AppStart, AStoredPlacementLargerThanTheScreenIsBroughtInsideIt) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  store("Left", available.left() + 100);
  store("Top", available.top() + 50);
  store("Right", available.right() + 1000);
  store("Bottom", available.bottom() + 800);
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(window()->frameGeometry(), available);
}

TEST_F(AppStart, AStoredShowCommandThreeOpensMaximisedAndClosingKeepsIt) {
  store("CmdShow", 3);
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->isMaximized());
  EXPECT_TRUE(window()->close());
  EXPECT_EQ(MainWindowPlacement::ReadShowCommand(), MainWindowPlacement::Maximised);
}

TEST_F(AppStart, SilentRunsNeitherReadNorWriteThePlacement) {
  store("CmdShow", 3);
  DeskTop.bSilent = true;
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  EXPECT_FALSE(window()->isMaximized());
  store("Left", 77);
  EXPECT_TRUE(application->CanClose());
  EXPECT_EQ(MainWindowPlacement::ReadRect().left(), 77);
}

TEST_F(AppStart, ClosingIsRefusedWhileAPrintHoldsTheProgram) {
  application->InitInstance();
  ASSERT_NE(window(), nullptr);
  application->BeginBusy();
  EXPECT_FALSE(window()->close());
  EXPECT_TRUE(window()->isVisible());
  application->EndBusy();
  EXPECT_TRUE(window()->close());
}

TEST_F(AppStart, TheCommandLineOpensItsLabelsOnceEach) {
  const QString path = sandbox.filePath("box.lbl");
  {
    voraDocument document;
    document.SetDocPath(path);
    document.InitDoc();
    TLabel& label = *document.GetLabel();
    label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 2000, 1000, false, false, false));
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true));
  }
  voraApp::Args = {"tandrel", path, "-x", sandbox.filePath("other.txt")};
  application->InitInstance();
  application->ProcessCommandLine();
  application->ProcessCommandLine();
  QApplication::processEvents();
  ASSERT_EQ(application->GetDocManager()->GetDocuments().size(), 1u);
  EXPECT_EQ(application->GetDocManager()->GetDocuments().front()->GetDocPath(), path);
  EXPECT_EQ(application->GetChildCount(), 1);
}

// "-p" before a label opens it and then posts the print command to the main window; a "-p" that
// ends the command line prints nothing. A label that cannot be opened prints nothing either: with
// "-p" the program ends with status 1, without it the program stays open for the user, who was
// shown the reason.
TEST_F(AppStart, APrintSwitchBeforeALabelPrintsItOnceOpened) {
  const QString sample = ShippedData::folder() + QStringLiteral("/labels/sample.lbl");
  const QString missing = sandbox.filePath("missing.lbl");
  struct Case {
    QStringList args;
    bool opens, prints, ends;
  };
  for (const Case& c : {Case{{"tandrel", "-p", sample}, true, true, false}, Case{{"tandrel", "/P", sample}, true, true, false},
                        Case{{"tandrel", sample, "-p"}, true, false, false}, Case{{"tandrel", sample}, true, false, false},
                        Case{{"tandrel", "/dde", "-p", missing}, false, false, true},
                        Case{{"tandrel", "/dde", missing}, false, false, false}}) {
    application.reset();
    VoraBars.CloseBars();
    reports.clear();
    application = std::make_unique<voraApp>(c.args);
    application->InitInstance();
    ASSERT_NE(window(), nullptr);
    QCoreApplication::removePostedEvents(window(), BarsMessage::EventType());
    PostedCommands posted(*window());
    // In the program's event loop, as the frame's command runs it: ending the run ends the loop.
    QTimer::singleShot(0, window(), [this] {
      application->ProcessCommandLine();
      if (!application->IsMainWindowClosed())
        QCoreApplication::exit(0);
    });
    QCoreApplication::exec();
    QCoreApplication::sendPostedEvents(window(), BarsMessage::EventType());
    const std::string line = c.args.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(application->GetChildCount(), c.opens ? 1 : 0) << line;
    if (!c.opens) {
      EXPECT_FALSE(reports.empty()) << line << ": the reason is shown";
    }
    EXPECT_EQ(posted.commands.contains(voraClient::CmFilePrintId), c.prints) << line;
    EXPECT_EQ(application->IsMainWindowClosed(), c.ends) << line;
    EXPECT_EQ(application->GetExitStatus(), c.ends ? 1 : 0) << line;
  }
}

// Once the command line is handled the frame is titled with the product name and its bars leave out
// the custom export (unless the OEM settings offer it) and command 748; a silent start hides nothing.
TEST_F(AppStart, TheCommandLineTitlesTheFrameAndHidesTheUnofferedCommands) {
  struct Case {
    bool silent;
    bool showCustomExport;
    bool hidesCustomExport;
    bool hides748;
  };
  for (const Case& c : {Case{false, false, true, true}, Case{false, true, false, true}, Case{true, false, false, false}}) {
    application.reset();
    VoraBars.CloseBars();
    ToolbarLibrary().CloseBars();
    DeskTop.bSilent = c.silent;
    DeskTop.bShowCustomExport = c.showCustomExport;
    application = std::make_unique<voraApp>(QStringList{"tandrel", "/dde"});
    ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
    application->InitInstance();
    ASSERT_NE(window(), nullptr);
    window()->setWindowTitle(QStringLiteral("untitled"));
    application->ProcessCommandLine();
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("Corvane"));
    EXPECT_EQ(ToolbarLibrary().IsHidden(voraApp::kCustomExportCommand), c.hidesCustomExport) << c.silent << c.showCustomExport;
    EXPECT_EQ(ToolbarLibrary().IsHidden(voraApp::kNeverShownCommand), c.hides748) << c.silent << c.showCustomExport;
  }
  DeskTop.bShowCustomExport = false;
}

// The start-up open wizard shows only with no label window open, without "/dde" and while
// "WizardUsage" does not hide it.
TEST_F(AppStart, TheStartWizardShowsOnlyWithoutALabelDdeOrItsUsageBit) {
  const QString sample = ShippedData::folder() + QStringLiteral("/labels/sample.lbl");
  struct Case {
    QStringList args;
    std::uint32_t usage;
    bool shown;
  };
  const std::uint32_t savedUsage = DeskTop.nWizardUsage;
  for (const Case& c : {Case{{"tandrel"}, 0, true}, Case{{"tandrel", "/dde"}, 0, false},
                        Case{{"tandrel"}, TOpenWizard::kWizardUsageBit, false}, Case{{"tandrel", sample}, 0, false}}) {
    application.reset();
    VoraBars.CloseBars();
    application = std::make_unique<voraApp>();
    voraApp::Args = c.args;
    DeskTop.nWizardUsage = c.usage;
    int shown = 0;
    TOpenWizard::SetRun([&shown](HWND, const std::function<void(const TOpenWizard&)>&) { ++shown; });
    application->InitInstance();
    application->ProcessCommandLine();
    EXPECT_EQ(shown, c.shown ? 1 : 0) << qPrintable(c.args.join(' ')) << " " << c.usage;
  }
  TOpenWizard::SetRun({});
  DeskTop.nWizardUsage = savedUsage;
}

// The wizard's window finished on its preset recent label opens that label; on a new label or on
// another label it posts the new-label or open command to the main window.
TEST_F(AppStart, TheStartWizardsChoiceOpensTheRecentLabelOrPostsItsCommand) {
  const QString sample = ShippedData::folder() + QStringLiteral("/labels/sample.lbl");
  TRegProfile recent("MRU", true);
  recent.WriteInt("Count", 1);
  recent.WriteString("MRU0", sample.toLocal8Bit().constData());
  const std::uint32_t savedUsage = DeskTop.nWizardUsage;
  DeskTop.nWizardUsage = 0;
  InstallOpenWizard();
  for (const auto choice : {TOpenWizard::RecentLabel, TOpenWizard::NewLabel, TOpenWizard::OtherLabel}) {
    application.reset();
    VoraBars.CloseBars();
    application = std::make_unique<voraApp>();
    voraApp::Args = {"tandrel"};
    application->InitInstance();
    ASSERT_NE(window(), nullptr);
    // The command line is handled below, not by the command the frame posted at its set-up.
    QCoreApplication::removePostedEvents(window(), BarsMessage::EventType());
    PostedCommands posted(*window());
    QTimer::singleShot(0, [choice] {
      auto* wizard = qobject_cast<TOpenWizardWindow*>(QApplication::activeModalWidget());
      ASSERT_NE(wizard, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
      // A radio button takes clicks on its mark and text only, not across its whole width.
      QRadioButton* button = wizard->ChoiceButton(choice);
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
      QTest::mouseClick(wizard->FinishButton(), Qt::LeftButton);
    });
    application->ProcessCommandLine();
    QApplication::processEvents();
    if (choice == TOpenWizard::RecentLabel) {
      ASSERT_EQ(application->GetDocManager()->GetDocuments().size(), 1u);
      EXPECT_EQ(application->GetDocManager()->GetDocuments().front()->GetDocPath(), sample);
      EXPECT_TRUE(posted.commands.isEmpty());
    } else {
      EXPECT_TRUE(application->GetDocManager()->GetDocuments().empty());
      const int command = choice == TOpenWizard::NewLabel ? TOpenWizard::kNewLabelCommand : TOpenWizard::kOtherLabelCommand;
      EXPECT_EQ(posted.commands, QList<int>{command});
    }
  }
  TOpenWizard::SetRun({});
  DeskTop.nWizardUsage = savedUsage;
}

}  // namespace
