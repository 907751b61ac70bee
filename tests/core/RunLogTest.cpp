/*
 * Checks how the run log and the driver log lay out their entries, measure the time between them,
 * choose a file and refuse links and pipes. The state of the logs is global, so the fixture
 * supplies a temporary folder and a clock fed from a list, and resets the names and the clock
 * afterwards. Some tests set LogFileName themselves to examine writing; others let the opening
 * functions choose between the program folder and the state folder.
 */
#include "core/RunLog.h"

#include "core/ProjectRCVersion.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class RunLogTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Queued times are handed out one per clock reading. Once the list is empty the real time is
    // used, so tests that do not look at times need not fill it.
    SetLogClock([this] { return times.isEmpty() ? QDateTime::currentDateTimeUtc() : times.takeFirst(); });
  }
  void TearDown() override {
    // Names and clock outlive the fixture. Left in place, they would send a later test's entries
    // to a removed folder and call a clock whose captured fixture is gone.
    LogFileName.clear();
    DriverLogFileName.clear();
    SetLogClock(nullptr);
  }
  static QDateTime at(int h, int m, int s, int ms, int day = 13) {
    return QDateTime(QDate(2026, 12, day), QTime(h, m, s, ms), Qt::UTC);
  }
  QString path(const QString& name) const { return dir.filePath(name); }
  static QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void writeFile(const QString& file, const QByteArray& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QTemporaryDir dir;
  QList<QDateTime> times;
};

TEST_F(RunLogTest, WithoutAPathNothingIsWritten) {
  WriteLog("LOG FILE BEGIN\r\n");
  WriteSendEscapeLog("escape %d", 6095);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(RunLogTest, EntriesCarryTheTimeAndTheMillisecondsSinceThePreviousEntry) {
  LogFileName = path("run.log");
  // 10:59:59.900 is 39599900 ms after midnight and the second entry comes 310 ms later. The last
  // time carries the 14th as its date, which makes it 100 ms after 23:59:59.950 instead of almost
  // a day before it.
  times = {at(10, 59, 59, 900), at(11, 0, 0, 210), at(23, 59, 59, 950), at(0, 0, 0, 50, 14)};
  WriteLog(".Save OK\r\n");
  WriteLog("...retrieving devmode %s %d\r\n", "for", 7);
  // The log adds no line end of its own, so the next entry continues on this line.
  WriteLog("no line end");
  WriteLog(".......deep\r\n");
  EXPECT_EQ(contents(LogFileName),
            "10:59:59:0900:*39599900* .Save OK\r\n"  // the first entry counts from midnight
            "11:00:00:0210:*000310* ...retrieving devmode for 7\r\n"
            "23:59:59:0950:*46799740* no line end"
            "0:00:00:0050:*000100* .......deep\r\n");  // across midnight
}

TEST_F(RunLogTest, BothLogsShareTheReferenceTime) {
  LogFileName = path("run.log");
  DriverLogFileName = path("driver.log");
  times = {at(9, 0, 0, 0), at(9, 0, 0, 25), at(9, 0, 1, 0)};
  WriteLog("first\r\n");
  // The driver entry reports errno, so it is set after the first WriteLog, whose file calls could
  // change it.
  errno = 5;
  WriteSendEscapeLog("Escape %d result %d", 6095, -1);
  WriteLog("after the driver\r\n");
  EXPECT_EQ(contents(DriverLogFileName),
            QString::asprintf("PID: %d  9:00:00:0025:*000025*Escape 6095 result -1 Error ID: 5 \r\n", int(getpid())).toLatin1());
  // The 975 ms count from the driver's entry at 25 ms. Counted from the run log's own previous
  // entry they would be 1000.
  EXPECT_TRUE(contents(LogFileName).endsWith("9:00:01:0000:*000975* after the driver\r\n"));
}

TEST_F(RunLogTest, EntriesAreAppendedAndLongTextsAreWrittenWhole) {
  LogFileName = path("run.log");
  writeFile(LogFileName, "from an earlier run\r\n");
  const QByteArray longText(5000, 'x');
  WriteLog("%s\r\n", longText.constData());
  const QByteArray text = contents(LogFileName);
  EXPECT_TRUE(text.startsWith("from an earlier run\r\n"));
  EXPECT_TRUE(text.endsWith(" " + longText + "\r\n"));
}

TEST_F(RunLogTest, TheSwitchOpensTheLogInTheProgramFolderWithTheOpeningEntries) {
  OpenRunLogFromSwitch(dir.path(), path("state"));
  EXPECT_EQ(LogFileName, path("VORARUN.LOG"));
  const QList<QByteArray> lines = contents(LogFileName).split('\n');
  // Three entries, each ended by a line feed, split into four parts, the last one empty.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].endsWith("* LOG FILE BEGIN\r"));
  EXPECT_TRUE(lines[1].endsWith("* Program edition: Pellam\r"));
  // The version of the version block, which the build gives.
  quint32 build = 0;
  ASSERT_TRUE(ProjectRCVersion().GetProductBuild(build));
  EXPECT_EQ(ProjectRCVersion::ProgramVersion().productVersion, "5.4.1");
  EXPECT_TRUE(lines[2].endsWith("* Program version: 5.4.1 Build: " + QByteArray::number(build) + "\r")) << lines[2].constData();
  EXPECT_FALSE(QFileInfo::exists(path("state")));
}

TEST_F(RunLogTest, TheSwitchFallsBackToThePrivateStateFolder) {
  OpenRunLogFromSwitch(path("missing/program"), path("state"));
  EXPECT_EQ(LogFileName, path("state/VORARUN.LOG"));
  EXPECT_TRUE(contents(LogFileName).contains("LOG FILE BEGIN"));
  // The state folder did not exist before, so its mode comes from the call: 0700 passes, while
  // 0750 would fail on the group's execute bit.
  EXPECT_EQ(QFileInfo(path("state")).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeGroup),
            QFile::Permissions());
}

// File modes do not bind the superuser: the log is opened as "nobody" then.
TEST_F(RunLogTest, AReadOnlyProgramFolderSendsTheLogToTheStateFolder) {
  QDir().mkpath(path("program"));
  QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::ExeOwner);
  // The callback's result comes back as text, and an empty text means that the expected path was
  // chosen.
  const QString failures = RunUnprivileged(dir.path(), [this] {
    OpenRunLogFromSwitch(path("program"), path("state"));
    return LogFileName == path("state/VORARUN.LOG") ? QString() : "the log went to " + LogFileName;
  });
  EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
  EXPECT_TRUE(contents(path("state/VORARUN.LOG")).contains("LOG FILE BEGIN"));
  QFile::setPermissions(path("program"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(RunLogTest, ASymbolicLinkAtTheLogPathIsNotFollowed) {
  QDir().mkpath(path("program"));
  writeFile(path("victim"), "untouched");
  ASSERT_TRUE(QFile::link(path("victim"), path("program/VORARUN.LOG")));
  OpenRunLogFromSwitch(path("program"), path("state"));
  EXPECT_EQ(LogFileName, path("state/VORARUN.LOG"));

  // A link put in place of the log later is not followed either.
  ASSERT_TRUE(QFile::remove(LogFileName));
  // LogFileName was settled before this link existed, so here WriteLog itself has to notice the
  // link.
  ASSERT_TRUE(QFile::link(path("victim"), LogFileName));
  WriteLog("through the link?\r\n");
  EXPECT_EQ(contents(path("victim")), "untouched");
}

// The log's write returns at once, and a reader that opens the pipe afterwards finds nothing in it.
TEST_F(RunLogTest, APipeAtTheLogPathIsRefusedWithoutBlocking) {
  LogFileName = path("pipe");
  ASSERT_EQ(mkfifo(QFile::encodeName(LogFileName).constData(), 0600), 0);
  // The read end is already open when the log writes, so a plain open for writing would succeed
  // and the text would land in the pipe.
  const int reader = ::open(QFile::encodeName(LogFileName).constData(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteLog("into the pipe?\r\n");
  char byte = 0;
  // Zero means that the pipe is empty and has no writer. A result of 1 would mean that text
  // arrived, and -1 that a writer still holds it open.
  EXPECT_EQ(::read(reader, &byte, 1), 0) << "nothing was written into the pipe";
  ::close(reader);
}

TEST_F(RunLogTest, ThePreferenceOpensTheLogUnlessTheSwitchDid) {
  OpenRunLogFromPreferences(false, dir.path(), path("state"));
  EXPECT_TRUE(LogFileName.isEmpty());
  OpenRunLogFromPreferences(true, dir.path(), path("state"));
  EXPECT_EQ(LogFileName, path("VORARUN.LOG"));
  // A log that is already open keeps its path; another program folder has no effect until
  // LogFileName is cleared.
  OpenRunLogFromPreferences(true, path("other"), path("state"));
  EXPECT_EQ(LogFileName, path("VORARUN.LOG"));
  LogFileName.clear();
  OpenRunLogFromPreferences(true, "", path("state"));
  EXPECT_EQ(LogFileName, path("state/VORARUN.LOG"));
}

}  // namespace
