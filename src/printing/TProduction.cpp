#include "printing/TProduction.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "printing/PrintFlags.h"
#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"

#include <algorithm>

TProduction::TProduction(TLabel& label, TPrintType printType, TProdInfo& job, int labelsPerPage, HWND parent)
    : Label(label),
      PrintType(printType),
      Job(job),
      nPerPage(std::max(labelsPerPage, 1)),
      Parent(parent),
      StatusArray(static_cast<std::size_t>(nPerPage) + 1, kEmptyPosition) {
  Label.SetPrintState({this, PrintType, bTestPrint, [this] { return nDone; }});
}

TProduction::~TProduction() {
  if (bOperatorsStarted)
    CloseOperators();
  if (Label.GetProduction() == this)
    Label.SetPrintState({});
}

int TProduction::GetStatusOfLabelOnPage(int index) const {
  return index >= 0 && index < nPerPage ? StatusArray[static_cast<std::size_t>(index)] : kEmptyPosition;
}

namespace {
// IncrementType of a variable that starts one step on.
constexpr int kProductionOffsetIncrement = 3;
}  // namespace

bool TProduction::isSteppedVariable(const TVar& var) {
  return var.IsUsed(false) && var.InputType != InputFunctionOutput && var.InputType != InputDatabaseField &&
         var.InputType != InputRichText;
}

bool TProduction::keepsProductionValues(const TVar& var) {
  return !var.bDisabled && (var.InputType == InputPrompted || var.InputType == InputComputerClock ||
                            var.InputType == InputOverloaded);
}

bool TProduction::reportsUpdateErrors() const {
  const bool automatic = PrintType == PrintAutomatic || PrintType == PrintAutomaticNoOutput;
  return !automatic || bSilentError;
}

void TProduction::report(int id, const char* text) const { ErrorHandler(id, Parent, nullptr, text); }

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
  int result = 0;
  for (TVar* var : Label.GetVariables()) {
    if (!isSteppedVariable(*var))
      continue;
    if (const int error = var->InitVariable(PrintType)) {
      if (error > 0)
        report(error);
      return error;
    }
    if (lacksValueForRun(*var)) {
      report(VarNoValueForRun, var->LongName.constData());
      result = VarNoValueForRun;
    }
  }
  return result;
}

int TProduction::quantityFromVariable() const {
  if (!QuantityVar)
    return 0;
  bool ok = false;
  const int quantity = QuantityVar->CurrentValue.GetWide().trimmed().toInt(&ok);
  return ok && quantity > 0 ? quantity : 0;
}

void TProduction::SetupVariableQuantity() {
  QuantityVar = nullptr;
  for (TVar* var : Label.GetVariables()) {
    if (var->bVarQuantity) {
      QuantityVar = var;
      break;
    }
  }
  int quantity = -1;
  if (Job.ProdKind == TProdInfo::kFixedQuantity)
    quantity = Job.Quantity;
  else if (Job.ProdKind == TProdInfo::kVariableQuantity)
    quantity = quantityFromVariable();
  if (QuantityVar)
    QuantityVar->Lifetime = quantity;
  for (TVar* var : Label.GetVariables()) {
    if (var->BasedOnQuantity && var->IsUsed(false))
      var->Lifetime = quantity;
  }
}

void TProduction::PrepareOperators() {
  for (TVar* var : Label.GetVariables())
    var->bChanged = false;
}

int TProduction::UpdateVariables(int labels) {
  if (PrintType == PrintPlaceholders)
    return 0;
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
  if (Job.LabelSetMode == TProdInfo::kFirstLabelSet) {
    StoreProductionValues();
  } else if (Job.LabelSetMode == TProdInfo::kLaterLabelSet) {
    if (!FetchProductionValues())
      return VarNoStoredValue;
  }
  ++nStackPos;
  return 0;
}

int TProduction::IncrementVariables(int labels) {
  if (PrintType == PrintPlaceholders || bTestPrint)
    return 0;
  for (TVar* var : Label.GetVariables()) {
    if (!var->IsUsed(false))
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
  const int count = var.GetCount(Job.nCopies);
  if (var.CurrentCount == 0 && count > 0 && count < labels && var.HWIncrement(Label)) {
    for (; count <= labels; labels -= count) {
      if (const int error = var.Increment(count, Job.nCopies))
        return error;
    }
  }
  return var.Increment(labels, Job.nCopies);
}

void TProduction::IncrementVariablesWithOffset() {
  for (TVar* var : Label.GetVariables()) {
    if (var->IsUsed(false) && var->IncrementType == kProductionOffsetIncrement && var->InputType != InputComputerClock)
      var->ApplyOffsetStep();
  }
}

void TProduction::UpdateSystemTimeVariables() {
  for (TVar* var : Label.GetVariables()) {
    auto* clock = dynamic_cast<TClockVar*>(var);
    if (!clock || !clock->IsUsed(false) || clock->InputType != InputComputerClock)
      continue;
    if (clock->IncrementType != 0 && clock->IncrementType != kProductionOffsetIncrement)
      continue;
    clock->SetClock();
    if (clock->IncrementType == kProductionOffsetIncrement)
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
    if (watched.CurrentValue == var.OldSelectedVarName)
      return;
    var.TakeStartValue();
    if (const int error = UpdateDependantOperators(var); error && !result)
      result = error;
  });
  forEachRolloverTrigger([](TVar& var, const TVar& watched) { var.OldSelectedVarName = watched.CurrentValue; });
  return result;
}

void TProduction::StoreProductionValues() {
  for (TVar* var : Label.GetVariables()) {
    if (keepsProductionValues(*var))
      var->StoreProductionValue();
  }
}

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

void TProduction::StorePageVarValues() {
  for (TVar* var : Label.GetVariables())
    var->StorePageVarValues();
}

void TProduction::FetchPageVarValues(int index) {
  for (TVar* var : Label.GetVariables())
    var->FetchPageVarValues(index);
}

void TProduction::ClearPageVarValues() {
  for (TVar* var : Label.GetVariables())
    var->ClearPageVarValues();
}

void TProduction::InitObjects() {
  for (TObject* object : Label.GetObjects())
    object->bOncePending = object->bPrintOnce;
}

int TProduction::GetMaxUpdate() const {
  // A print-once object still to print lets one label go at a time.
  const auto& objects = Label.GetObjects();
  if (std::any_of(objects.begin(), objects.end(), [](const TObject* o) { return o->bPrintOnce && o->bOncePending; }))
    return 1;
  int labels = -1;
  for (const TVar* var : Label.GetVariables()) {
    const int lifetime = var->GetLifetime(Job.nCopies);
    if (!var->IsUsed(false) || lifetime == -1)
      continue;
    const int left = lifetime - var->CurrentLifetime;
    if (labels == -1 || left < labels)
      labels = left;
  }
  return labels;
}

int TProduction::nextBlockSize() const {
  const int due = GetMaxUpdate();
  int block = kUnboundedBlock;
  if (isFixedQuantity())
    block = due < 0 ? nRequested - nDone : std::min(nRequested - nDone, due);
  else if (due >= 0)
    block = due;
  // A lifetime already used up renews the value after every label.
  return std::max(block, 1);
}

void TProduction::storeIntoSlot(int slot) {
  for (TVar* var : Label.GetVariables())
    var->PutValue(slot);
}

void TProduction::loadFromSlot(int slot) {
  for (TVar* var : Label.GetVariables())
    var->GetValue(slot);
}

int TProduction::PrepareNextPage(bool first) {
  int position = 0;
  for (TObject* object : Label.GetObjects())
    object->SetupPageValues(nPerPage);
  if (first) {
    InitObjects();
    nRequested = Job.Quantity;
    nDone = nBlock = nLeftInBlock = nStackPos = VarResult = 0;
    for (TVar* var : Label.GetVariables())
      var->SetupPageValues(nPerPage);
    if (InitVariables())
      return kInitFailed;
    nLevels = Label.GetSupervisor().SetupVariableLevels(Label);
    if (InitOperators())
      return kInitFailed;
    bOperatorsStarted = true;
    UpdateSystemTimeVariables();
    if (Label.GetCurrentPrintType() == TLabel::kStorePrintType && Label.GetPrintMode() == TLabel::kRecallPrintMode)
      IncrementVariablesWithOffset();
    if (const int failed = runOperators())
      return failed;
    // The watched variables' values at the start are not changes.
    forEachRolloverTrigger([](TVar& var, const TVar& watched) { var.OldSelectedVarName = watched.CurrentValue; });
    SetupVariableQuantity();
    UpdateSystemTimeVariables();
    UpdateRolloverVariables();
    storeIntoSlot(nPerPage);
    position = std::clamp(Job.SkipLabels, 0, nPerPage);
    bFirstLabel = true;
  } else {
    Job.SkippedLabels = Job.SkipLabels;
    Job.SkipLabels = 0;
    loadFromSlot(nPerPage);
  }
  const int start = position;
  std::fill(StatusArray.begin(), StatusArray.end(), kEmptyPosition);
  while (position < nPerPage) {
    if (isFixedQuantity() && nDone >= nRequested)
      break;
    if (nLeftInBlock == 0 && !bFirstLabel && VarResult != 0) {
      if (VarResult == VarNoValueList || VarResult == VarNoStoredValue)
        return position == start ? kRunEndedEmpty : position - start;
      return kUpdateFailed;
    }
    const bool updated = bFirstLabel || bUpdatedForLabel;
    bFirstLabel = false;
    bUpdatedForLabel = false;
    if (nLeftInBlock == 0)
      nLeftInBlock = nBlock = nextBlockSize();
    if (!updated) {
      if (const int failed = runOperators())
        return failed;
    }
    IncrementOperators(1);
    PrepareOperators();
    storeIntoSlot(position);
    StatusArray[static_cast<std::size_t>(position)] = kDataLabel;
    if (IncrementVariables(1))
      return kUpdateFailed;
    UpdateSystemTimeVariables();
    ++nDone;
    --nLeftInBlock;
    ++position;
    if (nLeftInBlock == 0 && (nDone < nRequested || !isFixedQuantity())) {
      VarResult = UpdateVariables(nBlock);
      if (VarResult == 0) {
        if (const int failed = runOperators())
          return failed;
        bUpdatedForLabel = true;
      }
      // The quantity variable may have taken a new quantity.
      if (VarResult == 0 && Job.ProdKind == TProdInfo::kVariableQuantity)
        SetupVariableQuantity();
    }
    if (const int failed = operatorFailure(UpdateRolloverVariables()))
      return failed;
    storeIntoSlot(nPerPage);
  }
  return 0;
}
