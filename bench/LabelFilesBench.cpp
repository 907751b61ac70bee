// Saving and opening a label file: labels of 500 and of 2,000 objects (texts, paragraphs, barcodes,
// boxes and an embedded picture), 50 variables and 20 functions, saved as .lbl and opened again
// through the label document, each 20 times (2,000 objects: 10 times); the median and the slowest
// time of each, and how much longer an open of 2,000 objects takes than one of 500.

#include "core/Globals.h"
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/HeapTuning.h"
#include "platform/Spooler.h"
#include "platform/TDib.h"
#include "storage/voraDocument.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRounds = 20;
constexpr int kVariables = 50;
constexpr int kFunctions = 20;
constexpr int kCode128 = 24;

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

struct Times {
  std::vector<double> ms;
  double median() {
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
  }
  double slowest() const { return *std::max_element(ms.begin(), ms.end()); }
};

template <typename Step>
double Milliseconds(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Measured {
  Times saves, opens;
};

// Saves a label of that many objects rounds times and opens it as often.
Measured SaveAndOpen(const QString& path, int objects, int rounds) {
  Measured measured;
  {
    voraDocument document;
    document.SetDocPath(path);
    Require(document.InitDoc(), "the document cannot be made");
    Fill(*document.GetLabel(), objects);
    for (int i = 0; i < rounds; ++i) {
      document.SetDirty();
      measured.saves.ms.push_back(Milliseconds([&] { Require(document.Commit(true), "the save failed"); }));
    }
  }
  for (int i = 0; i < rounds; ++i) {
    measured.opens.ms.push_back(Milliseconds([&] {
      voraDocument document;
      document.SetDocPath(path);
      Require(document.InitDoc() && document.Open(document.GetOpenMode()), "the open failed");
      Require(document.GetLabel()->GetObjects().size() == size_t(objects), "objects are missing");
    }));
  }
  return measured;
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
  Measured small = SaveAndOpen(folder.filePath(QStringLiteral("small.lbl")), 500, kRounds);
  Measured large = SaveAndOpen(folder.filePath(QStringLiteral("large.lbl")), 2000, kRounds / 2);
  BarServerBase.reset();
  Spooler::clearSources();
  std::printf("\n%-46s %8s %12s %12s %10s\n", "label_files (50 vars, 20 fns)", "rounds", "median ms", "slowest ms",
              "aim");
  std::printf("%-46s %8d %12.1f %12.1f %10s\n", "save as .lbl, 500 objects", kRounds, small.saves.median(),
              small.saves.slowest(), "< 8 ms");
  std::printf("%-46s %8d %12.1f %12.1f\n", "open .lbl, 500 objects", kRounds, small.opens.median(), small.opens.slowest());
  std::printf("%-46s %8d %12.1f %12.1f\n", "save as .lbl, 2,000 objects", kRounds / 2, large.saves.median(),
              large.saves.slowest());
  std::printf("%-46s %8d %12.1f %12.1f\n", "open .lbl, 2,000 objects", kRounds / 2, large.opens.median(),
              large.opens.slowest());
  std::printf("%-46s %8.1fx %36s\n", "open of 2,000 objects against 500", large.opens.median() / small.opens.median(),
              "<= 4.5x");
  return 0;
}
