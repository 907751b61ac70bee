// Queues added to a private CUPS server with lpadmin while the application watches the printer
// list: each change arms the print client's device-change timer again, and the installed-printer
// list is read once the wait after the last change is over.
#include "shell/voraApp.h"

#include "platform/CupsPrinters.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "printer/InstalledPrinters.h"
#include "shell/PrinterListWatch.h"
#include "support/PrivateCups.h"

#include <QElapsedTimer>
#include <QTest>

namespace {

bool AddQueue(const privatecups::Server& cups, const QString& name, QString* error) {
  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::MergedChannels);
  lpadmin.start(privatecups::kLpadmin, {QStringLiteral("-h"), cups.socket(), QStringLiteral("-p"), name,
                                        QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                        privatecups::pdfPpd(), QStringLiteral("-E")});
  if (lpadmin.waitForFinished(30000) && lpadmin.exitCode() == 0)
    return true;
  *error = QString::fromUtf8(lpadmin.readAll());
  return false;
}

bool Listed(const QString& name) { return VoraPrinters.Find(name) != nullptr; }

TEST(DeviceChanges, QueueChangesWithinTheWaitAreReadOnceItIsOverAfterTheLast) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    GTEST_SKIP() << "no private cupsd: " << reason.toStdString();
  const auto source = std::make_shared<CupsPrinters>();
  Spooler::addSource(source);
  GetCXPrinterInfo();
  voraApp application;
  voraClient& client = *application.GetPrintClient();
  application.WatchPrinterList(100);

  QString error;
  ASSERT_TRUE(AddQueue(cups, QStringLiteral("TandrelFirst"), &error)) << error.toStdString();
  QTRY_VERIFY_WITH_TIMEOUT(client.IsTimerPending(), 5000);
  ASSERT_TRUE(AddQueue(cups, QStringLiteral("TandrelSecond"), &error)) << error.toStdString();
  QElapsedTimer sinceLast;
  sinceLast.start();
  // The second change restarted the wait: nothing is read before it is over.
  QTest::qWait(voraClient::kDeviceTimerDelay - 1000);
  if (sinceLast.elapsed() < voraClient::kDeviceTimerDelay) {
    EXPECT_TRUE(client.IsTimerPending());
    EXPECT_FALSE(Listed(QStringLiteral("TandrelFirst")));
  }
  QTRY_VERIFY_WITH_TIMEOUT(!client.IsTimerPending(), 10000);
  EXPECT_TRUE(Listed(QStringLiteral("TandrelFirst")));
  EXPECT_TRUE(Listed(QStringLiteral("TandrelSecond")));
  Spooler::removeSource(source);
}

}  // namespace

namespace {

// Without changes the list is compared less and less often; a change is told once and brings the
// first interval back.
TEST(DeviceChanges, TheWatchBacksOffWhileTheListStaysTheSame) {
  int changes = 0;
  PrinterListWatch watch([&changes] { ++changes; });
  watch.Start(20);
  QTRY_COMPARE_WITH_TIMEOUT(watch.Interval(), 20 * PrinterListWatch::kLongestFactor, 10000);
  EXPECT_EQ(changes, 0);
  const auto source = std::make_shared<VirtualPrinters>();
  Spooler::addSource(source);
  QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 5000);
  EXPECT_LT(watch.Interval(), 20 * PrinterListWatch::kLongestFactor);
  Spooler::removeSource(source);
}

}  // namespace
