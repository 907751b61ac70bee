// The print client's device-change timer under the application: each change of the printer settings
// starts the wait again, and the installed-printer list is read once, when the wait after the last
// change is over. The run log records each read. A queue added to a private CUPS server reaches the
// list through the application's watch of the spooler.
#include "shell/voraApp.h"

#include "core/RunLog.h"
#include "platform/CupsPrinters.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "printer/InstalledPrinters.h"
#include "shell/PrinterListWatch.h"
#include "support/NamedPrinters.h"
#include "support/PrivateCups.h"

#include <QElapsedTimer>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Short enough for a quick test, long enough that the steps below fall where they are meant to.
constexpr int kDelay = 400;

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

// The application with its run log in a folder of its own and an installed office printer.
class DeviceChanges : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(logs.isValid());
    LogFileName = logs.filePath(QStringLiteral("run.log"));
    Spooler::addSource(printers);
    GetCXPrinterInfo();
    QFile::remove(LogFileName);
    client().SetDeviceTimerDelay(kDelay);
  }
  void TearDown() override { Spooler::removeSource(printers); }
  voraClient& client() { return *application.GetPrintClient(); }
  // The times the installed-printer list was read.
  int reads() const {
    QFile log(LogFileName);
    return log.open(QIODevice::ReadOnly) ? int(log.readAll().count(".....GetCXPrinterInfo BEGIN")) : 0;
  }
  void changed() { application.EvWinIniChange(QStringLiteral("devices")); }

  QTemporaryDir logs;
  const QScopedValueRollback<QString> keptLog{LogFileName};
  const std::shared_ptr<NamedPrinters> printers = std::make_shared<NamedPrinters>(QStringList{"Office"});
  voraApp application;
};

// Changes at 0 and 0.7 of the wait: nothing is read at 1.3, when a wait that did not start again
// would have read the list, and the list is read once at 1.7. The steps are timers of their own,
// which run in the order of their times also when a busy machine runs them late.
TEST_F(DeviceChanges, AChangeWithinTheWaitStartsItAgainAndTheListIsReadOnce) {
  QElapsedTimer clock;
  clock.start();
  changed();
  QTimer::singleShot(kDelay * 7 / 10, Qt::PreciseTimer, [&] { changed(); });
  int readsAtCheck = -1;
  bool pendingAtCheck = false;
  QTimer::singleShot(kDelay * 13 / 10, Qt::PreciseTimer, [&] {
    readsAtCheck = reads();
    pendingAtCheck = client().IsTimerPending();
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return reads() > 0; }, 30 * kDelay));
  const qint64 readAfter = clock.elapsed();
  EXPECT_EQ(readsAtCheck, 0);
  EXPECT_TRUE(pendingAtCheck);
  // A coarse timer may end up to 5 % early.
  EXPECT_GE(readAfter, kDelay * 16 / 10);
  // No wait is left to read the list again.
  EXPECT_FALSE(client().IsTimerPending());
  EXPECT_EQ(reads(), 1);
}

TEST_F(DeviceChanges, AQueueAddedToCupsIsListedOnceTheWaitIsOver) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  const auto source = std::make_shared<CupsPrinters>();
  Spooler::addSource(source);
  GetCXPrinterInfo();
  application.WatchPrinterList(100);
  QString error;
  ASSERT_TRUE(AddQueue(cups, QStringLiteral("TandrelFirst"), &error)) << error.toStdString();
  EXPECT_TRUE(QTest::qWaitFor([&] { return client().IsTimerPending(); }, 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !client().IsTimerPending(); }, 30000));
  EXPECT_TRUE(Listed(QStringLiteral("TandrelFirst")));
  Spooler::removeSource(source);
}

}  // namespace

namespace {

// Without changes the list is compared less and less often; a change is told once and brings the
// first interval back.
TEST(PrinterListWatching, TheWatchBacksOffWhileTheListStaysTheSame) {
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
