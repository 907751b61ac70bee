#pragma once
// The test program's private PostgreSQL server, when postgresql and odbc-postgresql are installed: a
// new cluster in a temporary folder (made by an unprivileged user when the test runs as root),
// reached only through a Unix socket in that folder. It is made and started once, at the first
// Shared(), for all the program's cases, which work each in a database of their own
// (PostgresDatabase.h), and stopped when the program exits, whether its cases passed or not.
// Unavailable() gives the reason it cannot run, which a test hands to NOT_AVAILABLE
// (Prerequisites.h): under `make test` a server that is missing, or whose initdb or start fails,
// fails the test.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>

#include <signal.h>
#include <unistd.h>

class PostgresServer {
public:
  static PostgresServer& Shared() {
    static PostgresServer server;
    return server;
  }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;
  // Ends the server at once, as "pg_ctl -m immediate stop" does, without QProcess: the program's
  // application, and with it Qt's process handling, is gone by now.
  ~PostgresServer() {
    QFile pidFile(dir_.filePath("data/postmaster.pid"));
    if (!running_ || !pidFile.open(QIODevice::ReadOnly))
      return;
    const pid_t pid = pidFile.readLine().trimmed().toInt();
    if (pid <= 0 || kill(pid, SIGQUIT) != 0)
      return;
    // Gone before its folder is removed: the postmaster is no child of this process to wait for.
    QElapsedTimer waited;
    waited.start();
    while ((kill(pid, 0) == 0 || errno != ESRCH) && waited.elapsed() < 30000)
      usleep(10000);
  }

  // Empty when the server runs, else why it cannot.
  const QString& Unavailable() const { return unavailable_; }

  // Runs psql on the database with the arguments: whether it succeeded. Answer() and Error() then
  // hold what it wrote to its standard output and the start of its error output.
  bool Psql(const QString& database, const QStringList& arguments) {
    return Run("psql", QStringList{"-h", dir_.path(), "-p", QString::number(kPort), "-d", database} + arguments);
  }
  const QString& Answer() const { return answer_; }
  const QString& Error() const { return output_; }

  // Ends every session at once, as the stop at exit does, and starts the server again on its
  // cluster: a session that looks at no interrupt (a row the server builds for minutes) ends no
  // other way.
  bool Restart() {
    return Run("pg_ctl", {"-D", dir_.filePath("data"), "-w", "-l", dir_.filePath("server.log"), "-m", "immediate",
                          "restart"});
  }

  // Stops the server at once, its sessions ended as by a crash or a shutdown of its machine, until
  // StartAgain starts it on its cluster.
  bool Stop() {
    if (!Run("pg_ctl", {"-D", dir_.filePath("data"), "-w", "-m", "immediate", "stop"}))
      return false;
    running_ = false;
    return true;
  }
  bool StartAgain() { return running_ || (running_ = StartServer()); }

  // The server's own folder, where the server may write; the account and port that reach it.
  QString Folder() const { return dir_.path(); }
  const QString& User() const { return user_; }
  static constexpr int Port() { return kPort; }
  const QString& OdbcDriver() const { return driver_; }

private:
  static constexpr int kPort = 5432;

  PostgresServer() { unavailable_ = Start(); }

  QString Start() {
    const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& version : bins)
      if (QFileInfo::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version)))
        bin_ = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc"})
      if (QFileInfo::exists(QDir(QString::fromLatin1(folder)).filePath("psqlodbcw.so")))
        driver_ = QDir(QString::fromLatin1(folder)).filePath("psqlodbcw.so");
    if (bin_.isEmpty() || driver_.isEmpty())
      return QStringLiteral("postgresql and odbc-postgresql are not installed");
    if (geteuid() == 0) {
      user_ = QStringLiteral("nobody");
      QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    } else {
      user_ = QString::fromLocal8Bit(qgetenv("USER"));
    }
    // The cluster lives as long as the program: nothing in it needs to reach the disk, nor a log
    // of its changes for a replica (a table made and filled at once, as the tests fill theirs, is
    // then written once).
    if (!Run("initdb", {"-D", dir_.filePath("data"), "-A", "trust", "-U", user_, "--no-sync"}))
      return QStringLiteral("initdb failed: ") + output_;
    running_ = StartServer();
    if (!running_)
      return QStringLiteral("the server did not start: ") + output_;
    return QString();
  }

  bool StartServer() {
    const QString options = QStringLiteral("-k %1 -c listen_addresses= -p %2 -c fsync=off -c wal_level=minimal "
                                           "-c max_wal_senders=0")
                                .arg(dir_.path())
                                .arg(kPort);
    return Run("pg_ctl", {"-D", dir_.filePath("data"), "-w", "-l", dir_.filePath("server.log"), "-o", options, "start"});
  }

  bool Run(const char* program, const QStringList& arguments) {
    QProcess process;
    QStringList command = {QDir(bin_).filePath(QString::fromLatin1(program))};
    command += arguments;
    if (geteuid() == 0)
      command = QStringList{"-u", user_, "--"} + command;
    process.setWorkingDirectory(dir_.path());
    process.start(geteuid() == 0 ? QStringLiteral("runuser") : command.takeFirst(), command);
    process.waitForFinished(120000);
    output_ = QString::fromLocal8Bit(process.readAllStandardError()).left(400);
    answer_ = QString::fromLocal8Bit(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QTemporaryDir dir_;
  QString bin_, driver_, user_, output_, answer_, unavailable_;
  bool running_ = false;
};
