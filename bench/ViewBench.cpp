// What the design view costs a user who scrolls and resizes: a label of 300 objects (texts, boxes
// and Code 128 barcodes) on the 203-dpi virtual label printer, shown in the design view on Qt's
// offscreen platform, zoomed to its objects so that they fill the view, and the view the child of a
// window as in the program. A wheel step is one wheel notch down (or up, back again) with the paint
// it causes; a resize is the view made 40 pixels larger or smaller with its paint; the grid's figure
// is a wheel step with the grid shown. Each figure is the process's CPU time per step, median and
// slowest of kSteps. No figure is printed when the view shows no ink or no objects: it would be the
// cost of painting an empty view.

#include "core/Globals.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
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
#include <QImage>
#include <QScreen>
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

void Report(const char* title, const std::vector<double>& ms, double aim) {
  std::printf("%-46s %8d %12.2f %12.2f %10s\n", title, kSteps, ms[ms.size() / 2], ms.back(),
              qPrintable(QStringLiteral("< %1").arg(aim)));
}

// What the screen shows of the view: its pixels as painted and moved, not painted anew.
QImage OnScreen(QWidget& surface) {
  const QPoint corner = surface.mapTo(surface.window(), QPoint());
  return surface.screen()
      ->grabWindow(surface.window()->winId(), corner.x(), corner.y(), surface.width(), surface.height())
      .toImage();
}

int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
  return dark;
}

// The objects whose rectangles lie at least partly in the view.
int ObjectsInView(voraView& view) {
  TLabel& label = view.GetLabel();
  const TSize scrolled = view.GetScrollerSize();
  const QRect shown = view.viewport()->rect();
  int count = 0;
  for (const TObject* object : label.GetObjects()) {
    const TRect r = label.GetScreenXY().LPtoDP(object->GetRect());
    count += shown.intersects(QRect(QPoint(r.left - scrolled.cx, r.top - scrolled.cy),
                                    QPoint(r.right - scrolled.cx, r.bottom - scrolled.cy)).normalized())
                 ? 1
                 : 0;
  }
  return count;
}

// Refuses a figure of a view that shows nothing.
void RequireInk(voraView& view, const char* when) {
  const int dark = DarkPixels(OnScreen(*view.viewport()));
  if (dark > 0 && ObjectsInView(view) > 0)
    return;
  std::fprintf(stderr, "view_steps: the view shows no objects %s (%d dark pixels); no figures\n", when, dark);
  std::exit(1);
}

// The offscreen platform cannot raise the view's native windows and says so at every layout of the
// scroll area; the warning would bury the figures.
QtMessageHandler OtherMessages = nullptr;

void DropRaiseWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message != QLatin1String("This plugin does not support raise()"))
    OtherMessages(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  OtherMessages = qInstallMessageHandler(DropRaiseWarnings);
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
    QWidget window;
    window.resize(1000, 800);
    voraView view(document, &window);
    view.GetViewData().SetChild(&child);
    view.setGeometry(0, 0, 900, 700);
    window.show();
    QApplication::processEvents();
    view.EvCommand(voraView::CmZoomToElementsId);
    QApplication::processEvents();
    RequireInk(view, "zoomed to its objects");
    const int inView = ObjectsInView(view);

    QWidget* surface = view.viewport();
    const QPoint point(300, 300);
    const auto wheelStep = [&](int i) {
      // Ten notches down, ten back up.
      const int delta = (i / 10) % 2 == 0 ? -120 : 120;
      QWheelEvent event(point, surface->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(surface, &event);
    };
    const auto wheel = Measure(wheelStep);
    RequireInk(view, "after the wheel steps");
    const auto resize = Measure([&](int i) { view.resize(i % 2 == 0 ? QSize(940, 740) : QSize(900, 700)); });
    RequireInk(view, "after the resizes");
    DeskTop.bGridVisible = true;
    view.viewport()->update();
    QApplication::processEvents();
    const auto grid = Measure(wheelStep);
    RequireInk(view, "with the grid");
    std::printf("\n%-46s %8s %12s %12s %10s\n", "view_steps (300 objects, CPU ms a step)", "steps", "median ms",
                "slowest ms", "aim ms");
    std::printf("%-46s %8d\n", "objects in the view", inView);
    Report("wheel step", wheel, 8);
    Report("window resize", resize, 16);
    Report("wheel step, grid shown", grid, 8);
  }
  BarServerBase.reset();
  Spooler::clearSources();
  FreeResourceModule();
  return 0;
}
