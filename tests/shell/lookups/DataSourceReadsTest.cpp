// Labels whose lookup gives each label the next record, printed by "tandrel -x": a short job from a
// large SQLite table reads the rows it prints, not the table.
#include "ForeignLabelLookup.h"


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

}  // namespace
