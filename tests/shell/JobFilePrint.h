#pragma once
// The job-file print fixture: a saved label printed end to end by a job file (a box, a counter
// text, a text from a SQLite lookup, a Code 128 fed by the counter and a prompted text given by
// SET), opened through the application and printed to the 203-dpi virtual label printer and to a
// file; a counter label that keeps its values beside it; the program itself run on a job file; the
// private CUPS server with the PDF printer and its commands.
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
#include "support/MachineSettings.h"
#include "support/PrintedPages.h"
#include "support/PrivateCups.h"
#include "support/ProgramRun.h"
#include "support/PromptedCounter.h"
#include "support/ShippedFormats.h"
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

// The program's formats as its start reads them: a counter in a label printer's format counts on an
// office printer in the program's format 0.
class JobFilePrint : public ::testing::Test,
                     private BarcodeEngine,
                     private ShippedFormats,
                     private ShippedLabelPrinters,
                     protected ErrorServerSandbox {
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

  // An 80 x 80 mm label on the 203-dpi printer, or the shipped printer named.
  static void StartLabel(TLabel& label, const QString& printer = QStringLiteral("Tandrel Thermal 203")) {
    label.GetPrinter().SetVoraPrinter(printer);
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
  // label (serial.dvv), shown as a text and as a barcode; on the 203-dpi printer unless another
  // shipped printer is named.
  void saveSerialLabel(const QString& printer = QStringLiteral("Tandrel Thermal 203")) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    StartLabel(label, printer);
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

  // Runs the job as RunJobProgram does, on a machine whose "CounterLockWait" is a second: a run that
  // cannot get the label gives up after that, not after the 30 s the setting allows by default.
  ProgramRun runWaitingASecond(const QString& job, const QString& state) {
    const QString machine = home.filePath("machine");
    EXPECT_TRUE(WriteMachineSettings(machine, {{QStringLiteral("CounterLockWait"), 1000}}));
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    environment.insert(QStringLiteral("TANDREL_MACHINE_CONFIG_DIR"), machine);
    return RunProgram({QStringLiteral("-x"), job}, environment);
  }

  // Runs that job file in this process, as "tandrel -x" does.
  JobFileOutcome runJob(const QStringList& lines) { return application.AutoPrint(writeJob(lines), PrintAutomatic); }

  static QStringList escapeLog(const QString& folder = output()) { return EscapeLogLines(folder); }
  // The symbols of every page a run of the program printed into its state folder, page by page.
  static QStringList printedValues(const QString& state) {
    QStringList values;
    for (const QString& page : pageFiles(state + QStringLiteral("/printer-output")))
      values << Symbols(page);
    return values;
  }
  // The page images the printer rendered, in order.
  static QStringList pageFiles(const QString& folder = output()) { return printedpages::PageFiles(folder); }

  QTemporaryDir home;
  QString database;
  DatabaseSession session;
  voraApp application;
  // The case's prints on the private server's PDF printer.
  const privatecups::CasePdfs pdfs;
};

// The private CUPS server with the PDF printer, its server configuration extended by extra, and
// serial.lbl to print on it; the case's own server where it counts the server's requests.
class SpoolerJobs : public JobFilePrint {
protected:
  void startServer(const QString& extra = QString(), bool own = false) {
    if (const QString reason = own ? cups.StartOwn(extra) : cups.Start(extra); !reason.isEmpty())
      NOT_AVAILABLE(reason);
    QString error;
    ASSERT_TRUE(privatecups::AddPdfPrinter(cups.socket(), &error)) << error.toStdString();
    saveSerialLabel();
  }

  privatecups::Server cups;
};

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

// Starts "tandrel -x job" with the environment variables of extra added to this process's.
void StartJobProgram(QProcess& run, const QString& job, const QProcessEnvironment& extra) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& key : extra.keys())
    environment.insert(key, extra.value(key));
  run.setProcessEnvironment(environment);
  run.start(QStringLiteral(TANDREL_PROGRAM_PATH), {QStringLiteral("-x"), job});
}

// Runs "tandrel -x job" in the folder, with its state folder (and so its printers' output) in state.
ProgramRun RunJobProgram(const QString& job, const QString& state, const QString& folder = QString(),
                         const QStringList& removed = {}) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
  return RunProgram({QStringLiteral("-x"), job}, environment, folder, removed);
}

}  // namespace
