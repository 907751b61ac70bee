// Labels per second through TLabel: a 4 x 6 inch label with a counter, three texts (one fed by the
// counter), a box and a Code 128 barcode fed by the counter, bound to the 203-dpi virtual label
// printer, the counter stepped between labels as the print run steps it. Three paths:
//   escapes  printed one label a page with the driver keeping only its escape log;
//   images   the same with the driver drawing and writing each page's image;
//   pdf      painted through the printer transform onto the pages of one PDF (the office-printer path).
// Each path and count runs in a process of its own (the program starts itself), so that the
// maximum resident size is that run's alone. `print_labels` runs the table; `print_labels PATH N`
// runs one and prints its line.
#include "core/Globals.h"
#include "label/TLabel.h"
#include "core/TProdInfo.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DevMode.h"
#include "platform/HeapTuning.h"
#include "platform/Spooler.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"
#include "printing/TProduction.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include "platform/PrinterSource.h"
#include "platform/TPrintDC.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns[] = {1000, 10000, 100000};
constexpr int kCode128 = 24;

void Require(bool condition, const char* what) {
  if (condition)
    return;
  std::fprintf(stderr, "print_labels: %s\n", what);
  std::exit(1);
}

TFormat Digits() {
  TFormat format(1, TVoraContents("digits"));
  format.bCanIncrement = true;
  format.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    format.CharSet.Add(c);
  return format;
}

TText* AddText(TLabel& label, int32_t left, int32_t top, const char* contents) {
  auto* text = new TText(&label, label.IncObjectCount(), left, top);
  text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  text->Contents = TVoraContents(contents);
  label.AttachObject(text);
  return text;
}

void LayOut(TObject& object) {
  if (auto* text = dynamic_cast<TText*>(&object)) {
    text->GetLimits();
    text->SetupSizes(false);
  }
  object.Update();
}

// The virtual printers, their drivers counting the bytes the printer is sent (the PASSTHROUGH
// packets). The counting driver is the label driver itself, so that the program sees the label
// printer it is (its barcodes, its fonts).
class CountingDriver : public VirtualLabelDriver {
public:
  using VirtualLabelDriver::VirtualLabelDriver;
  int Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) override {
    if (escape == Escapes::PASSTHROUGH)
      bytesSent += static_cast<long long>(input.size());
    return VirtualLabelDriver::Escape(escape, input, output);
  }
  long long bytesSent = 0;
};

class CountingPrinters : public VirtualPrinters {
public:
  explicit CountingPrinters(const QString& output)
      : VirtualPrinters(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output) {}
  std::unique_ptr<PrinterDriver> createDriver(const QString& printer, const DevMode& devMode) override {
    auto found = profile(printer);
    if (!found)
      return nullptr;
    return std::make_unique<CountingDriver>(found, devMode, outputFolder(printer));
  }
};

struct Measured {
  double seconds = 0;
  long long bytes = 0;  // sent to the printer, or the PDF's size
};

// The label of the measurement on its printer, with the counter's run.
class BenchLabel {
public:
  explicit BenchLabel(const QString& output)
      : printers_(std::make_shared<CountingPrinters>(output)) {
    Spooler::addSource(printers_);
    label_.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    DevMode* devMode = label_.GetPrinter().GetSetup().GetDevMode();
    Require(devMode, "the virtual printer is missing");
    // 4 x 6 inches.
    devMode->setI16(DevMode::kPaperWidth, 1016);
    devMode->setI16(DevMode::kPaperLength, 1524);
    label_.ChangePrinter(false, false, true);

    counter_ = static_cast<TPromptVar*>(label_.GetVariables().CreatePrompted("Counter"));
    counter_->Format = &digits_;
    counter_->DefaultType = TPromptVar::kFixedDefault;
    counter_->DefaultValue = TVoraContents("000001");
    counter_->IncrementType = 1;
    counter_->Length = 6;
    AddText(label_, 500, 500, "Tandrel label printing");
    AddText(label_, 500, 1500, "Lot 2026-12");
    TText* counted = AddText(label_, 500, 2500, "000001");
    Require(counted->SetVariable(counter_->ID) == 0, "the text takes no counter");
    label_.AttachObject(new TRectangle(&label_, label_.IncObjectCount(), 300, 300, 9500, 4000, false, false, false));
    auto* barcode = new TBarcode(&label_, label_.IncObjectCount(), 1000, 6000);
    barcode->BarcodeData.Symbology = kCode128;
    label_.AttachObject(barcode);
    Require(barcode->SetVariable(counter_->ID) == 0, "the barcode takes no counter");
    for (TObject* object : label_.GetObjects())
      LayOut(*object);
  }
  ~BenchLabel() { Spooler::clearSources(); }

  // Prints the labels, one a page, to the label printer.
  Measured Print(int labels, bool pageImages) {
    TVoraPrintDC dc(label_.GetPrinter().GetSetup());
    auto* counting = dynamic_cast<CountingDriver*>(dc.Driver());
    Require(counting, "the printer has no label driver");
    counting->setPageImages(pageImages);
    const vdmProdQuery items[] = {{301, 3}, {302, 3}, {303, 3}, {304, 3}};
    const double seconds = Run(labels, dc, [&] { Require(label_.PrintLabel(dc, items, 4, 0) == 0, "PrintLabel failed"); });
    return {seconds, counting->bytesSent};
  }

  // Paints the labels through the printer transform onto the pages of one PDF.
  Measured Paint(int labels, const QString& pdf) {
    TPrintDC dc(pdf, QSizeF(101.6, 152.4), label_.GetResX());
    const double seconds = Run(labels, dc, [&] { label_.PaintAllObjects(dc, TLRect(0, 0, 10160, 15240)); });
    return {seconds, QFileInfo(pdf).size()};
  }

private:
  // One document of the labels, one a page, the counter stepped by the run; the seconds it took.
  template <typename Draw>
  double Run(int labels, TPrintDC& dc, Draw draw) {
    TProdInfo job;
    job.Quantity = labels;
    TProduction run(label_, PrintInteractive, job, 1);
    label_.SetCurrentXY(label_.GetPrinterXY());
    Require(dc.StartDoc(QStringLiteral("bench")) > 0, "StartDoc failed");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < labels; ++i) {
      Require(run.PrepareNextPage(i == 0) >= 0, "the run did not step");
      showValues();
      Require(dc.StartPage() > 0, "StartPage failed");
      draw();
      Require(dc.EndPage() > 0, "EndPage failed");
    }
    Require(dc.EndDoc() > 0, "EndDoc failed");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    label_.SetCurrentXY(label_.GetScreenXY());
    return seconds;
  }

  // The page's value of each variable goes to its objects, as the run hands it over.
  void showValues() {
    for (TObject* object : label_.GetObjects()) {
      TVar* var = object->GetVariable();
      if (!var)
        continue;
      TVoraContents value;
      var->GetValue(0, value);
      object->SetCurrentValue(value, 0, 0);
      object->bValueChanged = true;
    }
  }

  std::shared_ptr<CountingPrinters> printers_;
  TFormat digits_ = Digits();
  TLabel label_;
  TPromptVar* counter_ = nullptr;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long MaxRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// One path and count in this process; its line of the table.
int RunOne(const QString& path, int labels) {
  HeapTuning::keepHeapTop();
  QTemporaryDir output;
  // The barcode engine exists before the label, which makes its barcode server with it.
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  auto bench = std::make_unique<BenchLabel>(output.path());
  const double cpuBefore = CpuSeconds();
  Measured measured;
  if (path == QLatin1String("escapes"))
    measured = bench->Print(labels, false);
  else if (path == QLatin1String("images"))
    measured = bench->Print(labels, true);
  else if (path == QLatin1String("pdf"))
    measured = bench->Paint(labels, QDir(output.path()).filePath(QStringLiteral("labels.pdf")));
  else
    Require(false, "the path is escapes, images or pdf");
  const double cpu = CpuSeconds() - cpuBefore;
  bench.reset();
  BarServerBase.reset();
  std::printf("%-8s %8d %12.0f %14.1f %12ld %14.1f\n", qPrintable(path), labels, labels / measured.seconds,
              cpu * 1e6 / labels, MaxRssKb(), static_cast<double>(measured.bytes) / labels);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 3)
    return RunOne(arguments[1], arguments[2].toInt());
  std::printf("print_labels (203 dpi, 4 x 6 in), one process a line\n");
  std::printf("%-8s %8s %12s %14s %12s %14s\n", "path", "labels", "labels/s", "CPU us/label", "max RSS kB",
              "bytes/label");
  std::fflush(stdout);
  for (const char* path : {"escapes", "images", "pdf"})
    for (int labels : kRuns) {
      QProcess one;
      one.setProcessChannelMode(QProcess::ForwardedChannels);
      one.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(path), QString::number(labels)});
      Require(one.waitForFinished(-1) && one.exitCode() == 0, "a run failed");
    }
  return 0;
}
