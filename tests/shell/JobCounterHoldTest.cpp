// A job file of record-per-line SET/PRINT 1 pairs, as ERP exports write them, on a label whose
// counter keeps its values beside it (serial.dvv): the job holds the counter from its first print
// to its end as one long print does, taking the lock once and writing the file ahead once a block
// and at its end rather than at every line; killed in the middle it leaves a gap, and the next run
// prints no value the job printed.
#include "shell/JobFilePrint.h"

#include "support/OpenedLabelDocument.h"

#include "support/Waits.h"

#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// The files made in a folder, by name, from now on: made anew (a lock) or put in place whole (a
// file replaced through a temporary one).
class FolderEvents {
public:
  explicit FolderEvents(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    EXPECT_GE(inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO), 0);
  }
  ~FolderEvents() { close(fd_); }
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;

  // How often the name was made since the last call.
  std::map<QByteArray, int> Made() {
    std::map<QByteArray, int> made;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t read = 0; (read = ::read(fd_, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < read;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0)
          ++made[QByteArray(event->name)];
        at += ssize_t(sizeof(inotify_event) + event->len);
      }
    }
    return made;
  }

private:
  int fd_;
};

class JobCounterHold : public JobFilePrint {
protected:
  // serial.lbl with a prompted text "Customer" beside its counter, which every record sets.
  void saveRecordLabel() {
    saveSerialLabel();
    const std::unique_ptr<voraDocument> document = OpenLabelDocument(home.filePath("serial.lbl"));
    ASSERT_TRUE(document);
    TLabel& label = *document->GetLabel();
    auto* customer = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"));
    customer->Length = 10;
    AddText(label, 1000, 5000, customer);
    SaveLabel(*document, home.filePath("serial.lbl"));
  }
  // A job of that many records, each a SET and a PRINT 1.
  QString recordsJob(int records) {
    QStringList lines{QStringLiteral("PRINTER \"Tandrel Thermal 203\"")};
    for (int record = 1; record <= records; ++record)
      lines << QStringLiteral("SET Customer=\"C%1\"").arg(record) << QStringLiteral("PRINT 1");
    return writeJob(lines, QStringLiteral("serial.lbl"));
  }
  static QString Serial(int value) { return QStringLiteral("%1").arg(value, 4, 10, QLatin1Char('0')); }
};

TEST_F(JobCounterHold, AJobOfRecordsHoldsTheCounterOnceAndWritesItAheadOnce) {
  REQUIRE_TOOL("zbarimg");
  saveRecordLabel();
  const QString job = recordsJob(20);
  FolderEvents events(home.path());
  const JobFileOutcome run = application.AutoPrint(job, PrintAutomatic);
  ASSERT_EQ(run.kind, JobFileOutcome::Completed) << run.text.toStdString() << ": " << run.report.toStdString();
  std::map<QByteArray, int> made = events.Made();
  // One lock for the job; the file written once ahead of its first label and once at its end.
  EXPECT_EQ(made["serial.dvv.lock"], 1);
  EXPECT_EQ(made["serial.dvv"], 2);
  QStringList printed;
  for (const QString& page : pageFiles())
    printed << Symbols(page);
  ASSERT_EQ(printed.size(), 20);
  for (int label = 1; label <= 20; ++label)
    EXPECT_EQ(printed[label - 1], Serial(label)) << "label " << label;
  EXPECT_EQ(serialValue(), "0021") << serialValues().constData();
}

TEST_F(JobCounterHold, AJobKilledAmongItsRecordsLeavesAGapAndNoRepeat) {
  REQUIRE_TOOL("zbarimg");
  saveRecordLabel();
  QTemporaryDir states;
  const QString killedPages = states.filePath("killed/printer-output");
  QProcess killed;
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), states.filePath("killed"));
  StartJobProgram(killed, recordsJob(1000), environment);
  ASSERT_TRUE(killed.waitForStarted());
  WaitUntilOrEnded(killed, [&] { return printedpages::PagesLoggedSoFar(killedPages).size() >= 8; });
  ASSERT_EQ(killed.state(), QProcess::Running) << "the job ended before it was killed";
  ::kill(static_cast<pid_t>(killed.processId()), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(30000));
  const QStringList logged = pageFiles(killedPages);
  ASSERT_GE(logged.size(), 8);
  const QString last = Symbols(logged.last());
  EXPECT_EQ(last, Serial(int(logged.size())));

  const ProgramRun next = RunJobProgram(recordsJob(3), states.filePath("next"));
  ASSERT_EQ(next.status, 0) << next.err.toStdString();
  const QStringList after = printedValues(states.filePath("next"));
  ASSERT_EQ(after.size(), 3);
  const int first = after.first().toInt();
  EXPECT_GT(first, last.toInt()) << "the next run printed a value the killed job printed";
  EXPECT_EQ(after, (QStringList{Serial(first), Serial(first + 1), Serial(first + 2)}));
}

}  // namespace
