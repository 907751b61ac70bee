// Labels received from someone else, printed by "tandrel -x", whose lookup would take more memory
// than a data set may hold: a row of two values of 250 million characters on PostgreSQL, millions of
// rows there, and a value SQLite would build of a billion characters through a SQLite ODBC driver the
// program does not recognise. Each print fails with the lookup's reason, within the lookup's time
// bound and a margin for the program's start and end, and the process's peak stays near the data
// sets' bound (256 MiB) whatever the source. A SQLite file of twelve million rows gives the label
// the row it prints, far below that bound.
#include "ForeignLabelLookup.h"
#include "support/LoopbackForwarder.h"

#include <QElapsedTimer>

#include <cerrno>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 kPeakBound = 600ll * 1024 * 1024;

struct MeasuredRun {
  int status = -1;  // -1 when it crashed or did not end within three minutes
  qint64 peakBytes = 0;  // as last seen while it ran
  qint64 milliseconds = 0;
  QString err;
};

// The peak resident memory of a running process (VmHWM), 0 once it has ended.
qint64 PeakOf(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

// Runs the program as RunProgram does, and follows its peak resident memory from the kernel's
// account of the program's own memory (VmHWM) until it ends: the rusage of a child would also hold
// the test program's own peak, which a forked child starts with.
MeasuredRun RunMeasured(const QStringList& arguments, const QProcessEnvironment& extra, const QString& errFile) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& key : extra.keys())
    environment.insert(key, extra.value(key));
  std::vector<QByteArray> argumentBytes{QByteArray(TANDREL_PROGRAM_PATH)}, environmentBytes;
  for (const QString& argument : arguments)
    argumentBytes.push_back(QFile::encodeName(argument));
  for (const QString& entry : environment.toStringList())
    environmentBytes.push_back(entry.toLocal8Bit());
  std::vector<char*> argv, envp;
  for (QByteArray& bytes : argumentBytes)
    argv.push_back(bytes.data());
  for (QByteArray& bytes : environmentBytes)
    envp.push_back(bytes.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const QByteArray errPath = QFile::encodeName(errFile);
  // Closed by the exec: the program's own memory is followed from then on.
  int started[2];
  if (pipe2(started, O_CLOEXEC) != 0)
    return {};
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int err = open(errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int none = open("/dev/null", O_RDWR);
    dup2(err, 2);
    dup2(none, 1);
    dup2(none, 0);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(started[1]);
  char byte = 0;
  while (read(started[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(started[0]);
  MeasuredRun run;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    run.peakBytes = std::max(run.peakBytes, PeakOf(pid));
    if (timer.elapsed() > 180000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return run;
    }
    usleep(10000);
  }
  run.milliseconds = timer.elapsed();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  QFile file(errFile);
  if (file.open(QIODevice::ReadOnly))
    run.err = QString::fromLocal8Bit(file.readAll());
  return run;
}

class ForeignLabelMemory : public ForeignLabelLookup {
protected:
  // Prints the label once, measured; the print fails with the lookup's reason, before the time bound
  // is long past, and the process stayed under kPeakBound.
  MeasuredRun expectBoundedFailure(const QString& connection, const char* table, const QByteArray& statement,
                                   int seconds = 20) {
    timeLimit = seconds;
    const QString job = labelJob(connection, table, statement);
    // The address checker's quarantine of freed blocks is the checker's memory, not the program's.
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=16"));
    const MeasuredRun run = RunMeasured({QStringLiteral("-x"), job}, environment, home.filePath("err.txt"));
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("too large to be held in memory")) ||
                run.err.contains(QStringLiteral("took longer than %1 seconds").arg(seconds)) ||
                run.err.contains(QLatin1String("out of memory")))
        << run.err.toStdString();
    EXPECT_LT(run.peakBytes, kPeakBound) << run.peakBytes / (1024 * 1024) << " MiB " << run.milliseconds << " ms " << run.err.toStdString();
    EXPECT_LT(run.milliseconds, (timeLimit + 45) * 1000ll);
    EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
    return run;
  }
};

// --- PostgreSQL ----------------------------------------------------------------------------------

class PostgresMemory : public ForeignLabelMemory {
protected:
  static void SetUpTestSuite() {
    postgres = new PostgresDatabase;
    why = postgres->Create({"CREATE TABLE t (code VARCHAR(8))", "INSERT INTO t VALUES ('A1')",
                         "CREATE TABLE many AS SELECT pg_catalog.lpad(i::text, 200, 'x') AS code "
                         "FROM generate_series(1, 2500000) AS i"});
  }
  static void TearDownTestSuite() {
    delete postgres;
    postgres = nullptr;
  }
  // The data source "pgshop" on the server's Unix socket, or on a loopback port that forwards to it.
  QString pgshop(const LoopbackForwarder* forwarder = nullptr) {
    odbc.AddDriver("PostgreSQL Unicode", postgres->OdbcDriver());
    odbc.AddDataSource(QStringLiteral("pgshop"), "PostgreSQL Unicode",
                       postgres->DataSourceSettings(forwarder ? forwarder->Port() : 0));
    return OdbcConnection("PostgreSQL Unicode", QStringLiteral("pgshop"), QString());
  }

  static inline PostgresDatabase* postgres = nullptr;
  static inline QString why;
};

class PostgresLongRow : public PostgresMemory, public ::testing::WithParamInterface<bool> {};

// The server builds the row for about a hundred seconds and looks at no cancel meanwhile: the
// program ends the connection a moment after the cancel, also when it reached the server through a
// forwarder whose port is not the server's.
TEST_P(PostgresLongRow, OfTwoLongValuesEndsItsConnection) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const LoopbackForwarder forwarder(postgres->Socket());
  ASSERT_NE(forwarder.Port(), 0);
  const MeasuredRun run = expectBoundedFailure(
      pgshop(GetParam() ? &forwarder : nullptr), "t",
      "SELECT lpad('x', 250000000, 'y') AS code, lpad('x', 250000000, 'y') AS other FROM t", 10);
  EXPECT_TRUE(run.err.contains(QLatin1String("took longer than 10 seconds"))) << run.err.toStdString();
  EXPECT_LT(run.milliseconds, 25000);
}

INSTANTIATE_TEST_SUITE_P(Routes, PostgresLongRow, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "LoopbackForwarder" : "UnixSocket"; });

// A label whose lookup takes the last of millions of rows reads them all, within the bound.
TEST_F(PostgresMemory, MillionsOfRows) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  seekType = TSeekOperator::SeekLast;
  expectBoundedFailure(pgshop(), "many", "SELECT code FROM many");
}

// A label fed by the first of millions of rows reads those: it prints, its memory as a small job's.
TEST_F(PostgresMemory, TheFirstOfMillionsOfRows) {
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const MeasuredRun run = RunMeasured({QStringLiteral("-x"), labelJob(pgshop(), "many", "SELECT code FROM many")},
                                      programEnvironment(), home.filePath("err.txt"));
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_LT(run.peakBytes, kPeakBound / 4) << run.peakBytes / (1024 * 1024) << " MiB";
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"xxxxx"))) << printedTexts().toStdString();
}

// --- SQLite --------------------------------------------------------------------------------------

// A value of 10^9 characters, nine replacements of a character by ten.
QByteArray BillionCharacters() {
  QByteArray value = "'x'";
  for (int i = 0; i < 9; ++i)
    value = "replace(" + value + ", 'x', 'xxxxxxxxxx')";
  return "SELECT " + value + " AS code FROM items";
}

TEST_F(ForeignLabelMemory, AValueBuiltThroughAnUnrecognisedSqliteDriver) {
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  registerUnrecognisedSqliteDriver("Vendor");
  const QString database = home.filePath("shop.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE items (code TEXT)", "INSERT INTO items VALUES ('A1')"}));
  odbc.AddDataSource(QStringLiteral("shop"), "Vendor", {"Database=" + database});
  expectBoundedFailure(OdbcConnection("Vendor", QStringLiteral("shop"), QString()), "items", BillionCharacters());
}

TEST_F(ForeignLabelMemory, TwelveMillionRowsOfASqliteFile) {
  const QString database = home.filePath("rows.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE items (code INTEGER)",
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                        "WHERE i < 12000000) INSERT INTO items SELECT i FROM n"}));
  const QString job = labelJob(OdbcConnection("SQLITE", database, QString()), "items", "SELECT code FROM items");
  const MeasuredRun run = RunMeasured({QStringLiteral("-x"), job}, programEnvironment(), home.filePath("err.txt"));
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_LT(run.peakBytes, kPeakBound / 2) << run.peakBytes / (1024 * 1024) << " MiB";
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"1\""))) << printedTexts().toStdString();
}

}  // namespace
