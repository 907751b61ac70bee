// Labels received from someone else, printed by "tandrel -x", whose lookup names a database that is
// no regular file, one that only its writer's files could read, or none at all: the print fails or
// reads, and leaves the database's folder as it was; a stop signal ends a lookup that runs long.
#include "ForeignLabelLookup.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include "support/Waits.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// Whether the process has the file open.
bool HasOpen(qint64 pid, const QString& path) {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  QDirIterator descriptors(QStringLiteral("/proc/%1/fd").arg(pid), QDir::Files | QDir::System);
  while (descriptors.hasNext())
    if (QFileInfo(descriptors.next()).symLinkTarget() == canonical)
      return true;
  return false;
}

// The processor time the process has used so far, in clock ticks; -1 once it is gone.
qint64 ProcessorTicks(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return -1;
  // The fields after the command's name, which ends at the last ")": utime and stime are the 12th
  // and 13th of them.
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

class ForeignLabelFiles : public ForeignLabelLookup {
protected:
  void SetUp() override {
    ForeignLabelLookup::SetUp();
    ASSERT_TRUE(QDir().mkpath(data));
  }
  QStringList folder() const { return QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
  // When the folder's entries last changed, to the nanosecond: a file made and removed again shows.
  std::pair<qint64, qint64> folderChanged() const {
    struct stat status {};
    stat(QFile::encodeName(data).constData(), &status);
    return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  }

  QString data = home.filePath("data");
};

// A FIFO where the database should be, named by the label or beside it, is refused at once, with
// the name and why: opening it would wait for a writer. One beside the label does not stand in for
// the database the label names.
TEST_F(ForeignLabelFiles, AFifoIsNoDatabase) {
  const QString fifo = home.filePath("shop.db");
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString moved = home.filePath("moved/shop.db");
  for (const auto& [named, why] : {std::pair{fifo, QStringLiteral("%1 cannot be opened: it is not a regular file").arg(fifo)},
                                   std::pair{moved, QStringLiteral("%1 cannot be opened: No such file").arg(moved)}}) {
    SCOPED_TRACE(named.toStdString());
    const ProgramRun run = printLabel(OdbcConnection("SQLITE", named, QString()), "items");
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    // The refusal's own text, where a message without text told only its number.
    EXPECT_TRUE(run.err.contains(QStringLiteral("The database cannot be opened."))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(why)) << run.err.toStdString();
  }
}

// A database in WAL mode is read without the -wal and -shm files SQLite would make beside it.
TEST_F(ForeignLabelFiles, AWalDatabaseLeavesItsFolderAsItWas) {
  const QString database = data + QStringLiteral("/shop.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"PRAGMA journal_mode = WAL", "CREATE TABLE items (code TEXT)",
                                        "INSERT INTO items VALUES ('A1')"}));
  const QStringList before = folder();
  const ProgramRun run = printLabel(OdbcConnection("SQLITE", database, QString()), "items");
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  EXPECT_EQ(folder(), before);
}

// A data source whose database is a path that names no file is refused before its driver, which
// would make an empty database there, connects.
TEST_F(ForeignLabelFiles, AMissingDatabaseIsNotMade) {
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  registerUnrecognisedSqliteDriver("Vendor");
  odbc.AddDataSource(QStringLiteral("shop"), "Vendor", {"Database=" + data + QStringLiteral("/missing.db")});
  const ProgramRun run = printLabel(OdbcConnection("Vendor", QStringLiteral("shop"), QString()), "items");
  EXPECT_EQ(run.status, 2) << run.err.toStdString();
  EXPECT_EQ(folder(), QStringList());
}

// Through the SQLite ODBC driver under a name the program does not recognise, which opens its file to
// write and would make one for a name that is missing: a database in WAL mode is read and its folder
// keeps its files as they were, none made even for a while (SQLite removes the -wal and -shm it made
// when it closes cleanly), and a missing name (relative to the folder the program runs in) is refused
// with no file made.
TEST_F(ForeignLabelFiles, AnUnrecognisedSqliteDriverLeavesTheFolderAsItWas) {
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  registerUnrecognisedSqliteDriver("Vendor");
  const QString database = data + QStringLiteral("/shop.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"PRAGMA journal_mode = WAL", "CREATE TABLE items (code TEXT)",
                                        "INSERT INTO items VALUES ('A1')"}));
  const QStringList before = folder();
  const std::pair<qint64, qint64> changed = folderChanged();
  const QByteArray bytes = FileBytes(database);
  odbc.AddDataSource(QStringLiteral("shop"), "Vendor", {"Database=" + database});
  const ProgramRun read = printLabel(OdbcConnection("Vendor", QStringLiteral("shop"), QString()), "items");
  EXPECT_EQ(read.status, 0) << read.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(folderChanged(), changed);
  EXPECT_EQ(FileBytes(database), bytes);

  odbc.AddDataSource(QStringLiteral("missing"), "Vendor", {QStringLiteral("Database=missing.db")});
  const QString job = labelJob(OdbcConnection("Vendor", QStringLiteral("missing"), QString()), "items");
  const ProgramRun missing = RunProgram({QStringLiteral("-x"), job}, programEnvironment(), data);
  EXPECT_EQ(missing.status, 2) << missing.err.toStdString();
  EXPECT_EQ(folder(), before);
}

// SIGTERM during a lookup that would run to its time bound ends the print well before it.
TEST_F(ForeignLabelFiles, AStopSignalEndsALongLookup) {
  const QString database = data + QStringLiteral("/shop.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE items (code TEXT)",
                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                        "INSERT INTO items SELECT i FROM n"}));
  timeLimit = 300;
  const QString job = labelJob(OdbcConnection("SQLITE", database, QString()), "items",
                               "SELECT CAST(count(*) AS TEXT) AS code FROM items a, items b, items c, items d");
  QProcess program;
  startProgram(program, job);
  ASSERT_TRUE(program.waitForStarted());
  // The program in the lookup, which would take hours: it has the database open, and a moment on it
  // runs the query.
  WaitUntilOrEnded(program, [&] { return HasOpen(program.processId(), database); });
  ASSERT_EQ(program.state(), QProcess::Running) << "the print ended before its lookup";
  ASSERT_TRUE(HasOpen(program.processId(), database)) << "the program never opened the database";
  // The query runs: the program works on it for half a second of processor time.
  const qint64 opened = ProcessorTicks(program.processId());
  const qint64 halfASecond = sysconf(_SC_CLK_TCK) / 2;
  WaitUntilOrEnded(program, [&] { return ProcessorTicks(program.processId()) - opened >= halfASecond; });
  ASSERT_EQ(program.state(), QProcess::Running) << "the print ended in its lookup";
  QElapsedTimer stopping;
  stopping.start();
  program.terminate();
  const bool ended = program.waitForFinished(60000);
  if (!ended) {
    program.kill();
    program.waitForFinished();
  }
  EXPECT_TRUE(ended) << "SIGTERM did not end the print";
  EXPECT_LT(stopping.elapsed(), 30000);
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(program.exitCode(), 0);
  EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
}

}  // namespace
