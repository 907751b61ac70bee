// What the design view costs a user who scrolls and resizes, in the main window as the program
// shows it under X (make bench runs it on a virtual X server): the program started as `main` starts
// it (its menus, side bars, status bar and the label's window with its rulers), each label opened as
// File > Open opens it, its window maximised as the first one is. A wheel step is one wheel notch down (or up, back again) with
// the paint it causes, on a label of 300 objects (texts, boxes and Code 128 barcodes on the 203-dpi
// virtual label printer) zoomed to its objects, and on labels of 8 and 8,000 objects; the grid's figure is
// a wheel step with the grid shown. The command enablers, which run after each input event, are asked
// kEnablerRounds times a step on the labels of 8 and 8,000 objects: they should cost the same on both.
// A resize step makes the main window 40 pixels larger or smaller, with its layout and paint, the
// whole label in view: the sample label (5 objects) and labels of 500, 2,000 and 8,000 objects.
// Each figure is the process's CPU time per step, median and slowest of kSteps. No figure is printed
// when the view shows no ink or no objects: it would be the cost of painting an empty view. A run
// whose wheel step at 8,000 objects, or whose enablers' growth from 8 to 8,000 objects, passes its aim
// fails (status 1) after printing every figure.

#include "core/FileDrop.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "platform/DevMode.h"
#include "printer/TVoraPrinter.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/ui/ProgramWindows.h"
#include "shell/StartUp.h"
#include "shell/ui/TVoraFrame.h"
#include "shell/voraApp.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "text/TText.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr int kWheelObjects = 300;
constexpr int kFewObjects = 8;
constexpr int kManyObjects = 8000;
constexpr double kWheelAim = 8;
constexpr int kEnablerRounds = 10;
// The enablers on 8,000 objects may cost this many times their cost on 8: the same, with room for
// the noise.
constexpr double kEnablerGrowth = 1.5;
constexpr int kSteps = 60;
constexpr int kCode128 = 24;
const char* const kLabelPrinter = "Tandrel Thermal 203";
// The main window's two sizes a resize step goes between.
const QSize kSmaller(1000, 800);
const QSize kLarger(1040, 840);

void Require(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "view_steps: %s\n", what);
  std::exit(1);
}

// 4 x 6 inches, a text, a box or a barcode in turn on a grid: ten to a row for 300 objects, the
// grid made finer for more so that every object lies on the label.
void Fill(TLabel& label, int objects) {
  label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kLabelPrinter));
  DevMode* devMode = label.GetPrinter().GetSetup().GetDevMode();
  Require(devMode, "the printer is missing");
  devMode->setI16(DevMode::kPaperWidth, 1016);
  devMode->setI16(DevMode::kPaperLength, 1524);
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelSizeX = 10160;
  label.GetSettings().LabelSizeY = 15240;
  const int finer = std::max(1, int(std::ceil(std::sqrt(double(objects) / kWheelObjects))));
  const int columns = 10 * finer;
  const int32_t pitchX = 1000 / finer, pitchY = 500 / finer;
  for (int i = 0; i < objects; ++i) {
    const int32_t x = 100 + (i % columns) * pitchX;
    const int32_t y = 100 + (i / columns) * pitchY;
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
      object = new TRectangle(&label, label.IncObjectCount(), x, y, pitchX * 4 / 5, pitchY * 4 / 5, false, false, false);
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

// A label of that many objects saved at path, as a user's file.
void SaveLabel(const QString& path, int objects) {
  voraDocument document;
  document.SetDocPath(path);
  Require(document.InitDoc(), "the document cannot be made");
  Fill(*document.GetLabel(), objects);
  document.SetDirty();
  Require(document.Commit(true), "the label cannot be saved");
}

double CpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Everything the step caused: its layouts, paints and what they posted.
void Settle() {
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

// The CPU time of each step, the step's paint included.
std::vector<double> Measure(const std::function<void(int)>& step) {
  std::vector<double> ms;
  for (int i = 0; i < kSteps; ++i) {
    const double start = CpuMilliseconds();
    step(i);
    Settle();
    ms.push_back(CpuMilliseconds() - start);
  }
  std::sort(ms.begin(), ms.end());
  return ms;
}

void Report(const QString& title, const std::vector<double>& ms, double aim) {
  std::printf("%-52s %8d %12.2f %12.2f %10s\n", qPrintable(title), kSteps, ms[ms.size() / 2], ms.back(),
              aim > 0 ? qPrintable(QStringLiteral("< %1").arg(aim)) : "");
}

// Whether every figure kept to its refusing aim.
bool gWithinAims = true;

void Refuse(bool within, const char* what) {
  if (within)
    return;
  gWithinAims = false;
  std::printf("  refused: %s passes its aim\n", what);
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

// The program as `main` starts it, with settings and folders of its own.
class Program {
public:
  Program() {
    for (const auto& [variable, folder] : {std::pair{"TANDREL_USER_CONFIG_DIR", "user"},
                                           {"TANDREL_MACHINE_CONFIG_DIR", "machine"},
                                           {"TANDREL_STATE_DIR", "state"},
                                           {"TANDREL_DOCUMENTS_DIR", "documents"}}) {
      QDir().mkpath(home.filePath(QLatin1String(folder)));
      setenv(variable, QFile::encodeName(home.filePath(QLatin1String(folder))).constData(), 1);
    }
    Require(!StartUp({}).has_value(), "the start-up ended the run");
    InstallProgramWindows();
    running = std::make_unique<RunningProgram>();
    Require(running->Application() && running->Begin(true), "the program did not start");
    AppMainWindow* window = app().GetMainWindow();
    frame = window ? dynamic_cast<TVoraFrame*>(&window->Window()) : nullptr;
    Require(frame, "the program has no main window");
    frame->showNormal();
    frame->resize(kSmaller);
    Settle();
  }
  ~Program() { running.reset(); }

  voraApp& app() const { return *running->Application(); }
  QString file(const QString& name) const { return home.filePath(QStringLiteral("documents/") + name); }

  // Opens the label as File > Open does: its window is maximised, the only one open.
  voraView& open(const QString& path) {
    Require(app().OpenFiles({TFileDrop{path}}).empty(), "the label did not open");
    Settle();
    auto* child = qobject_cast<voraChild*>(frame->GetClientWindow().GetActiveChild());
    voraView* view = child ? child->GetDesignView() : nullptr;
    Require(view && child->isMaximized(), "the label's window is not open maximised");
    return *view;
  }
  void close() {
    TDocument* document = app().GetDocManager()->GetCurrentDoc();
    Require(document, "no label is open");
    document->SetDirty(false);
    Require(app().GetDocManager()->CloseDoc(document), "the label did not close");
    Settle();
  }

  QTemporaryDir home;
  std::unique_ptr<RunningProgram> running;
  TVoraFrame* frame = nullptr;
};

// The wheel's figures, and those with the grid shown; the median of the enablers' figure.
double MeasureWheel(Program& program, int objects) {
  const QString path = program.file(QStringLiteral("wheel-%1.lbl").arg(objects));
  SaveLabel(path, objects);
  voraView& view = program.open(path);
  view.EvCommand(voraView::CmZoomToElementsId);
  Settle();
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
  DeskTop.bGridVisible = true;
  surface->update();
  Settle();
  const auto grid = Measure(wheelStep);
  RequireInk(view, "with the grid");
  DeskTop.bGridVisible = false;
  const auto enablers = Measure([&](int) {
    for (int i = 0; i < kEnablerRounds; ++i)
      program.frame->EnableCommands();
  });
  program.close();
  Report(QStringLiteral("wheel step (%1 objects, %2 in view)").arg(objects).arg(inView), wheel, kWheelAim);
  if (objects == kManyObjects)
    Refuse(wheel[wheel.size() / 2] < kWheelAim, "the wheel step");
  Report(QStringLiteral("wheel step, grid shown"), grid, kWheelAim);
  Report(QStringLiteral("command enablers x%1 (%2 objects)").arg(kEnablerRounds).arg(objects), enablers, 0);
  return enablers[enablers.size() / 2];
}

// The resize figure of the label at path, the whole label in view.
void MeasureResize(Program& program, const QString& title, const QString& path, double aim) {
  voraView& view = program.open(path);
  const size_t objects = view.GetLabel().GetObjects().size();
  view.EvCommand(voraView::CmZoomToLabelId);
  Settle();
  RequireInk(view, "zoomed to the label");
  const auto resize = Measure([&](int i) { program.frame->resize(i % 2 == 0 ? kLarger : kSmaller); });
  RequireInk(view, "after the resizes");
  program.close();
  Report(QStringLiteral("main window resize, %1 (%2 objects)").arg(title).arg(objects), resize, aim);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  {
    Program program;
    std::printf("\n%-52s %8s %12s %12s %10s\n", "view_steps (CPU ms a step)", "steps", "median ms", "slowest ms",
                "aim ms");
    MeasureWheel(program, kWheelObjects);
    const double fewEnablers = MeasureWheel(program, kFewObjects);
    const double growth = MeasureWheel(program, kManyObjects) / fewEnablers;
    std::printf("%-52s %8.1fx %35s\n", "command enablers, 8,000 objects against 8", growth,
                qPrintable(QStringLiteral("<= %1x").arg(kEnablerGrowth, 0, 'f', 1)));
    Refuse(growth <= kEnablerGrowth, "the enablers' growth");
    MeasureResize(program, QStringLiteral("the sample label"),
                  QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl"), 8);
    for (const auto& [objects, aim] : {std::pair{500, 8.0}, {2000, 16.0}, {8000, 0.0}}) {
      const QString path = program.file(QStringLiteral("objects-%1.lbl").arg(objects));
      SaveLabel(path, objects);
      MeasureResize(program, QStringLiteral("a label"), path,
                    aim);
    }
  }
  return gWithinAims ? 0 : 1;
}
