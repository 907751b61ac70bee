// Printer-side counters: the rules by which the driver supervisor lets the printer count a text's
// variable, on a virtual label printer that counts with steps up to 5, 99 repeats, 4 counters a page
// and 6 digits; and the preparation that falls back to program counting.
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <string>

namespace {

struct CounterCase {
  std::string name;
  int across = 1;
  int length = 6;
  int justification = 0;
  const char* prefix = "";
  int step = 1;
  int fontCaps = 0x01;
  int extra = 0;
  int expected = 0;  // the error queued, 0 when the printer may count
};

class PrinterCounters : public ObjectFixture, public ::testing::WithParamInterface<CounterCase> {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    printer = BindLabelPrinter(label, {{QStringLiteral("Capabilities/HardwareIncrement"), QStringLiteral("1 5 99 4 6")}});
    digits.bCanIncrement = true;
    var = label.GetVariables().Create("Counter");
    var->InputType = InputPrompted;
    var->IncrementType = 1;
    var->Format = &digits;
    text = new TText(&label, label.IncObjectCount());
    label.AttachObject(text);
    text->LinkVariable(var);
    text->bPrinterFont = true;
  }
  // The error the check queued (0 for none) when it refused, or 0 when it accepted.
  int refusal(bool countCounters, int extra) {
    const bool accepted = label.GetSupervisor().CanHWIncrement(label, *text, *var, true, countCounters, extra);
    int id = 0;
    TVoraContents detail;
    ExtVoraError.GetError(id, detail, 0);
    return accepted ? 0 : std::max(id, 0);
  }

  std::unique_ptr<LabelPrinter> printer;
  TFormat digits{1, TVoraContents("digits")};
  TVar* var = nullptr;
  TText* text = nullptr;
};

TEST_P(PrinterCounters, FollowTheFirstRuleThatFails) {
  const CounterCase& c = GetParam();
  label.SetLabelsOnPage(c.across, 1);
  var->Length = c.length;
  var->Justification = c.justification;
  var->Prefix = TVoraContents(c.prefix);
  var->IncStep.StepInt = c.step;
  text->FontCaps = static_cast<uint16_t>(c.fontCaps);
  for (int i = 0; i < 3; ++i)
    add(TObject::KindRectangle, QByteArray("Box") + QByteArray::number(i))->bPrinterVariable = c.extra > 0;
  EXPECT_EQ(refusal(c.extra > 0, c.extra), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PrinterCounters, PrinterCounters,
    ::testing::Values(CounterCase{"Accepted"},
                      CounterCase{"FontWithoutCounter", 1, 6, 0, "", 1, 0x00, 0, TSVisor::kNoPrinterCounter},
                      CounterCase{"TwoLabelsAcross", 2, 6, 0, "", 1, 0x01, 0, TSVisor::kTooManyLabelsOnPage},
                      CounterCase{"TooManyDigits", 1, 8, 0, "", 1, 0x01, 0, TSVisor::kTooManyDigits},
                      CounterCase{"JustifiedOnASimpleCounter", 1, 6, 1, "", 1, 0x01, 0, TSVisor::kJustifiedCounter},
                      CounterCase{"StepTooLarge", 1, 6, 0, "", 6, 0x01, 0, TSVisor::kStepTooLarge},
                      CounterCase{"PrefixWithoutItsFeature", 1, 6, 0, "No.", 1, 0x01, 0, TSVisor::kPrefixSuffixRefused},
                      CounterCase{"PrefixWithItsFeature", 1, 6, 0, "No.", 1, 0x03, 0, 0},
                      // (2 extra + 3 counting objects) x 1 x 1 = 5 counters, the printer has 4.
                      CounterCase{"TooFewCounters", 1, 6, 0, "", 1, 0x01, 2, TSVisor::kTooFewCounters}),
    [](const auto& info) { return info.param.name; });

// A counter switched on by hand that the printer cannot count falls back to the program: reported
// (1335) and the preparation's answer is false.
using PrinterCounterRun = PrinterCounters;

TEST_F(PrinterCounterRun, FallsBackToProgramCounting) {  text->bPrinterVariable = true;
  text->FontCaps = 0x01;
  var->Length = 6;
  EXPECT_TRUE(label.GetSupervisor().SetupHWIncrement(label, false, false));
  EXPECT_TRUE(text->bPrinterVariable);
  EXPECT_EQ(var->RunUseCount, 1);

  label.SetLabelsOnPage(2, 1);
  EXPECT_FALSE(label.GetSupervisor().SetupHWIncrement(label, false, false));
  EXPECT_FALSE(text->bPrinterVariable);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TSVisor::kCounterFallsBack);
}

}  // namespace
