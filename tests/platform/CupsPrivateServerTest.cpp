// Prints through a private CUPS server with Debian's PDF printer (support/PrivateCups.h).

#include "platform/CupsPrinters.h"
#include "platform/OfficePrinter.h"
#include "platform/TPrintDC.h"
#include "support/PrivateCups.h"
#include "support/SteppedClock.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace privatecups;

namespace {
class PrivateCups : public ::testing::Test {
protected:
  void SetUp() override {
    if (const QString reason = server_.Start(); !reason.isEmpty())
      NOT_AVAILABLE(reason);
  }
  void TearDown() override { Spooler::clearSources(); }

  Server server_;
  CasePdfs pdfs_;
};
}  // namespace

TEST_F(PrivateCups, ListsThePdfPrinterAndPrintsAPageToIt) {
  QString error;
  ASSERT_TRUE(AddPdfPrinter(server_.socket(), &error)) << error.toStdString() << server_.errorLog().toStdString();

  Spooler::addSource(std::make_shared<CupsPrinters>());
  const QList<PrinterInfo> printers = Spooler::EnumPrinters();
  ASSERT_EQ(printers.size(), 1) << server_.errorLog().toStdString();
  EXPECT_EQ(printers.first().name, kPrinter);
  EXPECT_EQ(printers.first().port, QStringLiteral("cups-pdf:/"));
  EXPECT_GT(printers.first().devMode.paperWidth(), 0);
  QByteArray papers;
  EXPECT_GT(Spooler::DeviceCapabilities(kPrinter, Spooler::DC_PAPERS, &papers), 0);

  // One page, drawn to a PDF and handed to CUPS.
  const QString pdf = server_.root() + QStringLiteral("/page.pdf");
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    painter.fillRect(QRect(100, 100, 800, 400), Qt::black);
    painter.drawText(QPoint(100, 700), QStringLiteral("tandrel"));
  }
  const int job = CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(), 1, &error);
  ASSERT_GT(job, 0) << error.toStdString();
  EXPECT_EQ(WaitForJob(job), IPP_JSTATE_COMPLETED) << server_.errorLog().toStdString();

  QFile written(pdfs_.printed());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << server_.errorLog().toStdString();
  EXPECT_TRUE(written.read(4) == "%PDF");
}

// A new job starts on the queue's default paper (the PPD's A4 here, not the driver's first paper),
// and follows the default when the administrator changes it.
TEST_F(PrivateCups, PaperOfANewJobIsTheQueuesDefault) {
  QString error;
  ASSERT_TRUE(AddPdfPrinter(server_.socket(), &error)) << error.toStdString() << server_.errorLog().toStdString();
  SteppedClock clock(QDateTime::currentDateTime());
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const auto defaultMode = [] {
    const std::optional<Spooler::Handle> printer = Spooler::OpenPrinter(kPrinter);
    const std::optional<PrinterInfo> info = printer ? Spooler::GetPrinter(*printer) : std::nullopt;
    return info ? info->devMode : DevMode();
  };
  EXPECT_EQ(defaultMode().paperSize(), PaperSizes::DMPAPER_A4);

  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::MergedChannels);
  lpadmin.start(kLpadmin, {QStringLiteral("-h"), server_.socket(), QStringLiteral("-p"), kPrinter, QStringLiteral("-o"),
                           QStringLiteral("PageSize=A5")});
  ASSERT_TRUE(lpadmin.waitForFinished(30000) && lpadmin.exitCode() == 0) << lpadmin.readAll().toStdString();
  // The spooler's earlier answers are kept until their lifetime has passed; then the next job asks anew.
  EXPECT_EQ(defaultMode().paperSize(), PaperSizes::DMPAPER_A4);
  clock.Set(clock.Time().addMSecs(CupsPrinters::kAnswerLifetimeMs));
  constexpr int kA5 = 11;
  const DevMode a5 = defaultMode();
  EXPECT_EQ(a5.paperSize(), kA5);
  EXPECT_EQ(a5.paperWidth(), 1480);
  EXPECT_EQ(a5.paperLength(), 2100);
}

// A job on a queue asks the server about it once: what it asks while it binds and starts (the list,
// the default, the printer's DEVMODE, papers, copies and resolutions), asked again, is answered
// from what the server said first. The clock stands, however long the rounds take.
TEST_F(PrivateCups, AJobAsksEachQuestionAboutItsQueueOnce) {
  QString error;
  ASSERT_TRUE(AddPdfPrinter(server_.socket(), &error)) << error.toStdString() << server_.errorLog().toStdString();
  ASSERT_TRUE(SetDefaultPrinter(server_.socket(), &error)) << error.toStdString();
  const SteppedClock clock(QDateTime::currentDateTime());
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const qsizetype before = server_.requests().size();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Spooler::EnumPrinters().size(), 1);
    EXPECT_EQ(Spooler::DefaultPrinter(), kPrinter);
    DevMode devMode;
    EXPECT_EQ(Spooler::DocumentProperties(kPrinter, &devMode, nullptr, Spooler::DM_OUT_BUFFER), Spooler::IDOK);
    for (const int capability : {Spooler::DC_PAPERS, Spooler::DC_PAPERSIZE, Spooler::DC_COPIES, Spooler::DC_ENUMRESOLUTIONS})
      EXPECT_GT(Spooler::DeviceCapabilities(kPrinter, capability, nullptr), 0) << capability;
  }
  const QStringList requests = server_.requests().mid(before);
  std::map<QString, int> asked = Server::Operations(requests);
  EXPECT_EQ(asked[QStringLiteral("CUPS-Get-Printers")], 1) << requests.join('\n').toStdString();
  EXPECT_LE(asked[QStringLiteral("CUPS-Get-Default")], 1) << requests.join('\n').toStdString();
  EXPECT_EQ(asked[QStringLiteral("Get-Printer-Attributes")], 1) << requests.join('\n').toStdString();
}

// The spooler's answers reach the caller: a queue that refuses jobs takes none and says why; a job
// the spooler cancels while it is followed, or whose queue is deleted, is a failure; one it holds
// or cannot print on a stopped queue is handed over, not printed; one it completes is printed.
TEST_F(PrivateCups, TheSpoolersAnswerReachesTheCaller) {
  QString error;
  ASSERT_TRUE(AddPdfPrinter(server_.socket(), &error)) << error.toStdString() << server_.errorLog().toStdString();
  const QString pdf = server_.root() + QStringLiteral("/answer.pdf");
  {
    QPdfWriter writer(pdf);
    QPainter painter(&writer);
    painter.fillRect(QRect(100, 100, 800, 400), Qt::black);
  }
  const auto admin = [this](const char* program, const QStringList& arguments) {
    QProcess command;
    command.start(QLatin1String(program), QStringList{QStringLiteral("-h"), server_.socket()} + arguments);
    return command.waitForFinished(30000) && command.exitCode() == 0;
  };

  ASSERT_TRUE(admin("/usr/sbin/cupsreject", {kPrinter}));
  EXPECT_EQ(CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(QStringLiteral("refused")), 1, &error), 0);
  EXPECT_FALSE(error.isEmpty());
  ASSERT_TRUE(admin("/usr/sbin/cupsaccept", {kPrinter}));

  // A stopped queue keeps the job waiting: followed for a moment it is handed over but not printed,
  // and the notice names the stopped queue; cancelled, it fails.
  using JobEnd = CupsPrinters::JobEnd;
  ASSERT_TRUE(admin("/usr/sbin/cupsdisable", {kPrinter}));
  const int waiting = CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(QStringLiteral("waiting")), 1, &error);
  ASSERT_GT(waiting, 0) << error.toStdString();
  EXPECT_EQ(CupsPrinters::waitForJob(kPrinter, waiting, 300, &error), JobEnd::Submitted);
  EXPECT_TRUE(error.contains(QStringLiteral("has not printed yet: the queue %1 is stopped").arg(kPrinter))) << error.toStdString();
  ASSERT_EQ(cupsCancelJob2(CUPS_HTTP_DEFAULT, kPrinter.toUtf8().constData(), waiting, 0), IPP_STATUS_OK);
  error.clear();
  EXPECT_EQ(CupsPrinters::waitForJob(kPrinter, waiting, CupsPrinters::kJobWaitMs, &error), JobEnd::Failed);
  EXPECT_TRUE(error.contains(QStringLiteral("cancelled"))) << error.toStdString();

  // A held job is submitted, not printed.
  const int held = CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(QStringLiteral("held")), 1, &error);
  ASSERT_GT(held, 0) << error.toStdString();
  ASSERT_TRUE(admin("/usr/bin/lp", {QStringLiteral("-i"), QString::number(held), QStringLiteral("-H"), QStringLiteral("hold")}));
  EXPECT_EQ(CupsPrinters::waitForJob(kPrinter, held, 300, &error), JobEnd::Submitted);
  EXPECT_TRUE(error.contains(QStringLiteral("Job %1 was handed to %2").arg(held).arg(kPrinter))) << error.toStdString();
  ASSERT_TRUE(admin("/usr/sbin/cupsenable", {kPrinter}));

  const int printed = CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(QStringLiteral("taken")), 1, &error);
  ASSERT_GT(printed, 0) << error.toStdString();
  EXPECT_EQ(WaitForJob(printed), IPP_JSTATE_COMPLETED) << server_.errorLog().toStdString();
  EXPECT_EQ(CupsPrinters::waitForJob(kPrinter, printed, CupsPrinters::kJobWaitMs, &error), JobEnd::Printed)
      << error.toStdString();

  // A queue deleted while its job waits takes the job with it: the job failed.
  ASSERT_TRUE(admin("/usr/sbin/cupsdisable", {kPrinter}));
  const int purged = CupsPrinters::printFile(kPrinter, pdf, pdfs_.title(QStringLiteral("purged")), 1, &error);
  ASSERT_GT(purged, 0) << error.toStdString();
  ASSERT_TRUE(admin("/usr/sbin/lpadmin", {QStringLiteral("-x"), kPrinter}));
  error.clear();
  EXPECT_EQ(CupsPrinters::waitForJob(kPrinter, purged, CupsPrinters::kJobWaitMs, &error), JobEnd::Failed);
  EXPECT_TRUE(error.contains(QStringLiteral("before job %1 printed").arg(purged))) << error.toStdString();
}

// The office printer of a job is made from the answers the job's look-up of its queue kept. A queue
// deleted after that fails the job with the spooler's answer: its pages go nowhere and nothing counts
// as printed; the next job, asking anew, finds no printer.
TEST_F(PrivateCups, AJobOnAQueueDeletedAfterItsLookUpFails) {
  QString error;
  ASSERT_TRUE(AddPdfPrinter(server_.socket(), &error)) << error.toStdString() << server_.errorLog().toStdString();
  SteppedClock clock(QDateTime::currentDateTime());
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const std::unique_ptr<OfficePrinter> printer = MakeOfficePrinter(kPrinter, QSizeF(100, 150), false, 1);
  ASSERT_TRUE(printer);
  EXPECT_TRUE(printer->layout.pageSize().size(QPageSize::Millimeter).toSize() == QSize(100, 150));
  EXPECT_FALSE(printer->media.isEmpty());
  ASSERT_TRUE(Lpadmin(server_.socket(), {QStringLiteral("-x"), kPrinter}, &error)) << error.toStdString();

  TPrintDC dc(*printer);
  ASSERT_GT(dc.StartDoc(QStringLiteral("vanished")), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.Rectangle(TRect(0, 0, 600, 600));
  EXPECT_LT(dc.EndDoc(), 0);
  EXPECT_TRUE(dc.LastError().contains(QStringLiteral("No CUPS printer named %1").arg(kPrinter))) << dc.LastError().toStdString();
  EXPECT_EQ(dc.SpoolerJob(), 0);

  clock.Set(clock.Time().addMSecs(CupsPrinters::kAnswerLifetimeMs));
  EXPECT_FALSE(MakeOfficePrinter(kPrinter, QSizeF(100, 150), false, 1));
}
