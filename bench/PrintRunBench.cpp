// Whole print runs through voraClient::AutoPrint: a 4 x 6 inch label with a box, three texts (one
// fed by a counter, one by a SQLite lookup field), a counter-fed Code 128, over a 100,000-row
// table. Runs of 1,000, 10,000 and 100,000 labels, each in a process of its own: (a) to the
// 203-dpi virtual label printer keeping only its escape log, (b) to PDF pages through the
// office-printer path (Qt's printer writing a file), and the page-image figure of (a) with page
// images. Prints labels/s, the cost per label with the start-up apart, and the process's peak
// memory.
//
// print_run                      runs every case in child processes and prints the table
// print_run <labels> <mode>      one run (mode: log, pdf or images); prints one line of figures

#include "core/SessionProxies.h"
#include "core/Globals.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "printer/TSVisor.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/DevMode.h"
#include "platform/HeapTuning.h"
#include "platform/PrinterSource.h"
#include "platform/Spooler.h"
#include "database/TVoraDatabase.h"
#include "printing/voraClient.h"
#include "storage/voraDocument.h"
#include "SqliteRows.h"
#include "support/SqliteLookup.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kCode128 = 24;
constexpr int kCountingFormat = 1002;
const char* const kOffice = "Office PDF";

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

// An office printer without a driver of its own: the print goes through Qt's printer.
class OfficePrinter : public PrinterSource {
public:
  QList<PrinterInfo> printers() override {
    PrinterInfo info;
    info.name = QString::fromLatin1(kOffice);
    info.driver = QStringLiteral("PDF");
    info.devMode = DevMode(info.name);
    info.devMode.setPaperSize(256);
    info.devMode.setPaperWidth(1016);
    info.devMode.setPaperLength(1524);
    return {info};
  }
  QList<PaperSize> papers(const QString&) override { return {}; }
  int maxCopies(const QString&) override { return 1; }
  QList<QPair<int, int>> resolutions(const QString&) override { return {{300, 300}}; }
};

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

  auto* counter = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Counter"));
  counter->FormatID = kCountingFormat;
  counter->Format = label.FindFormat(kCountingFormat);
  counter->DefaultType = TPromptVar::kFixedDefault;
  counter->DefaultValue = TVoraContents("000001");
  counter->IncrementType = 1;
  counter->Length = 6;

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

// One run in this process: "labels startup-seconds run-seconds peak-kB".
int RunOne(int labels, const QString& mode) {
  const auto begin = Clock::now();
  QTemporaryDir dir;
  const QString database = dir.filePath(QStringLiteral("items.db"));
  Require(WriteTable(database), "the table cannot be written");
  // The shipped 203-dpi profile, keeping only the escape log unless page images are measured.
  QDir(dir.path()).mkpath(QStringLiteral("profiles"));
  QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-203.ini"));
  QFile profile(dir.filePath(QStringLiteral("profiles/thermal-203.ini")));
  Require(shipped.open(QIODevice::ReadOnly) && profile.open(QIODevice::WriteOnly), "the profile cannot be copied");
  QByteArray text = shipped.readAll();
  if (mode != QLatin1String("images"))
    text.replace("[Driver]\n", "[Driver]\nPageImages=0\n");
  profile.write(text);
  profile.close();
  Spooler::addSource(std::make_shared<VirtualPrinters>(dir.filePath(QStringLiteral("profiles")), dir.filePath(QStringLiteral("output"))));
  Spooler::addSource(std::make_shared<OfficePrinter>());
  RegisterOutsideServers(AutoRegistry::Instance());
  IQDSession = std::make_unique<TISessionProxy>();
  IQDSession->Bind(QStringLiteral("QDDS5.DBSession"));
  IQDSession->Init(10, 9, QString());
  IQDSession->SetUtf8FieldNames(1);
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);

  double runSeconds = 0;
  double startup = 0;
  {
    voraDocument document;
    BuildLabel(*document.GetLabel(), mode == QLatin1String("pdf") ? QString::fromLatin1(kOffice)
                                                                 : QStringLiteral("Tandrel Thermal 203"),
               database);
    voraClient client;
    const QString port = dir.filePath(QStringLiteral("run.pdf"));
    startup = std::chrono::duration<double>(Clock::now() - begin).count();
    const auto start = Clock::now();
    client.AutoPrint(labels, 0, 1, 1, mode == QLatin1String("pdf") ? &port : nullptr, PrintAutomatic, &document, QString());
    runSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    Require(document.GetLabel()->GetPrinter().GetError() >= 0, "the print failed");
    if (mode == QLatin1String("pdf"))
      Require(QFileInfo(port).size() > 0, "no PDF was written");
  }
  BarServerBase.reset();
  IQDSession.reset();
  Spooler::clearSources();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%d %.4f %.4f %ld\n", labels, startup, runSeconds, usage.ru_maxrss);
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
  std::printf("%-46s %8s %10s %12s %10s %10s\n", "print_run (4 x 6 in, AutoPrint)", "labels", "labels/s", "us/label",
              "start s", "peak MB");
  for (const Case& c : cases) {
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
