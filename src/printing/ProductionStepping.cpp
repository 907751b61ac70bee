// How the print-run engine moves the label's variables from label to label: tests and run data
// around the run, initialisation, update blocks and steps, counting, clocks, rollover, the job's
// quantity and the label-set value stacks.
#include "printing/TProduction.h"

#include "core/ErrorHandler.h"
#include "core/PrintFlags.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "objects/TObject.h"
#include "platform/ByteRecord.h"
#include "printer/TSVisor.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {
// IncrementType of a variable that starts one step on; types that count up and down.
constexpr int kStepOffsetIncrement = 3;
constexpr int kStepCountsUp = 1;
constexpr int kStepCountsDown = 2;
// The general-data field of the most copies the printer makes of one label.
constexpr int kStepMaxCopiesOffset = 2;

// Reads a 32-bit value at a fixed offset in the supervisor's general data. GetNLabelsPerUpdate
// takes zero or less to mean that there is no limit.
int StepMaxCopies(const TSVisor& visor) {
  QByteArray general = visor.GetGeneralData();
  return ByteRecord(general).i32(kStepMaxCopiesOffset);
}
}  // namespace

bool TProduction::isUsedInRun(const TVar& var) const {
  // A variable that only fills an RFID block is used all the same.
  return var.IsUsed(false) || Label.GetRFIDTag().IsVariableUsed(var);
}

// Narrower than isUsedInRun: function outputs, database fields and rich text are left out of
// InitVariable and Update. IncrementVariables tests isUsedInRun alone, so those variables still
// reach incrementVariable.
bool TProduction::isSteppedVariable(const TVar& var) const {
  return isUsedInRun(var) && var.InputType != InputFunctionOutput && var.InputType != InputDatabaseField &&
         var.InputType != InputRichText;
}

// StoreProductionValues and FetchProductionValues both filter through this test, so a later label
// set looks for values only in variables that the first one stored.
bool TProduction::keepsProductionValues(const TVar& var) {
  return !var.bDisabled && (var.InputType == InputPrompted || var.InputType == InputComputerClock ||
                            var.InputType == InputOverloaded);
}

bool TProduction::isPromptedForRun(const TVar& var) { return var.IsPrompted(); }

// Automatic runs show update errors only when bSilentError is set; other print types always show
// them. This decides the message alone: UpdateVariables returns the error either way.
bool TProduction::reportsUpdateErrors() const {
  const bool automatic = PrintType == PrintAutomatic || PrintType == PrintAutomaticNoOutput;
  return !automatic || bSilentError;
}

// Stops at the first object whose variable it cannot take. Objects without a variable pass, and a
// placeholder print skips the test.
int TProduction::TestVariables() {
  if (PrintType == PrintPlaceholders)
    return 0;
  for (TObject* object : Label.GetObjects()) {
    if (TVar* var = object->GetVariable(); var && !object->IsCompatibleWith(var, false))
      return kIncompatibleVariable;
  }
  return 0;
}

// A counter needs a format that is known and can increment. The first used one without it is
// reported and its error returned; a simulation is let through.
int TProduction::testCountersStep() const {
  if (isSimulation())
    return 0;
  for (const TVar* var : Label.GetVariables()) {
    const bool counts = var->IncrementType == 1 || var->IncrementType == 2;
    if (!counts || !isSteppedVariable(*var) || (var->Format && var->Format->bCanIncrement))
      continue;
    report(kCounterCannotStep, QStringLiteral("%1 of the label %2 (its format %3 %4)")
                                   .arg(QString::fromUtf8(var->LongName), Label.GetDocPath(),
                                        QString::number(var->FormatID),
                                        var->Format ? QStringLiteral("does not count") : QStringLiteral("is not known here")));
    return kCounterCannotStep;
  }
  return 0;
}

int TProduction::SetupHWIncrement() {
  const bool stop = !DeskTop.bExportingToForm && !isSimulation();
  if (Label.GetSupervisor().SetupHWIncrement(Label, false, stop))
    return 0;
  // The failure's code comes from the shared error object. A negative code is returned as 0, which
  // a caller cannot tell from success.
  int id = 0;
  TVoraContents text;
  ExtVoraError.GetError(id, text, 0);
  ExtVoraError.Done();
  return std::max(id, 0);
}

// Keeps each object's selection and value and each variable's length, and clears the selection for
// the run. RestoreVarData is the counterpart.
void TProduction::SaveVarData() {
  for (TObject* object : Label.GetObjects()) {
    object->bValueSaved = true;
    object->SavedSelState = object->SelState;
    object->SelState = TObject::NotSelected;
    if (object->GetVariable())
      object->SaveVarData();
  }
  SavedLengths.clear();
  for (const TVar* var : Label.GetVariables())
    SavedLengths.emplace_back(var->ID, var->Length);
}

void TProduction::RestoreVarData() {
  for (TObject* object : Label.GetObjects()) {
    // Only objects marked by SaveVarData are put back, so an object added since then keeps its
    // state, and a second call leaves the objects alone.
    if (!object->bValueSaved)
      continue;
    object->SelState = object->SavedSelState;
    if (object->GetVariable())
      object->RestoreVarData();
    object->bValueSaved = false;
  }
  // Lengths are matched by variable ID, not by pointer or position, so a variable that has gone
  // since the save is simply passed over.
  for (const auto& [id, length] : SavedLengths) {
    if (TVar* var = FindVar(Label.GetVariables(), id))
      var->Length = length;
  }
}

// Only a prompted variable that is not yet set and has no fixed default can lack a value. The
// tests after that exempt whole runs, and last come the variables a stored label does not need
// from the printer.
bool TProduction::lacksValueForRun(const TVar& var) const {
  if (var.InputType != InputPrompted || var.bSetAtStart || var.Get_DefType() == TPromptVar::kFixedDefault)
    return false;
  // Exports and the replay of a first label set's values ask for no value.
  if (DeskTop.bExportingToTerminal || DeskTop.bExportingToForm || Job.LabelSetMode == TProdInfo::kLaterLabelSet)
    return false;
  // A run that stores the label in the printer asks only for values printed by the printer.
  return Label.GetCurrentPrintType() != TLabel::kStorePrintType || var.IsConnectedToPrinterElements(Label);
}

int TProduction::InitVariables() {
  // The values before the run, so that it can put them back whatever it sets; a test print puts
  // back what its samples replaced.
  SaveInitValues(Job.ClearValuesAfterPrint && !isSimulation() && !bTestPrint);
  int result = 0;
  for (TVar* var : Label.GetVariables()) {
    if (!isSteppedVariable(*var))
      continue;
    // A failed initialisation ends the run's setup at once. Positive codes are reported here,
    // while negative ones go back to the caller without a message.
    if (const int error = var->InitVariable(PrintType)) {
      if (error > 0)
        report(error);
      return error;
    }
    if (var->InputType == InputPrompted && Job.SimulateAction == 3 && !var->bSetAtStart) {
      for (const SavedValue& saved : InitValues) {
        if (saved.id == var->ID)
          var->CurrentValue = TVoraContents(saved.value);
      }
      var->bSetAtStart = true;
    }
    // A missing value does not stop the loop, so each variable without one is reported in the same
    // pass and the error is returned at the end.
    if (lacksValueForRun(*var)) {
      report(VarNoValueForRun, var->LongName.constData());
      result = VarNoValueForRun;
    }
  }
  if (bTestPrint) {
    // Samples go in after InitVariable and after SaveInitValues, so they replace the initialised
    // values while the list still holds the earlier ones.
    for (TVar* var : Label.GetVariables()) {
      if (!var->IsPrompted() || !isUsedInRun(*var))
        continue;
      TVoraContents sample;
      var->GetGeneratedValue(sample, false);
      var->SetCurrentValue(sample);
    }
  }
  return result;
}

// With clear set, an empty value is stored in place of the current one, so a later
// RestoreInitValues empties the prompted variables instead of bringing their old values back.
void TProduction::SaveInitValues(bool clear) {
  InitValues.clear();
  for (const TVar* var : Label.GetVariables()) {
    if (isPromptedForRun(*var))
      InitValues.push_back({var->ID, clear ? QByteArray() : var->CurrentValue.GetNarrow(), var->bSetAtStart});
  }
}

void TProduction::RestoreInitValues(bool step) {
  for (const SavedValue& saved : InitValues) {
    TVar* var = FindVar(Label.GetVariables(), saved.id);
    if (!var)
      continue;
    // When stepping, a counter moves one on from its current value and its saved value is ignored.
    // Other variables return to what they held before the run.
    if (step && (var->IncrementType == kStepCountsUp || var->IncrementType == kStepCountsDown))
      var->Increment(1, 1);
    else
      var->CurrentValue = TVoraContents(saved.value);
    // Marks the value as given, so lacksValueForRun no longer counts the variable as missing one.
    var->bSetAtStart = true;
  }
}

// Returns 0 for no usable quantity: no variable, text that is not a whole number, a number too
// large for an int, or one below 1. " 25 " gives 25, while "12 pcs" gives 0.
int TProduction::quantityFromVariable() const {
  if (!QuantityVar)
    return 0;
  bool ok = false;
  const int quantity = QuantityVar->CurrentValue.GetWide().trimmed().toInt(&ok);
  return ok && quantity > 0 ? quantity : 0;
}

void TProduction::SetupVariableQuantity(bool find) {
  // The first variable marked as the quantity is used. Without find, the one chosen earlier stays,
  // so a call can refresh the lifetimes after its value changes.
  if (find) {
    QuantityVar = nullptr;
    for (TVar* var : Label.GetVariables()) {
      if (var->bVarQuantity) {
        QuantityVar = var;
        break;
      }
    }
  }
  // -1 stands for no limit and remains for any kind of job other than fixed or variable quantity.
  // It is passed on as the lifetime of what depends on the quantity.
  int quantity = -1;
  if (Job.ProdKind == TProdInfo::kFixedQuantity)
    quantity = Job.Quantity;
  else if (Job.ProdKind == TProdInfo::kVariableQuantity)
    quantity = quantityFromVariable();
  if (QuantityVar)
    QuantityVar->Lifetime = quantity;
  for (TVar* var : Label.GetVariables()) {
    if (var->BasedOnQuantity && isUsedInRun(*var))
      var->Lifetime = quantity;
  }
  for (TOperator* op : Label.GetOperators()) {
    if (!op->BasedOnQuantity || !op->IsUsed(false))
      continue;
    // In an unlimited job a lookup gets a lifetime of 1, where other functions get -1 for no
    // limit.
    op->Lifetime = Job.ProdKind == TProdInfo::kUnlimited ? (op->IsLookup() ? 1 : -1) : quantity;
  }
}

void TProduction::PrepareOperators() {
  for (TVar* var : Label.GetVariables())
    var->bChanged = false;
}

int TProduction::UpdateVariables(int labels) {
  if (PrintType == PrintPlaceholders)
    return 0;
  // The marks of the used functions are cleared before any variable is updated, so none carries
  // over from the previous block.
  for (TOperator* op : Label.GetOperators()) {
    if (op->IsUsed(false))
      op->IsChecked = false;
  }
  for (TVar* var : Label.GetVariables()) {
    if (!isSteppedVariable(*var))
      continue;
    if (const int error = var->Update(labels, 1)) {
      // A value list that runs out ends an open-ended job without a message.
      const bool quiet = error == VarNoValueList && !isFixedQuantity();
      if (error > 0 && !quiet && reportsUpdateErrors())
        report(error);
      return error;
    }
  }
  // The first label set records its values after all updates have succeeded; later sets then
  // overwrite the updated values with the recorded ones.
  if (Job.LabelSetMode == TProdInfo::kFirstLabelSet) {
    StoreProductionValues();
  } else if (Job.LabelSetMode == TProdInfo::kLaterLabelSet) {
    if (!FetchProductionValues())
      return VarNoStoredValue;
  }
  // Moves on only after a successful update. The position is the index FetchProductionValues
  // reads, so each block must advance it once to stay in step with what was stored.
  ++nStackPos;
  return 0;
}

int TProduction::IncrementVariables(int labels) {
  if (PrintType == PrintPlaceholders || bTestPrint)
    return 0;
  if (Label.GetSupervisor().GetPrintParamsCount() > 0) {
    // Keeps the counter within 0 to count - 1 if it starts there. With count 5, current 4 and 12
    // labels, 12 % 5 adds 2, giving 6, which wraps to 1. One subtraction is enough because less
    // than two full counts can be reached.
    const auto advance = [labels](TVar& counter) {
      const int count = counter.Count;
      if (count <= 0)
        return;
      counter.CurrentCount += count < labels ? labels % count : labels;
      if (counter.CurrentCount >= count)
        counter.CurrentCount -= count;
    };
    if (Label.GetSettings().bCutter)
      advance(*CutterCounter);
    const int batchID = Label.GetSettings().BatchSize;
    if (batchID != 0 && batchID != 9999)
      advance(*BatchCounter);
  }
  for (TVar* var : Label.GetVariables()) {
    if (!isUsedInRun(*var))
      continue;
    if (const int error = incrementVariable(*var, labels)) {
      if (error > 0)
        report(error);
      return error;
    }
  }
  return 0;
}

int TProduction::incrementVariable(TVar& var, int labels) const {
  // The printer counts such a variable itself: it is stepped in whole counts, then by the rest.
  const int copies = Job.GetCopies();
  const int count = var.GetCount(copies);
  // With a count of 4 and 10 labels, the loop steps 4 and 4, and the final call steps the
  // remaining 2. It applies only at the start of a count; otherwise all labels go in one step.
  if (var.CurrentCount == 0 && count > 0 && count < labels && var.HWIncrement(Label)) {
    for (; count <= labels; labels -= count) {
      if (const int error = var.Increment(count, copies))
        return error;
    }
  }
  return var.Increment(labels, copies);
}

// Clock variables are left out because UpdateSystemTimeVariables applies their offset itself,
// after setting the clock.
void TProduction::IncrementVariablesWithOffset() {
  for (TVar* var : Label.GetVariables()) {
    if (isUsedInRun(*var) && var->IncrementType == kStepOffsetIncrement && var->InputType != InputComputerClock)
      var->ApplyOffsetStep();
  }
}

void TProduction::UpdateSystemTimeVariables() {
  for (TVar* var : Label.GetVariables()) {
    auto* clock = dynamic_cast<TClockVar*>(var);
    if (!clock || !isUsedInRun(*clock) || clock->InputType != InputComputerClock)
      continue;
    if (clock->IncrementType != 0 && clock->IncrementType != kStepOffsetIncrement)
      continue;
    // The clock is set first so that the offset is applied to the new time and not to the previous
    // result.
    clock->SetClock();
    if (clock->IncrementType == kStepOffsetIncrement)
      clock->ApplyOffsetStep();
  }
}

template <class Visit>
void TProduction::forEachRolloverTrigger(Visit visit) {
  const TVars& variables = Label.GetVariables();
  for (TVar* var : variables) {
    if (!var->bRollOver || !var->VariableChange)
      continue;
    if (const TVar* watched = FindVar(variables, var->SelectedVarName, -1))
      visit(*var, *watched);
  }
}

int TProduction::UpdateRolloverVariables() {
  int result = 0;
  forEachRolloverTrigger([this, &result](TVar& var, const TVar& watched) {
    // OldSelectedVarName holds the watched variable's last noted value, not a name. An unchanged
    // value leaves the variable as it is.
    if (watched.CurrentValue == var.OldSelectedVarName)
      return;
    var.TakeStartValue();
    // The first error is kept for the caller, but the remaining variables still roll over.
    if (const int error = UpdateDependantOperators(var); error && !result)
      result = error;
  });
  // Noted after the whole pass, so a watched value that was itself reset in this pass counts as
  // seen and causes no rollover at the next call.
  noteWatchedValues();
  return result;
}

void TProduction::noteWatchedValues() {
  forEachRolloverTrigger([](TVar& var, const TVar& watched) { var.OldSelectedVarName = watched.CurrentValue; });
}

void TProduction::SaveRolloverVariblesStates() {
  RolloverStates.clear();
  for (const TVar* var : Label.GetVariables())
    RolloverStates.push_back({var->ID, var->RolloverDate, var->RolloverTime, var->RolloverStateDate, var->LastRolloverTime});
}

void TProduction::RestoreRolloverVariblesStates() {
  for (const SavedRollover& saved : RolloverStates) {
    if (TVar* var = FindVar(Label.GetVariables(), saved.id)) {
      var->RolloverDate = saved.date;
      var->RolloverTime = saved.time;
      var->RolloverStateDate = saved.stateDate;
      var->LastRolloverTime = saved.lastTime;
    }
  }
  RolloverStates.clear();
}

void TProduction::StoreProductionValues() {
  for (TVar* var : Label.GetVariables()) {
    if (keepsProductionValues(*var))
      var->StoreProductionValue();
  }
}

// A variable with too few stored values makes the result false, but the others are still fetched.
// UpdateVariables turns that into VarNoStoredValue.
bool TProduction::FetchProductionValues() {
  bool complete = true;
  for (TVar* var : Label.GetVariables()) {
    if (!keepsProductionValues(*var))
      continue;
    if (nStackPos < var->GetProductionValueCount())
      var->FetchProductionValue(nStackPos);
    else
      complete = false;
  }
  return complete;
}

// Arms the print-once objects; while one is pending, GetMaxUpdate returns 1.
void TProduction::InitObjects() {
  for (TObject* object : Label.GetObjects())
    object->bOncePending = object->bPrintOnce;
}

int TProduction::GetMaxUpdate() const {
  // A print-once object still to print lets one label go at a time.
  const auto& objects = Label.GetObjects();
  if (std::any_of(objects.begin(), objects.end(), [](const TObject* o) { return o->bPrintOnce && o->bOncePending; }))
    return 1;
  // The smallest remaining lifetime wins, and -1 means nothing limits the block. A variable with
  // lifetime 10 and 4 used leaves 6.
  int labels = -1;
  for (const TVar* var : Label.GetVariables()) {
    const int lifetime = var->GetLifetime(Job.GetCopies());
    if (!isUsedInRun(*var) || lifetime == -1)
      continue;
    const int left = lifetime - var->CurrentLifetime;
    if (labels == -1 || left < labels)
      labels = left;
  }
  // Functions that run on their lifetime alone, and whose results are printed, end a block too.
  for (const TOperator* op : Label.GetOperators()) {
    if (!op->IsUsed(false) || !(op->InputVars.IsEmpty() || op->IsLookup()))
      continue;
    const auto& outputs = op->OutputVars;
    if (std::none_of(outputs.begin(), outputs.end(),
                     [this](const TVar* out) { return out->InputType != InputOverloaded && isUsedInRun(*out); }))
      continue;
    const int lifetime = op->GetLifetime(Job.GetCopies());
    const int left = lifetime - op->CurrentLifetime;
    if (labels == -1 && lifetime >= 0)
      labels = left;
    else if (lifetime > 0 && left < labels)
      labels = left;
  }
  return labels;
}

// With most 100 and nPerPage 2 the capacity is 200 labels. A block of 200 stays whole in an
// unlimited job, but otherwise becomes 99 * 2 = 198. Where most is 1, the capacity itself is used,
// since one less would give 0.
int TProduction::GetNLabelsPerUpdate(bool unlimited) const {
  const int most = StepMaxCopies(Label.GetSupervisor());
  if (most <= 0)
    return nBlock;
  const long long capacity = static_cast<long long>(most) * nPerPage;
  const bool reaches = unlimited ? nBlock > capacity : nBlock >= capacity;
  if (!reaches)
    return nBlock;
  return static_cast<int>(most > 1 ? static_cast<long long>(most - 1) * nPerPage : capacity);
}

// Narrows r, the labels allowed so far (-1 for no limit), by a counter with length k that stands
// at c; n also bounds some results. Where a rule applies, nPrinterCount is set along with the
// result. Without a parameter record or a positive count, r passes through unchanged.
int TProduction::applyCounterRules(int r, int n, int id, const TVar& counter) {
  const QByteArray* param = Label.GetSupervisor().FindPrintParam(id);
  const int k = counter.Count;
  if (!param || k <= 0)
    return r;
  const bool repeat = TSVisor::RecordWord(*param, 18) != 0;
  const bool separateLast = TSVisor::RecordWord(*param, 24) != 0;
  const int c = counter.CurrentCount;
  if (k == nPerPage) {
    nPrinterCount = nPerPage;
    return r;
  }
  if (r == -1) {
    if (separateLast) {
      if (n < k - c)
        return n;
      if (c == 0) {
        nPrinterCount = k;
        // With repeat, whole counts go together: n 25 and k 10 give 20. Without it, one count of
        // 10 is returned.
        return repeat ? n / k * k : k;
      }
      return nPrinterCount = k - c;
    }
    if (c == 0) {
      nPrinterCount = k;
      return n < k ? n : (repeat ? n / k * k : k);
    }
    return nPrinterCount = k - c;
  }
  if (n < k - c || r < k - c) {
    // Stops one label short of the full count: k 10, c 4 and r 5 give 5, leaving one. With only
    // one left, k - c - 1 would be 0, so 1 is returned instead.
    if (separateLast)
      return k == c + 1 ? (nPrinterCount = 1) : std::min(k - c - 1, r);
    if (c == 0) {
      nPrinterCount = k;
      return r >= k ? (repeat ? r / k * k : k) : r;
    }
    return nPrinterCount = std::min(k - c, r);
  }
  return nPrinterCount = k - c;
}

int TProduction::GetMaxIncrement(int n) {
  const TLabelSettings& settings = Label.GetSettings();
  const TSVisor& visor = Label.GetSupervisor();
  if (isSimulation() || (settings.bMultiband && settings.nBands > 1) ||
      (Label.GetSynchPrint() && visor.IsSynchPrintSupported()))
    return 1;
  int r = -1;
  for (const TVar* var : Label.GetVariables()) {
    const bool counts = var->IncrementType == kStepCountsUp || var->IncrementType == kStepCountsDown;
    if (!isUsedInRun(*var) || !counts)
      continue;
    // At the start of a count, a counter the printer steps itself sets no limit; partway through
    // one, it limits the step like any other.
    if (var->CurrentCount == 0 && (var->HWIncrement(Label) || var->IsPhantom()))
      continue;
    const int count = var->GetCount(Job.GetCopies());
    if (count < 0)
      continue;
    const int left = count - var->CurrentCount;
    r = r == -1 ? left : std::min(r, left);
  }
  // The cutter's result feeds the batch rule, so the order matters: the batch rule works on the
  // narrowed r and may replace the nPrinterCount set by the cutter.
  if (visor.GetPrintParamsCount() > 0 && settings.bCutter)
    r = applyCounterRules(r, n, kCutParameter, *CutterCounter);
  const int batchID = settings.BatchSize;
  if (visor.GetPrintParamsCount() > 0 && batchID != 0 && batchID != 9999)
    r = applyCounterRules(r, n, batchID, *BatchCounter);
  return r;
}
