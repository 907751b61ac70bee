// What the design view costs a user who scrolls and resizes: a label of 300 objects (texts, boxes
// and Code 128 barcodes) on the 203-dpi virtual label printer, shown zoomed in the design view on
// Qt's offscreen platform. A wheel step is one wheel notch down (or up, back again) with the paint
// it causes; a resize is the view made 40 pixels larger or smaller with its paint. Each figure is the
// process's CPU time per step, median and slowest of kSteps.

#include "core/Globals.h"
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/DevMode.h"
#include "platform/Spooler.h"
#include "platform/TScroller.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "support/ViewWindows.h"
#include "text/TText.h"
#include "view/voraView.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kObjects = 300;
constexpr int kSteps = 60;
constexpr int kCode128 = 24;
const char* const kLabelPrinter = "Tandrel Thermal 203";

void Require(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "view_steps: %s\n", what);
  std::exit(1);
}

// 4 x 6 inches, ten objects a row: a text, a box or a barcode in turn.
void Fill(TLabel& label) {
  label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kLabelPrinter));
  DevMode* devMode = label.GetPrinter().GetSetup().GetDevMode();
  Require(devMode, "the printer is missing");
  devMode->setI16(DevMode::kPaperWidth, 1016);
  devMode->setI16(DevMode::kPaperLength, 1524);
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelSizeX = 10160;
  label.GetSettings().LabelSizeY = 15240;
  for (int i = 0; i < kObjects; ++i) {
    const int32_t x = 100 + (i % 10) * 1000;
    const int32_t y = 100 + (i / 10) * 500;
    TObject* object = nullptr;
    switch (i % 3) {
    case 0: {
      auto* text = new TText(&label, label.IncObjectCount(), x, y);
      text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
      text->Contents = TVoraContents(QByteArray("Text ") + QByteArray::number(i));
      object = text;
      break;
    }
    case 1:
      object = new TRectangle(&label, label.IncObjectCount(), x, y, 800, 400, false, false, false);
      break;
    default: {
      auto* barcode = new TBarcode(&label, label.IncObjectCount(), x, y);
      barcode->BarcodeData.Symbology = kCode128;
      object = barcode;
      break;
    }
    }
    label.AttachObject(object);
  }
  for (TObject* object : label.GetObjects()) {
    if (auto* text = dynamic_cast<TText*>(object)) {
      text->GetLimits();
      text->SetupSizes(false);
    }
    object->Update();
  }
}

double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time of each step, the step's paint included.
std::vector<double> Measure(const std::function<void(int)>& step) {
  std::vector<double> ms;
  for (int i = 0; i < kSteps; ++i) {
    const double start = CpuMilliseconds();
    step(i);
    QApplication::processEvents();
    ms.push_back(CpuMilliseconds() - start);
  }
  std::sort(ms.begin(), ms.end());
  return ms;
}

void Report(const char* title, const std::vector<double>& ms) {
  std::printf("%-46s %8d %12.2f %12.2f\n", title, kSteps, ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir folder;
  Require(folder.isValid(), "no temporary folder");
  Require(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")), "the language module is missing");
  RegisterOutsideServers(AutoRegistry::Instance());
  Spooler::addSource(std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                       folder.filePath(QStringLiteral("output"))));
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  {
    voraDocument document;
    Require(document.InitDoc(), "the document cannot be made");
    Fill(*document.GetLabel());
    ChildFrame child;
    voraView view(document);
    view.GetViewData().SetChild(&child);
    view.resize(900, 700);
    view.show();
    QApplication::processEvents();
    // Zoomed in until the label is several views high.
    for (int i = 0; i < 4; ++i)
      view.CmZoomIn();
    QApplication::processEvents();
    Require(view.GetScroller()->YRange > 20, "the view does not scroll");

    QWidget* surface = view.viewport();
    const QPoint point(300, 300);
    const auto wheel = Measure([&](int i) {
      // Ten notches down, ten back up.
      const int delta = (i / 10) % 2 == 0 ? -120 : 120;
      QWheelEvent event(point, surface->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(surface, &event);
    });
    const auto resize = Measure([&](int i) { view.resize(i % 2 == 0 ? QSize(940, 740) : QSize(900, 700)); });
    std::printf("\n%-46s %8s %12s %12s\n", "view_steps (300 objects, CPU ms a step)", "steps", "median ms",
                "slowest ms");
    Report("wheel step", wheel);
    Report("window resize", resize);
  }
  BarServerBase.reset();
  Spooler::clearSources();
  FreeResourceModule();
  return 0;
}
