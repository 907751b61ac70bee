// Print runs on a virtual label printer of the maker's: steps sized by the printer's cut and batch
// counters and by synchronous printing, and the print parameter the page header carries.
#include "printing/TProduction.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "support/DigitsFormat.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

class ProductionOnPrinter : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // Binds the label to a virtual printer with those profile changes and reads every record of
  // its driver, print parameters included.
  void bind(const QMap<QString, QString>& changes) {
    printer = BindLabelPrinter(label, changes);
    label.GetSupervisor().ChangePrinter(label.GetSupervisor().GetPrinter(), &printer->dc());
  }

  TFormat digits = DigitsFormat();
  TLabel label;
  TProdInfo job;
  TLabelSettings& settings = label.GetSettings();
  std::unique_ptr<LabelPrinter> printer;
};

// The labels one step may hold when the printer's cutter or batch counter counts N labels: the
// cut parameter's repeat flag lets a step span whole multiples of N, its separate-last flag keeps
// the label that completes N apart, a counter already counting gives what is left of N.
TEST_F(ProductionOnPrinter, TheCounterOfACutOrBatchSizesTheStep) {
  struct Case {
    const char* name;
    const char* parameter;  // name|repeat|id|value|separate last
    bool cutter;            // else the batch parameter is 306
    int counted;            // labels the counter has counted already
    int counterVariable;    // Count of a counting variable, 0 for none
    int n;
    int step;
  };
  const Case cases[] = {
      {"RepeatSpansWholeMultiples", "Cut|1|306|1|0", true, 0, 0, 10, 8},
      {"WithoutRepeatOneCount", "Cut|0|306|1|0", true, 0, 0, 10, 4},
      {"FewerLabelsThanACount", "Cut|0|306|1|0", true, 0, 0, 3, 3},
      {"ACountingCounterGivesTheRest", "Cut|1|306|1|0", true, 1, 0, 10, 3},
      {"SeparateLastBelowTheCount", "Cut|1|306|1|1", true, 0, 0, 3, 3},
      {"SeparateLastWholeMultiples", "Cut|1|306|1|1", true, 0, 0, 10, 8},
      {"AVariableCountBelowN", "Cut|1|306|1|0", true, 0, 2, 10, 2},
      {"BatchCounter", "Batch|1|306|1|0", false, 0, 0, 10, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bind({{QStringLiteral("PrintParameters/Param1"), QLatin1String(c.parameter)}});
    settings.bCutter = c.cutter;
    settings.CutMode = 1;
    settings.CutCount = 4;
    settings.BatchSize = c.cutter ? 0 : 306;
    settings.BatchMode = 1;
    settings.BatchCount = 4;
    TVar* serial = nullptr;
    if (c.counterVariable) {
      serial = label.GetVariables().CreatePrompted("Serial");
      serial->UseCount = 1;
      serial->IncrementType = 1;
      serial->Format = &digits;
      serial->Count = c.counterVariable;
      // Shown, so that its count bounds the step.
      auto* object = new TObject(&label, label.IncObjectCount());
      object->LinkVariable(serial);
      label.AttachObject(object);
    }
    TProduction run(label, PrintInteractive, job, 1);
    ASSERT_EQ(run.BeginPrinting(), 0);
    ASSERT_EQ(run.IncrementVariables(c.counted), 0);
    if (serial)
      serial->CurrentCount = 0;
    EXPECT_EQ(run.GetMaxIncrement(c.n), c.step);
    run.EndPrinting();
    if (serial)
      label.GetVariables().DeleteVar(serial->ID);
  }
}

// A label printing synchronously goes one label at a time, where the printer allows it.
TEST_F(ProductionOnPrinter, SynchronousPrintingStepsOneLabelAtATime) {
  for (const auto& [supported, step] : {std::pair{"1", 1}, {"0", -1}}) {
    SCOPED_TRACE(supported);
    bind({{QStringLiteral("Synchronous/Supported"), QLatin1String(supported)}});
    label.SetSynchPrint(true);
    TProduction run(label, PrintInteractive, job, 1);
    EXPECT_EQ(run.GetMaxIncrement(10), step);
  }
}

// Six labels cut every two on a printer that repeats its cut: one step of six identical labels,
// with the cut parameter counted by the printer.
TEST_F(ProductionOnPrinter, ThePageHeaderCarriesTheStepAndTheCutParameter) {
  bind({});
  ASSERT_EQ(label.GetSupervisor().GetPrintParamsCount(), 1);
  settings.bCutter = true;
  settings.CutMode = 1;
  settings.CutCount = 2;
  job.Quantity = 6;
  TProduction run(label, PrintInteractive, job, 1);
  ASSERT_EQ(run.BeginPrinting(), 0);
  ASSERT_EQ(run.PrepareNextPage(true), 0);
  const PrintoutPackets::PageHeader& header = run.GetLabelData();
  EXPECT_EQ(header.nCopies, 6);
  EXPECT_EQ(header.ParameterID, TProduction::kCutParameter);
  EXPECT_EQ(header.ParameterValue, 2);
  EXPECT_EQ(run.GetLabelsDone(), 6);
  run.EndPrinting();
}

}  // namespace
