// "tandrel -x", "tandrel -p" and a script over the bus on a label whose counter keeps its last
// value beside it (serial.dvv): every run prints the next value; where the folder or the file
// cannot keep the counter, or the counter cannot count, the print is refused before anything is
// printed and says which label and why, also for two runs at once; a run killed in the middle of
// its pages leaves a gap in the counter and never a value that the next run prints again, and the
// next run says so; a counter keeps its place when the label is edited so that its name changes.
#include "shell/JobFilePrint.h"

#include "core/RunLog.h"
#include "shell/ApplicationReg.h"
#include "shell/TRegistrar.h"
#include "support/AutomationClient.h"
#include "support/MachineSettings.h"
#include "support/OpenedLabelDocument.h"
#include "support/PrivateBus.h"
#include "support/ReadOnlyPath.h"

#include "support/Waits.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

class KeptCounters : public JobFilePrint {
protected:
  // Starts "tandrel -x job" printing into the state folder.
  static void start(QProcess& run, const QString& job, const QString& state) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    StartJobProgram(run, job, environment);
  }
  // Starts a run printing labels of serial.lbl into the state folder and waits until its log names
  // some pages; false when it ended first.
  bool startAndWaitForPages(QProcess& run, int labels, const QString& state, int pages) {
    start(run, serialJob(labels), state);
    if (!run.waitForStarted())
      return false;
    const QString printed = state + QStringLiteral("/printer-output");
    WaitUntilOrEnded(run, [&] { return printedpages::PagesLoggedSoFar(printed).size() >= pages; });
    return run.state() == QProcess::Running;
  }
  // A job printing labels of serial.lbl.
  QString serialJob(int labels) {
    return writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT %1").arg(labels)},
                    QStringLiteral("serial.lbl"));
  }

  // Output goes outside the label's folder, which a test may make read-only.
  QTemporaryDir states;
};

// The ways a user prints the label without its window, from cron or a shell without a display: a
// job file, the label named with -p (as a file manager's print action does), or a script over the
// session bus. Each prints one label of the saved label into a state folder of its own; its status
// is 0 when it printed, and err says why not.
struct WayIn {
  const char* name;
  ProgramRun (*print)(const QString& label, const QString& job, const QString& state);
};

const QStringList kDisplay{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("QT_QPA_PLATFORM")};

ProgramRun RunWithoutDisplay(const QStringList& arguments, const QString& label, const QString& state) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  return RunProgram(arguments, environment, QFileInfo(label).path(), kDisplay);
}

// The bus starts the program from its registration ("tandrel /Automation"); the script opens the
// label, prints one (Print answers 1 when it printed), asks the application why not, and ends the
// program.
ProgramRun PrintOverBus(const QString& label, const QString&, const QString& state) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  for (const QString& name : kDisplay)
    environment.remove(name);
  PrivateBus bus(environment);
  ProgramRun run;
  QFile service(QDir(bus.ServiceFolder()).filePath(QStringLiteral("corvane.service")));
  if (!bus.IsRunning() || !service.open(QIODevice::WriteOnly)) {
    run.err = QStringLiteral("the private bus did not start");
    return run;
  }
  service.write(TRegistrar::BusService(ApplicationReg, QStringLiteral(TANDREL_PROGRAM_PATH)).toUtf8());
  service.close();
  const AutomationClient automation(bus.Connect(QStringLiteral("client")));
  const QString application = automation.Root("CreateObject", QStringLiteral("Corvane5.Application"));
  const QString document = automation.Root("GetObject", label);
  const bool printed = automation.ByName(document, "Print", 1, {QStringLiteral("1")}) == QVariant(1);
  run.err = automation.ByName(application, "DetailedMessage", 2).toString();
  automation.ByName(application, "Quit", 1);
  const bool ended = PrivateBus::RunUntil([&automation] { return !automation.IsServed(); }, 30);
  run.status = printed && ended ? 0 : 1;
  return run;
}

class WaysIn : public KeptCounters, public ::testing::WithParamInterface<WayIn> {
protected:
  ProgramRun print(const QString& state) { return GetParam().print(home.filePath("serial.lbl"), serialJob(1), state); }
};

// Three runs, one label each: each page carries the next value, and the counter stands after them.
TEST_P(WaysIn, EveryRunPrintsTheNextValue) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  for (int run = 1; run <= 3; ++run) {
    const QString state = states.filePath(QString::number(run));
    const ProgramRun printed = print(state);
    ASSERT_EQ(printed.status, 0) << printed.err.toStdString();
    EXPECT_EQ(printedValues(state), QStringList{QStringLiteral("%1").arg(run, 4, 10, QLatin1Char('0'))}) << "run " << run;
  }
  EXPECT_EQ(serialValue(), "0004") << serialValues().constData();
}

// The counter's format is one this installation does not know (the label was made with a list of
// formats that had it): the counter cannot count, and every label would carry one value.
TEST_P(WaysIn, ACounterThatCannotCountIsRefusedBeforeAnythingPrints) {
  saveSerialLabel();
  {
    const std::unique_ptr<voraDocument> document = OpenLabelDocument(home.filePath("serial.lbl"));
    ASSERT_TRUE(document);
    for (TVar* serial : document->GetLabel()->GetVariables()) {
      serial->FormatID = 77;
      serial->Format = nullptr;
    }
    ASSERT_TRUE(document->Commit(true));
  }
  const QByteArray kept = serialValues();
  const QString state = states.filePath("refused");
  const ProgramRun refused = print(state);
  EXPECT_NE(refused.status, 0) << refused.err.toStdString();
  for (const QString& part : {QStringLiteral("cannot count on, so nothing was printed"),
                              QStringLiteral("of the label %1 (its format 77 is not known here)").arg(home.filePath("serial.lbl"))})
    EXPECT_TRUE(refused.err.contains(part)) << part.toStdString() << " is not in " << refused.err.toStdString();
  EXPECT_TRUE(pageFiles(state + QStringLiteral("/printer-output")).isEmpty()) << "a refused run printed";
  EXPECT_EQ(serialValues(), kept);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WaysIn,
    ::testing::Values(WayIn{"JobFile",
                            [](const QString& label, const QString& job, const QString& state) {
                              return RunWithoutDisplay({QStringLiteral("-x"), job}, label, state);
                            }},
                      WayIn{"PrintSwitch",
                            [](const QString& label, const QString&, const QString& state) {
                              return RunWithoutDisplay({QStringLiteral("-p"), label}, label, state);
                            }},
                      WayIn{"Bus", PrintOverBus}),
    [](const auto& info) { return std::string(info.param.name); });

// What cannot keep the counter, made read-only also for the superuser: the label's folder (no lock
// and no file can be made there), or the .dvv itself (as another user's file in a sticky shared
// folder, which this user can read but not replace).
struct Unkept {
  const char* name;
  bool folder;
  const char* file;
  int reason;  // the system's error, in the words of the user's locale
};

class UnkeptCounters : public KeptCounters, public ::testing::WithParamInterface<Unkept> {};

TEST_P(UnkeptCounters, TwoRunsAtOnceAreRefusedBeforeAnythingPrints) {
  const Unkept& row = GetParam();
  saveSerialLabel();
  const QString job = serialJob(5);
  // A first run keeps the counter beside the label.
  ASSERT_EQ(RunJobProgram(job, states.filePath("first")).status, 0);
  const QByteArray kept = serialValues();
  ASSERT_EQ(serialValue(), "0006");

  const ReadOnlyPath readOnly(row.folder ? home.path() : home.filePath("serial.dvv"));
  QProcess one, two;
  start(one, job, states.filePath("one"));
  start(two, job, states.filePath("two"));
  for (const auto& [run, state] : {std::pair{&one, states.filePath("one")}, {&two, states.filePath("two")}}) {
    ASSERT_TRUE(run->waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(run->readAllStandardError());
    EXPECT_EQ(run->exitCode(), JobFileOutcome::kExitLineFailed) << err.toStdString();
    // The label, the folder and the system's reason.
    EXPECT_TRUE(err.contains(QStringLiteral("cannot be kept"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("%1 (folder %2, %3: %4)")
                                 .arg(home.filePath("serial.lbl"), home.path(), QLatin1String(row.file),
                                      QString::fromLocal8Bit(std::strerror(row.reason)))))
        << err.toStdString();
    EXPECT_TRUE(pageFiles(state + QStringLiteral("/printer-output")).isEmpty()) << "a refused run printed";
    EXPECT_TRUE(escapeLog(state + QStringLiteral("/printer-output")).filter(QStringLiteral("StartDoc")).isEmpty())
        << "a refused run began a document";
  }
  EXPECT_EQ(serialValues(), kept);
}

INSTANTIATE_TEST_SUITE_P(Places, UnkeptCounters,
                         ::testing::Values(Unkept{"ReadOnlyFolder", true, "serial.dvv.lock", EPERM},
                                           Unkept{"AFileItCannotReplace", false, "serial.dvv", EPERM}),
                         [](const auto& info) { return std::string(info.param.name); });

// A run killed (kill -9) while its pages go to the printer: the next run goes on after every value
// the killed run may have printed, leaving a gap, and the counter stands after both. The killed
// run's pages carry its serials in order: its first and its last logged page are read back (a page
// written after the last log line may stand beyond it), the next run's pages all.
TEST_F(KeptCounters, ARunKilledMidPrintLeavesAGapAndNoRepeat) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const QString killedState = states.filePath("killed");
  const QString killedPages = killedState + QStringLiteral("/printer-output");
  QProcess killed;
  // Killed once its log names some pages: an image may be out before its log line.
  ASSERT_TRUE(startAndWaitForPages(killed, 2000, killedState, 8)) << "the run ended before it was killed";
  const qint64 killedPid = killed.processId();
  ::kill(static_cast<pid_t>(killedPid), SIGKILL);
  ASSERT_TRUE(killed.waitForFinished(30000));
  const QStringList logged = pageFiles(killedPages);
  ASSERT_GE(logged.size(), 8);
  ASSERT_LT(logged.size(), 2000);
  EXPECT_EQ(Symbols(logged.first()), "0001");
  const QString last = Symbols(logged.last());
  EXPECT_EQ(last.toInt(), logged.size());
  // The lock the killed run left names a process that has ended: the next run takes it over, and
  // says so and where the counter goes on.
  const QString lock = home.filePath("serial.dvv.lock");
  EXPECT_TRUE(QFileInfo::exists(lock));

  // The next run keeps a run log (in its state folder, as the machine's preference asks).
  const QString nextState = states.filePath("next");
  const QString machine = states.filePath("next-machine");
  ASSERT_TRUE(WriteMachineSettings(machine, {{QStringLiteral("RunLoggingEnabled"), 1}}, QStringLiteral("DESKTOP")));
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), nextState);
  environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), machine);
  const ProgramRun next = RunProgram({QStringLiteral("-x"), serialJob(3)}, environment);
  ASSERT_EQ(next.status, 0) << next.err.toStdString();
  const QStringList after = printedValues(nextState);
  ASSERT_EQ(after.size(), 3);
  QFile logFile(QDir(nextState).filePath(QLatin1String(kRunLogName)));
  ASSERT_TRUE(logFile.open(QIODevice::ReadOnly)) << logFile.fileName().toStdString();
  const QString runLog = QString::fromUtf8(logFile.readAll());
  const int first = after.first().toInt();
  EXPECT_GT(first, last.toInt() + 1) << "the next run printed a value the killed run may have printed";
  for (const QString& part :
       {QStringLiteral("the lock of a run that ended was taken over: %1 is held by tandrel, process %2 on ").arg(lock).arg(killedPid),
        QStringLiteral("(process %1 has ended). The values that run set aside").arg(killedPid),
        QStringLiteral("are skipped; "), QStringLiteral(" goes on at %1").arg(after.first())}) {
    EXPECT_TRUE(next.err.contains(part)) << part.toStdString() << " is not in " << next.err.toStdString();
    EXPECT_TRUE(runLog.contains(part)) << part.toStdString() << " is not in the run log: " << runLog.toStdString();
  }
  EXPECT_EQ(after, (QStringList{QStringLiteral("%1").arg(first, 4, 10, QLatin1Char('0')),
                                QStringLiteral("%1").arg(first + 1, 4, 10, QLatin1Char('0')),
                                QStringLiteral("%1").arg(first + 2, 4, 10, QLatin1Char('0'))}));
  EXPECT_EQ(serialValue(), QStringLiteral("%1").arg(first + 3, 4, 10, QLatin1Char('0')).toLatin1());
}

// The label open in the designer while a job prints it; then the barcode the counter was named
// after (the last object loaded that shows it) is replaced by another and the label saved, so that
// the counter takes the name of an object that still shows it. The save and the next job go on
// from the counter's line, which takes the new name.
TEST_F(KeptCounters, ACounterKeepsItsPlaceWhenTheObjectItIsNamedAfterIsReplaced) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const std::unique_ptr<voraDocument> document = OpenLabelDocument(home.filePath("serial.lbl"));
  ASSERT_TRUE(document);
  ASSERT_EQ(RunJobProgram(serialJob(5), states.filePath("first")).status, 0);
  ASSERT_EQ(serialValue(), "0006");
  const QByteArray before = serialValues().split('\t').value(0);
  TLabel& label = *document->GetLabel();
  TObject* namesake = label.FindObject(before);
  ASSERT_NE(namesake, nullptr) << before.constData() << " is no object of the label";
  AddCode128(label, 5000, namesake->GetVariable());
  label.DetachObject(namesake, true);
  ASSERT_TRUE(document->Commit(true));

  const QString state = states.filePath("after");
  const ProgramRun next = RunJobProgram(serialJob(5), state);
  ASSERT_EQ(next.status, 0) << next.err.toStdString();
  EXPECT_EQ(printedValues(state), (QStringList{QStringLiteral("0006"), QStringLiteral("0007"), QStringLiteral("0008"),
                                               QStringLiteral("0009"), QStringLiteral("0010")}));
  EXPECT_EQ(serialValue(), "0011") << serialValues().constData();
  EXPECT_FALSE(serialValues().startsWith(before + '\t')) << "the line kept its old name: " << serialValues().constData();
  EXPECT_EQ(serialValues().count('\n'), 1) << serialValues().constData();
}

// The file keeps a value under a name the label does not know, and none under the counter's: a
// renamed counter or another counter cannot be told apart, so the run refuses, naming both, rather
// than start the counter again.
TEST_F(KeptCounters, ACounterWhoseLineCannotBeToldIsRefusedNamingBoth) {
  saveSerialLabel();
  ASSERT_EQ(RunJobProgram(serialJob(2), states.filePath("first")).status, 0);
  const QByteArray name = serialValues().split('\t').value(0);
  {
    QFile file(home.filePath("serial.dvv"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Batch\t0003\t0\n");
  }
  const QString state = states.filePath("refused");
  const ProgramRun refused = RunJobProgram(serialJob(2), state);
  EXPECT_EQ(refused.status, JobFileOutcome::kExitLineFailed) << refused.err.toStdString();
  for (const QString& part : {QStringLiteral("cannot be kept"), QStringLiteral("the values of Batch"),
                              QStringLiteral("the counter %1").arg(QString::fromUtf8(name))})
    EXPECT_TRUE(refused.err.contains(part)) << part.toStdString() << " is not in " << refused.err.toStdString();
  EXPECT_TRUE(printedValues(state).isEmpty());
  EXPECT_EQ(serialValues(), "Batch\t0003\t0\n");
}

// The counter file cannot be written at the end of a run whose labels printed (here it was made
// immutable while the pages went out; a full disk does the same): the run says which file and why,
// that the labels were printed and where the next print goes on, and exits with 2. The file keeps
// the values set aside before the print, so the next run leaves a gap and repeats nothing.
TEST_F(KeptCounters, ACounterFileTheRunsEndCannotWriteIsTold) {
  REQUIRE_TOOL("zbarimg");
  saveSerialLabel();
  const QString state = states.filePath("full");
  const QString pages = state + QStringLiteral("/printer-output");
  QProcess run;
  QString err;
  {
    ASSERT_TRUE(startAndWaitForPages(run, 150, state, 2)) << "the run ended before the file was made read-only";
    const ReadOnlyPath readOnly(home.filePath("serial.dvv"));
    ASSERT_TRUE(run.waitForFinished(120000));
    err = QString::fromLocal8Bit(run.readAllStandardError());
  }
  EXPECT_EQ(run.exitCode(), JobFileOutcome::kExitLineFailed) << err.toStdString();
  for (const QString& part : {QStringLiteral("The labels were printed, but the counter file %1").arg(home.filePath("serial.dvv")),
                              QString::fromLocal8Bit(std::strerror(EPERM)),
                              QStringLiteral("the next print of the label goes on after them")})
    EXPECT_TRUE(err.contains(part)) << part.toStdString() << " is not in " << err.toStdString();
  EXPECT_EQ(pageFiles(pages).size(), 150);
  const QByteArray setAside = serialValue();
  EXPECT_GT(setAside.toInt(), 150) << serialValues().constData();

  const QString nextState = states.filePath("next");
  ASSERT_EQ(RunJobProgram(serialJob(1), nextState).status, 0);
  EXPECT_EQ(printedValues(nextState), QStringList{QString::fromLatin1(setAside)});
}

}  // namespace
