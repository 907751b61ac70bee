// The build of the installed-printer list with its checks: the black list and the marker file in
// the user's state folder, the device-context test, the run-log lines, and the default printer.
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "outside/vprint/VPrinterDefaults.h"
#include "platform/CupsPrinters.h"
#include "printer/InstalledPrinters.h"
#include "printer/PrinterBlackList.h"
#include "support/ErrorServerSandbox.h"
#include "support/PrivateCups.h"
#include "support/ShippedLabelPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kShippedPrinter = QStringLiteral("Tandrel Thermal 203");

// Printers of a test whose driver breaks when a device context is made for them.
class CheckedPrinterSource : public PrinterSource {
public:
  // The tests fill this by position, so the order of the fields matters: name, driver, default
  // flag, extra DEVMODE bytes. Fields left out keep the defaults given here.
  struct Printer {
    QString name;
    QString driver = QStringLiteral("Test Driver");
    bool isDefault = false;
    int driverExtra = 0;
  };
  explicit CheckedPrinterSource(std::vector<Printer> printers) : printers_(std::move(printers)) {}
  QList<PrinterInfo> printers() override {
    QList<PrinterInfo> list;
    for (const Printer& p : printers_) {
      PrinterInfo info;
      info.name = p.name;
      info.driver = p.driver;
      // The port ends up in the run log: the default-printer test expects test:/Office Laser after
      // the name and the driver.
      info.port = QStringLiteral("test:/") + p.name;
      info.isDefault = p.isDefault;
      info.devMode = DevMode(p.name, p.driverExtra);
      list << info;
    }
    return list;
  }
  QList<PaperSize> papers(const QString&) override { return {}; }
  int maxCopies(const QString&) override { return 1; }
  QList<QPair<int, int>> resolutions(const QString&) override { return {}; }
  // Making a driver is the step that the device-context test depends on, so throwing here fails
  // that test. The exception's text is repeated in the log line of the failed printer.
  std::unique_ptr<PrinterDriver> createDriver(const QString&, const DevMode&) override {
    throw std::runtime_error("driver crashed");
  }

private:
  std::vector<Printer> printers_;
};

class PrinterChecks : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // The log name and the check flag are globals shared with other tests, so they are saved here
  // and put back in TearDown. The black list and marker are removed at both ends, because a
  // leftover file would change the next build.
  void SetUp() override {
    Spooler::clearSources();
    removeFiles();
    savedLog = LogFileName;
    LogFileName = logs.filePath(QStringLiteral("run.log"));
    savedCheck = DeskTop.bPrinterCheck;
  }
  void TearDown() override {
    LogFileName = savedLog;
    DeskTop.bPrinterCheck = savedCheck;
    Spooler::clearSources();
    removeFiles();
  }
  static void removeFiles() {
    QFile::remove(PrinterBlackList::ListPath());
    QFile::remove(PrinterBlackList::MarkerPath());
  }
  void install(std::vector<CheckedPrinterSource::Printer> printers) {
    Spooler::addSource(std::make_shared<CheckedPrinterSource>(std::move(printers)));
  }
  // Reading also removes the log, so a second call sees just the lines written since the first. A
  // log that was not written reads as empty.
  QByteArray takeLog() {
    QFile file(LogFileName);
    const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(LogFileName);
    return text;
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The state folder may not exist yet, hence mkpath. A failed ASSERT_TRUE leaves this helper but
  // not the test that called it.
  static void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QStringList listed() {
    QStringList names;
    for (const auto& entry : VoraPrinters.Entries())
      names << entry->Name;
    return names;
  }

  QTemporaryDir logs;
  QString savedLog;
  bool savedCheck = false;
};

TEST_F(PrinterChecks, WithoutChecksNothingIsTestedOrKept) {
  DeskTop.bPrinterCheck = false;
  // The entry matches the installed printer in name, driver and DEVMODE size, so with checks on it
  // would be skipped. With checks off the printer is listed as not checked and the file stays as
  // it was.
  write(PrinterBlackList::ListPath(), "Broken\nTest Driver\n156\n");
  install({{QStringLiteral("Office")}, {QStringLiteral("Broken")}});
  EXPECT_EQ(GetCXPrinterInfo(), 2);
  EXPECT_EQ(listed(), QStringList({"Office", "Broken"}));
  EXPECT_EQ(GetCXPrinterInfo(QStringLiteral("Broken"))->Status, TCXPrinterInfo::kNotChecked);
  EXPECT_FALSE(QFile::exists(PrinterBlackList::MarkerPath()));
  EXPECT_EQ(read(PrinterBlackList::ListPath()), "Broken\nTest Driver\n156\n");
  const QByteArray log = takeLog();
  EXPECT_FALSE(log.contains("Going to create DC"));
  EXPECT_TRUE(log.contains(".......Testing for printer 2 (Broken):\r\n"));
  EXPECT_TRUE(reports.empty());
}

// A printer that gives no device context fails, goes into the black list and is skipped from then
// on; the shipped printers pass with full access.
TEST_F(PrinterChecks, AFailedPrinterIsBlackListedAndSkippedNextTime) {
  DeskTop.bPrinterCheck = true;
  ShippedLabelPrinters shipped;
  install({{QStringLiteral("Broken")}});
  // The spooler has 4 printers. Broken was added after the shipped ones, so it is tested as number
  // 4, fails and leaves 3.
  EXPECT_EQ(GetCXPrinterInfo(), 3);
  EXPECT_FALSE(GetCXPrinterInfo(QStringLiteral("Broken")));
  EXPECT_EQ(GetCXPrinterInfo(kShippedPrinter)->Status, TCXPrinterInfo::kFullAccess);
  EXPECT_EQ(read(PrinterBlackList::ListPath()), "Broken\nTest Driver\n156\n");
  EXPECT_FALSE(QFile::exists(PrinterBlackList::MarkerPath()));
  const QByteArray log = takeLog();
  for (const char* line :
       {".....GetCXPrinterInfo BEGIN\r\n", "......Got info for 4 printers\r\n", ".......Testing for printer 1 (Tandrel RFID 600):\r\n",
        "........ Going to create DC\r\n", "........ DC Created\r\n", ".......DC test result: PASS\r\n",
        ".......Printer 1 good: Tandrel RFID 600\r\n", ".......Printer 4 DC test failed (Broken); driver crashed\r\n",
        ".......WARNING: printer has failed", ".......DC test result: FAILED\r\n", ".....GetCXPrinterInfo END\r\n"})
    EXPECT_TRUE(log.contains(line)) << line;

  // The log was emptied by takeLog above, so the search below covers this second build alone.
  // Broken is now passed over before its testing line is written.
  EXPECT_EQ(GetCXPrinterInfo(), 3);
  EXPECT_FALSE(takeLog().contains("(Broken):")) << "not tested again";
  EXPECT_TRUE(reports.empty());
}

// An entry whose printer is gone or has another driver or DEVMODE size is dropped at the end of
// the build; the changed printer is tested again.
TEST_F(PrinterChecks, BlackListEntriesOfChangedPrintersAreDropped) {
  DeskTop.bPrinterCheck = true;
  ShippedLabelPrinters shipped;
  // An entry is three lines: name, driver and DEVMODE size. Gone has no printer, and 99 is not the
  // size of the shipped printer's DEVMODE, so neither entry holds. The second printer is tested
  // again, passes and is listed, which makes the count 3 and leaves the list empty.
  write(PrinterBlackList::ListPath(), "Gone\nTest Driver\n156\nTandrel Thermal 203\nTandrel Thermal 203 Driver\n99\n");
  EXPECT_EQ(GetCXPrinterInfo(), 3);
  EXPECT_TRUE(GetCXPrinterInfo(kShippedPrinter));
  EXPECT_EQ(read(PrinterBlackList::ListPath()), QByteArray());
}

// A marker left by a build that never ended black-lists its printer and tells the user once.
TEST_F(PrinterChecks, AMarkerLeftBehindBlackListsItsPrinterAndTellsOnce) {
  for (const bool checks : {true, false}) {
    SCOPED_TRACE(checks);
    DeskTop.bPrinterCheck = checks;
    ShippedLabelPrinters shipped;
    // QString::number turns the flag into 1 or 0, so each pass has a printer of its own. With one
    // name for both, the notice given in the first pass would keep the second from being told.
    install({{QStringLiteral("Crashing ") + QString::number(checks)}});
    const QByteArray marker = "Crashing " + QByteArray::number(checks) + "\nTest Driver\n156\n";
    write(PrinterBlackList::MarkerPath(), marker);
    const std::size_t before = reports.size();
    GetCXPrinterInfo();
    EXPECT_FALSE(QFile::exists(PrinterBlackList::MarkerPath()));
    EXPECT_EQ(listed().contains(QStringLiteral("Crashing ") + QString::number(checks)), !checks)
        << "without checks only a black-listed default printer is left out";
    EXPECT_EQ(read(PrinterBlackList::ListPath()), checks ? marker : QByteArray());
    ASSERT_EQ(reports.size(), before + 1);
    const QString told = reports.back().message + reports.back().details;
    EXPECT_TRUE(told.contains(QStringLiteral("Printer Driver Problem"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Crashing")));
    // The notice names the black-list file just when the printer was written to it, which happens
    // with checks on.
    EXPECT_EQ(told.contains(PrinterBlackList::ListPath()), checks);
    write(PrinterBlackList::MarkerPath(), marker);
    GetCXPrinterInfo();
    EXPECT_EQ(reports.size(), before + 1) << "told once";
    // The second pass expects an empty black list, so the entry written by the first has to go.
    removeFiles();
  }
}

// The default is the printer named by the system default up to its first comma, exactly.
TEST_F(PrinterChecks, DefaultIsTheExactNameOfTheSystemDefault) {
  DeskTop.bPrinterCheck = false;
  // Office is the beginning of Office Laser, so a comparison by prefix would flag both. The system
  // default reads name, driver, port, and is cut at the first comma.
  install({{QStringLiteral("Office")}, {QStringLiteral("Office Laser"), QStringLiteral("Laser"), true}});
  GetCXPrinterInfo();
  EXPECT_FALSE(GetCXPrinterInfo(QStringLiteral("Office"))->bDefault);
  EXPECT_TRUE(GetCXPrinterInfo(QStringLiteral("Office Laser"))->bDefault);
  EXPECT_EQ(VoraProgramDefaultPrinter(), QStringLiteral("Office Laser"));
  EXPECT_TRUE(takeLog().contains(".......Printer Office Laser,Laser,test:/Office Laser is now default!\r\n"));
  EXPECT_TRUE(reports.empty());
}

// A black-listed system default is told once (1303); the first usable printer stands in (1283).
TEST_F(PrinterChecks, ABlackListedDefaultGivesWayToTheFirstUsablePrinter) {
  DeskTop.bPrinterCheck = true;
  write(PrinterBlackList::ListPath(), "Office Laser\nLaser\n156\n");
  // Installed before the shipped printers, so the black-listed default is at index 0 and the first
  // usable printer at index 1, which is read below.
  install({{QStringLiteral("Office Laser"), QStringLiteral("Laser"), true}});
  ShippedLabelPrinters shipped;
  GetCXPrinterInfo();
  const QString firstUsable = Spooler::EnumPrinters().at(1).name;
  EXPECT_EQ(GetDefaultCXPrinter(), firstUsable);
  EXPECT_EQ(VoraProgramDefaultPrinter(), firstUsable);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].id, 1303);
  EXPECT_EQ(reports[1].id, 1283);
  GetCXPrinterInfo();
  EXPECT_EQ(reports.size(), 2u) << "told once per printer";
}

TEST_F(PrinterChecks, NoUsablePrinterReports1282) {
  DeskTop.bPrinterCheck = true;
  // The default itself fails its test during this build and no other printer can replace it, so
  // the count is 0 and the one report is 1282.
  install({{QStringLiteral("Broken"), QStringLiteral("Test Driver"), true}});
  EXPECT_EQ(GetCXPrinterInfo(), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1282);
  EXPECT_TRUE(VoraProgramDefaultPrinter().isEmpty());
}

// A maker's driver whose DEVMODE ends before its layout name is listed as a plain printer.
TEST_F(PrinterChecks, AShortMediaLayoutDevModeIsReadInsideTheBlock) {
  DeskTop.bPrinterCheck = false;
  // The driver's name is that of a media-layout printer, but the DEVMODE has just 2 private bytes.
  // The printer stays in the list and merely goes without the flag.
  install({{QStringLiteral("Kestra"), QStringLiteral("KESTRA KR-403"), true, 2}});
  EXPECT_EQ(GetCXPrinterInfo(), 1);
  EXPECT_FALSE(GetCXPrinterInfo(QStringLiteral("Kestra"))->bMediaLayout);
}

// A CUPS queue passes its tests through Qt's printer and is listed as a local printer.
TEST_F(PrinterChecks, ACupsQueuePassesItsTests) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  // The source is added after the queue exists, so the build below finds exactly one printer,
  // which is also the default.
  Spooler::addSource(std::make_shared<CupsPrinters>());
  DeskTop.bPrinterCheck = true;
  EXPECT_EQ(GetCXPrinterInfo(), 1);
  const TCXPrinterInfo* queue = GetCXPrinterInfo(privatecups::kPrinter);
  ASSERT_TRUE(queue) << takeLog().toStdString();
  EXPECT_EQ(queue->Status, TCXPrinterInfo::kFullAccess);
  EXPECT_TRUE(queue->bDefault);
  EXPECT_TRUE(GetServerName(queue->Name).isEmpty());
  EXPECT_TRUE(read(PrinterBlackList::ListPath()).isEmpty());
}

TEST_F(PrinterChecks, AFailedTestEndsTheProcessWhenAskedOnceBlackListed) {
  DeskTop.bPrinterCheck = true;
  install({{QStringLiteral("Broken"), QStringLiteral("Test Driver"), true}});
  // The statement runs in a child process, so the exit with code 3 does not end the test program.
  // The empty pattern accepts whatever the child prints. The child's list in memory is lost, but
  // its files stay on disk, which is why the lines below can check them.
  EXPECT_EXIT(GetCXPrinterInfo(nullptr, true), ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(read(PrinterBlackList::ListPath()), "Broken\nTest Driver\n156\n");
  // The marker has to be gone before the process ends; otherwise the next build would take this
  // exit for one that broke off in the driver.
  EXPECT_FALSE(QFile::exists(PrinterBlackList::MarkerPath()));
}

}  // namespace
