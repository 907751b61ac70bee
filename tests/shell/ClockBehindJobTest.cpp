// Job files printing a counter that starts again every day while the clock is set back across
// midnight (a time correction, a restored snapshot): the counter never starts again backwards, so
// no (day, value) pair is printed twice, and the run says on standard error and in the run log that
// the clock is behind.
#include "shell/JobFilePrint.h"

#include "core/RunLog.h"
#include "support/OpenedLabelDocument.h"
#include "support/SteppedClock.h"

#include <gmock/gmock.h>

namespace {

class ClockBehindJob : public JobFilePrint {
protected:
  void SetUp() override {
    JobFilePrint::SetUp();
    LogFileName = home.filePath(QStringLiteral("run.log"));
  }
  void TearDown() override {
    LogFileName.clear();
    JobFilePrint::TearDown();
  }

  // serial.lbl with its counter starting again at 0001 on every new day.
  void saveDailySerialLabel() {
    saveSerialLabel();
    const std::unique_ptr<voraDocument> document = OpenLabelDocument(home.filePath("serial.lbl"));
    ASSERT_TRUE(document);
    for (TVar* serial : document->GetLabel()->GetVariables()) {
      serial->bRollOver = true;
      serial->MinMax = false;
      serial->DataChange = true;
      serial->DateRolloverType = 1;
      serial->MinValue = TVoraContents("0001");
    }
    ASSERT_TRUE(document->Commit(true));
  }

  // Prints labels at the clock's time; the values on the pages, and what the run said on standard
  // error.
  QStringList printAt(const QString& moment, int labels, std::string* told) {
    clock.Set(QDateTime::fromString(moment, Qt::ISODate));
    QDir(output()).removeRecursively();
    ::testing::internal::CaptureStderr();
    const JobFileOutcome run = runJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT %1").arg(labels)});
    *told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.kind, JobFileOutcome::Completed) << run.text.toStdString();
    QStringList values;
    for (const QString& page : pageFiles())
      values << Symbols(page);
    return values;
  }

  QString writeJob(const QStringList& lines) { return JobFilePrint::writeJob(lines, QStringLiteral("serial.lbl")); }
  JobFileOutcome runJob(const QStringList& lines) { return application.AutoPrint(writeJob(lines), PrintAutomatic); }

  SteppedClock clock{QDateTime::fromString(QStringLiteral("2026-05-04T23:40:00"), Qt::ISODate)};
};

TEST_F(ClockBehindJob, ADailyCounterGoesOnCountingWhileTheClockIsSetBackOverMidnight) {
  REQUIRE_TOOL("zbarimg");
  saveDailySerialLabel();
  std::string told;
  EXPECT_EQ(printAt(QStringLiteral("2026-05-04T23:50:00"), 2, &told), (QStringList{"0001", "0002"}));
  EXPECT_EQ(told, "");
  EXPECT_EQ(printAt(QStringLiteral("2026-05-05T00:05:00"), 2, &told), (QStringList{"0001", "0002"}));
  EXPECT_EQ(told, "");

  // Set back to the day before: 0001 and 0002 of 4 May are printed already.
  EXPECT_EQ(printAt(QStringLiteral("2026-05-04T23:55:00"), 2, &told), (QStringList{"0003", "0004"}));
  const QString label = home.filePath("serial.lbl");
  QFile log(LogFileName);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const std::string logged = log.readAll().toStdString();
  for (const QString& part :
       {QStringLiteral("the clock (2026-05-04 23:55:00) is behind the period in which the counter "),
        QStringLiteral(" of %1 last started again (2026-05-05 00:00:00): it goes on counting, and starts again once the "
                       "clock has passed that period")
            .arg(label)}) {
    const std::string text = part.toStdString();
    EXPECT_THAT(told, ::testing::HasSubstr(text));
    EXPECT_THAT(logged, ::testing::HasSubstr(text));
    // Said once for the run.
    EXPECT_EQ(told.find(text), told.rfind(text)) << told;
  }

  // Back on 5 May: the day the counter started on, so it goes on.
  EXPECT_EQ(printAt(QStringLiteral("2026-05-05T00:10:00"), 1, &told), (QStringList{"0005"}));
  EXPECT_EQ(told, "");
  // The next day starts again.
  EXPECT_EQ(printAt(QStringLiteral("2026-05-06T08:00:00"), 1, &told), (QStringList{"0001"}));
}

}  // namespace
