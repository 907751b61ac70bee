// The printer-processed variables of a label printout: the records of the variables the printer
// counts or fills itself and of the functions it evaluates, and the records of the clocks it
// prints.

#include "core/TDeskTop.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"
#include "printing/APXPrintOut.h"
#include "printing/PrinterVariableRecords.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kPrintoutCounterWithoutRange = 0x20;
constexpr int kPrintoutCounterWithRange = 0x40;
constexpr int kPrintoutRequiredPrompt = 0x100;
constexpr int kPrintoutOffsetIncrement = 3;
constexpr int kPrintoutDownIncrement = 2;
constexpr int kPrintoutDatePicture = 1;
constexpr int kPrintoutNumberFormat = 1;

bool PrintoutExportRuns() { return DeskTop.bExportingToForm || DeskTop.bExportingToTerminal; }

QByteArray PrintoutText(const TVoraContents& text) { return text.GetNarrow(); }

// A counter that rolls over within a numeric range tells the printer its bounds.
bool PrintoutCounterRanged(const TVar& var) { return var.bRollOver && var.MinMax && var.FormatID == kPrintoutNumberFormat; }

// Both bounds are 0 for a counter without a numeric range; in a ranged one, text that is not a
// whole number also reads as 0, since toInt gives 0 on failure.
int PrintoutCounterBound(const TVar& var, const TVoraContents& bound) {
  return PrintoutCounterRanged(var) ? PrintoutText(bound).trimmed().toInt() : 0;
}

// The variables a page describes to the printer, by ascending prompt order; among equal orders
// the one met later in the label comes first.
std::vector<TVar*> PrinterProcessedVariables(TLabel& label) {
  const bool recall = label.IsStoreRecallPrinting();
  const bool exporting = PrintoutExportRuns();
  std::vector<TVar*> ordered;
  for (TVar* var : label.GetVariables()) {
    if (!var->IsUsed(false) || var->IsLeVar(label))
      continue;
    // An ordinary print takes the prompted variables; an export or a store and recall print takes
    // those connected to printer elements instead. The two IsConc tests let a variable in
    // whichever of these is running.
    const bool wanted = (var->InputType == InputPrompted && !recall && !exporting) ||
                        ((exporting || recall) && var->IsConnectedToPrinterElements(label)) ||
                        (var->IsConcOutputVar() && var->IsUsedOnElement(label)) || var->IsConcInputVar();
    if (!wanted)
      continue;
    const auto place = std::lower_bound(ordered.begin(), ordered.end(), var,
                                        [](const TVar* each, const TVar* added) { return *each < *added; });
    ordered.insert(place, var);
  }
  return ordered;
}

} // namespace

bool APXPrintOut::sendRecord(TVoraPrintDC& dc, QByteArray& bytes, int escape) {
  return Label.GetSupervisor().SendEscape(dc, escape, static_cast<int>(bytes.size()), bytes.data(), nullptr, false) >= 0;
}

void APXPrintOut::sendLongText(TVoraPrintDC& dc, const TVar& var, int part, const QByteArray& text) {
  QByteArray bytes = PrinterVariableRecord::LongText(var.ID, part, text);
  // The driver's answer does not matter.
  sendRecord(dc, bytes, PrinterVariableRecord::kLongTextEscape);
}

// Goes through the ordered variables and sends a record for those that qualify, or a function
// record for a concatenation's output. The first record that fails ends the walk with false;
// having nothing to send is a success.
bool APXPrintOut::sendVariableRecords(TVoraPrintDC& dc, const vdmProdQuery* items, int count) {
  const bool recall = Label.IsStoreRecallPrinting();
  const bool toForm = DeskTop.bExportingToForm, toTerminal = DeskTop.bExportingToTerminal;
  const bool others = PrinterVariableRecord::IsRequired(items, count, PrinterVariableRecord::kOtherVariables);
  const bool counters = PrinterVariableRecord::IsRequired(items, count, PrinterVariableRecord::kPrinterCounter);
  const bool functions = PrinterVariableRecord::IsRequired(items, count, PrinterVariableRecord::kFunctionOutput);
  for (TVar* var : PrinterProcessedVariables(Label)) {
    TVar* clock = nullptr;
    const bool printerClock = var->IsPrnClock(clock);
    const bool exported = var->IsExportedAsPrompt();
    const bool counter = var->HWIncrement(Label);
    // A prompted variable qualifies in every mode. Others need an export to a terminal, or to be
    // exported as a prompt in a form export or recall print, and must not be a printer clock,
    // whose record sendClockRecords sends.
    const bool qualifies = var->IsUsed(false) && (var->InputType == InputPrompted || (!printerClock && toTerminal) ||
                                                  (!printerClock && exported && (recall || toForm)));
    if (qualifies) {
      // A counter is described whatever the driver listed. A plain prompted variable in an
      // ordinary print matches none of these cases, so it is passed over without a record and
      // without failing the walk.
      const bool described = (toForm && others && !counter) || (toForm && counters && counter) || counter ||
                             (exported && (recall || toForm)) || toTerminal;
      if (described && !sendVariableRecord(dc, *var, counter))
        return false;
      continue;
    }
    TOperator* parent = var->FindParentOperator();
    if (functions && var->IsUsed(false) && var->InputType == InputFunctionOutput && parent && parent->IsConcatenate() &&
        Label.GetSupervisor().IsConcatenateExportEnabled() && parent->IsExportedAsOperator() &&
        !sendFunctionRecord(dc, *var, *parent))
      return false;
  }
  return true;
}

bool APXPrintOut::sendVariableRecord(TVoraPrintDC& dc, TVar& var, bool counter) {
  PrinterVariableRecord record(var, counter ? PrinterVariableRecord::kPrinterCounter : PrinterVariableRecord::kOtherVariable);
  // A value longer than the field is sent whole after the record, a page value and a current one alike.
  TVoraContents value;
  // The value stored for the first position of the page is preferred, as the current value may
  // already have moved on to a later label.
  if (var.HasPageSlot(0))
    var.GetValue(0, value);
  else
    value = var.CurrentValue;
  record.SetText(43, PrintoutText(value));
  const auto* prompted = dynamic_cast<const TPromptVar*>(&var);
  if (prompted && var.InputType == InputPrompted)
    record.SetText(75, prompted->Prompt.isEmpty() ? var.LongName : prompted->Prompt);
  record.SetText(107, PrintoutText(var.Prefix));
  record.SetText(139, PrintoutText(var.Suffix));
  int flags = prompted && var.InputType == InputPrompted && prompted->bValueRequired ? kPrintoutRequiredPrompt : 0;
  if (counter) {
    const int minimum = PrintoutCounterBound(var, var.MinValue), maximum = PrintoutCounterBound(var, var.MaxValue);
    record.SetWord(171, 1);
    // A step of 5 on a counter going down is sent as -5.
    record.SetWord(173, var.IncrementType == kPrintoutDownIncrement ? -var.IncStep.StepInt : var.IncStep.StepInt);
    record.SetWord(175, var.GetCount(1));
    record.SetWord(315, minimum);
    record.SetWord(317, maximum);
    // Exactly one of the two range flags is set on a counter: a ranged one with a required prompt
    // sends 0x140, or 0x1C0 once SetFormatAndFlags adds the fixed-length bit.
    flags |= PrintoutCounterRanged(var) ? kPrintoutCounterWithRange : kPrintoutCounterWithoutRange;
  }
  record.SetFormatAndFlags(var, flags);
  if (!sendRecord(dc, record.Bytes(), PrinterVariableRecord::kEscape))
    return false;
  sendLongTexts(dc, var);
  // A 31-byte text stays in its field alone; from 32 bytes on it is also sent in full, since the
  // field then has no room for a closing zero.
  if (PrintoutText(value).size() >= PrinterVariableRecord::kTextField)
    sendLongText(dc, var, PrinterVariableRecord::kValuePart, PrintoutText(value));
  return true;
}

void APXPrintOut::sendLongTexts(TVoraPrintDC& dc, const TVar& var) {
  if (PrintoutText(var.Prefix).size() >= PrinterVariableRecord::kTextField)
    sendLongText(dc, var, PrinterVariableRecord::kPrefixPart, PrintoutText(var.Prefix));
  if (PrintoutText(var.Suffix).size() >= PrinterVariableRecord::kTextField)
    sendLongText(dc, var, PrinterVariableRecord::kSuffixPart, PrintoutText(var.Suffix));
}

// The function's text has no field in the record, so it goes as a long text whatever its length,
// after the record and the long prefix and suffix.
bool APXPrintOut::sendFunctionRecord(TVoraPrintDC& dc, TVar& var, TOperator& function) {
  PrinterVariableRecord record(var, PrinterVariableRecord::kFunctionOutput);
  record.SetText(107, PrintoutText(var.Prefix));
  record.SetText(139, PrintoutText(var.Suffix));
  if (!sendRecord(dc, record.Bytes(), PrinterVariableRecord::kEscape))
    return false;
  sendLongTexts(dc, var);
  TVoraContents hook;
  function.GetOperatorHook(hook);
  sendLongText(dc, var, PrinterVariableRecord::kFunctionPart, PrintoutText(hook));
  return true;
}

// Takes the label's variables in their own order, not by prompt order, and describes the used ones
// that the printer prints as clocks. The records are sent without looking at the driver's list of
// required items.
bool APXPrintOut::sendClockRecords(TVoraPrintDC& dc) {
  for (TVar* var : Label.GetVariables()) {
    TVar* clock = nullptr;
    if (!var->IsUsed(false) || !var->IsPrnClock(clock))
      continue;
    PrinterVariableRecord record(*var, PrinterVariableRecord::kPrinterClock);
    record.SetText(75, var->LongName);
    TVoraContents value;
    // Here the variable is itself the clock, or no separate clock was found, so its own prefix and
    // suffix are used. A value that cannot be read leaves the field at 43 zero.
    if (var->InputType == InputPrinterClock || var->IsPrinterClockVarForPrint() || !clock) {
      record.SetText(107, PrintoutText(var->Prefix));
      record.SetText(139, PrintoutText(var->Suffix));
      if (var->GetCurrentValue(value, nullptr, false) == 0)
        record.SetText(43, PrintoutText(value));
    } else {
      // The clock shows inside the variable's own text: what stands around it is prefix and suffix.
      TVoraContents clockValue;
      if (var->GetCurrentValue(value, nullptr, false) == 0 && clock->GetCurrentValue(clockValue, nullptr, false) == 0) {
        const QByteArray text = PrintoutText(value), shown = PrintoutText(clockValue);
        // For the text "Made 12:30 today" around a clock showing "12:30", at is 5, the prefix
        // "Made " and the suffix " today". An empty clock value is treated as not found because
        // indexOf would match it at 0 and make the whole text the suffix.
        const qsizetype at = shown.isEmpty() ? -1 : text.indexOf(shown);
        if (at >= 0) {
          record.SetText(107, text.left(at));
          record.SetText(139, text.mid(at + shown.size()));
        }
        record.SetText(43, shown);
      }
    }
    if (var->IncrementType == kPrintoutOffsetIncrement) {
      // The three offset words hold days, months and years for a date picture, and seconds,
      // minutes and hours for anything else, a missing picture included.
      const bool date = var->InputPicture && var->InputPicture->Type == kPrintoutDatePicture;
      const TIncStep& step = var->IncStep;
      record.SetWord(307, date ? step.StepDay : step.StepSec);
      record.SetWord(309, date ? step.StepMon : step.StepMin);
      record.SetWord(311, date ? step.StepYear : step.StepHour);
    }
    record.SetFormatAndFlags(*var, 0);
    if (!sendRecord(dc, record.Bytes(), PrinterVariableRecord::kEscape))
      return false;
  }
  return true;
}
