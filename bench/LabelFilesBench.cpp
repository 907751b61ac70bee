// Saving and opening a label file: labels of 500, 2,000, 8,000 and 32,000 objects (texts, paragraphs,
// barcodes, boxes and an embedded picture), 50 variables and 20 functions, saved as .lbl through the
// label document and opened again; and a label of 500 objects carrying 5,000 and 20,000 empty streams
// it does not know, opened and saved. A save after a change deletes one object first, as a user does
// before Save; a re-save of the unchanged label writes the previews its last save painted. The median
// and the slowest time of each, how much longer the larger labels take, and each file read back. A
// run whose growth from one size to the next passes its aim fails (status 1) after printing it.

#include "core/Globals.h"
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/CompoundFile.h"
#include "platform/HeapTuning.h"
#include "platform/Spooler.h"
#include "platform/TDib.h"
#include "storage/voraDocument.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kRounds = 20;
constexpr int kSizes[] = {500, 2000, 8000, 32000};
// Each size is four times the one before, and may cost at most this many times the CPU of the one
// before: linear, with room for the noise.
constexpr double kLinearGrowth = 4.5;
constexpr int kVariables = 50;
constexpr int kFunctions = 20;
constexpr int kCode128 = 24;
// Empty streams a label carries beside its own, which it does not know; each four times the one
// before, as the objects.
constexpr int kUnknownStreams[] = {5000, 20000};
constexpr int kUnknownRounds = 4;
// Opening and saving the label that carries the most of them takes less than this.
constexpr double kUnknownStreamsAimMs = 2000;

void Require(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "label_files: %s\n", what);
  std::exit(1);
}

void Fill(TLabel& label, int objects) {
  for (int i = 0; i < kVariables; ++i) {
    TVar* var = label.GetVariables().Create(QByteArray("Var") + QByteArray::number(i));
    var->InputType = InputHeldValue;
  }
  for (int i = 0; i < kFunctions; ++i) {
    auto* conc = new TConcOperator(&label, i + 1, label.GetVariables(), true);
    conc->Name = QByteArray("Conc") + QByteArray::number(i);
    label.GetOperators().Add(conc);
    conc->AppendVar(label.GetVariables()[i]);
    conc->AppendVar(label.GetVariables()[i + 1]);
  }
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::gray);
  auto* picture = new TGraphics(&label, label.IncObjectCount());
  picture->ImageType = TGraphics::RasterImage;
  picture->pDib = std::make_unique<TDib>(TDib::FromImage(image));
  picture->PixelSize = TSize(200, 100);
  picture->Rect = TLRect(100, 100, 2100, 1100);
  label.AttachObject(picture);
  for (int i = 1; i < objects; ++i) {
    const int32_t x = (i % 20) * 500;
    const int32_t y = (i / 20) * 400;
    TObject* object = nullptr;
    switch (i % 4) {
    case 0: {
      auto* text = new TText(&label, label.IncObjectCount(), x, y);
      text->Contents = TVoraContents("Text " + QByteArray::number(i));
      object = text;
      break;
    }
    case 1:
      object = new TParagraph(&label, label.IncObjectCount(), x, y);
      break;
    case 2: {
      auto* barcode = new TBarcode(&label, label.IncObjectCount(), x, y);
      barcode->BarcodeData.Symbology = kCode128;
      object = barcode;
      break;
    }
    default:
      object = new TRectangle(&label, label.IncObjectCount(), x, y, 300, 200, false, false, false);
      break;
    }
    object->Name = "Object" + QByteArray::number(i);
    label.AttachObject(object);
  }
}

// Each step's time on the clock and the program's time on the CPU (every thread's), which a busy
// machine stretches less.
struct Times {
  std::vector<double> ms, cpu;
  static double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  }
  double median() const { return Median(ms); }
  double cpuMedian() const { return Median(cpu); }
  double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

template <typename Step>
void Time(Times& times, Step step) {
  const double cpu = CpuMilliseconds();
  const auto start = std::chrono::steady_clock::now();
  step();
  times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  times.cpu.push_back(CpuMilliseconds() - cpu);
}

struct Measured {
  int objects = 0;
  int rounds = 0;
  Times changedSaves, unchangedSaves, opens;
};

QByteArray DeletedName(int round) { return "Object" + QByteArray::number(1 + round * 7); }

// Deletes one object of the label (never the picture) as the window's Delete does: selected, then
// taken off with its undo record.
void DeleteOneObject(TLabel& label, int round) {
  const QByteArray name = DeletedName(round);
  TObject* object = label.FindObject(name);
  Require(object != nullptr, "the object to delete is missing");
  label.Unselect();
  label.Select(object, true);
  label.Delete();
  // Delete destroyed the object: the lookup goes by the name it had.
  Require(label.FindObject(name) == nullptr, "the object was not deleted");
}

// Makes the document's label of that many objects and saves it at path for the first time.
void FillAndSave(voraDocument& document, const QString& path, int objects) {
  document.SetDocPath(path);
  Require(document.InitDoc(), "the document cannot be made");
  Fill(*document.GetLabel(), objects);
  document.SetDirty();
  Require(document.Commit(true), "the first save failed");
}

// Saves a label of that many objects after a change rounds times and unchanged as often, then opens
// it as often; every open reads back the objects the last save kept.
Measured SaveAndOpen(const QString& path, int objects, int rounds) {
  Measured measured{objects, rounds, {}, {}, {}};
  {
    voraDocument document;
    FillAndSave(document, path, objects);
    for (int i = 0; i < rounds; ++i) {
      DeleteOneObject(*document.GetLabel(), i);
      document.SetDirty();
      Time(measured.changedSaves, [&] { Require(document.Commit(true), "the save failed"); });
    }
    for (int i = 0; i < rounds; ++i) {
      document.SetDirty();
      Time(measured.unchangedSaves, [&] { Require(document.Commit(true), "the unchanged re-save failed"); });
    }
  }
  for (int i = 0; i < rounds; ++i) {
    Time(measured.opens, [&] {
      voraDocument document;
      document.SetDocPath(path);
      Require(document.InitDoc() && document.Open(document.GetOpenMode()), "the open failed");
      TLabel& label = *document.GetLabel();
      Require(label.GetObjects().size() == size_t(objects - rounds), "objects are missing");
      Require(label.FindObject(DeletedName(rounds - 1)) == nullptr, "a deleted object came back");
    });
  }
  return measured;
}

// A label carrying that many empty streams beside its own, which it does not know, opened and saved
// again rounds times.
Times OpenAndSaveCarrying(const QString& path, int unknown, int rounds) {
  {
    voraDocument document;
    FillAndSave(document, path, kSizes[0]);
  }
  {
    auto file = CompoundFile::open(path);
    for (int i = 0; i < unknown; ++i)
      file->root().setStreamData(QStringLiteral("Unknown %1").arg(i, 5, 10, QLatin1Char('0')), {});
    file->commit();
  }
  Times times;
  for (int i = 0; i < rounds; ++i) {
    Time(times, [&] {
      voraDocument document;
      document.SetDocPath(path);
      Require(document.InitDoc() && document.Open(document.GetOpenMode()), "the open failed");
      document.SetDirty();
      Require(document.Commit(true), "the save failed");
    });
  }
  Require(CompoundFile::open(path)->root().hasStream(QStringLiteral("Unknown 00000")), "an unknown stream was lost");
  return times;
}

QByteArray Thousands(int number) { return QLocale(QLocale::English).toString(number).toLatin1(); }

void PrintRow(const char* what, const Measured& m, const Times& times, const char* aim = "") {
  const QByteArray label = QByteArray(what) + ", " + Thousands(m.objects) + " objects";
  std::printf("%-46s %8d %12.1f %12.1f %12.1f %10s\n", label.constData(), m.rounds, times.median(), times.slowest(),
              times.cpuMedian(), aim);
}

}  // namespace

int main(int argc, char** argv) {
  // The allocator as the program sets it at start-up.
  HeapTuning::keepHeapTop();
  QGuiApplication app(argc, argv);
  QTemporaryDir folder;
  Require(folder.isValid(), "no temporary folder");
  auto printers = std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                    folder.filePath(QStringLiteral("output")));
  Spooler::addSource(printers);
  // The barcode engine exists before the labels, which make their barcode servers with it.
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  DeskTop.bEmbedGraphics = true;
  // "--write-labels FOLDER" only saves the labels there, for bench/save-in-program.sh.
  if (argc == 3 && QByteArray(argv[1]) == "--write-labels") {
    Require(QDir().mkpath(QString::fromLocal8Bit(argv[2])), "the folder for the labels cannot be made");
    for (int objects : kSizes) {
      voraDocument document;
      FillAndSave(document, QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("label-%1.lbl").arg(objects)),
                  objects);
    }
    return 0;
  }
  std::vector<Measured> measured;
  for (int objects : kSizes) {
    const int rounds = std::max(4, kRounds * 500 / objects);
    measured.push_back(SaveAndOpen(folder.filePath(QStringLiteral("label-%1.lbl").arg(objects)), objects, rounds));
  }
  std::vector<Times> carrying;
  for (int unknown : kUnknownStreams)
    carrying.push_back(OpenAndSaveCarrying(folder.filePath(QStringLiteral("unknown-%1.lbl").arg(unknown)), unknown,
                                           kUnknownRounds));
  BarServerBase.reset();
  Spooler::clearSources();
  std::printf("\n%-46s %8s %12s %12s %12s %10s\n", "label_files (50 vars, 20 fns)", "rounds", "median ms",
              "slowest ms", "CPU ms", "aim");
  for (const Measured& m : measured) {
    PrintRow("save after deleting one object", m, m.changedSaves, m.objects == 500 ? "< 10 ms" : "");
    PrintRow("re-save of the unchanged label", m, m.unchangedSaves);
    PrintRow("open .lbl", m, m.opens);
  }
  for (size_t i = 0; i < carrying.size(); ++i) {
    const QByteArray what = "open and save, " + Thousands(kUnknownStreams[i]) + " unknown streams";
    std::printf("%-46s %8d %12.1f %12.1f %12.1f %10s\n", what.constData(), kUnknownRounds, carrying[i].median(),
                carrying[i].slowest(), carrying[i].cpuMedian(), i + 1 == carrying.size() ? "< 2000 ms" : "");
  }
  // The growth from one size to the next on the CPU, which load distorts least.
  bool linear = true;
  for (size_t i = 1; i < measured.size(); ++i) {
    const QByteArray against = Thousands(measured[i].objects) + " objects against " + Thousands(measured[i - 1].objects);
    const QByteArray aimText = "<= " + QByteArray::number(kLinearGrowth, 'f', 1) + "x";
    const auto growth = [&](const char* what, Times Measured::*times) {
      const double ratio = (measured[i].*times).cpuMedian() / (measured[i - 1].*times).cpuMedian();
      const bool within = ratio <= kLinearGrowth;
      linear = linear && within;
      std::printf("%-46s %8.1fx %49s%s\n", (QByteArray(what) + against).constData(), ratio, aimText.constData(),
                  within ? "" : "  refused");
    };
    growth("save after a change, ", &Measured::changedSaves);
    growth("open, ", &Measured::opens);
  }
  // Unknown streams: libgsf still finds each entry in its parent's list as it writes the directory,
  // which grows with the square of the entries; its growth is told, and the aim is the time at 20,000.
  const double unknownRatio = carrying[1].cpuMedian() / carrying[0].cpuMedian();
  std::printf("%-46s %8.1fx\n", "open and save, 20,000 unknown against 5,000", unknownRatio);
  if (carrying.back().cpuMedian() >= kUnknownStreamsAimMs) {
    std::printf("label_files: the label carrying 20,000 unknown streams passes its aim\n");
    return 1;
  }
  if (!linear) {
    std::printf("label_files: a growth passes its aim\n");
    return 1;
  }
  return 0;
}
