// A saved label printed end to end by a job file: a box, a counter text, a text from a SQLite
// lookup, a Code 128 fed by the counter and a prompted text given by SET, opened through the
// application and printed to the 203-dpi virtual label printer and to a file.
#include "shell/JobFilePrint.h"
#include "support/SpoolerWaitForPrinting.h"

#include <cerrno>
#include <cstring>

namespace {

TEST_F(JobFilePrint, PrintsTheSavedLabelOnTheLabelPrinter) {
  REQUIRE_TOOL("zbarimg");
  const JobFileOutcome run = runJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                                 QStringLiteral("PRINT 3")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList pages = pageFiles();
  ASSERT_EQ(pages.size(), 3) << escapeLog().join('\n').toStdString();
  for (const QString& page : pages) {
    const QImage image(page);
    ASSERT_FALSE(image.isNull()) << page.toStdString();
    // The box's left and top edges lie on the dots 5 mm in, with nothing just outside them.
    EXPECT_GT(LabelPrinter::InkIn(image, QRect(kBoxDots - 1, 100, 3, 100)), 100) << page.toStdString();
    EXPECT_GT(LabelPrinter::InkIn(image, QRect(100, kBoxDots - 1, 100, 3)), 100) << page.toStdString();
    EXPECT_EQ(LabelPrinter::InkIn(image, QRect(kBoxDots - 8, 100, 4, 100)), 0) << page.toStdString();
  }
  // The counter and the database values in order: the first label's and the last label's.
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001 Apple"));
  EXPECT_EQ(Symbols(pages.last()), QStringLiteral("000003 Cherry"));
}

// The saved label prints on the printer it was saved with, the printer line choosing it again or
// not, and its texts in the printer's font go to the printer as texts, not as pictures.
TEST_F(JobFilePrint, TheSavedLabelPrintsItsTextsInThePrintersFont) {
  for (const bool choosePrinter : {false, true}) {
    SCOPED_TRACE(choosePrinter);
    QDir(output()).removeRecursively();
    QStringList lines{QStringLiteral("SET Customer=\"ACME\"")};
    if (choosePrinter)
      lines << QStringLiteral("PRINTER \"Tandrel Thermal 203\"");
    lines << QStringLiteral("PRINT 1");
    const JobFileOutcome run = runJob(lines);
    ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
    EXPECT_EQ(pageFiles().size(), 1);
    const QStringList log = escapeLog();
    const QString texts = log.filter(QRegularExpression(QStringLiteral("^6115 "))).join(QLatin1Char('\n'));
    for (const char* value : {"000001", "Apple", "ACME"})
      EXPECT_TRUE(texts.contains(QStringLiteral("text bytes \"%1\"").arg(QLatin1String(value)))) << log.join('\n').toStdString();
    EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^6116 "))).isEmpty()) << log.join('\n').toStdString();
  }
}

// A run whose texts in the printer's font change with every label (the counter, and names of three
// widths from the lookup) sends each label's elements as the reference run sent them.
TEST_F(JobFilePrint, ChangingTextsAreSentAsInTheReferenceRun) {
  const JobFileOutcome run = runJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINT 3")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QString sent = escapeLog().filter(QRegularExpression(QStringLiteral("^\\d+ "))).join(QLatin1Char('\n'));
  QFile reference(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/printing/changing-printer-texts.log"));
  ASSERT_TRUE(reference.open(QIODevice::ReadOnly)) << reference.fileName().toStdString();
  EXPECT_EQ(sent.toStdString(), QString::fromUtf8(reference.readAll()).trimmed().toStdString());
}

// Each page holds the label's box with its left edge 5 mm in (39 dots at 200 dpi).
void ExpectBoxOnEveryPage(const QStringList& pages) {
  for (const QString& page : pages) {
    const QImage image(page);
    EXPECT_GT(LabelPrinter::InkIn(image, QRect(37, 100, 5, 100)), 100) << page.toStdString();
    EXPECT_EQ(LabelPrinter::InkIn(image, QRect(28, 100, 5, 100)), 0) << page.toStdString();
  }
}

// The office-printer path: the private CUPS server's PDF queue, and the PDF that queue would
// receive written to a port file.
TEST_F(JobFilePrint, PrintsPdfPagesThroughCups) {
  const SpoolerWaitForPrinting waitForPrinting;
  privatecups::Server cups;
  START_PDF_PRINTER(cups);
  Spooler::addSource(std::make_shared<CupsPrinters>());

  const QString file = home.filePath("office.pdf");
  const QString printer = QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter);
  JobFileOutcome run = runJob({QStringLiteral("SET Customer=\"ACME\""), printer, QStringLiteral("PORT \"%1\"").arg(file),
                           QStringLiteral("PRINT 3")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList filePages = PdfPages(file, home.filePath("file"));
  ASSERT_EQ(filePages.size(), 3);
  ExpectBoxOnEveryPage(filePages);
  // The barcodes keep their size on the office printer, so that they read back.
  EXPECT_EQ(Symbols(filePages.first()), QStringLiteral("000001 Apple"));
  EXPECT_TRUE(Symbols(filePages.last()).endsWith(QStringLiteral(" Cherry"))) << Symbols(filePages.last()).toStdString();

  run = runJob({QStringLiteral("SET Customer=\"ACME\""), printer, pdfs.jobNameLine(), QStringLiteral("PRINT 2")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QString printed = pdfs.printed();
  ASSERT_FALSE(printed.isEmpty()) << cups.errorLog().toStdString();
  const QStringList queuePages = PdfPages(printed, home.filePath("queue"));
  ASSERT_EQ(queuePages.size(), 2);
  ExpectBoxOnEveryPage(queuePages);
  EXPECT_EQ(Symbols(queuePages.first()), QStringLiteral("000001 Apple"));

  // Back on the label printer after the office printer, the texts are in the printer's font again.
  QDir(output()).removeRecursively();
  run = runJob({QStringLiteral("SET Customer=\"ACME\""), printer, QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                QStringLiteral("PRINT 1")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList log = escapeLog();
  EXPECT_FALSE(log.filter(QRegularExpression(QStringLiteral("^6115 .*text bytes \"ACME\""))).isEmpty()) << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^6116 "))).isEmpty()) << log.join('\n').toStdString();
}

// An office queue that refuses jobs, or whose printer is gone by the time the label prints, fails
// the PRINT line with the spooler's answer; the saved counter stands and the queue prints nothing.
// A queue that takes jobs again prints the job.
TEST_F(JobFilePrint, AJobTheSpoolerDoesNotTakeFailsItsLine) {
  const SpoolerWaitForPrinting waitForPrinting;
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  Spooler::addSource(std::make_shared<CupsPrinters>());
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString printer = QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter);

  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsreject"), {privatecups::kPrinter}, cups, &error)) << error.toStdString();
  JobFileOutcome run = application.AutoPrint(
      writeJob({printer, pdfs.jobNameLine(QStringLiteral("refused")), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
      PrintAutomatic);
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 4);
  EXPECT_TRUE(run.report.contains(QStringLiteral("CUPS did not take the job"))) << run.report.toStdString();
  EXPECT_EQ(serialValues(), saved);

  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsaccept"), {privatecups::kPrinter}, cups, &error)) << error.toStdString();
  run = application.AutoPrint(writeJob({pdfs.jobNameLine(QStringLiteral("taken")), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
                              PrintAutomatic);
  ASSERT_EQ(run.ExitStatus(), JobFileOutcome::kExitCompleted) << run.Describe("run.job").toStdString();
  const QByteArray printedValues = serialValues();

  // The label keeps the printer bound above; the printer goes before the next job prints on it.
  ASSERT_TRUE(CupsCommand(privatecups::kLpadmin, {QStringLiteral("-x"), privatecups::kPrinter}, cups, &error)) << error.toStdString();
  run = application.AutoPrint(writeJob({pdfs.jobNameLine(QStringLiteral("gone")), QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")),
                              PrintAutomatic);
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 3);
  EXPECT_TRUE(run.report.contains(privatecups::kPrinter)) << run.report.toStdString();
  EXPECT_EQ(serialValues(), printedValues);

  // Only the job the queue took reached its folder.
  const QString taken = pdfs.printed(QStringLiteral("taken"));
  EXPECT_FALSE(taken.isEmpty()) << cups.errorLog().toStdString();
  EXPECT_EQ(pdfs.present(), QStringList{QFileInfo(taken).fileName()});
}

// The program itself, as a user runs "tandrel -x job.job" without a display: it loads its shipped
// system files (the program-wide formats among them), prints to the shipped printer into its state
// folder's printer output, and ends with the job's status, a failing line named on standard error.
struct ProgramJobCase {
  const char* name;
  QStringList lines;
  int status;
  // The symbols read on the first and the last page; no pages when empty.
  const char* first;
  const char* last;
  // Text expected on standard error ("%job" for the job's path).
  const char* err;
};

class ProgramJob : public JobFilePrint, public ::testing::WithParamInterface<ProgramJobCase> {};

TEST_P(ProgramJob, PrintsThroughTheProgram) {
  REQUIRE_TOOL("zbarimg");
  const ProgramJobCase& c = GetParam();
  const QString job = writeJob(c.lines);
  const QString state = home.filePath("state");
  const ProgramRun run = RunJobProgram(job, state);
  EXPECT_EQ(run.status, c.status) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err).replace(QStringLiteral("%job"), job))) << run.err.toStdString();

  const QString printed = state + QStringLiteral("/printer-output");
  const QStringList pages = pageFiles(printed);
  if (!*c.first) {
    EXPECT_TRUE(pages.isEmpty()) << pages.join(' ').toStdString();
    return;
  }
  ASSERT_EQ(pages.size(), 3) << escapeLog(printed).join('\n').toStdString();
  const QString texts = escapeLog(printed).filter(QRegularExpression(QStringLiteral("^6115 "))).join(QLatin1Char('\n'));
  EXPECT_TRUE(texts.contains(QStringLiteral("text bytes \"ACME\""))) << texts.toStdString();
  EXPECT_EQ(Symbols(pages.first()), QString::fromUtf8(c.first));
  EXPECT_EQ(Symbols(pages.last()), QString::fromUtf8(c.last));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramJob,
    ::testing::Values(ProgramJobCase{"Printed",
                                     {"SET Customer=\"ACME\"", "PRINTER \"Tandrel Thermal 203\"", "PRINT 3"},
                                     0, "000001 Apple", "000003 Cherry", ""},
                      ProgramJobCase{"PrinterMissing", {"PRINTER \"No such printer\"", "PRINT 3"}, 2, "", "",
                                     "%job:2: The printer cannot be set"},
                      ProgramJobCase{"ValueRefused", {"SET Counter=\"ABC\"", "PRINT 3"}, 2, "", "", "%job:2: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Five labels of the order label, their texts from the prompted values and their barcodes from the
// prompted customer and the record the prompted item code finds: run by "tandrel -x", and in the
// program from the job dialog (command 112, the dialog scripted) with one print or a session.
struct OrderJobCase {
  const char* name;
  bool fromDialog;
  QStringList lines;
};

class OrderJob : public JobFilePrint, public ::testing::WithParamInterface<OrderJobCase> {};

TEST_P(OrderJob, PrintsFiveLabelsFromThePromptsAndTheMatchingRecord) {
  REQUIRE_TOOL("zbarimg");
  const OrderJobCase& c = GetParam();
  saveOrderLabel(home.filePath("order.lbl"));
  const QString job = writeJob(QStringList{QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("SET Item=\"B1\"")} + c.lines,
                               QStringLiteral("order.lbl"));
  QString printed = output();
  if (c.fromDialog) {
    VoraOpen::SetFileDialog([&job](const FileDialogPlan&, FileDialogChoice& choice) {
      choice.files = {job};
      return true;
    });
    EXPECT_TRUE(application.EvCommand(voraApp::CM_AUTOMATICPRINT));
    VoraOpen::SetFileDialog({});
    EXPECT_TRUE(reports.empty()) << reports.front().id;
    EXPECT_TRUE(application.GetDocManager()->GetDocuments().empty()) << "the job's label is closed";
  } else {
    const QString state = home.filePath("state");
    const ProgramRun run = RunJobProgram(job, state);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    printed = state + QStringLiteral("/printer-output");
  }
  // The printer prints equal labels as copies of one page: the page headers count the labels.
  const QStringList log = escapeLog(printed);
  int labels = 0;
  for (const QString& header : log.filter(QRegularExpression(QStringLiteral("^6098 "))))
    labels += QRegularExpression(QStringLiteral("copies (\\d+)")).match(header).captured(1).toInt();
  EXPECT_EQ(labels, 5) << log.join('\n').toStdString();
  const QStringList pages = pageFiles(printed);
  ASSERT_FALSE(pages.isEmpty());
  const QStringList texts = log.filter(QRegularExpression(QStringLiteral("^6115 ")));
  for (const char* value : {"ACME", "B1"})
    EXPECT_EQ(texts.filter(QStringLiteral("text bytes \"%1\"").arg(QLatin1String(value))).size(), pages.size()) << value;
  for (const QString& page : pages)
    EXPECT_EQ(Symbols(page), QStringLiteral("ACME Banana")) << page.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, OrderJob,
    ::testing::Values(OrderJobCase{"Program", false, {"PRINT 5"}},
                      OrderJobCase{"JobDialog", true, {"PRINT 5"}},
                      OrderJobCase{"JobDialogSession", true, {"SESSIONSTART", "SESSIONPRINT 2", "SESSIONPRINT 3", "SESSIONEND"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The job that "make run" prints without a display, from the repository's folder as make runs it:
// on the offscreen platform make chooses, and with nothing that names a display or a platform, as
// from cron or ssh.
struct SampleRun {
  const char* name;
  QStringList removed;
};

class SampleJob : public JobFilePrint, public ::testing::WithParamInterface<SampleRun> {};

TEST_P(SampleJob, PrintsTheSampleLabel) {
  REQUIRE_TOOL("zbarimg");
  const QString state = home.filePath("state");
  const ProgramRun run =
      RunJobProgram(QStringLiteral("data/jobs/sample.job"), state, QStringLiteral(TANDREL_SOURCE_DIR), GetParam().removed);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  const QStringList pages = pageFiles(state + QStringLiteral("/printer-output/Tandrel_Thermal_203"));
  ASSERT_EQ(pages.size(), 1);
  const QImage page(pages.first());
  EXPECT_GT(LabelPrinter::InkIn(page, page.rect()), 0) << pages.first().toStdString();
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001")) << "the parcel counter's first value";
}

INSTANTIATE_TEST_SUITE_P(Runs, SampleJob,
                         ::testing::Values(SampleRun{"Offscreen", {}},
                                           SampleRun{"WithoutAnyDisplay", {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobFilePrint, StopsAtTheFirstFailingLine) {
  const JobFileOutcome run = runJob({QStringLiteral("PRINTER \"No such printer\""), QStringLiteral("PRINT 3")});
  EXPECT_EQ(run.line, 2);
  EXPECT_TRUE(pageFiles().isEmpty());
}

// A job whose output cannot be written ends at its PRINT line with the reason, and leaves the
// user's file at the port, the printer's output folder and the saved counter as they were; the
// same job afterwards prints from the counter's old value.
struct FailedOutputCase {
  const char* name;
  const char* port;  // the port line's text after the file; null: no port
  bool fullDisk;
  bool outputFolderIsAFile;
  const char* words;
  int reason;  // the system's error after the words, in the user's locale; 0: none named
};

class FailedOutput : public JobFilePrint, public ::testing::WithParamInterface<FailedOutputCase> {};

TEST_P(FailedOutput, LeavesTheTargetTheFolderAndTheCounterAsTheyWere) {
  REQUIRE_TOOL("zbarimg");
  const FailedOutputCase& c = GetParam();
  saveSerialLabel();
  const QString target = home.filePath("kept.prn");
  {
    QFile user(target);
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write(QByteArray(600, 'u'));
  }
  QStringList lines{QStringLiteral("PRINTER \"Tandrel Thermal 203\"")};
  if (c.port)
    lines << QStringLiteral("PORT \"%1\"%2").arg(target, QLatin1String(c.port));
  lines << QStringLiteral("PRINT 20");
  const QString job = writeJob(lines, QStringLiteral("serial.lbl"));
  const QByteArray saved = serialValues();
  ASSERT_EQ(serialValue(), "0001");
  if (c.outputFolderIsAFile) {
    QDir(output()).removeRecursively();
    QFile blocker(output());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  JobFileOutcome run;
  if (c.fullDisk) {
    const FileSizeLimit full(512);
    run = application.AutoPrint(job, PrintAutomatic);
  } else {
    run = application.AutoPrint(job, PrintAutomatic);
  }
  QFile::remove(output());
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, static_cast<int>(lines.size()) + 1);
  // The system's reason, never a placeholder.
  const QString reason = QLatin1String(c.words) + (c.reason ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(c.reason)) : QString());
  EXPECT_TRUE(run.report.contains(reason)) << run.report.toStdString();
  EXPECT_FALSE(run.report.contains(QString::fromLocal8Bit(std::strerror(0x7fff)).section(QLatin1Char(' '), 0, -2)))
      << run.report.toStdString();
  QFile user(target);
  ASSERT_TRUE(user.open(QIODevice::ReadOnly));
  EXPECT_EQ(user.readAll(), QByteArray(600, 'u'));
  EXPECT_TRUE(pageFiles().isEmpty()) << pageFiles().join(' ').toStdString();
  QStringList left;
  for (QDirIterator it(output(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    left << it.next();
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  EXPECT_EQ(serialValues(), saved);

  // Printed at last, the labels count from the counter's first value, and it moves on.
  QDir(output()).removeRecursively();
  const JobFileOutcome again = application.AutoPrint(writeJob({QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")), PrintAutomatic);
  ASSERT_EQ(again.ExitStatus(), JobFileOutcome::kExitCompleted) << again.Describe("run.job").toStdString();
  const QStringList pages = pageFiles();
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("0001"));
  EXPECT_EQ(Symbols(pages.last()), QStringLiteral("0002"));
  EXPECT_EQ(serialValue(), "0003") << serialValues().constData();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FailedOutput,
    ::testing::Values(FailedOutputCase{"PortOnAFullDisk", "", true, false, "cannot be written", EFBIG},
                      FailedOutputCase{"AppendOnAFullDisk", ",APPEND", true, false, "cannot be written", EFBIG},
                      FailedOutputCase{"OutputFolderIsAFile", nullptr, false, true, "cannot be written", 0},
                      FailedOutputCase{"OutputFolderIsFull", nullptr, true, false, "cannot be written", EFBIG}),
    [](const auto& info) { return std::string(info.param.name); });

// A quantity larger than the label's records prints every record, and the line fails saying so.
TEST_F(JobFilePrint, APrintBeyondTheRecordsFailsItsLine) {
  REQUIRE_TOOL("zbarimg");
  const JobFileOutcome run = runJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINT 5")});
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 3);
  EXPECT_TRUE(run.report.contains(QStringLiteral("Only 3 of 5 labels were printed"))) << run.report.toStdString();
  const QStringList pages = pageFiles();
  ASSERT_EQ(pages.size(), 3) << escapeLog().join('\n').toStdString();
  const QStringList expected{QStringLiteral("000001 Apple"), QStringLiteral("000002 Banana"), QStringLiteral("000003 Cherry")};
  for (int page = 0; page < pages.size(); ++page)
    EXPECT_EQ(Symbols(pages[page]), expected[page]) << page;
}

TEST_F(JobFilePrint, APortFileTakesThePrintAndAppendTakesEveryLabelSet) {
  const QString file = home.filePath("out.prn");
  const JobFileOutcome run = runJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PORT \"%1\"").arg(file),
                                 QStringLiteral("PRINT 1")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  ASSERT_TRUE(QFileInfo(file).isFile());
  const qint64 once = QFileInfo(file).size();
  const JobFileOutcome appended = runJob({QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                                      QStringLiteral("PORT \"%1,APPEND\"").arg(file),
                                      QStringLiteral("PRINT 1,0,1,2")});
  ASSERT_TRUE(appended.kind == JobFileOutcome::Completed) << appended.Describe("run.job").toStdString();
  EXPECT_EQ(QFileInfo(file).size(), 3 * once);
}

} // namespace
