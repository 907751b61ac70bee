// Labels per second through TLabel::PrintLabel: a 4 x 6 inch label with a counter, three texts
// (one fed by the counter), a box and a Code 128 barcode fed by the counter, bound to the 203-dpi
// virtual label printer and printed one label a page, the counter stepped between labels as the
// print run steps it. Once with the driver keeping only its escape log, once with page images.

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
#include "platform/Spooler.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"
#include "printing/TProduction.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLabels = 10000;
constexpr int kLabelsWithImages = 200;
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

// The label of the measurement on its printer, with the counter's run.
class BenchLabel {
public:
  explicit BenchLabel(const QString& output)
      : printers_(std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"), output)) {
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

  // Prints the labels, one a page; the seconds it took.
  double Print(int labels, bool pageImages) {
    TVoraPrintDC dc(label_.GetPrinter().GetSetup());
    auto* driver = dynamic_cast<VirtualLabelDriver*>(dc.Driver());
    Require(driver, "the printer has no label driver");
    driver->setPageImages(pageImages);
    TProdInfo job;
    job.Quantity = labels;
    TProduction run(label_, PrintInteractive, job, 1);
    const vdmProdQuery items[] = {{301, 3}, {302, 3}, {303, 3}, {304, 3}};
    label_.SetCurrentXY(label_.GetPrinterXY());
    Require(dc.StartDoc(QStringLiteral("bench")) > 0, "StartDoc failed");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < labels; ++i) {
      Require(run.PrepareNextPage(i == 0) >= 0, "the run did not step");
      showValues();
      Require(dc.StartPage() > 0, "StartPage failed");
      Require(label_.PrintLabel(dc, items, 4, 0) == 0, "PrintLabel failed");
      Require(dc.EndPage() > 0, "EndPage failed");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    dc.EndDoc();
    label_.SetCurrentXY(label_.GetScreenXY());
    return seconds;
  }

private:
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

  std::shared_ptr<VirtualPrinters> printers_;
  TFormat digits_ = Digits();
  TLabel label_;
  TPromptVar* counter_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QTemporaryDir output;
  // The barcode engine exists before the label, which makes its barcode server with it.
  BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
  auto bench = std::make_unique<BenchLabel>(output.path());
  const double logOnly = bench->Print(kLabels, false);
  const double images = bench->Print(kLabelsWithImages, true);
  bench.reset();
  BarServerBase.reset();
  std::printf("%-40s %10s %14s\n", "print_labels (203 dpi, 4 x 6 in)", "labels", "labels/second");
  std::printf("%-40s %10d %14.0f\n", "escape log only", kLabels, kLabels / logOnly);
  std::printf("%-40s %10d %14.0f\n", "with page images", kLabelsWithImages, kLabelsWithImages / images);
  return 0;
}
