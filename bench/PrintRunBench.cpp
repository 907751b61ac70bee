// What a user waits for, measured on the program itself: whole `tandrel -x job` processes that print a
// 4 x 6 inch label (a box, three texts, one fed by a counter and one by a SQLite lookup over 100,000
// rows, and a counter-fed Code 128) on each print path, and the start of the program to its main
// window. Every figure is a whole process from its start to its exit, with a CUPS server reachable
// (a private cupsd with a PDF queue, tests/support/PrivateCups.h; without one the two paths of the
// queue are skipped, each with a line that says why, and the rest runs without a server).
//
// Paths:
//   escape          the 203-dpi virtual label printer keeping only its escape log
//   page images     the same printer writing a PNG image of every page
//   PDF port file   the CUPS queue's office-printer path with a port: its pages are drawn as PDF into
//                   the port file, and no job reaches the spooler
//   CUPS job        the same queue without a port: the PDF goes to the private cupsd as one job, which
//                   its cups-pdf backend prints into a PDF file; the process waits until the spooler
//                   has printed it ("SpoolerJobWait" set to an hour)
//
// Every run's output is read back before its figure counts: the escape log's pages and the counter's
// last value on its last page, the page images' count and the barcodes of the first and last page
// (zbarimg), the PDF's page count (pdfinfo) and the barcodes of its first and last page (pdftoppm,
// zbarimg). A run that failed or printed anything else is reported and has no figure.
//
// Figures: the seconds of jobs of 10, 1,000 and 10,000 labels (median of kRuns, 10 labels of
// kShortRuns); the marginal rate from 10,000 labels up, (30,000 - 10,000) labels over the difference
// of a 30,000- and a 10,000-label run, for each of kRuns pairs run one after the other, every pair
// shown, then the slowest, the median and the fastest; a pair whose longer run failed or was not
// slower refuses the path's rate. Then the peak memory (the process's own VmHWM at its exit,
// bench/ChildPeak.h) of the 30,000-label runs and of one run of 100,000 labels, which shows whether
// memory stays bounded on a long job; the start to the main
// window on a virtual X server (Xvfb), from the start of the process to the mapping of its window
// titled "Corvane...", empty and with the sample label (median of kShortRuns). No rate is given for
// fewer than 10,000 labels. Then jobs of 1,000 labels on the escape path whose lookup finds each
// label's row by its counter among 100,000 rows keyed by an index, from a SQLite file and from
// PostgreSQL (the tests' private server, through psqlODBC), each checked for the last row's name:
// the run fails when PostgreSQL's median passes kKeyedAim times SQLite's ("print_run keyed" runs
// these alone). Then jobs of 20 labels on the same path whose lookup gives each label the next row of
// a table, one of 100,000 rows and one of 100, of a SQLite file, of text files and of PostgreSQL, each
// checked for the last row's name: the run fails when a large table's median passes kShortJobAim
// times the small one's ("print_run short" runs these alone). Then jobs of 10,000 records of a label
// whose counter keeps its value beside it, one PRINT of them all and a SET and a PRINT 1 for each
// record, each checked for its pages and its counter's last value: the run fails when the record
// lines' CPU time (user and system, median of kRuns) passes kRecordLinesAim times the whole job's
// ("print_run records" runs these alone). "print_run images" runs the page images' marginal rate
// alone. The machine's load averages are printed at the start and the end.

#include "ChildPeak.h"
#include "core/Globals.h"
#include "outside/labelprinter/DriverLog.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/CupsPrinters.h"
#include "platform/DevMode.h"
#include "platform/HeapTuning.h"
#include "platform/Spooler.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "SqliteRows.h"
#include "support/MachineSettings.h"
#include "support/PromptedCounter.h"
#include "support/PostgresDatabase.h"
#include "support/PrivateCups.h"
#include "support/SqliteLookup.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kCode128 = 24;
constexpr int kCountingFormat = 1002;
constexpr int kRuns = 3;
constexpr int kShortRuns = 5;
constexpr int kMarginalFrom = 10000;
constexpr int kMarginalTo = 30000;
constexpr int kPeakLabels = 100000;
const char* const kLabelPrinter = "Tandrel Thermal 203";
constexpr int kKeyedLabels = 1000;
constexpr double kKeyedAim = 2.0;  // PostgreSQL's time against SQLite's for the keyed lookups
constexpr int kShortJobLabels = 20;
constexpr int kSmallTable = 100;
constexpr double kShortJobAim = 2.0;  // a short job's time from a large table against a small one's
constexpr int kRecordLines = 10000;
constexpr double kRecordLinesAim = 3.0;  // CPU of a job of SET/PRINT 1 pairs against one PRINT of as many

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

// A 4 x 6 inch label on the printer.
void SetUpPage(TLabel& label, const QString& printer) {
  label.GetPrinter().SetVoraPrinter(printer);
  DevMode* devMode = label.GetPrinter().GetSetup().GetDevMode();
  Require(devMode, "the printer is missing");
  devMode->setI16(DevMode::kPaperWidth, 1016);
  devMode->setI16(DevMode::kPaperLength, 1524);
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelSizeX = 10160;
  label.GetSettings().LabelSizeY = 15240;
}

// The variable the lookup fills from the field "Name".
TVar* AddItemName(TLabel& label, TSeekOperator& lookup) {
  TVar* name = label.GetVariables().Create("ItemName");
  name->InputType = InputDatabaseField;
  name->Length = 20;
  Require(lookup.AddOutputVar(name) == 0, "the lookup takes no output");
  TVoraField& field = lookup.Fields[lookup.FindField("Name")];
  field.bSelected = true;
  field.Variable = name;
  field.VarID = name->ID;
  return name;
}

// The label printer's own font; an office printer's text font.
QString TextFace(TLabel& label) {
  return label.GetSupervisor().IsVoraPrinter() ? QStringLiteral("TT Sans") : QStringLiteral("Liberation Sans");
}

void UpdateObjects(TLabel& label);

// The counter as a Code 128 below the texts.
void AddCounterBarcode(TLabel& label, const TVar& counter) {
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, 6000);
  barcode->BarcodeData.Symbology = kCode128;
  label.AttachObject(barcode);
  Require(barcode->SetVariable(counter.ID) == 0, "the barcode takes no counter");
}

// The label of the measurement on the printer.
void BuildLabel(TLabel& label, const QString& printer, const QString& database) {
  SetUpPage(label, printer);
  TPromptVar* counter = AddCounter(label, "Counter", kCountingFormat, "000001");

  auto* lookup = AddSqliteLookup(label, database, "Items", TSeekOperator::SeekNext, {"Code", "Name"});
  lookup->Lifetime = 1;
  TVar* name = AddItemName(label, *lookup);
  lookup->CreateSQLStatement();

  label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 300, 300, 9500, 4000, false, false, false));
  const QString face = TextFace(label);
  AddText(label, face, 500, 500, nullptr, "Tandrel label printing");
  AddText(label, face, 500, 1500, counter, "000001");
  AddText(label, face, 500, 2500, name, "Item");
  AddCounterBarcode(label, *counter);
  UpdateObjects(label);
}

// How a label's lookup finds its row: the row whose key "id" is the label's counter, or the row after
// the one the label before printed.
enum class RowLookup { ByCounter, Next };

// A label that prints its counter and the name of the row its lookup finds in the table.
void BuildRowLabel(TLabel& label, const QString& printer, const QByteArray& connection, const char* table,
                   RowLookup rowLookup) {
  SetUpPage(label, printer);
  TPromptVar* counter = AddCounter(label, "Counter", kCountingFormat, "000001");
  // Names as PostgreSQL folds them; SQLite's are the same in any letter case.
  auto* lookup = AddLookup(label, connection, table,
                           rowLookup == RowLookup::ByCounter ? TSeekOperator::SeekFirst : TSeekOperator::SeekNext,
                           {"id", "name"});
  lookup->Lifetime = 1;
  TVar* name = AddItemName(label, *lookup);
  if (rowLookup == RowLookup::ByCounter) {
    Require(lookup->AddInputVar(counter) == 0, "the lookup takes no input");
    auto condition = lookup->Parameters.Create("id");
    condition->Variable = counter;
    condition->Relation = 0;
    lookup->Parameters.Add(std::move(condition));
    lookup->bUseFilter = true;
  }
  const QString face = TextFace(label);
  // A text gives the variable it shows its own name, by which the statement marks the input.
  AddText(label, face, 500, 1500, counter, "000001")->Name = "Counter";
  AddText(label, face, 500, 2500, name, "Item");
  lookup->CreateSQLStatement();
  UpdateObjects(label);
}

void UpdateObjects(TLabel& label) {
  for (TObject* object : label.GetObjects()) {
    if (auto* text = dynamic_cast<TText*>(object)) {
      text->GetLimits();
      text->SetupSizes(false);
    }
    object->Update();
  }
}

// A copy of the shipped system folder in which the 203-dpi printer writes page images or not.
void CopySystemFolder(const QString& target, bool pageImages) {
  const QDir shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system"));
  QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString file = files.next();
    const QString copy = target + QLatin1Char('/') + shipped.relativeFilePath(file);
    Require(QDir().mkpath(QFileInfo(copy).absolutePath()) && QFile::copy(file, copy), "the system folder cannot be copied");
  }
  if (pageImages)
    return;
  QFile profile(target + QStringLiteral("/printers/thermal-203.ini"));
  Require(profile.open(QIODevice::ReadOnly), "the profile cannot be read");
  QByteArray text = profile.readAll();
  profile.close();
  text.replace("[Driver]\n", "[Driver]\nPageImages=0\n");
  Require(profile.open(QIODevice::WriteOnly | QIODevice::Truncate) && profile.write(text) == text.size(),
          "the profile cannot be written");
}

// One whole process: its seconds and peak memory (kB).
struct Run {
  double seconds = -1;
  long peakKb = 0;
  double cpuSeconds = -1;  // user and system time of the process
};

// The user and system time of the children waited for so far.
double ChildrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The environment of every run: private folders, and the private CUPS server when there is one.
struct Setting {
  QString folder;
  QString cupsSocket;
};

// Starts the program with the arguments; on the display when one is named, else offscreen. A traced
// child is to be waited for by ChildPeak::waitForExit, which reads its own peak memory.
pid_t StartProgram(const Setting& setting, const QString& system, const QStringList& arguments,
                   const QByteArray& display = {}, bool traced = false) {
  const QByteArray program = TANDREL_PROGRAM_PATH;
  std::vector<QByteArray> words{program};
  for (const QString& argument : arguments)
    words.push_back(QFile::encodeName(argument));
  std::vector<char*> argv;
  for (QByteArray& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  const QByteArray folder = QFile::encodeName(setting.folder);
  const QByteArray systemFolder = QFile::encodeName(system);
  const QByteArray cups = QFile::encodeName(setting.cupsSocket);
  const pid_t child = fork();
  if (child == 0) {
    setenv("TANDREL_STATE_DIR", (folder + "/state").constData(), 1);
    setenv("TANDREL_USER_CONFIG_DIR", (folder + "/user").constData(), 1);
    setenv("TANDREL_MACHINE_CONFIG_DIR", (folder + "/machine").constData(), 1);
    // A runtime folder of its own, so that Qt's warning about a missing one does not fall into the
    // figures' lines.
    setenv("XDG_RUNTIME_DIR", (folder + "/runtime").constData(), 1);
    setenv("TANDREL_SYSTEM_DIR", systemFolder.constData(), 1);
    if (!cups.isEmpty())
      setenv("CUPS_SERVER", cups.constData(), 1);
    if (display.isEmpty()) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
      unsetenv("QT_QPA_PLATFORM");
      setenv("DISPLAY", display.constData(), 1);
    }
    if (traced)
      ChildPeak::traceBeforeExec();
    execv(program.constData(), argv.data());
    _exit(127);
  }
  return child;
}

// One whole process without a display, to its exit.
Run RunProgram(const Setting& setting, const QString& system, const QStringList& arguments) {
  const auto start = Clock::now();
  const double cpuBefore = ChildrenCpuSeconds();
  const pid_t child = StartProgram(setting, system, arguments, {}, true);
  if (child < 0)
    return {};
  const ChildPeak::Ended ended = ChildPeak::waitForExit(child);
  if (ended.status < 0 || !WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0)
    return {};
  Require(ended.peakKb >= 0, "the program's peak memory could not be read at its exit");
  return {std::chrono::duration<double>(Clock::now() - start).count(), ended.peakKb, ChildrenCpuSeconds() - cpuBefore};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// What a path's runs leave to read back.
enum class Output { EscapeLog, PageImages, PortPdf, SpooledPdf, KeyedEscapeLog };

// One print path: the printer, its system folder and the port its output goes to (none: the
// printer's own).
struct Path {
  const char* title;
  int aimRate;  // the marginal rate in labels/s that every run should reach
  QString printer;
  QString system;
  QString port;
  QString label;
  QString skipped;  // why the path is not measured; empty when it is
  Output output;
  // The longest job measured; the longer figures say why not.
  int mostLabels = kPeakLabels;
  const char* longerJobs = "";
};

// The job file that prints the path's label n times.
QString WriteJob(const Setting& setting, const Path& path, int labels) {
  const QString file = setting.folder + QStringLiteral("/run.job");
  QFile job(file);
  Require(job.open(QIODevice::WriteOnly | QIODevice::Truncate), "the job file cannot be written");
  QByteArray text = "LABEL \"" + QFile::encodeName(path.label) + "\",\"" + path.printer.toUtf8() + "\"\n";
  if (!path.port.isEmpty())
    text += "PORT \"" + QFile::encodeName(path.port) + "\"\n";
  text += "PRINT " + QByteArray::number(labels) + "\n";
  job.write(text);
  return file;
}

// The counter's value on the label of that number.
QString CounterValue(int label) { return QString::asprintf("%06d", label); }

// What the tool writes on standard output.
QString ToolOutput(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  process.closeWriteChannel();
  return process.waitForFinished(-1) && process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()).trimmed()
                                                                 : QString();
}

QString Symbols(const QString& image) { return ToolOutput(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), image}); }

// Empty when the first and last of that many pages read the counter's first and last value, else
// what they read. page(n) gives the image of page n.
template <typename PageImage>
QString CheckSample(int labels, PageImage page) {
  for (const int label : {1, labels})
    if (const QString read = Symbols(page(label)); read != CounterValue(label))
      return QStringLiteral("page %1 reads \"%2\", not %3").arg(label).arg(read, CounterValue(label));
  return {};
}

// The escape logs' lines of a run's printer output.
QStringList EscapeLog(const Setting& setting) {
  QStringList lines;
  QDirIterator logs(setting.folder + QStringLiteral("/state/printer-output"), {QStringLiteral("escapes.log")}, QDir::Files,
                    QDirIterator::Subdirectories);
  while (logs.hasNext()) {
    QString error;
    const std::optional<QStringList> read = DriverLog::readFile(logs.next(), &error);
    Require(read.has_value(), "an escape log cannot be read");
    lines += *read;
  }
  return lines;
}

// The escape log holds that many pages, the last of them with the counter's last value.
QString CheckEscapeLog(const Setting& setting, int labels) {
  const QStringList lines = EscapeLog(setting);
  const QStringList pages = lines.filter(QRegularExpression(QStringLiteral("^StartPage ")));
  if (pages.size() != labels)
    return QStringLiteral("the escape log has %1 pages").arg(pages.size());
  const QStringList lastPage = lines.mid(lines.lastIndexOf(pages.last()));
  const QString value = QStringLiteral("text bytes \"%1\"").arg(CounterValue(labels));
  if (lastPage.filter(value).isEmpty())
    return QStringLiteral("the last page of the escape log does not print %1").arg(CounterValue(labels));
  return {};
}

// The escape log as CheckEscapeLog reads it, the last page also with the name of the row whose key
// is the counter's last value.
QString CheckKeyedEscapeLog(const Setting& setting, int labels) {
  if (const QString wrong = CheckEscapeLog(setting, labels); !wrong.isEmpty())
    return wrong;
  const QStringList lines = EscapeLog(setting);
  const QString name = QStringLiteral("text bytes \"Item %1\"").arg(labels);
  if (lines.mid(lines.lastIndexOf(QRegularExpression(QStringLiteral("^StartPage ")))).filter(name).isEmpty())
    return QStringLiteral("the last page does not print the name of row %1").arg(labels);
  return {};
}

// The printer wrote that many page images; the first and the last read the counter's values.
QString CheckPageImages(const Setting& setting, int labels) {
  QStringList images;
  for (const QString& line : EscapeLog(setting).filter(QRegularExpression(QStringLiteral("^EndPage "))))
    images << line.section(QStringLiteral(" -> "), 1);
  images.removeAll(QString());
  if (images.size() != labels)
    return QStringLiteral("%1 page images were written").arg(images.size());
  return CheckSample(labels, [&](int page) { return images[page - 1]; });
}

// The PDF has that many pages; its first and last read the counter's values.
QString CheckPdf(const Setting& setting, const QString& pdf, int labels) {
  const QString info = ToolOutput(QStringLiteral("pdfinfo"), {pdf});
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption).match(info);
  if (!pages.hasMatch() || pages.captured(1).toInt() != labels)
    return QStringLiteral("the PDF has %1 pages").arg(pages.hasMatch() ? pages.captured(1) : QStringLiteral("no"));
  const QString stem = setting.folder + QStringLiteral("/sample");
  return CheckSample(labels, [&](int page) {
    const QString number = QString::number(page);
    ToolOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
                                            QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return stem + QStringLiteral(".png");
  });
}

// The PDFs cups-pdf has written for the user under the name of the path's label (its job's title);
// other programs may print into the folder at the same time.
QStringList SpooledPdfs(const Path& path) {
  return privatecups::PdfFolder().entryList({QFileInfo(path.label).completeBaseName() + QStringLiteral("*.pdf")}, QDir::Files);
}

// Empty when the run printed what its job asked for; else what is wrong. The spooled PDFs that
// were there before the run are not its own.
QString CheckOutput(const Setting& setting, const Path& path, int labels, const QStringList& spooledBefore) {
  switch (path.output) {
    case Output::EscapeLog:
      return CheckEscapeLog(setting, labels);
    case Output::KeyedEscapeLog:
      return CheckKeyedEscapeLog(setting, labels);
    case Output::PageImages:
      return CheckPageImages(setting, labels);
    case Output::PortPdf:
      return CheckPdf(setting, path.port, labels);
    case Output::SpooledPdf: {
      QStringList made = SpooledPdfs(path);
      for (const QString& before : spooledBefore)
        made.removeAll(before);
      if (made.size() != 1)
        return QStringLiteral("the spooler printed %1 files").arg(made.size());
      const QString pdf = privatecups::PdfFolder().filePath(made.first());
      const QString wrong = CheckPdf(setting, pdf, labels);
      QFile::remove(pdf);
      return wrong;
    }
  }
  return {};
}

Run PrintJob(const Setting& setting, const Path& path, int labels) {
  const QStringList spooledBefore = path.output == Output::SpooledPdf ? SpooledPdfs(path) : QStringList();
  Run run = RunProgram(setting, path.system, {QStringLiteral("-x"), WriteJob(setting, path, labels)});
  if (run.seconds < 0) {
    std::fprintf(stderr, "print_run: %s failed to print %d labels\n", path.title, labels);
  } else if (const QString wrong = CheckOutput(setting, path, labels, spooledBefore); !wrong.isEmpty()) {
    std::fprintf(stderr, "print_run: %s, %d labels: %s; the run has no figure\n", path.title, labels, qPrintable(wrong));
    run = {};
  }
  // Thousands of page images are not kept from one run to the next.
  QDir(setting.folder + QStringLiteral("/state/printer-output")).removeRecursively();
  if (!path.port.isEmpty())
    QFile::remove(path.port);
  return run;
}

// The label of the path, saved with the model as the designer saves it.
QString SaveLabel(const QString& path, const std::shared_ptr<PrinterSource>& source,
                  const std::function<void(TLabel&)>& build) {
  Spooler::addSource(source);
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  {
    voraDocument document;
    build(*document.GetLabel());
    Require(document.SetDocPath(path) && document.Commit(true), "the label cannot be saved");
  }
  BarServerBase.reset();
  Spooler::clearSources();
  return path;
}

// The seconds of a figure's runs, or why there is none.
QString Figure(const std::vector<double>& seconds) {
  if (std::any_of(seconds.begin(), seconds.end(), [](double s) { return s < 0; }))
    return QStringLiteral("failed");
  return QString::number(Median(seconds), 'f', 3);
}

void PrintWholeJobs(const Setting& setting, const std::vector<Path>& paths) {
  std::printf("\nprint_run: whole tandrel -x processes, 4 x 6 in label (seconds, median of %d; 10 labels of %d)\n",
              kRuns, kShortRuns);
  std::printf("%-44s %10s %10s %10s\n", "path", "10", "1,000", "10,000");
  for (const Path& path : paths) {
    if (!path.skipped.isEmpty()) {
      std::printf("%-44s skipped: %s\n", path.title, qPrintable(path.skipped));
      continue;
    }
    std::printf("%-44s", path.title);
    for (const int labels : {10, 1000, 10000}) {
      if (labels > path.mostLabels) {
        std::printf(" %10s", "-");
        continue;
      }
      std::vector<double> seconds;
      for (int i = 0; i < (labels == 10 ? kShortRuns : kRuns); ++i)
        seconds.push_back(PrintJob(setting, path, labels).seconds);
      std::printf(" %10s", qPrintable(Figure(seconds)));
      std::fflush(stdout);
    }
    if (path.mostLabels < 10000)
      std::printf("  (longer jobs not measured: %s)", path.longerJobs);
    std::printf("\n");
  }
}

void PrintMarginalRates(const Setting& setting, const std::vector<Path>& paths) {
  std::printf("\nprint_run: marginal rate from %d to %d labels (labels/s of each of %d pairs of runs, one after the\n"
              "other, then the slowest, median and fastest of them; peak memory of the %d-label runs and of one run\n"
              "of %d labels)\n",
              kMarginalFrom, kMarginalTo, kRuns, kMarginalTo, kPeakLabels);
  std::printf("%-44s %8s %8s %8s %8s %8s %8s %8s %8s %10s\n", "path", "pair 1", "pair 2", "pair 3", "slowest", "median",
              "fastest", "aim", "peak MB", "MB 100,000");
  static_assert(kRuns == 3, "the table has a column for each pair");
  for (const Path& path : paths) {
    if (!path.skipped.isEmpty())
      continue;
    if (path.mostLabels < kMarginalTo) {
      std::printf("%-44s not measured: %s\n", path.title, path.longerJobs);
      continue;
    }
    std::vector<double> rates;
    QString refusal;
    long peak = 0;
    for (int pair = 1; pair <= kRuns; ++pair) {
      const Run from = PrintJob(setting, path, kMarginalFrom);
      const Run to = PrintJob(setting, path, kMarginalTo);
      peak = std::max(peak, to.peakKb);
      if (from.seconds < 0 || to.seconds < 0) {
        refusal = QStringLiteral("a run of pair %1 failed").arg(pair);
        break;
      }
      if (to.seconds <= from.seconds) {
        refusal = QStringLiteral("pair %1's %2-label run took %3 s, not longer than its %4-label run's %5 s")
                      .arg(pair).arg(kMarginalTo).arg(to.seconds, 0, 'f', 3).arg(kMarginalFrom).arg(from.seconds, 0, 'f', 3);
        break;
      }
      rates.push_back((kMarginalTo - kMarginalFrom) / (to.seconds - from.seconds));
    }
    if (!refusal.isEmpty()) {
      std::printf("%-44s refused: %s\n", path.title, qPrintable(refusal));
      std::fflush(stdout);
      continue;
    }
    std::printf("%-44s", path.title);
    for (const double rate : rates)
      std::printf(" %8.0f", rate);
    std::sort(rates.begin(), rates.end());
    const Run longest = PrintJob(setting, path, kPeakLabels);
    const QString aim = QStringLiteral(">= %1").arg(path.aimRate);
    std::printf(" %8.0f %8.0f %8.0f %8s %8.1f %10s\n", rates.front(), Median(rates), rates.back(), qPrintable(aim),
                peak / 1024.0, longest.seconds < 0 ? "failed" : qPrintable(QString::number(longest.peakKb / 1024.0, 'f', 1)));
    std::fflush(stdout);
  }
}

// A table of rows whose indexed key "id" runs from 1 and whose "name" is "Item " and the key.
struct ItemTable {
  const char* name;
  int rows;
};

// The connection to the item tables on the tests' private PostgreSQL server, through psqlODBC.
const QByteArray kPostgresItems = "Driver=ODBC\r\nDatabase=pgitems\r\nODBCDriver=PostgreSQL Unicode\r\n";

// Makes the tables in the database and the ODBC data source "pgitems" that reaches it (its files in
// the bench's folder, found by the runs through the environment). Empty when they are made, else why
// not.
QString MakePostgresItems(PostgresDatabase& postgres, const Setting& setting, std::initializer_list<ItemTable> tables) {
  QStringList statements;
  for (const ItemTable& table : tables)
    statements << QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY, name VARCHAR(20))").arg(table.name)
               << QStringLiteral("INSERT INTO %1 SELECT i, 'Item ' || i FROM generate_series(1, %2) AS i")
                      .arg(table.name)
                      .arg(table.rows)
               << QStringLiteral("ANALYZE %1").arg(table.name);
  if (const QString why = postgres.Create(statements); !why.isEmpty())
    return why;
  const QString odbc = setting.folder + QStringLiteral("/odbc");
  QDir().mkpath(odbc);
  QFile drivers(odbc + QStringLiteral("/odbcinst.ini")), sources(odbc + QStringLiteral("/odbc.ini"));
  Require(drivers.open(QIODevice::WriteOnly | QIODevice::Truncate) && sources.open(QIODevice::WriteOnly | QIODevice::Truncate),
          "the ODBC files cannot be written");
  drivers.write("[PostgreSQL Unicode]\nDriver=" + QFile::encodeName(postgres.OdbcDriver()) + "\n");
  sources.write("[pgitems]\nDriver=PostgreSQL Unicode\n" + postgres.DataSourceSettings().join(QLatin1Char('\n')).toUtf8() + "\n");
  drivers.close();
  sources.close();
  setenv("ODBCSYSINI", QFile::encodeName(odbc).constData(), 1);
  setenv("ODBCINI", QFile::encodeName(sources.fileName()).constData(), 1);
  return {};
}

// The paths that print a row label (BuildRowLabel) on the label printer's escape path, each run
// checked for the name of its last label's row.
struct RowLabelPaths {
  const Setting& setting;
  QString system;
  std::function<std::shared_ptr<PrinterSource>()> printers;

  Path Make(const char* title, const char* file, const QByteArray& connection, const char* table, RowLookup rowLookup) const {
    const QString printer = QString::fromLatin1(kLabelPrinter);
    const QString label = SaveLabel(setting.folder + QLatin1Char('/') + QLatin1String(file), printers(),
                                    [&](TLabel& made) { BuildRowLabel(made, printer, connection, table, rowLookup); });
    return Path{title, 0, printer, system, {}, label, {}, Output::KeyedEscapeLog};
  }
};

// The medians of runs of jobs of that many labels on each of the two paths, and the second's
// against the first's: false when that ratio passes the aim or a run failed.
bool PrintRatio(const Setting& setting, const Path (&paths)[2], int labels, int runs, const char* ratioTitle, double aim) {
  std::vector<double> medians;
  for (const Path& path : paths) {
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i)
      seconds.push_back(PrintJob(setting, path, labels).seconds);
    std::printf("%-44s %10s\n", path.title, qPrintable(Figure(seconds)));
    std::fflush(stdout);
    medians.push_back(std::any_of(seconds.begin(), seconds.end(), [](double s) { return s < 0; }) ? -1 : Median(seconds));
  }
  if (medians[0] <= 0 || medians[1] < 0) {
    std::printf("%-44s refused: a run failed\n", ratioTitle);
    return false;
  }
  const double ratio = medians[1] / medians[0];
  std::printf("%-44s %10.2f (aim <= %.1f)%s\n", ratioTitle, ratio, aim, ratio <= aim ? "" : " MISSED");
  std::fflush(stdout);
  return ratio <= aim;
}

// Jobs of kKeyedLabels labels whose lookup finds each label's row by the counter, over kRows rows
// keyed by an index: from a SQLite file, and from the tests' private PostgreSQL server through
// psqlODBC (skipped with the reason when it does not run). False when PostgreSQL takes more than
// kKeyedAim times SQLite's time.
bool PrintKeyedLookups(const RowLabelPaths& rowLabels) {
  std::printf("\nprint_run: %d labels, each looking up the row whose indexed key is its counter among %d rows "
              "(seconds, median of %d)\n",
              kKeyedLabels, kRows, kRuns);
  PostgresDatabase postgres;
  if (const QString why = MakePostgresItems(postgres, rowLabels.setting, {{"items", kRows}}); !why.isEmpty()) {
    std::printf("PostgreSQL skipped: %s\n", qPrintable(why));
    return true;
  }
  const QString sqliteFile = rowLabels.setting.folder + QStringLiteral("/keyed.db");
  Require(WriteSqliteRows(sqliteFile, "CREATE TABLE Items (Id INTEGER PRIMARY KEY, Name TEXT)",
                          "INSERT INTO Items VALUES (?, ?)", kRows,
                          [](int i) -> QList<QByteArray> {
                            return {QByteArray::number(i + 1), "Item " + QByteArray::number(i + 1)};
                          }),
          "the keyed table cannot be written");
  const Path paths[] = {
      rowLabels.Make("SQLite file", "keyed-sqlite.lbl", "Driver=SQLITE\r\nDatabase=" + QFile::encodeName(sqliteFile) + "\r\n",
                     "Items", RowLookup::ByCounter),
      rowLabels.Make("PostgreSQL (psqlODBC)", "keyed-postgres.lbl", kPostgresItems, "public.items", RowLookup::ByCounter)};
  return PrintRatio(rowLabels.setting, paths, kKeyedLabels, kRuns, "PostgreSQL against SQLite", kKeyedAim);
}

// The item tables of kRows and kSmallTable rows as a SQLite file and as text files (with their
// schema) in the bench's folder; the connection of each.
QByteArray MakeSqliteItems(const Setting& setting) {
  const QString file = setting.folder + QStringLiteral("/short.db");
  QFile::remove(file);
  for (const auto& [create, insert, rows] : {std::tuple("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT)",
                                                        "INSERT INTO items VALUES (?, ?)", kRows),
                                             std::tuple("CREATE TABLE few_items (id INTEGER PRIMARY KEY, name TEXT)",
                                                        "INSERT INTO few_items VALUES (?, ?)", kSmallTable)})
    Require(WriteSqliteRows(file, create, insert, rows,
                            [](int i) -> QList<QByteArray> {
                              return {QByteArray::number(i + 1), "Item " + QByteArray::number(i + 1)};
                            }),
            "the short jobs' SQLite tables cannot be written");
  return "Driver=SQLITE\r\nDatabase=" + QFile::encodeName(file) + "\r\n";
}

QByteArray MakeTextItems(const Setting& setting) {
  const QString folder = setting.folder + QStringLiteral("/texts");
  QDir().mkpath(folder);
  for (const auto& [name, rows] : {std::pair("items", kRows), std::pair("few_items", kSmallTable)}) {
    QByteArray text = "id;name\r\n";
    for (int i = 1; i <= rows; ++i)
      text += QByteArray::number(i) + ";Item " + QByteArray::number(i) + "\r\n";
    QFile table(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".csv"));
    QFile schema(folder + QLatin1Char('/') + QString::fromLatin1(name).toUpper() + QStringLiteral(".SCH"));
    const QByteArray section = "[" + QByteArray(name).toUpper() + ".CSV]\r\nField1=id,CHAR,10,0,0\r\n"
                               "Field2=name,CHAR,20,0,0\r\nFileType=VARYING\r\nUseHeaderRow=1\r\nDelimiter=\"\r\n"
                               "Separator=;\r\n";
    Require(table.open(QIODevice::WriteOnly | QIODevice::Truncate) && table.write(text) == text.size() &&
                schema.open(QIODevice::WriteOnly | QIODevice::Truncate) && schema.write(section) == section.size(),
            "the short jobs' text tables cannot be written");
  }
  return "Driver=TEXT\r\nDatabase=" + QFile::encodeName(folder) +
         "\r\nDelimited=TRUE\r\nDelimiter=\"\r\nSeparator=;\r\nFileMask=*.csv\r\n";
}

// Short jobs of kShortJobLabels labels, each printing the next row of a table, from a table of kRows
// rows and from one of kSmallTable rows: of a SQLite file, of text files and of the tests' private
// PostgreSQL server (skipped with the reason when it does not run). False when a large table's job
// takes more than kShortJobAim times the small one's.
bool PrintShortJobs(const RowLabelPaths& rowLabels) {
  std::printf("\nprint_run: %d labels, each printing the next row of a table (seconds, median of %d)\n",
              kShortJobLabels, kShortRuns);
  const auto ratio = [&](const char* source, const QByteArray& connection, const char* large, const char* small) {
    const QString stem = QString::fromLatin1(source).toLower().section(QLatin1Char(' '), 0, 0);
    const QByteArray smallLabel = QStringLiteral("short-%1-small.lbl").arg(stem).toUtf8();
    const QByteArray largeLabel = QStringLiteral("short-%1-large.lbl").arg(stem).toUtf8();
    const QByteArray smallTitle = QByteArray(source) + ", 100 rows";
    const QByteArray largeTitle = QByteArray(source) + ", 100,000 rows";
    const QByteArray ratioTitle = QByteArray(source) + ": 100,000 rows against 100";
    const Path paths[] = {rowLabels.Make(smallTitle.constData(), smallLabel.constData(), connection, small, RowLookup::Next),
                          rowLabels.Make(largeTitle.constData(), largeLabel.constData(), connection, large, RowLookup::Next)};
    return PrintRatio(rowLabels.setting, paths, kShortJobLabels, kShortRuns, ratioTitle.constData(), kShortJobAim);
  };
  bool met = ratio("SQLite file", MakeSqliteItems(rowLabels.setting), "items", "few_items");
  met = ratio("Text files", MakeTextItems(rowLabels.setting), "items.csv", "few_items.csv") && met;
  PostgresDatabase postgres;
  if (const QString why = MakePostgresItems(postgres, rowLabels.setting, {{"items", kRows}, {"few_items", kSmallTable}});
      !why.isEmpty()) {
    std::printf("PostgreSQL skipped: %s\n", qPrintable(why));
    return met;
  }
  return ratio("PostgreSQL (psqlODBC)", kPostgresItems, "public.items", "public.few_items") && met;
}

// The label of the record jobs: a counter that keeps its value beside the label (its .dvv) and a
// prompted customer that each record sets, as texts, and the counter as a Code 128.
void BuildRecordLabel(TLabel& label, const QString& printer) {
  SetUpPage(label, printer);
  TPromptVar* counter = AddCounter(label, "Counter", kCountingFormat, "000001");
  counter->DefaultType = TPromptVar::kDefaultValue;
  counter->bDynamicValue = true;
  counter->bValueRequired = false;
  auto* customer = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"));
  customer->Length = 10;
  const QString face = TextFace(label);
  AddText(label, face, 500, 1500, counter, "000001");
  AddText(label, face, 500, 2500, customer, "Customer");
  AddCounterBarcode(label, *counter);
  UpdateObjects(label);
}

// A job of the label's records: one SET and one PRINT of them all, or a SET and a PRINT 1 for each. The
// counter's kept value is removed first, so that every job prints it from 000001.
QString WriteRecordJob(const Setting& setting, const QString& label, int records, bool lines) {
  QFile::remove(QFileInfo(label).path() + QLatin1Char('/') + QFileInfo(label).completeBaseName() + QStringLiteral(".dvv"));
  const QString file = setting.folder + QStringLiteral("/records.job");
  QFile job(file);
  Require(job.open(QIODevice::WriteOnly | QIODevice::Truncate), "the job file cannot be written");
  QByteArray text = "LABEL \"" + QFile::encodeName(label) + "\",\"" + QByteArray(kLabelPrinter) + "\"\n";
  if (lines) {
    for (int record = 1; record <= records; ++record)
      text += "SET Customer=\"C" + QByteArray::number(record) + "\"\nPRINT 1\n";
  } else {
    text += "SET Customer=\"C1\"\nPRINT " + QByteArray::number(records) + "\n";
  }
  Require(job.write(text) == text.size(), "the job file cannot be written");
  return file;
}

// Jobs of kRecordLines records on the escape path, each checked for its pages and its counter's last
// value: one PRINT of them all, and a SET and a PRINT 1 for each record, as ERP exports write them.
// False when the record lines' CPU time passes kRecordLinesAim times the whole job's.
bool PrintRecordLines(const Setting& setting, const RowLabelPaths& rowLabels) {
  std::printf("\nprint_run: %d records of a label whose counter keeps its value beside it (CPU seconds, user and "
              "system, median of %d)\n",
              kRecordLines, kRuns);
  const QString label = SaveLabel(setting.folder + QStringLiteral("/records.lbl"), rowLabels.printers(),
                                  [](TLabel& made) { BuildRecordLabel(made, QString::fromLatin1(kLabelPrinter)); });
  std::vector<double> medians;
  for (const bool lines : {false, true}) {
    std::vector<double> cpu;
    for (int i = 0; i < kRuns; ++i) {
      const Run run = RunProgram(setting, rowLabels.system, {QStringLiteral("-x"), WriteRecordJob(setting, label, kRecordLines, lines)});
      const QString wrong = run.seconds < 0 ? QStringLiteral("the run failed") : CheckEscapeLog(setting, kRecordLines);
      QDir(setting.folder + QStringLiteral("/state/printer-output")).removeRecursively();
      if (!wrong.isEmpty())
        std::fprintf(stderr, "print_run: records, %s: %s; the run has no figure\n", lines ? "lines" : "one PRINT",
                     qPrintable(wrong));
      cpu.push_back(wrong.isEmpty() ? run.cpuSeconds : -1);
    }
    std::printf("%-44s %10s\n", lines ? "a SET and a PRINT 1 for each record" : "one PRINT of every record",
                qPrintable(Figure(cpu)));
    std::fflush(stdout);
    medians.push_back(std::any_of(cpu.begin(), cpu.end(), [](double s) { return s < 0; }) ? -1 : Median(cpu));
  }
  if (medians[0] <= 0 || medians[1] < 0) {
    std::printf("%-44s refused: a run failed\n", "record lines against one PRINT");
    return false;
  }
  const double ratio = medians[1] / medians[0];
  std::printf("%-44s %10.2f (aim <= %.1f)%s\n", "record lines against one PRINT", ratio, kRecordLinesAim,
              ratio <= kRecordLinesAim ? "" : " MISSED");
  std::fflush(stdout);
  return ratio <= kRecordLinesAim;
}

// The machine's load averages over 1, 5 and 15 minutes, as uptime gives them.
void PrintLoad(const char* when) {
  QFile load(QStringLiteral("/proc/loadavg"));
  const QByteArray averages = load.open(QIODevice::ReadOnly) ? load.readLine().split(' ').mid(0, 3).join(", ") : "unknown";
  std::printf("\nprint_run: load average %s: %s\n", when, averages.constData());
}

// A virtual X server of the bench's own, and a connection to it that sees windows being mapped.
class VirtualDisplay {
public:
  ~VirtualDisplay() {
    if (display_)
      XCloseDisplay(display_);
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  // Empty when the server runs, else why not.
  QString Start() {
    if (!QFileInfo(QStringLiteral("/usr/bin/Xvfb")).isExecutable())
      return QStringLiteral("Xvfb is not installed (Debian package xvfb)");
    for (int number = 90; number < 110 && !display_; ++number) {
      if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        continue;
      name_ = ":" + QByteArray::number(number);
      server_ = fork();
      if (server_ == 0) {
        execl("/usr/bin/Xvfb", "Xvfb", name_.constData(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
      }
      for (int i = 0; i < 100 && !display_; ++i) {
        QThread::msleep(50);
        display_ = XOpenDisplay(name_.constData());
      }
    }
    if (!display_)
      return QStringLiteral("Xvfb did not start");
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, True);
    return {};
  }
  const QByteArray& name() const { return name_; }

  // Waits up to a minute for a window whose title starts with the text to be mapped.
  bool WaitForWindow(const char* title) {
    const auto until = Clock::now() + std::chrono::minutes(1);
    while (Clock::now() < until) {
      if (XPending(display_) == 0) {
        QThread::usleep(200);
        continue;
      }
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type != MapNotify)
        continue;
      char* name = nullptr;
      const bool found = XFetchName(display_, event.xmap.window, &name) && name && QByteArray(name).startsWith(title);
      if (name)
        XFree(name);
      if (found)
        return true;
    }
    return false;
  }

private:
  QByteArray name_;
  pid_t server_ = -1;
  Display* display_ = nullptr;
};

void PrintStarts(const Setting& setting, const QString& system) {
  std::printf("\nprint_run: start of the program to its main window on Xvfb (seconds, median of %d)\n", kShortRuns);
  VirtualDisplay display;
  if (const QString missing = display.Start(); !missing.isEmpty()) {
    std::printf("%-44s skipped: %s\n", "start to the main window", qPrintable(missing));
    return;
  }
  const struct {
    const char* title;
    QStringList arguments;
  } starts[] = {{"no label", {}}, {"the sample label", {QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl")}}};
  for (const auto& start : starts) {
    std::vector<double> seconds;
    for (int i = 0; i < kShortRuns; ++i) {
      const auto begin = Clock::now();
      const pid_t child = StartProgram(setting, system, start.arguments, display.name());
      const bool shown = display.WaitForWindow("Corvane");
      seconds.push_back(shown ? std::chrono::duration<double>(Clock::now() - begin).count() : -1);
      kill(child, SIGTERM);
      waitpid(child, nullptr, 0);
    }
    std::printf("%-44s %10.3f\n", start.title, Median(seconds));
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it at start-up.
  HeapTuning::keepHeapTop();
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  Require(dir.isValid(), "no temporary folder");
  Require(QDir(dir.path()).mkdir(QStringLiteral("runtime")) &&
              QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
          "no runtime folder");
  const QString database = dir.filePath(QStringLiteral("items.db"));
  Require(WriteTable(database), "the table cannot be written");
  const QString escapeSystem = dir.filePath(QStringLiteral("system-escape"));
  const QString imageSystem = dir.filePath(QStringLiteral("system-images"));
  CopySystemFolder(escapeSystem, false);
  CopySystemFolder(imageSystem, true);
  RegisterOutsideServers(AutoRegistry::Instance());

  privatecups::Server cups;
  QString cupsMissing = cups.Start();
  QString error;
  if (cupsMissing.isEmpty() && !privatecups::AddPdfPrinter(cups.socket(), &error))
    cupsMissing = QStringLiteral("the PDF queue cannot be added: ") + error;
  const Setting setting{dir.path(), cupsMissing.isEmpty() ? cups.socket() : QString()};

  const auto labelPrinters = [&] {
    return std::make_shared<VirtualPrinters>(escapeSystem + QStringLiteral("/printers"), dir.filePath(QStringLiteral("output")));
  };
  const QString labelPrinterLabel = SaveLabel(dir.filePath(QStringLiteral("label-printer.lbl")), labelPrinters(),
                                              [&](TLabel& label) { BuildLabel(label, QString::fromLatin1(kLabelPrinter), database); });
  std::vector<Path> paths{
      {"escape (203-dpi label printer, escape log)", 35000, QString::fromLatin1(kLabelPrinter), escapeSystem, {},
       labelPrinterLabel, {}, Output::EscapeLog},
      {"page images (203-dpi label printer, PNG)", 5000, QString::fromLatin1(kLabelPrinter), imageSystem, {},
       labelPrinterLabel, {}, Output::PageImages},
      {"PDF port file (the queue's printer, no job)", 10000, privatecups::kPrinter, escapeSystem,
       dir.filePath(QStringLiteral("run.pdf")), {}, cupsMissing, Output::PortPdf},
      {"CUPS job (cups-pdf prints it)", 0, privatecups::kPrinter, escapeSystem, {}, {}, cupsMissing,
       Output::SpooledPdf, 1000, "cups-pdf converts every page through Ghostscript, which is the spooler's time, not ours"}};
  if (cupsMissing.isEmpty()) {
    const QString officeLabel = SaveLabel(dir.filePath(QStringLiteral("office.lbl")), std::make_shared<CupsPrinters>(),
                                          [&](TLabel& label) { BuildLabel(label, privatecups::kPrinter, database); });
    paths[2].label = paths[3].label = officeLabel;
  }
  // A CUPS job is followed until the spooler has printed it, however long that takes.
  Require(WriteMachineSettings(dir.filePath(QStringLiteral("machine")), {{QStringLiteral("SpoolerJobWait"), 3600000}}),
          "the machine settings cannot be written");
  for (const char* tool : {"zbarimg", "pdfinfo", "pdftoppm"})
    Require(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
            "zbarimg, pdfinfo and pdftoppm read every run's output back (packages zbar-tools, poppler-utils)");
  // The first run makes the settings that the others find.
  Require(PrintJob(setting, paths.front(), 1).seconds >= 0, "the program cannot print");

  // "print_run keyed" measures the keyed lookups alone, "print_run short" the short jobs, "print_run
  // records" the record lines, "print_run images" the marginal rate of the page images.
  const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
  Require(only.isEmpty() || only == "keyed" || only == "short" || only == "records" || only == "images",
          "usage: print_run [keyed | short | records | images]");
  PrintLoad("at the start");
  if (only.isEmpty()) {
    PrintStarts(setting, escapeSystem);
    PrintWholeJobs(setting, paths);
  }
  const RowLabelPaths rowLabels{setting, escapeSystem, labelPrinters};
  bool aimsMet = true;
  if (only.isEmpty() || only == "keyed")
    aimsMet = PrintKeyedLookups(rowLabels) && aimsMet;
  if (only.isEmpty() || only == "short")
    aimsMet = PrintShortJobs(rowLabels) && aimsMet;
  if (only.isEmpty() || only == "records")
    aimsMet = PrintRecordLines(setting, rowLabels) && aimsMet;
  if (only.isEmpty())
    PrintMarginalRates(setting, paths);
  if (only == "images")
    PrintMarginalRates(setting, {paths[1]});
  PrintLoad("at the end");
  // No test run ends the private cupsd here: the bench lets it go itself.
  privatecups::Servers::Get().TearDown();
  return aimsMet ? 0 : 1;
}
