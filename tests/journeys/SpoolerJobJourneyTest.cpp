// A print from the window to a CUPS queue does not wait for the spooler: the window is back in the
// user's hands while the queue still holds the job, and the status bar tells the job's end when it
// comes: printed once the queue prints it, or cancelled, after it first told that the job had not
// printed yet on the stopped queue, and why the queue was stopped.
#include "journeys/OfficeQueueJourney.h"

#include "core/TDeskTop.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"

#include <QScopeGuard>

namespace journeys {
namespace {

class SpoolerJobs : public OfficeQueueJourney {
protected:
  void SetUp() override {
    OfficeQueueJourney::SetUp();
    REQUIRE_TOOL("zbarimg");
  }
  void TearDown() override {
    DeskTop.nSpoolerJobWait = CupsPrinters::kJobWaitMs;
    OfficeQueueJourney::TearDown();
  }

  // Runs the CUPS command (cupsenable, cancel, ...) on the private server.
  void spoolerCommand(const char* program, const QStringList& arguments) {
    QProcess command;
    command.setProcessChannelMode(QProcess::MergedChannels);
    command.start(QLatin1String(program), QStringList{QStringLiteral("-h"), cups.socket()} + arguments);
    ASSERT_TRUE(command.waitForFinished(30000) && command.exitCode() == 0) << command.readAll().toStdString();
  }

  static QString notice() { return frame()->GetStatusBarWindow().PaneText(TVoraStatusBar::PaneInfo); }

  // What the print dialog, shown again once the print has returned, sees: the jobs the queue
  // holds and the status bar's message area.
  struct Seen {
    int held = -1;
    QString notice;
  };
  // File > Print of one label, Print, and Close once the dialog is back.
  static void printWhileTheQueueHoldsIt(UserSteps& user, std::shared_ptr<Seen> seen) {
    user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                   [](QuickPrintDialogForm& dialog) { QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton); });
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"), [seen](QuickPrintDialogForm& dialog) {
      *seen = {privatecups::ActiveJobs(), notice()};
      clickButtonText(dialog, "Close");
    });
  }

  // Goes on once the status bar's message area holds the text.
  static void noticeSaying(UserSteps& user, const QString& text) {
    user.When(QStringLiteral("the status bar saying \"%1\"").arg(text),
              [text]() -> QWidget* { return notice().contains(text) ? frame() : nullptr; }, [](QWidget&) {});
  }
};

TEST_F(SpoolerJobs, TheWindowIsTheUsersWhileTheQueueHoldsTheJobAndTheStatusBarTellsItsEnd) {
  spoolerCommand("/usr/sbin/cupsdisable", {privatecups::kPrinter});
  // A window that waited for the spooler as long as a job file may would not come back within the
  // steps' patience.
  DeskTop.nSpoolerJobWait = 3600000;
  UserSteps user;
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  newLabelOn(user, queue.constData());
  fixedBarcode(user, TLPoint(1000, 1000), "Code 128", QStringLiteral("SPOOLED-1"));
  auto seen = std::make_shared<Seen>();
  // The job goes under the case's own title, as an automation client names the next print.
  PrintJobName = pdfs.title(QStringLiteral("printed"));
  printWhileTheQueueHoldsIt(user, seen);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(seen->held, 1) << "the queue holds the job while the window is the user's";
  EXPECT_FALSE(seen->notice.startsWith(QLatin1String("Job "))) << seen->notice.toStdString();

  spoolerCommand("/usr/sbin/cupsenable", {privatecups::kPrinter});
  noticeSaying(user, QStringLiteral("printed on %1.").arg(privatecups::kPrinter));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^Job \\d+ printed on TandrelPDF\\.$")).match(notice()).hasMatch())
      << notice().toStdString();
  const QString printed = pdfs.printed(QStringLiteral("printed"));
  QStringList read;
  for (const QString& page : printedpages::PdfPages(printed, cups.root() + QStringLiteral("/page")))
    read << printedpages::Symbols(page);
  EXPECT_EQ(read, QStringList{QStringLiteral("SPOOLED-1")}) << printed.toStdString();

  // A job still held after the operator's bound is told as not printed yet, naming the stopped
  // queue and the reason it was stopped for; cancelled then, the status bar says so.
  spoolerCommand("/usr/sbin/cupsdisable", {QStringLiteral("-r"), QStringLiteral("paper out"), privatecups::kPrinter});
  DeskTop.nSpoolerJobWait = 0;
  PrintJobName = pdfs.title(QStringLiteral("cancelled"));
  printWhileTheQueueHoldsIt(user, seen);
  noticeSaying(user, QStringLiteral("has not printed yet: the queue %1 is stopped (paper out).").arg(privatecups::kPrinter));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(seen->held, 1);
  spoolerCommand("/usr/bin/cancel", {QStringLiteral("-a"), privatecups::kPrinter});
  noticeSaying(user, QStringLiteral("The spooler cancelled job"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  spoolerCommand("/usr/sbin/cupsenable", {privatecups::kPrinter});
}

}  // namespace
}  // namespace journeys
