// Prints through a private CUPS server with Debian's PDF printer. Needs cups and
// printer-driver-cups-pdf (tools/setup-cups-test.sh); skipped where they are missing or a
// private server cannot run.

#include "platform/CupsPrinters.h"
#include "platform/Spooler.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kLpadmin = QStringLiteral("/usr/sbin/lpadmin");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPrinter = QStringLiteral("TandrelPDF");

void writeFile(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

QString pdfPpd() {
  for (const QString& folder : {QStringLiteral("/usr/share/ppd/cups-pdf"), QStringLiteral("/usr/share/cups/model")}) {
    const QStringList ppds = QDir(folder).entryList({QStringLiteral("CUPS-PDF*.ppd")}, QDir::Files);
    if (!ppds.isEmpty()) return folder + QLatin1Char('/') + ppds.first();
  }
  return {};
}

// A private cupsd in a temporary folder, listening on a socket there only.
class PrivateCups : public ::testing::Test {
protected:
  void SetUp() override {
    if (!QFileInfo(kCupsd).isExecutable() || !QFileInfo(kLpadmin).isExecutable() || !QFileInfo::exists(kBackend) ||
        pdfPpd().isEmpty())
      GTEST_SKIP() << "cups and printer-driver-cups-pdf are not installed (tools/setup-cups-test.sh installs them)";
    if (geteuid() != 0) GTEST_SKIP() << "the PDF printer's backend runs only under a cupsd started as root";
    ASSERT_TRUE(root_.isValid());
    // The filters run as the CUPS user: they must reach the folder.
    QFile::setPermissions(root_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QString dir = root_.path();
    socket_ = dir + QStringLiteral("/cups.sock");
    for (const char* sub : {"spool", "cache", "state", "ppd"}) QDir(dir).mkpath(QLatin1String(sub));
    writeFile(dir + QStringLiteral("/cupsd.conf"),
              QStringLiteral("LogLevel warn\nListen %1\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket_));
    writeFile(dir + QStringLiteral("/cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                             "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                             "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice No\n")
                  .arg(dir));
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), dir + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(5000)) GTEST_SKIP() << "cupsd did not start: " << cupsd_.errorString().toStdString();
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(socket_) && waited.elapsed() < 15000 && cupsd_.state() == QProcess::Running)
      QThread::msleep(100);
    if (!QFileInfo::exists(socket_))
      GTEST_SKIP() << "the private cupsd did not come up: " << cupsd_.readAll().toStdString() << errorLog().toStdString();
    cupsSetServer(socket_.toLocal8Bit().constData());
    started_ = true;
  }

  void TearDown() override {
    if (started_) cupsSetServer(nullptr);
    if (cupsd_.state() != QProcess::NotRunning) {
      cupsd_.terminate();
      if (!cupsd_.waitForFinished(10000)) cupsd_.kill();
    }
    Spooler::clearSources();
  }

  QString errorLog() const {
    QFile log(root_.path() + QStringLiteral("/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

  QTemporaryDir root_;
  QString socket_;
  QProcess cupsd_;
  bool started_ = false;
};

int jobState(int job) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPrinter.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == job) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return state;
}
}  // namespace

TEST_F(PrivateCups, ListsThePdfPrinterAndPrintsAPageToIt) {
  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::MergedChannels);
  lpadmin.start(kLpadmin, {QStringLiteral("-h"), socket_, QStringLiteral("-p"), kPrinter, QStringLiteral("-v"),
                           QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), pdfPpd(), QStringLiteral("-E")});
  ASSERT_TRUE(lpadmin.waitForFinished(30000));
  ASSERT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAll().toStdString() << errorLog().toStdString();

  Spooler::addSource(std::make_shared<CupsPrinters>());
  const QList<PrinterInfo> printers = Spooler::EnumPrinters();
  ASSERT_EQ(printers.size(), 1) << errorLog().toStdString();
  EXPECT_EQ(printers.first().name, kPrinter);
  EXPECT_EQ(printers.first().port, QStringLiteral("cups-pdf:/"));
  EXPECT_GT(printers.first().devMode.paperWidth(), 0);
  QByteArray papers;
  EXPECT_GT(Spooler::DeviceCapabilities(kPrinter, Spooler::DC_PAPERS, &papers), 0);

  // One page, drawn to a PDF and handed to CUPS.
  const QString pdf = root_.path() + QStringLiteral("/page.pdf");
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A6));
    QPainter painter(&writer);
    painter.fillRect(QRect(100, 100, 800, 400), Qt::black);
    painter.drawText(QPoint(100, 700), QStringLiteral("tandrel"));
  }
  QString error;
  const int job = CupsPrinters::printFile(kPrinter, pdf, QStringLiteral("tandrel test page"), 1, &error);
  ASSERT_GT(job, 0) << error.toStdString();

  QElapsedTimer waited;
  waited.start();
  int state = 0;
  while (waited.elapsed() < 60000) {
    state = jobState(job);
    if (state >= IPP_JSTATE_CANCELED) break;
    QThread::msleep(200);
  }
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << errorLog().toStdString();

  // cups-pdf writes into its own folder, by default ~/PDF of the job's user, named after the title.
  const passwd* user = getpwuid(geteuid());
  const QDir out(QString::fromLocal8Bit(user ? user->pw_dir : "/root") + QStringLiteral("/PDF"));
  for (const QString& name : out.entryList({QStringLiteral("tandrel_test_page*.pdf")}, QDir::Files)) {
    QFile written(out.filePath(name));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4) == "%PDF");
    written.close();
    written.remove();
  }
}
