// Help in the assembled program: Help > Contents, Help > Using help and F1 in the main window show
// the contents of the help shipped with the program in its help window; F1 and the Help button of
// each wizard show that wizard's page, and a topic without a page of its own shows the contents.
#include "journeys/ClosingSteps.h"
#include "journeys/PrintedJourney.h"

#include "core/HelpUtilities.h"
#include "database/TDBWizardModel.h"
#include "dialogs/TOpenWizard.h"
#include "functions/TEanWizardModel.h"
#include "platform/ShippedData.h"
#include "printing/ui/TSimulateDialog.h"
#include "shell/ui/HelpWindow.h"
#include "wizards/TBarcodeWizardModel.h"
#include "wizards/TEllipseWizardModel.h"
#include "wizards/TRectWizardModel.h"
#include "wizards/TTextWizardModel.h"

#include <QFileInfo>
#include <QTextBrowser>

namespace journeys {
namespace {

constexpr const char* kContentsTitle = "tandrel help";

// The page the help window shows: its file and its title, which each page repeats as its heading.
struct ShownPage {
  QString file;
  QString title;
  bool headed = false;
};

ShownPage shownPage() {
  HelpWindow* help = HelpWindowViewer::Shown();
  if (!help || !help->isVisible())
    return {};
  const QTextBrowser& browser = help->Browser();
  const QString title = browser.documentTitle();
  const QString text = browser.toPlainText();
  return {QFileInfo(browser.source().toLocalFile()).fileName(), title,
          !title.isEmpty() && text.section(QLatin1Char('\n'), 0, 3).contains(title)};
}

void expectPage(const QString& file, const QString& title) {
  const ShownPage page = shownPage();
  EXPECT_EQ(page.file, file);
  EXPECT_EQ(page.title, title);
  EXPECT_TRUE(page.headed) << "the page shows no heading " << title.toStdString();
}

class Help : public PrintedJourney {
protected:
  // A row that failed closes what it opened: its help window, and its label with its changes (the
  // steps closed its windows already), so that the next row starts from the main window alone.
  void TearDown() override {
    CallHelp(0, HELP_QUIT, 0);
    UserSteps user;
    closeEveryLabelDiscarding(user);
    PrintedJourney::TearDown();
  }
  // The new label, changed by the wizard's object or database, closed without saving.
  static void closeLabelUnsaved(UserSteps& user) {
    user.At(*frame(), QStringLiteral("File > Close"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    answerBox(user, QMessageBox::No);
    user.When(QStringLiteral("no design window"), [] { return activeView() ? nullptr : frame(); }, [](QWidget&) {});
  }
};

TEST_F(Help, TheMenuAndF1ShowTheShippedContents) {
  ASSERT_EQ(HtmlHelpFileName, ShippedData::folder() + QStringLiteral("/help/qorveleng.help"));
  for (const int command : {voraApp::kHelpContentsCommand, voraApp::kHelpUsingCommand, 0}) {
    CallHelp(0, HELP_QUIT, 0);
    UserSteps user;
    user.At(*frame(), QStringLiteral("Help command %1").arg(command), [command](QWidget& window) {
      if (command)
        chooseMenuItem(command);
      else
        QTest::keyClick(&window, Qt::Key_F1);
    });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
    SCOPED_TRACE(command);
    expectPage(QStringLiteral("index.html"), QLatin1String(kContentsTitle));
  }
}

// The label set-up wizard has no topic of its own: its Help button and F1 show the contents.
TEST_F(Help, ALabelWizardsHelpButtonAndF1ShowTheContents) {
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    click(wizard.HelpButton());
    expectPage(QStringLiteral("index.html"), QLatin1String(kContentsTitle));
    CallHelp(0, HELP_QUIT, 0);
    QTest::keyClick(&wizard, Qt::Key_F1);
    expectPage(QStringLiteral("index.html"), QLatin1String(kContentsTitle));
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeView(), nullptr);
}

// A wizard reached as a user reaches it on a new label, and its help asked for by F1 or its Help
// button.
struct WizardHelp {
  const char* name;
  const char* window;
  int topic;
  const char* title;
  bool f1;
  std::function<void(UserSteps&)> open;
  friend void PrintTo(const WizardHelp& row, std::ostream* out) { *out << row.name; }
};

class WizardHelpPage : public Help, public ::testing::WithParamInterface<WizardHelp> {};

TEST_P(WizardHelpPage, ShowsTheWizardsTopic) {
  const WizardHelp& row = GetParam();
  forgetNewObjectDefaults();
  UserSteps user;
  newLabel(user);
  row.open(user);
  user.In(row.window, [&row](QWidget& window) {
    auto& wizard = static_cast<TWizzard&>(window);
    if (row.f1)
      QTest::keyClick(&wizard, Qt::Key_F1);
    else
      click(wizard.HelpButton());
    expectPage(QStringLiteral("%1.html").arg(row.topic), QLatin1String(row.title));
    // The help window belongs to the wizard, so that the wizard's modality does not block it.
    HelpWindow* help = HelpWindowViewer::Shown();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), &window);
    click(wizard.CancelButton());
  });
  // Cancel in the GS1-128 wizard cancels the barcode wizard that opened it too: the next step waits
  // for no wizard at all (a step that waited for the barcode wizard found it only when a look of
  // the steps fell between the two closes).
  closeLabelUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

void drawShapeAndOpenIt(UserSteps& user, int tool) {
  AssembledProgram::chooseTool(user, tool);
  AssembledProgram::dragOnLabel(user, TLPoint(1000, 1000), TLPoint(2500, 2000));
  user.At(*AssembledProgram::frame(), QStringLiteral("Object > Properties"), [](QWidget&) { AssembledProgram::chooseMenuItem(voraView::CmObjectEditId); });
}

INSTANTIATE_TEST_SUITE_P(
    Wizards, WizardHelpPage,
    ::testing::Values(
        WizardHelp{"TextByF1", "TTextWizard", TTextWizardModel::kHelpTopic, "Text wizard", true,
                   [](UserSteps& user) { PrintedJourney::place(user, voraView::CmObjectTextId, TLPoint(1000, 1000)); }},
        WizardHelp{"BarcodeByHelp", "TBarcodeWizard", TBarcodeWizardModel::kHelpTopic, "Barcode wizard", false,
                   [](UserSteps& user) { PrintedJourney::place(user, voraView::CmObjectBarcodeId, TLPoint(1000, 1000)); }},
        WizardHelp{"Gs1ByF1", "TEanWizzard", TEanWizardModel::kHelpTopic, "GS1-128 wizard", true,
                   [](UserSteps& user) {
                     PrintedJourney::newBarcode(user, TLPoint(1000, 1000), "SSCC-18");
                     user.In("TBarcodeWizard", [](QWidget& window) {
                       AssembledProgram::click(static_cast<TWizzard&>(window).NextButton());
                     });
                   }},
        WizardHelp{"RectangleByHelp", "TRectWizard", TRectWizardModel::kHelpTopic, "Rectangle wizard", false,
                   [](UserSteps& user) { drawShapeAndOpenIt(user, voraView::CmObjectBoxId); }},
        WizardHelp{"EllipseByF1", "TEllipseWizard", TEllipseWizardModel::kHelpTopic, "Ellipse wizard", true,
                   [](UserSteps& user) { drawShapeAndOpenIt(user, voraView::CmObjectEllipseId); }},
        WizardHelp{"DatabaseByHelp", "TDBWizzard", TDBWizardModel::kHelpTopic, "Database wizard", false,
                   [](UserSteps& user) {
                     user.At(*AssembledProgram::frame(), QStringLiteral("Database > Database wizard"),
                             [](QWidget&) { AssembledProgram::chooseMenuItem(voraView::CmDatabaseEditId); });
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The topics of windows a journey does not open here (the start-up wizard shows before the main
// window takes commands; the simulation's step window between two printed pages), and a topic no
// page has, which shows the contents.
struct TopicPage {
  const char* name;
  quintptr topic;
  const char* file;
  const char* title;
};

class TopicHelpPage : public Help, public ::testing::WithParamInterface<TopicPage> {};

TEST_P(TopicHelpPage, ShowsItsPage) {
  EXPECT_TRUE(CallHelp(0, HELP_CONTEXT, GetParam().topic));
  expectPage(QLatin1String(GetParam().file), QLatin1String(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(
    Topics, TopicHelpPage,
    ::testing::Values(TopicPage{"StartUpWizard", TOpenWizard::kHelpTopic, "62.html", "Start-up wizard"},
                      TopicPage{"Simulation", TSimulateDialog::kHelpTopic, "24340.html", "Print preview and simulation"},
                      TopicPage{"NoPageOfItsOwn", 4711, "index.html", kContentsTitle}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
