// Labels whose lookup gives each label the next record, printed by "tandrel -x": a short job from a
// large SQLite table reads the rows it prints, not the table; a PostgreSQL server that stops in the
// middle of a run fails the run with the connection's reason, never as the end of the records, the
// labels sent before are the table's first records, each once, and the printer keeps none of them,
// as the message says.
#include "ForeignLabelLookup.h"

#include "support/PrintedPages.h"
#include "support/Waits.h"

#include <QScopeGuard>

#include <csignal>

namespace {

class DataSourceReads : public ForeignLabelLookup {
protected:
  // The job labelJob writes, printing that many labels.
  QString jobOf(int labels, const QString& connection, const char* table) {
    const QString job = labelJob(connection, table);
    QFile file(job);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    text.replace("PRINT 1\n", "PRINT " + QByteArray::number(labels) + "\n");
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return job;
  }
  // The codes the printer was sent, label by label.
  QStringList printedCodes() const {
    QStringList codes;
    static const QRegularExpression code(QStringLiteral("text bytes \"([^\"]*)\""));
    for (const QString& line : printedTexts().split(QLatin1Char('\n')))
      if (const QRegularExpressionMatch match = code.match(line); match.hasMatch())
        codes << match.captured(1);
    return codes;
  }
};

// A view far beyond the data set's memory bound, of which the job prints the first rows: read whole,
// the view fails the job as too large.
TEST_F(DataSourceReads, AShortJobFromALargeSqliteTableReadsTheRowsItPrints) {
  const QString database = home.filePath("large.db");
  ASSERT_TRUE(MakeSqliteFile(database, {"CREATE VIEW items AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM n LIMIT 5000000) SELECT 'C' || i AS code FROM n"}));
  const QString connection = QStringLiteral("Driver=SQLITE\r\nDatabase=%1\r\n").arg(database);
  const ProgramRun run = RunProgram({QStringLiteral("-x"), jobOf(3, connection, "items")}, programEnvironment());
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_EQ(printedCodes(), (QStringList{"C1", "C2", "C3"})) << printedTexts().toStdString();
}

TEST_F(DataSourceReads, APostgresServerStoppedDuringARunFailsItWithTheConnectionsReason) {
  PostgresDatabase postgres;
  if (const QString why = postgres.Create({"CREATE TABLE items (id INTEGER, code VARCHAR(8))",
                                           "INSERT INTO items SELECT i, 'C' || i FROM generate_series(1, 600) AS i"});
      !why.isEmpty())
    NOT_AVAILABLE(why);
  const QString job = jobOf(500, postgresSource(postgres, QString()), "public.items");
  PostgresServer& server = PostgresServer::Shared();
  const auto startAgain = qScopeGuard([&server] { EXPECT_TRUE(server.StartAgain()) << server.Error().toStdString(); });
  QProcess program;
  startProgram(program, job);
  ASSERT_TRUE(program.waitForStarted());
  // Stopped once the run has printed some of its labels. The run is held still meanwhile: else a fast
  // build prints the rest of the 500 labels before the server is down.
  const QString pages = state() + QStringLiteral("/printer-output");
  WaitUntilOrEnded(program, [&] { return printedpages::PagesLoggedSoFar(pages).size() >= 40; });
  ASSERT_EQ(program.state(), QProcess::Running) << "the run ended before the server was stopped";
  ASSERT_EQ(::kill(pid_t(program.processId()), SIGSTOP), 0);
  const bool stopped = server.Stop();
  ::kill(pid_t(program.processId()), SIGCONT);
  ASSERT_TRUE(stopped) << server.Error().toStdString();
  ASSERT_TRUE(program.waitForFinished(120000));
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  EXPECT_EQ(program.exitCode(), 2) << err.toStdString();
  EXPECT_FALSE(err.contains(QLatin1String("ran out"))) << err.toStdString();
  // The failure names the data source and its table, with the driver's reason.
  for (const char* part : {"Reading the next record of the database failed, so the print was cancelled; "
                           "nothing of this print had been handed over to the printer.",
                           "server closed the connection unexpectedly", "pgshop, public.items"})
    EXPECT_TRUE(err.contains(QLatin1String(part))) << part << " is not in " << err.toStdString();
  // No record is skipped or sent twice: the table's first records, in order.
  const QStringList printed = printedCodes();
  EXPECT_GE(printed.size(), 40);
  EXPECT_LT(printed.size(), 500);
  for (int i = 0; i < printed.size(); ++i)
    ASSERT_EQ(printed[i], QStringLiteral("C%1").arg(i + 1)) << "label " << i + 1;
  // The failure aborted the document: the printer took back every page of it.
  for (const QString& page : printedpages::PageFiles(pages))
    EXPECT_FALSE(QFileInfo::exists(page)) << page.toStdString() << " is kept";
}

}  // namespace
