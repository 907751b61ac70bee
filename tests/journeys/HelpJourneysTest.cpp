// Help in the assembled program: Help > Contents, Help > Using help, F1 in the main window and a
// wizard's Help button and F1 each open a page of the help shipped with the program in the
// desktop's browser (here a recorder of the pages the browser is asked to open).
#include "journeys/AssembledProgram.h"

#include "core/HelpUtilities.h"
#include "platform/ShippedData.h"

#include <QDesktopServices>
#include <QUrl>

namespace journeys {
namespace {

// Records the pages the desktop's browser is asked to open.
class BrowserRecorder : public QObject {
  Q_OBJECT
public:
  BrowserRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~BrowserRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList opened;
public slots:
  void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class Help : public AssembledProgram {
protected:
  static QString contents() {
    return ShippedData::folder() + QStringLiteral("/help/qorveleng.help/index.html");
  }
  BrowserRecorder browser;
};

TEST_F(Help, TheMenuAndF1OpenTheShippedContents) {
  UserSteps user;
  user.At(*frame(), QStringLiteral("Help > Contents"), [](QWidget&) { chooseMenuItem(voraApp::kHelpContentsCommand); });
  user.At(*frame(), QStringLiteral("Help > Using help"), [](QWidget&) { chooseMenuItem(voraApp::kHelpUsingCommand); });
  user.At(*frame(), QStringLiteral("F1"), [](QWidget& window) { QTest::keyClick(&window, Qt::Key_F1); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(browser.opened, QStringList({contents(), contents(), contents()}));
  ASSERT_TRUE(QFileInfo(contents()).isFile());
}

// A topic without a page of its own shows the contents.
TEST_F(Help, AWizardsHelpButtonAndF1OpenItsPage) {
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [this](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    click(wizard.HelpButton());
    QTest::keyClick(&wizard, Qt::Key_F1);
    EXPECT_EQ(browser.opened, QStringList({contents(), contents()}));
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeView(), nullptr);
}

}  // namespace
}  // namespace journeys

#include "HelpJourneysTest.moc"
