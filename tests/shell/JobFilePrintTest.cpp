// A saved label printed end to end by a job file: a box, a counter text, a text from a SQLite
// lookup, a Code 128 fed by the counter and a prompted text given by SET, opened through the
// application and printed to the 203-dpi virtual label printer and to a file.
#include "core/ResourceModule.h"
#include "platform/CupsPrinters.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/open/FileDialogs.h"
#include "printer/TVoraPrinter.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/DatabaseSession.h"
#include "support/ErrorServerSandbox.h"
#include "support/FileSizeLimit.h"
#include "support/LabelPrinter.h"
#include "support/PrintedPages.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/PromptedCounter.h"
#include "support/ShippedLabelPrinters.h"
#include "support/SqliteFileMaker.h"
#include "support/SqliteLookup.h"
#include "support/SymbolDecoder.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kCode128 = 24;
constexpr int kCountingFormat = 1002;
// The box's corner, 5 mm in: 40 dots at 203 dpi.
constexpr int kBoxMargin = 500;
constexpr int kBoxDots = 40;

TText* AddText(TLabel& label, int32_t left, int32_t top, TVar* var) {
  auto* text = new TText(&label, label.IncObjectCount(), left, top);
  text->Contents = TVoraContents("text");
  label.AttachObject(text);
  // In the printer's font, so that the printer is sent the text itself.
  text->bPrinterFont = true;
  text->Set_FontName(QStringLiteral("TT Sans"));
  EXPECT_TRUE(text->bPrinterFont);
  EXPECT_EQ(text->SetVariable(var->ID), 0) << var->Name.constData();
  return text;
}

using printedpages::PdfPages;
using printedpages::Symbols;

class JobFilePrint : public ::testing::Test, private ShippedLabelPrinters, private BarcodeEngine, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    QDir(output()).removeRecursively();
    database = home.filePath("items.db");
    ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE Items (Code TEXT, Name TEXT)",
                                          "INSERT INTO Items VALUES ('A1', 'Apple'), ('B1', 'Banana'), ('C1', 'Cherry')"}));
    saveLabel(home.filePath("crate.lbl"));
  }
  void TearDown() override { FreeResourceModule(); }

  static QString output() { return qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/shipped-printer-output"); }

  // An 80 x 80 mm label on the 203-dpi printer.
  static void StartLabel(TLabel& label) {
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
    label.GetSettings().LabelSizeX = 8000;
    label.GetSettings().LabelSizeY = 8000;
  }
  static void SaveLabel(voraDocument& document, const QString& path) {
    for (TObject* object : document.GetLabel()->GetObjects())
      object->Update();
    ASSERT_TRUE(document.SetDocPath(path));
    ASSERT_TRUE(document.Commit(true));
  }
  // The variable ItemName that the lookup fills from its field Name.
  static TVar* AddLookupOutput(TLabel& label, TSeekOperator& lookup) {
    lookup.Lifetime = 1;
    TVar* name = label.GetVariables().Create("ItemName");
    name->InputType = InputDatabaseField;
    name->Length = 10;
    EXPECT_EQ(lookup.AddOutputVar(name), 0);
    TVoraField& field = lookup.Fields[lookup.FindField("Name")];
    field.bSelected = true;
    field.Variable = name;
    field.VarID = name->ID;
    return name;
  }
  static void AddCode128(TLabel& label, int32_t top, TVar* var) {
    auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, top);
    barcode->BarcodeData.Symbology = kCode128;
    label.AttachObject(barcode);
    ASSERT_EQ(barcode->SetVariable(var->ID), 0);
  }

  // Two prompted texts, Customer and Item, and the name of the item whose code the prompted item
  // is, found by the lookup's condition; the name and the customer also as barcodes.
  void saveOrderLabel(const QString& path) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    StartLabel(label);
    auto* customer = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"));
    customer->Length = 10;
    auto* item = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Item"));
    item->Length = 10;
    auto* lookup = AddSqliteLookup(label, database, "Items", TSeekOperator::SeekFirst, {"Code", "Name"});
    TVar* name = AddLookupOutput(label, *lookup);
    // Looked up again after every five labels, so that five labels show the one matching record.
    lookup->Lifetime = 5;
    ASSERT_EQ(lookup->AddInputVar(item), 0);
    auto condition = lookup->Parameters.Create("Code");
    condition->Variable = item;
    condition->Relation = 0;
    lookup->Parameters.Add(std::move(condition));
    lookup->bUseFilter = true;
    // A text gives the variable it shows its own name, by which the statement marks the input.
    AddText(label, 1000, 1000, customer);
    AddText(label, 1000, 1800, item)->Name = "Item";
    lookup->CreateSQLStatement();
    AddCode128(label, 2600, name);
    AddCode128(label, 5000, customer);
    SaveLabel(document, path);
  }

  void saveLabel(const QString& path) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    StartLabel(label);

    // The printer's numeric format, which counts; the label file keeps its id.
    TPromptVar* counter = AddCounter(label, "Counter", kCountingFormat, "000001");
    ASSERT_TRUE(counter->Format);
    auto* customer = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"));
    customer->Length = 10;

    auto* lookup = AddSqliteLookup(label, database, "Items", TSeekOperator::SeekNext, {"Code", "Name"});
    TVar* name = AddLookupOutput(label, *lookup);
    lookup->CreateSQLStatement();

    auto* box = new TRectangle(&label, label.IncObjectCount(), kBoxMargin, kBoxMargin, 7000, 4000, false, false, false);
    label.AttachObject(box);
    AddText(label, 1000, 1000, counter);
    AddText(label, 1000, 1800, name);
    AddText(label, 4000, 1000, customer);
    AddCode128(label, 2600, counter);
    // The lookup's value also as a barcode, so that the printed pages can be read back.
    AddCode128(label, 5000, name);
    SaveLabel(document, path);
  }

  // "serial.lbl": a counter in the printer's numeric format that keeps its last value beside the
  // label (serial.dvv), shown as a text and as a barcode.
  void saveSerialLabel() {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    StartLabel(label);
    auto* serial = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Serial"));
    serial->FormatID = kCountingFormat;
    serial->Format = label.FindFormat(kCountingFormat);
    serial->DefaultType = TPromptVar::kDefaultValue;
    serial->bDynamicValue = true;
    serial->bValueRequired = false;
    serial->DefaultValue = TVoraContents("0001");
    serial->IncrementType = 1;
    serial->Length = 4;
    AddText(label, 1000, 1000, serial);
    AddCode128(label, 2600, serial);
    SaveLabel(document, home.filePath("serial.lbl"));
  }
  // The file the counter keeps its values in beside the label, and the value it keeps.
  QByteArray serialValues() const {
    QFile saved(home.filePath("serial.dvv"));
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray("(none)");
  }
  QByteArray serialValue() const { return serialValues().split('\t').value(1); }

  // Writes the job file of those lines after the LABEL line of the saved label; gives its path.
  QString writeJob(const QStringList& lines, const QString& label = QStringLiteral("crate.lbl")) {
    const QString path = home.filePath("run.job");
    QFile job(path);
    EXPECT_TRUE(job.open(QIODevice::WriteOnly | QIODevice::Truncate));
    job.write(QStringLiteral("LABEL \"%1\"\n%2\n").arg(home.filePath(label), lines.join(QLatin1Char('\n'))).toUtf8());
    return path;
  }

  // Runs that job file in this process, as "tandrel -x" does.
  JobFileOutcome runJob(const QStringList& lines) { return application.AutoPrint(writeJob(lines), PrintAutomatic); }

  static QStringList escapeLog(const QString& folder = output()) { return EscapeLogLines(folder); }
  // The page images the printer rendered, in order.
  static QStringList pageFiles(const QString& folder = output()) { return printedpages::PageFiles(folder); }

  QTemporaryDir home;
  QString database;
  DatabaseSession session;
  voraApp application;
};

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
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  REQUIRE_TOOL("pdftoppm");
  REQUIRE_TOOL("zbarimg");
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const QDir out = privatecups::PdfFolder();
  for (const QString& old : out.entryList({QStringLiteral("crate*.pdf")}, QDir::Files))
    QFile::remove(out.filePath(old));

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

  run = runJob({QStringLiteral("SET Customer=\"ACME\""), printer, QStringLiteral("PRINT 2")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList printed = privatecups::PrintedPdfs(QStringLiteral("crate*.pdf"));
  ASSERT_EQ(printed.size(), 1) << cups.errorLog().toStdString();
  const QStringList queuePages = PdfPages(out.filePath(printed.first()), home.filePath("queue"));
  ASSERT_EQ(queuePages.size(), 2);
  ExpectBoxOnEveryPage(queuePages);
  EXPECT_EQ(Symbols(queuePages.first()), QStringLiteral("000001 Apple"));
  QFile::remove(out.filePath(printed.first()));

  // Back on the label printer after the office printer, the texts are in the printer's font again.
  QDir(output()).removeRecursively();
  run = runJob({QStringLiteral("SET Customer=\"ACME\""), printer, QStringLiteral("PRINTER \"Tandrel Thermal 203\""),
                QStringLiteral("PRINT 1")});
  ASSERT_TRUE(run.kind == JobFileOutcome::Completed) << run.Describe("run.job").toStdString();
  const QStringList log = escapeLog();
  EXPECT_FALSE(log.filter(QRegularExpression(QStringLiteral("^6115 .*text bytes \"ACME\""))).isEmpty()) << log.join('\n').toStdString();
  EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^6116 "))).isEmpty()) << log.join('\n').toStdString();
}

// Runs a CUPS administration command on the private server; false with its output in error.
bool CupsCommand(const QString& program, const QStringList& arguments, const privatecups::Server& cups, QString* error) {
  QProcess command;
  command.setProcessChannelMode(QProcess::MergedChannels);
  command.start(program, QStringList{QStringLiteral("-h"), cups.socket()} + arguments);
  if (command.waitForFinished(30000) && command.exitCode() == 0)
    return true;
  *error = QString::fromUtf8(command.readAll());
  return false;
}

// An office queue that refuses jobs, or whose printer is gone by the time the label prints, fails
// the PRINT line with the spooler's answer; the saved counter stands and the queue prints nothing.
// A queue that takes jobs again prints the job.
TEST_F(JobFilePrint, AJobTheSpoolerDoesNotTakeFailsItsLine) {
  privatecups::Server cups;
  if (const QString reason = cups.Start(); !reason.isEmpty())
    NOT_AVAILABLE(reason);
  QString error;
  ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
  Spooler::addSource(std::make_shared<CupsPrinters>());
  const QDir out = privatecups::PdfFolder();
  for (const QString& old : out.entryList({QStringLiteral("serial*.pdf")}, QDir::Files))
    QFile::remove(out.filePath(old));
  saveSerialLabel();
  const QByteArray saved = serialValues();
  const QString printer = QStringLiteral("PRINTER \"%1\"").arg(privatecups::kPrinter);

  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsreject"), {privatecups::kPrinter}, cups, &error)) << error.toStdString();
  JobFileOutcome run = application.AutoPrint(writeJob({printer, QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")), PrintAutomatic);
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 3);
  EXPECT_TRUE(run.report.contains(QStringLiteral("CUPS did not take the job"))) << run.report.toStdString();
  EXPECT_EQ(serialValues(), saved);

  ASSERT_TRUE(CupsCommand(QStringLiteral("/usr/sbin/cupsaccept"), {privatecups::kPrinter}, cups, &error)) << error.toStdString();
  run = application.AutoPrint(writeJob({QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")), PrintAutomatic);
  ASSERT_EQ(run.ExitStatus(), JobFileOutcome::kExitCompleted) << run.Describe("run.job").toStdString();
  const QByteArray printedValues = serialValues();

  // The label keeps the printer bound above; the printer goes before the next job prints on it.
  ASSERT_TRUE(CupsCommand(privatecups::kLpadmin, {QStringLiteral("-x"), privatecups::kPrinter}, cups, &error)) << error.toStdString();
  run = application.AutoPrint(writeJob({QStringLiteral("PRINT 2")}, QStringLiteral("serial.lbl")), PrintAutomatic);
  EXPECT_EQ(run.ExitStatus(), JobFileOutcome::kExitLineFailed);
  EXPECT_EQ(run.line, 2);
  EXPECT_TRUE(run.report.contains(privatecups::kPrinter)) << run.report.toStdString();
  EXPECT_EQ(serialValues(), printedValues);

  // Only the job the queue took reached its folder.
  const QStringList printed = privatecups::PrintedPdfs(QStringLiteral("serial*.pdf"));
  EXPECT_EQ(printed.size(), 1) << printed.join(' ').toStdString();
  for (const QString& pdf : printed)
    QFile::remove(out.filePath(pdf));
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

// Runs "tandrel -x job" in the folder, with its state folder (and so its printers' output) in state.
ProgramRun RunJobProgram(const QString& job, const QString& state, const QString& folder = QString(),
                         const QStringList& removed = {}) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  return RunProgram({QStringLiteral("-x"), job}, environment, folder, removed);
}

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
  const char* reason;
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
  EXPECT_TRUE(run.report.contains(QLatin1String(c.reason))) << run.report.toStdString();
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
    ::testing::Values(FailedOutputCase{"PortOnAFullDisk", "", true, false, "cannot be written"},
                      FailedOutputCase{"AppendOnAFullDisk", ",APPEND", true, false, "cannot be written"},
                      FailedOutputCase{"OutputFolderIsAFile", nullptr, false, true, "cannot be written"},
                      FailedOutputCase{"OutputFolderIsFull", nullptr, true, false, "cannot be written"}),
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
