// Printer-side counters: whether the printer may count an object's variable itself instead of the
// program, decided before every print run and at every label check. Members of the supervisor
// that live with the label, which knows the objects and variables they weigh.
#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

namespace {

// Counter feature bits of a barcode record's counter word or a text's font features.
constexpr int kCarriesCounter = 0x01;
constexpr int kPrefixSuffixWithCounter = 0x02;
constexpr int kRefusesCounterKind2 = 0x04;
constexpr int kStopsRun = 0x20;
// Offsets of the hardware-increment record.
constexpr int kSupportKind = 2;
constexpr int kLargestStep = 4;
constexpr int kLargestRepeat = 6;
constexpr int kCountersOnPage = 8;
constexpr int kLargestDigits = 10;

// Increment kinds the program can leave alone when the printer does not count: none and offset.
bool Counts(const TVar& var) { return var.IncrementType != 0 && var.IncrementType != 3; }

// The counter features of the object: the barcode record's for a barcode, else its font's.
int CounterFeatures(const TSVisor& visor, const TObject& object) {
  if (object.Kind == TObject::KindBarcode)
    return TSVisor::RecordWord(visor.GetBarcodes(), TSVisor::kBarcodeCounterWord);
  return object.FontCaps;
}

}  // namespace

bool TSVisor::CanHWIncrement(const TLabel& label, TObject& object, const TVar& var, bool report, bool countCounters,
                             int extra) const {
  ExtVoraError.Done();
  const auto refuse = [report](int id) {
    if (report)
      ExtVoraError.AddError(id, TVoraContents());
    return false;
  };
  const int features = CounterFeatures(*this, object);
  if (!(features & kCarriesCounter)) {
    ExtVoraError.AddError(kNoPrinterCounter, TVoraContents());
    return false;
  }
  const int support = TSVisor::RecordWord(hwIncrement_, kSupportKind);
  if (support == 0)
    return refuse(kNoPrinterCounter);
  if (label.GetLabelsAcross() > 1 || label.GetLabelsDown() > 1)
    return refuse(kTooManyLabelsOnPage);
  if (!object.CanHWIncrement(false))
    return refuse(kElementRefusesCounter);
  if (TSVisor::RecordWord(hwIncrement_, kLargestDigits) < var.Length)
    return refuse(kTooManyDigits);
  if (support == 1 && var.Justification != 0)
    return refuse(kJustifiedCounter);
  if (!var.Format || !var.Format->bCanIncrement)
    return refuse(kFormatCannotCount);
  if (var.IncStep.StepKind != 0)
    return false;
  if (TSVisor::RecordWord(hwIncrement_, kLargestStep) < var.IncStep.StepInt)
    return refuse(kStepTooLarge);
  if (TSVisor::RecordWord(hwIncrement_, kLargestRepeat) < var.GetCount(1))
    return refuse(kRepeatTooLarge);
  if (var.IncrementType == 2 && (features & kRefusesCounterKind2))
    return refuse(kCounterKindRefused);
  if ((!var.Prefix.IsEmpty() || !var.Suffix.IsEmpty()) && !(features & kPrefixSuffixWithCounter))
    return refuse(kPrefixSuffixRefused);
  if (!countCounters)
    return true;
  int counting = 0;
  for (const TObject* each : label.GetObjects())
    counting += each->bPrinterVariable ? 1 : 0;
  const int needed = (extra + counting) * label.GetLabelsAcross() * label.GetLabelsDown();
  if (TSVisor::RecordWord(hwIncrement_, kCountersOnPage) >= needed)
    return true;
  return refuse(kTooFewCounters);
}

bool TSVisor::SetupHWIncrement(TLabel& label, bool noChecks, bool stop) {
  bool answer = true;
  for (TVar* var : label.GetVariables())
    var->RunUseCount = 0;
  for (TObject* object : label.GetObjects()) {
    object->bHWCounter = false;
    object->HWCount = 0;
    object->HWStep = 0;
    TVar* var = object->GetVariable();
    if (!var)
      continue;
    ++var->RunUseCount;
    if (noChecks)
      continue;
    bool turnedOnAutomatically = false;
    if (object->bPrinterVariableMissing && !object->bPrinterVariableDefaulted) {
      object->bPrinterVariable = object->bPrinterVariableDefaulted = turnedOnAutomatically = true;
    }
    if (object->bPrinterVariable) {
      if (!CanHWIncrement(label, *object, *var, false, turnedOnAutomatically, 0)) {
        answer = answer && !Counts(*var);
        object->bPrinterVariable = false;
        if (auto* barcode = dynamic_cast<TBarcode*>(object))
          barcode->BarcodeData.PrintFlags &= ~TBarcodeData::kPrinterSuppliesValue;
        if (!object->bPrinterVariableMissing)
          ErrorHandler(kCounterFallsBack);
      }
      const bool element = object->Kind == TObject::KindText || object->Kind == TObject::KindBarcode;
      if (stop && element && (CounterFeatures(*this, *object) & kStopsRun)) {
        ExtVoraError.Done();
        ExtVoraError.AddError(kRunStopped, TVoraContents());
        return false;
      }
    }
    if (!object->bPrinterVariable && Counts(*var))
      answer = false;
  }
  return answer;
}
