#pragma once
// A private cupsd in a temporary folder with Debian's PDF printer, listening on a socket there
// only, one for the whole test program; every request it answers is written to its access log
// (requests()). Needs cups and printer-driver-cups-pdf (tools/setup-cups-test.sh) and root (the PDF
// backend runs only under a cupsd started as root). Start gives the reason it cannot run, which a
// test hands to NOT_AVAILABLE (Prerequisites.h): under `make test` a server that is missing or does
// not come up fails the test.

#include "platform/Spooler.h"
#include "support/Prerequisites.h"
#include "support/SymbolDecoder.h"
#include "support/Waits.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>
#include <sys/prctl.h>
#include <pwd.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <memory>

namespace privatecups {
inline const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
inline const QString kLpadmin = QStringLiteral("/usr/sbin/lpadmin");
inline const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
inline const QString kPrinter = QStringLiteral("TandrelPDF");

inline bool writeFile(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

inline QString pdfPpd() {
  for (const QString& folder : {QStringLiteral("/usr/share/ppd/cups-pdf"), QStringLiteral("/usr/share/cups/model")}) {
    const QStringList ppds = QDir(folder).entryList({QStringLiteral("CUPS-PDF*.ppd")}, QDir::Files);
    if (!ppds.isEmpty()) return folder + QLatin1Char('/') + ppds.first();
  }
  return {};
}

// The program's cupsd of one configuration, in a temporary folder and listening on a socket there
// only: started by the first case that asks for it and stopped after the program's last case
// (Servers), so that a program pays for one start. A case leaves it as it found it: its queues, and
// with them their jobs, are deleted when the case lets it go (Server).
class Cupsd {
public:
  Cupsd() = default;
  Cupsd(const Cupsd&) = delete;
  Cupsd& operator=(const Cupsd&) = delete;
  ~Cupsd() {
    if (cupsd_.state() != QProcess::NotRunning) {
      cupsd_.terminate();
      if (!cupsd_.waitForFinished(kOutsideWaitMs)) cupsd_.kill();
    }
  }

  // Starts the server with the lines of extra added to its cupsd.conf; the reason it cannot run
  // (empty when it runs). ran tells whether cupsd itself was started.
  QString start(const QString& extra, bool* ran) {
    if (!QFileInfo(kCupsd).isExecutable() || !QFileInfo(kLpadmin).isExecutable() || !QFileInfo::exists(kBackend) ||
        pdfPpd().isEmpty())
      return QStringLiteral("cups and printer-driver-cups-pdf are not installed (tools/setup-cups-test.sh installs them)");
    if (geteuid() != 0)
      return QString::fromLatin1(prerequisites::kNotRoot) +
             QStringLiteral(": the PDF printer's backend runs only under a cupsd started as root");
    if (!root_.isValid()) return QStringLiteral("no temporary folder");
    // The filters run as the CUPS user: they must reach the folder.
    QFile::setPermissions(root_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::ExeOther);
    const QString dir = root_.path();
    socket_ = dir + QStringLiteral("/cups.sock");
    for (const char* sub : {"spool", "cache", "state", "ppd"}) QDir(dir).mkpath(QLatin1String(sub));
    const bool configured =
        writeFile(dir + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("LogLevel warn\nAccessLogLevel all\nListen %1\nBrowsing Off\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n%2")
                      .arg(socket_, extra)) &&
        writeFile(dir + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "ErrorLog %1/error_log\nAccessLog %1/access_log\nPageLog %1/page_log\n"
                                 "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice No\n")
                      .arg(dir));
    if (!configured) return QStringLiteral("the server's configuration cannot be written");
    *ran = true;
    cupsd_.setProcessChannelMode(QProcess::MergedChannels);
    // A test program that dies does not leave its server behind.
    cupsd_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    cupsd_.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), dir + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted(kOutsideWaitMs)) return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
    // Waiting on the process, not sleeping, sees it end at once and keeps what it wrote; an emergency
    // it logs ends the wait too (a cupsd that cannot listen runs on without a socket).
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(socket_) && waited.elapsed() < kOutsideWaitMs && !cupsd_.waitForFinished(50) &&
           !loggedError()) {
    }
    if (QFileInfo::exists(socket_)) return {};
    const QString ended = cupsd_.state() == QProcess::NotRunning
                              ? QStringLiteral("cupsd ended with status %1").arg(cupsd_.exitCode())
                              : QStringLiteral("cupsd made no socket in 15 s");
    const QString words = (QString::fromUtf8(cupsd_.readAll()) + errorLog()).trimmed();
    return QStringLiteral("the private cupsd did not come up (%1): %2")
        .arg(ended, words.isEmpty() ? QStringLiteral("it wrote nothing") : words);
  }
  bool running() const { return cupsd_.state() == QProcess::Running; }

  // Deletes every queue of the server; the server deletes their jobs with them.
  void removeQueues() const {
    http_t* http = httpConnect2(socket_.toLocal8Bit().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                30000, nullptr);
    if (!http) return;
    ipp_t* listed = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
    QList<QByteArray> names;
    for (ipp_attribute_t* name = ippFindAttribute(listed, "printer-name", IPP_TAG_NAME); name;
         name = ippFindNextAttribute(listed, "printer-name", IPP_TAG_NAME))
      names << QByteArray(ippGetString(name, 0, nullptr));
    ippDelete(listed);
    for (const QByteArray& name : names) {
      ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                   ("ipp://localhost/printers/" + name).constData());
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
      ippDelete(cupsDoRequest(http, request, "/admin/"));
    }
    httpClose(http);
  }

  QString errorLog() const {
    QFile log(root_.path() + QStringLiteral("/error_log"));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
  QStringList requests() const {
    QFile log(root_.path() + QStringLiteral("/access_log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }
  QString socket() const { return socket_; }

private:
  bool loggedError() const {
    static const QRegularExpression error(QStringLiteral("^X \\["), QRegularExpression::MultilineOption);
    return errorLog().contains(error);
  }

  QTemporaryDir root_;
  QString socket_;
  QProcess cupsd_;
};

// The program's servers, one for each configuration asked for, stopped after its last case. A
// cupsd that did not come up is not started again with that configuration by the program's later
// cases: they report its words at once.
class Servers : public ::testing::Environment {
public:
  static Servers& Get() {
    static Servers* const servers = static_cast<Servers*>(::testing::AddGlobalTestEnvironment(new Servers));
    return *servers;
  }
  // The running server of that configuration, started when none runs; null with the reason when it
  // cannot run.
  std::shared_ptr<Cupsd> Running(const QString& extra, QString* reason) {
    if (const auto found = failed_.find(extra); found != failed_.end()) {
      *reason = QStringLiteral("as an earlier case of this program found, ") + found->second;
      return nullptr;
    }
    std::shared_ptr<Cupsd>& server = servers_[extra];
    if (server && server->running()) return server;
    server = std::make_shared<Cupsd>();
    bool ran = false;
    *reason = server->start(extra, &ran);
    if (reason->isEmpty()) return server;
    if (ran) failed_[extra] = *reason;
    server.reset();
    return nullptr;
  }
  // Each server stops once no case uses it any more.
  void TearDown() override { servers_.clear(); }
  // Stops the server of that configuration now.
  void Stop(const QString& extra) { servers_.erase(extra); }

private:
  std::map<QString, std::shared_ptr<Cupsd>> servers_;
  std::map<QString, QString> failed_;
};

// A case's use of the program's private cupsd (Cupsd): Start gives the reason it cannot run (empty
// when it runs) and points this process's CUPS calls at it; when the case lets it go, its queues are
// deleted and the calls point at the system's server again.
class Server {
public:
  Server() = default;
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server() {
    if (!cupsd_) return;
    cupsSetServer(nullptr);
    cupsd_->removeQueues();
    cupsd_.reset();
    if (!own_.isEmpty()) Servers::Get().Stop(own_);
  }

  // extra: lines added to the server's cupsd.conf ("PreserveJobHistory No\n"); each configuration
  // is a server of its own.
  QString Start(const QString& extra = QString()) {
    QString reason;
    cupsd_ = Servers::Get().Running(extra, &reason);
    if (cupsd_) cupsSetServer(cupsd_->socket().toLocal8Bit().constData());
    return reason;
  }
  // As Start, with a server that no other case uses and that stops with the case: its request log
  // holds this case's requests alone, however late another case's come in.
  QString StartOwn(const QString& extra = QString()) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    own_ = extra + QStringLiteral("# the server of %1.%2 alone\n")
                       .arg(QLatin1String(test ? test->test_suite_name() : ""), QLatin1String(test ? test->name() : ""));
    return Start(own_);
  }

  QString errorLog() const { return cupsd_ ? cupsd_->errorLog() : QString(); }
  // The requests the server has answered so far, one line each: those of the program's earlier
  // cases too, so a case counts those after a point of its own, on a server of its own (StartOwn).
  QStringList requests() const { return cupsd_ ? cupsd_->requests() : QStringList(); }
  // How often each operation ("CUPS-Get-Printers", ...) is among those requests.
  static std::map<QString, int> Operations(const QStringList& requests) {
    static const QRegularExpression operation(QStringLiteral("\\s([A-Za-z-]+)\\s+[a-z-]+$"));
    std::map<QString, int> counts;
    for (const QString& request : requests)
      if (const QRegularExpressionMatch match = operation.match(request); match.hasMatch())
        ++counts[match.captured(1)];
    return counts;
  }
  QString socket() const { return cupsd_ ? cupsd_->socket() : QString(); }
  // A folder of the case's own for the files it prints.
  QString root() const { return files_.path(); }

private:
  std::shared_ptr<Cupsd> cupsd_;
  // The configuration of the case's own server, or empty.
  QString own_;
  QTemporaryDir files_;
};

inline int jobState(int job) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPrinter.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == job) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return state;
}

// Runs lpadmin on the private server with those arguments; false (with its output in error) when
// it fails.
inline bool Lpadmin(const QString& socket, const QStringList& arguments, QString* error) {
  QProcess lpadmin;
  lpadmin.setProcessChannelMode(QProcess::MergedChannels);
  lpadmin.start(kLpadmin, QStringList{QStringLiteral("-h"), socket} + arguments);
  if (!lpadmin.waitForFinished(30000) || lpadmin.exitCode() != 0) {
    *error = QString::fromUtf8(lpadmin.readAll());
    return false;
  }
  return true;
}

// Adds the PDF printer to the private server; false (with the reason in error) when lpadmin fails.
inline bool AddPdfPrinter(const QString& socket, QString* error) {
  return Lpadmin(socket,
                 {QStringLiteral("-p"), kPrinter, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                  pdfPpd(), QStringLiteral("-E")},
                 error);
}

// Starts the private server with its PDF printer for a case that reads back what it printed
// (pdftoppm, zbarimg); a case that cannot have them ends as NOT_AVAILABLE says, and one whose
// printer cannot be added fails with lpadmin's words.
#define START_PDF_PRINTER(cups)                                                                         \
  do {                                                                                                  \
    if (const QString reason = (cups).Start(); !reason.isEmpty())                                       \
      NOT_AVAILABLE(reason);                                                                            \
    REQUIRE_TOOL("pdftoppm");                                                                           \
    REQUIRE_TOOL("zbarimg");                                                                            \
    QString addError;                                                                                   \
    ASSERT_TRUE(privatecups::AddPdfPrinter((cups).socket(), &addError)) << addError.toStdString();      \
  } while (false)

// Makes the PDF printer the private server's default; false (with the reason in error) when
// lpadmin fails.
inline bool SetDefaultPrinter(const QString& socket, QString* error) {
  return Lpadmin(socket, {QStringLiteral("-d"), kPrinter}, error);
}

// Waits for the job to end; its final state.
inline int WaitForJob(int job) {
  QElapsedTimer waited;
  waited.start();
  int state = 0;
  while (waited.elapsed() < 60000) {
    state = jobState(job);
    if (state >= IPP_JSTATE_CANCELED) break;
    QThread::msleep(200);
  }
  return state;
}

// The folder cups-pdf writes into: ~/PDF of the job's user, whichever server ran the job; its files
// are named after the title (see CasePdfs).
inline QDir PdfFolder() {
  const passwd* user = getpwuid(geteuid());
  return QDir(QString::fromLocal8Bit(user ? user->pw_dir : "/root") + QStringLiteral("/PDF"));
}

// The PDF printer's unfinished jobs.
inline int ActiveJobs() {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kPrinter.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
  cupsFreeJobs(count, jobs);
  return std::max(count, 0);
}

// A PDF file written whole: it ends with its end-of-file marker.
inline bool PdfComplete(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 5)
    return false;
  file.seek(std::max<qint64>(0, file.size() - 32));
  return file.readAll().trimmed().endsWith("%%EOF");
}

// The PDFs matching the pattern in the printer's folder once the queue has finished its jobs and
// each file is complete, or what is there after a minute.
inline QStringList PrintedPdfs(const QString& pattern) {
  const QDir folder = PdfFolder();
  QElapsedTimer waited;
  waited.start();
  QStringList printed;
  for (;;) {
    printed = folder.entryList({pattern}, QDir::Files, QDir::Name);
    const bool whole = std::all_of(printed.cbegin(), printed.cend(),
                                   [&](const QString& name) { return PdfComplete(folder.filePath(name)); });
    if ((!printed.isEmpty() && whole && ActiveJobs() == 0) || waited.elapsed() > 60000)
      return printed;
    QThread::msleep(200);
  }
}

// The PDFs of one case's jobs. Every cups-pdf server on the machine writes into the one PdfFolder(),
// naming each file after its job's title, and overwrites a file of the same name: a case prints each
// job under a title of its own (the process id, the case's name and the job's tag) and takes and
// removes only the files of its titles, so that runs side by side (another test program, the same
// program run twice) neither take nor delete each other's. The case's files are removed when it
// lets them go.
class CasePdfs {
public:
  CasePdfs() : prefix_(CasePrefix()) { removeAll(); }
  ~CasePdfs() { removeAll(); }
  CasePdfs(const CasePdfs&) = delete;
  CasePdfs& operator=(const CasePdfs&) = delete;

  // The title of the case's job of that tag (letters and digits): letters, digits and dashes, which
  // cups-pdf keeps as they are, within its 64 characters, and a dash at the end, after which
  // cups-pdf may add characters of its own to the file's name.
  QString title(const QString& tag = QStringLiteral("job")) const {
    return QStringLiteral("%1-%2-").arg(prefix_, tag);
  }
  // The job-file line that gives the next print that job's title.
  QString jobNameLine(const QString& tag = QStringLiteral("job")) const {
    return QStringLiteral("PRINTJOBNAME \"%1\"").arg(title(tag));
  }
  // The file that job printed to, once the queue has finished its jobs and the file is whole; empty
  // when it is not there after a minute.
  QString printed(const QString& tag = QStringLiteral("job")) const {
    const QStringList found = PrintedPdfs(title(tag) + QStringLiteral("*.pdf"));
    return found.isEmpty() ? QString() : PdfFolder().filePath(found.first());
  }
  // The files of the case's jobs in the folder now.
  QStringList present() const { return PdfFolder().entryList({prefix_ + QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); }

private:
  static constexpr int kPrefixLength = 48;

  // The process id first, so that the pattern of one process's prefix matches none of another's.
  static QString CasePrefix() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = test ? QStringLiteral("%1-%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))
                        : QStringLiteral("program");
    static const QRegularExpression unkept(QStringLiteral("[^A-Za-z0-9]+"));
    name.replace(unkept, QStringLiteral("-"));
    return QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(name).left(kPrefixLength);
  }
  void removeAll() const {
    for (const QString& name : present())
      QFile::remove(PdfFolder().filePath(name));
  }

  QString prefix_;
};

}  // namespace privatecups
