// The printer a label prints on in the assembled program: without a print server's default,
// File > New offers the plain 203-dpi label printer first; a label whose office printer is
// removed while the program runs is never moved to another printer unasked.
#include "journeys/PrintedJourney.h"
#include "journeys/SelectPrinterQuestion.h"

#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"
#include "printer/TVoraPrinter.h"
#include "support/PrivateCups.h"

#include <QScopeGuard>

namespace journeys {
namespace {

class PrinterChoice : public PrintedJourney {
protected:
  static QString boundPrinter() { return activeLabel()->GetPrinter().GetSetup().GetDeviceName(); }
};

TEST_F(PrinterChoice, ANewLabelStartsOnThePlainLabelPrinter) {
  if (!Spooler::DefaultPrinter().isEmpty() && !Spooler::DefaultPrinter().startsWith(QLatin1String("Tandrel ")))
    GTEST_SKIP() << "the print server names its own default: " << Spooler::DefaultPrinter().toStdString();
  auto offered = std::make_shared<QString>();
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [offered](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    auto* printers = qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPrinterList));
    ASSERT_NE(printers, nullptr);
    *offered = printers->currentText();
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(offered->toStdString(), kPrinter);
}

// A label on the private CUPS server's PDF queue, the queue removed while it is open: the program
// says the printer is gone and asks which printer takes its place; Cancel keeps the label on its
// printer. Its print asks again and prints on the label printer chosen there, and nothing reaches
// the removed queue.
TEST_F(PrinterChoice, AQueueRemovedWhileTheLabelIsOpenIsReplacedOnlyByTheUsersChoice) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  REQUIRE_TOOL("zbarimg");
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  const privatecups::CasePdfs pdfs;
  // The program asks the server libcups finds, now the private one; it watches the printers often
  // and reacts soon, so that the test need not wait for its usual intervals.
  const auto office = std::make_shared<CupsPrinters>();
  Spooler::addSource(office);
  app().GetPrintClient()->SetDeviceTimerDelay(100);
  app().WatchPrinterList(100);
  const auto restore = qScopeGuard([&] {
    Spooler::removeSource(office);
    app().GetPrintClient()->SetDeviceTimerDelay(voraClient::kDeviceTimerDelay);
    app().WatchPrinterList();
  });

  UserSteps user;
  const QByteArray queue = privatecups::kPrinter.toLatin1();
  newLabelOn(user, queue.constData());
  fixedBarcode(user, TLPoint(1000, 1000), "Code 128", QStringLiteral("GONE-1"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(boundPrinter(), privatecups::kPrinter);

  ASSERT_TRUE(privatecups::Lpadmin(cups.socket(), {QStringLiteral("-x"), privatecups::kPrinter}, &error))
      << error.toStdString();
  auto noticed = std::make_shared<QString>();
  answerSelectPrinter(user, QStringLiteral("the question the removal brings"), noticed, QString());
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(noticed->contains(privatecups::kPrinter) && noticed->contains(QStringLiteral("not installed")))
      << noticed->toStdString();
  EXPECT_EQ(boundPrinter(), privatecups::kPrinter) << "Cancel keeps the label's printer";

  newPages();
  // The job goes under the case's own title, as an automation client names the next print.
  PrintJobName = pdfs.title();
  auto asked = std::make_shared<QString>();
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"),
                                 [](QuickPrintDialogForm& dialog) { QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton); });
  answerSelectPrinter(user, QStringLiteral("the question the print brings"), asked, QLatin1String(kPrinter));
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"),
                                 [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(asked->contains(privatecups::kPrinter)) << asked->toStdString();
  EXPECT_EQ(boundPrinter(), QLatin1String(kPrinter));
  EXPECT_EQ(printedSymbols(), QStringLiteral("GONE-1"));
  EXPECT_EQ(pdfs.present(), QStringList());
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
