// Whole print runs through the program, as "tandrel -x job" prints them: a 4 x 6 inch label with a
// box, three texts (one fed by a counter, one by a SQLite lookup field), a counter-fed Code 128, over
// a 100,000-row table. Runs of 1,000, 10,000 and 100,000 labels: (a) to the 203-dpi virtual label
// printer keeping only its escape log, (b) to PDF pages through the office-printer path (a CUPS PDF
// queue named in TANDREL_BENCH_PDF_QUEUE, the program writing the PDF into a port file; skipped
// without one), and the page-image figure of (a) with page images. Prints labels/s, the cost per
// label with the start-up apart (a run of one label), and the program's peak memory.
//
// print_run                      runs every case and prints the table
// print_run <labels> <mode>      one case (mode: log, pdf or images); prints one line of figures

#include "core/Globals.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "printer/TSVisor.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/CupsPrinters.h"
#include "platform/DevMode.h"
#include "platform/HeapTuning.h"
#include "platform/Spooler.h"
#include "database/TVoraDatabase.h"
#include "storage/voraDocument.h"
#include "SqliteRows.h"
#include "support/PromptedCounter.h"
#include "support/SqliteLookup.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"

#include <QGuiApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kCode128 = 24;
constexpr int kCountingFormat = 1002;
// The CUPS queue of the office-printer case.
const char* const kOfficeQueue = "TANDREL_BENCH_PDF_QUEUE";

void Require(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "print_run: %s\n", what);
  std::exit(1);
}

bool WriteTable(const QString& path) {
  return WriteSqliteRows(path, "CREATE TABLE Items (Code TEXT, Name TEXT)", "INSERT INTO Items VALUES (?, ?)", kRows,
                         [](int i) -> QList<QByteArray> {
                           return {"C" + QByteArray::number(i).rightJustified(6, '0'), "Item " + QByteArray::number(i)};
                         });
}

TText* AddText(TLabel& label, const QString& face, int32_t left, int32_t top, TVar* var, const char* contents) {
  auto* text = new TText(&label, label.IncObjectCount(), left, top);
  text->LogFont.SetFaceName(face);
  text->Contents = TVoraContents(contents);
  label.AttachObject(text);
  if (var)
    Require(text->SetVariable(var->ID) == 0, "a text takes no variable");
  return text;
}

// The label of the measurement on the printer.
void BuildLabel(TLabel& label, const QString& printer, const QString& database) {
  label.GetPrinter().SetVoraPrinter(printer);
  DevMode* devMode = label.GetPrinter().GetSetup().GetDevMode();
  Require(devMode, "the printer is missing");
  devMode->setI16(DevMode::kPaperWidth, 1016);
  devMode->setI16(DevMode::kPaperLength, 1524);
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelSizeX = 10160;
  label.GetSettings().LabelSizeY = 15240;

  TPromptVar* counter = AddCounter(label, "Counter", kCountingFormat, "000001");

  auto* lookup = AddSqliteLookup(label, database, "Items", TSeekOperator::SeekNext, {"Code", "Name"});
  lookup->Lifetime = 1;
  TVar* name = label.GetVariables().Create("ItemName");
  name->InputType = InputDatabaseField;
  name->Length = 20;
  Require(lookup->AddOutputVar(name) == 0, "the lookup takes no output");
  TVoraField& field = lookup->Fields[lookup->FindField("Name")];
  field.bSelected = true;
  field.Variable = name;
  field.VarID = name->ID;
  lookup->CreateSQLStatement();

  label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 300, 300, 9500, 4000, false, false, false));
  // The label printer's own font; an office printer's text font.
  const QString face = label.GetSupervisor().IsVoraPrinter() ? QStringLiteral("TT Sans") : QStringLiteral("Liberation Sans");
  AddText(label, face, 500, 500, nullptr, "Tandrel label printing");
  AddText(label, face, 500, 1500, counter, "000001");
  AddText(label, face, 500, 2500, name, "Item");
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, 6000);
  barcode->BarcodeData.Symbology = kCode128;
  label.AttachObject(barcode);
  Require(barcode->SetVariable(counter->ID) == 0, "the barcode takes no counter");
  for (TObject* object : label.GetObjects()) {
    if (auto* text = dynamic_cast<TText*>(object)) {
      text->GetLimits();
      text->SetupSizes(false);
    }
    object->Update();
  }
}

// Runs "tandrel -x job" with the state and system folders of the run; its seconds and peak memory
// (kB), or a negative time when it failed.
std::pair<double, long> RunProgram(const QString& job, const QString& folder) {
  const QByteArray program = TANDREL_PROGRAM_PATH;
  const QByteArray jobFile = QFile::encodeName(job);
  const QByteArray state = "TANDREL_STATE_DIR=" + QFile::encodeName(folder + QStringLiteral("/state"));
  const QByteArray system = "TANDREL_SYSTEM_DIR=" + QFile::encodeName(folder + QStringLiteral("/system"));
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    putenv(const_cast<char*>(state.constData()));
    putenv(const_cast<char*>(system.constData()));
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    execl(program.constData(), program.constData(), "-x", jobFile.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return {-1, 0};
  return {std::chrono::duration<double>(Clock::now() - start).count(), usage.ru_maxrss};
}

// Writes the job that prints the label on the printer, into port when it is not empty.
QString WriteJob(const QString& folder, const QString& label, const QString& printer, const QString& port, int labels) {
  const QString path = folder + QStringLiteral("/run.job");
  QFile job(path);
  Require(job.open(QIODevice::WriteOnly | QIODevice::Truncate), "the job file cannot be written");
  QByteArray text = "LABEL \"" + QFile::encodeName(label) + "\",\"" + printer.toUtf8() + "\"\n";
  if (!port.isEmpty())
    text += "PORT \"" + QFile::encodeName(port) + "\"\n";
  text += "PRINT " + QByteArray::number(labels) + "\n";
  job.write(text);
  return path;
}

// One case through the program: "labels startup-seconds run-seconds peak-kB". The start-up is a run
// that prints one label; the run is the rest of the run that prints them all.
int RunOne(int labels, const QString& mode) {
  QTemporaryDir dir;
  const QString database = dir.filePath(QStringLiteral("items.db"));
  Require(WriteTable(database), "the table cannot be written");
  // The program's system folder: the shipped one, its 203-dpi profile keeping only the escape log
  // unless page images are measured.
  const QDir shippedSystem(QStringLiteral(TANDREL_SOURCE_DIR "/data/system"));
  QDirIterator files(shippedSystem.path(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString copy = dir.filePath(QStringLiteral("system/") + shippedSystem.relativeFilePath(file));
    Require(QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(file, copy), "the system folder cannot be copied");
  }
  QFile profile(dir.filePath(QStringLiteral("system/printers/thermal-203.ini")));
  Require(profile.open(QIODevice::ReadOnly), "the profile cannot be read");
  QByteArray text = profile.readAll();
  profile.close();
  Require(profile.open(QIODevice::WriteOnly | QIODevice::Truncate), "the profile cannot be written");
  if (mode != QLatin1String("images"))
    text.replace("[Driver]\n", "[Driver]\nPageImages=0\n");
  profile.write(text);
  profile.close();
  const bool office = mode == QLatin1String("pdf");
  const QString printer = office ? qEnvironmentVariable(kOfficeQueue) : QStringLiteral("Tandrel Thermal 203");
  Require(!printer.isEmpty(), "no CUPS PDF queue is named in TANDREL_BENCH_PDF_QUEUE");
  if (office)
    Spooler::addSource(std::make_shared<CupsPrinters>());
  else
    Spooler::addSource(std::make_shared<VirtualPrinters>(dir.filePath(QStringLiteral("system/printers")),
                                                         dir.filePath(QStringLiteral("output"))));
  RegisterOutsideServers(AutoRegistry::Instance());
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  const QString label = dir.filePath(QStringLiteral("run.lbl"));
  {
    voraDocument document;
    BuildLabel(*document.GetLabel(), printer, database);
    Require(document.SetDocPath(label) && document.Commit(true), "the label cannot be saved");
  }
  BarServerBase.reset();
  Spooler::clearSources();

  const QString port = office ? dir.filePath(QStringLiteral("run.pdf")) : QString();
  const auto [startup, startupPeak] = RunProgram(WriteJob(dir.path(), label, printer, port, 1), dir.path());
  Require(startup >= 0, "the program failed to print one label");
  const auto [seconds, peak] = RunProgram(WriteJob(dir.path(), label, printer, port, labels), dir.path());
  Require(seconds >= 0, "the program failed to print the labels");
  if (office)
    Require(QFileInfo(port).size() > 0, "no PDF was written");
  std::printf("%d %.4f %.4f %ld\n", labels, startup, seconds - startup, std::max(peak, startupPeak));
  return 0;
}

void RunAll(const QString& self) {
  struct Case {
    const char* title;
    const char* mode;
    QList<int> sizes;
  };
  const Case cases[] = {{"(a) 203-dpi virtual printer, escape log only", "log", {1000, 10000, 100000}},
                        {"(b) PDF pages, office-printer path", "pdf", {1000, 10000, 100000}},
                        {"page images of the 203-dpi printer", "images", {1000}}};
  std::printf("%-46s %8s %10s %12s %10s %10s\n", "print_run (4 x 6 in, tandrel -x)", "labels", "labels/s", "us/label",
              "start s", "peak MB");
  for (const Case& c : cases) {
    if (QLatin1String(c.mode) == QLatin1String("pdf") && qEnvironmentVariableIsEmpty(kOfficeQueue)) {
      std::printf("%-46s %8s skipped: name a CUPS PDF queue in %s\n", c.title, "", kOfficeQueue);
      continue;
    }
    for (const int labels : c.sizes) {
      QProcess child;
      child.start(self, {QString::number(labels), QString::fromLatin1(c.mode)});
      child.waitForFinished(-1);
      const QStringList f = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
      if (child.exitCode() != 0 || f.size() != 4) {
        std::printf("%-46s %8d failed: %s\n", c.title, labels, child.readAllStandardError().constData());
        continue;
      }
      const double seconds = f[2].toDouble();
      std::printf("%-46s %8d %10.0f %12.1f %10.2f %10.1f\n", c.title, labels, labels / seconds, seconds * 1e6 / labels,
                  f[1].toDouble(), f[3].toDouble() / 1024.0);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it at start-up.
  HeapTuning::keepHeapTop();
  QGuiApplication app(argc, argv);
  if (argc >= 3)
    return RunOne(std::atoi(argv[1]), QString::fromLatin1(argv[2]));
  RunAll(QCoreApplication::applicationFilePath());
  return 0;
}
