#pragma once
// A private PostgreSQL server for a test, when postgresql and odbc-postgresql are installed: a new
// cluster in a temporary folder (made by an unprivileged user when the test runs as root), reached
// only through a Unix socket in that folder, filled by the given statements and stopped again. Start
// gives the reason it cannot run, which a test hands to NOT_AVAILABLE (Prerequisites.h): under
// `make test` a server that is missing, or whose initdb, start or set-up fails, fails the test.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

class PostgresServer {
public:
  ~PostgresServer() {
    if (running_)
      Run("pg_ctl", {"-D", dir_.filePath("data"), "-m", "immediate", "stop"});
  }

  // Empty when the server runs with the statements done, else why it cannot run.
  QString Start(const QStringList& statements) {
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
    if (!Run("initdb", {"-D", dir_.filePath("data"), "-A", "trust", "-U", user_}))
      return QStringLiteral("initdb failed: ") + output_;
    running_ = Run("pg_ctl", {"-D", dir_.filePath("data"), "-w", "-l", dir_.filePath("server.log"), "-o",
                              QStringLiteral("-k %1 -c listen_addresses= -p %2").arg(dir_.path()).arg(kPort), "start"});
    if (!running_)
      return QStringLiteral("the server did not start: ") + output_;
    // One psql for them all: a start of psql costs more than most statements. Each statement still
    // begins as in a session of its own (DISCARD ALL drops a SET ROLE of the one before), and the
    // first that fails ends the run with its error.
    QStringList arguments{"-h", dir_.path(), "-p", QString::number(kPort), "-d", "postgres", "-v", "ON_ERROR_STOP=1"};
    for (const QString& statement : statements)
      arguments << "-c" << statement << "-c" << "DISCARD ALL";
    if (!statements.isEmpty() && !Run("psql", arguments))
      return QStringLiteral("psql failed: ") + output_;
    return QString();
  }

  // The first value that psql answers to the statement, as text; empty when it fails.
  QString Value(const QString& statement) {
    if (!Run("psql", {"-h", dir_.path(), "-p", QString::number(kPort), "-d", "postgres", "-At", "-c", statement}))
      return QString();
    return answer_.section(QLatin1Char('\n'), 0, 0).trimmed();
  }
  // What psql says of a statement that fails; empty when it runs.
  QString Failure(const QString& statement) {
    if (Run("psql", {"-h", dir_.path(), "-p", QString::number(kPort), "-d", "postgres", "-v", "ON_ERROR_STOP=1", "-c",
                     statement}))
      return QString();
    return output_.isEmpty() ? QStringLiteral("psql failed") : output_;
  }
  // The server's own folder, where the server may write, and a connection text that reaches it.
  QString Folder() const { return dir_.path(); }
  QString ConnectionText() const {
    return QStringLiteral("host=%1 port=%2 dbname=postgres user=%3").arg(dir_.path()).arg(kPort).arg(user_);
  }
  QString OdbcDriver() const { return driver_; }
  QStringList DataSourceSettings() const {
    return {"Servername=" + dir_.path(), QStringLiteral("Port=%1").arg(kPort), "Database=postgres", "Username=" + user_};
  }

private:
  static constexpr int kPort = 5432;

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
  QString bin_, driver_, user_, output_, answer_;
  bool running_ = false;
};
