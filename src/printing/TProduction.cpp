// The print-run engine's life: construction, the set-up and end chains, the preparation of one
// position's values, the position statuses and their snapshots.
#include "printing/TProduction.h"

#include "core/DeskTopSettings.h"
#include "core/ErrorHandler.h"
#include "core/PrintFlags.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/Clock.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "printing/TAutoPreviewData.h"
#include "printing/TPrintHost.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

void TLabelStatusValue::SetupLabelStatusValues(int count) {
  Statuses.assign(static_cast<std::size_t>(std::max(count, 0)) + 1, TProduction::kEmptyPosition);
  std::fill(Statuses.begin(), Statuses.end() - 1, TProduction::kDataLabel);
}

void TLabelStatusValue::Set(int i, int status) {
  if (i >= 0 && i < static_cast<int>(Statuses.size()))
    Statuses[static_cast<std::size_t>(i)] = status;
}

TProduction::TProduction(TLabel& label, TPrintType printType, TProdInfo& job, int labelsPerPage, HWND parent)
    : Label(label),
      PrintType(printType),
      Job(job),
      nPerPage(std::max(labelsPerPage, 1)),
      Parent(parent),
      StatusArray(static_cast<std::size_t>(nPerPage) + 1, kEmptyPosition),
      // Both counters start at one moment: the clock is read once.
      CutterCounter(std::make_unique<TVar>(nullptr, Clock::Now())),
      BatchCounter(std::make_unique<TVar>(nullptr, CutterCounter->RolloverTime)) {
  Label.SetPrintState({this, PrintType, bTestPrint, [this] { return nDone; }, &Job, nPerPage});
}

void TProduction::BindToPrinterOnce(TLabel& label) {
  // The supervisor reads the printer's parameters at the first binding.
  if (label.GetSupervisor().ParamOffsetsInitialized())
    return;
  try {
    label.ChangePrinter(true, false, true);
  } catch (const TXOwl&) {
    // the run reports the printer's failure
  }
}

TProduction::~TProduction() {
  if (bOperatorsStarted)
    CloseOperators();
  AutoPreview.reset();
  if (Label.GetProduction() == this)
    Label.SetPrintState({});
}

void TProduction::report(int id, const char* text) const { ErrorHandler(id, Parent, nullptr, text); }

void TProduction::report(int id, const QString& text) const { ErrorHandler(id, Parent, nullptr, text); }

bool TProduction::hasJobFailed() const {
  const TVoraPrinter& printer = Label.GetPrinter();
  return printer.GetError() < 0 || printer.WasPrintingAborted();
}

// A job already failed or cancelled keeps what ended it.
void TProduction::failPrinter() const {
  TVoraPrinter& printer = Label.GetPrinter();
  if (printer.GetError() >= 0)
    printer.SetError(TVoraBasePrinter::SP_ERROR);
}

int TProduction::BeginPrinting() {
  if (DeskTop.bReloadPrintInvalid) {
    SavedPrintInvalid = DeskTop.bPrintInvalidElements;
    DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::bPrintInvalidElements);
  }
  if (const int stuck = testCountersStep()) {
    failPrinter();
    return stuck;
  }
  // Before the variables take their values for the run.
  if (const int held = holdDynamicValues()) {
    failPrinter();
    return held;
  }
  markPrinterClocks();
  bValuesSaved = false;
  int error = TestVariables();
  if (!error)
    error = SetupHWIncrement();
  if (error) {
    report(error);
    failPrinter();
    return error;
  }
  SaveVarData();
  bValuesSaved = true;
  // InitOperators reports its own failure.
  if ((error = InitOperators())) {
    failPrinter();
    return error;
  }
  bOperatorsStarted = true;
  nLevels = Label.GetSupervisor().SetupVariableLevels(Label);
  SetupCutter();
  PrepareOperators();
  InitObjects();
  nRequested = Job.Quantity;
  bFirstPreparation = true;
  if (isSimulation())
    SaveRolloverVariblesStates();
  if (const QString file = PrintHost().GetAutoPreviewDataFile(); !file.isEmpty())
    AutoPreview = std::make_unique<TAutoPreviewData>(file, Label);
  return 0;
}

void TProduction::EndPrinting() {
  if (DeskTop.bReloadPrintInvalid)
    DeskTop.bPrintInvalidElements = SavedPrintInvalid;
  // A label printed with its updates stopped keeps the values the run left.
  if (bValuesSaved && !Label.GetDesignUpdatesSuppressed()) {
    // A simulation, a test print, a job that failed and a print that clears its values take the
    // values from before the run (empty for the print that clears them); another print goes on
    // after the last printed value.
    RestoreInitValues(!Job.ClearValuesAfterPrint && !isSimulation() && !bTestPrint && !hasJobFailed());
    RestoreVarData();
  }
  if (bOperatorsStarted) {
    CloseOperators();
    bOperatorsStarted = false;
  }
  // A failure to keep the dynamic values is reported; the clocks and rollover states are put
  // back all the same.
  if (const int error = SaveDynamicVariables()) {
    report(error);
    failPrinter();
  }
  releaseDynamicValues();
  AutoPreview.reset();
  restorePrinterClocks();
  if (isSimulation())
    RestoreRolloverVariblesStates();
}

void TProduction::markPrinterClocks() {
  MarkedPrinterClocks.clear();
  if (DeskTop.bExportingToTerminal || DeskTop.bExportingToForm ||
      !(Label.GetSupervisor().GetGeneralFlags() & TSVisor::kPrinterClockInConcatenate))
    return;
  for (TVar* var : Label.GetVariables()) {
    if (!var->IsPrinterClockConcInputVar())
      continue;
    MarkedPrinterClocks.push_back(var->ID);
    var->SavedClockType = InputPrinterClock;
    var->InputType = InputComputerClock;
  }
}

void TProduction::restorePrinterClocks() {
  for (const int id : MarkedPrinterClocks) {
    TVar* var = FindVar(Label.GetVariables(), id);
    if (var && var->InputType == InputComputerClock)
      var->InputType = InputPrinterClock;
  }
  MarkedPrinterClocks.clear();
}

int TProduction::PrepareElements(int n) {
  loadFromSlot(n);
  const bool perLabelPrint = Label.GetCurrentPrintType() != TLabel::kStorePrintType;
  for (TObject* object : Label.GetObjects()) {
    object->bHWCounter = false;
    object->HWCount = 0;
    object->HWStep = 0;
    object->bPrinterClock = false;
    TVar* var = object->GetVariable();
    if (!var || !(perLabelPrint || object->IsInternal() || bFirstPreparation))
      continue;
    const bool counts = var->IncrementType == 1 || var->IncrementType == 2;
    if (var->CurrentCount == 0 && counts && object->bPrinterVariable && var->IncStep.StepKind == TIncStep::NumberStep &&
        !isSimulation()) {
      object->bHWCounter = true;
      object->HWCount = var->GetCount(Job.GetCopies());
      object->HWStep = var->IncrementType == 2 ? -var->IncStep.StepInt : var->IncStep.StepInt;
    }
    TVar* clock = nullptr;
    object->bPrinterClock = var->InputType == InputPrinterClock || var->IsPrnClock(clock);
    if (PrintType == PrintPlaceholders) {
      object->SetDefaultValue(var->FullLength());
      continue;
    }
    // The variable of a rich text's document has a value only when a function fills it; otherwise
    // the document the object holds is what prints.
    if (var->InputType == InputRichText && !var->FindParentOperator())
      continue;
    if (!object->IsCompatibleWith(var, false)) {
      ExtVoraError.AddError(kValueNotPrepared, var->ParamsDetail());
      return kValueRefused;
    }
    TVoraContents value;
    if (const int error = var->GetCurrentValue(value, object, false)) {
      ExtVoraError.AddError(kValueNotPrepared, var->ParamsDetail());
      queueRecordValues();
      return error;
    }
    if (!object->SetCurrentValue(value, nDone / nPerPage, n)) {
      ExtVoraError.AddError(kValueNotPrepared, var->ParamsDetail());
      queueRecordValues();
      return kValueRefused;
    }
  }
  bFirstPreparation = false;
  Label.CalculateObjectPositions(false);
  const TLRect label = Label.GetLabelRect();
  for (TObject* object : Label.GetObjects()) {
    if (object->Status == TObject::kStatusNotShowing)
      continue;
    const TLRect& rect = object->GetRect();
    const bool outside = object->Kind != TObject::KindCurvedText &&
                         (rect.left < label.left || rect.top < label.top || rect.right > label.right || rect.bottom > label.bottom);
    object->Status = object->IsInvalid() || outside ? TObject::kStatusInvalid : TObject::kStatusValid;
  }
  return 0;
}

// The message about a label that cannot be printed names the database records it was printed from.
void TProduction::queueRecordValues() const {
  for (const TOperator* op : Label.GetOperators()) {
    const auto* lookup = op->IsLookup() ? dynamic_cast<const TSeekOperator*>(op) : nullptr;
    if (lookup && op->IsUsed(false))
      lookup->QueueRecordValues();
  }
}

void TProduction::SetupLabelsOnPage(int n) {
  StatusArray.assign(static_cast<std::size_t>(std::max(n, 0)) + 1, kEmptyPosition);
  std::fill(StatusArray.begin(), StatusArray.end() - 1, kDataLabel);
}

void TProduction::SetStatusOfLabelOnPage(int index, int status) {
  if (index >= 0 && index < static_cast<int>(StatusArray.size()))
    StatusArray[static_cast<std::size_t>(index)] = status;
}

int TProduction::GetStatusOfLabelOnPage(int index) const {
  return index >= 0 && index < nPerPage ? StatusArray[static_cast<std::size_t>(index)] : kEmptyPosition;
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

void TProduction::StoreLabelStatusValues() {
  TLabelStatusValue snapshot(nPerPage);
  for (int i = 0; i <= nPerPage; ++i)
    snapshot.Set(i, StatusArray[static_cast<std::size_t>(i)]);
  StatusStack.push_back(snapshot);
}

void TProduction::FetchLabelStatusValues(int index) {
  if (index < 0 || index >= GetLabelStatusValueCount())
    return;
  SetupLabelsOnPage(nPerPage);
  const TLabelStatusValue& snapshot = StatusStack[static_cast<std::size_t>(index)];
  for (int i = 0; i <= nPerPage; ++i)
    StatusArray[static_cast<std::size_t>(i)] = snapshot.Get(i);
}

void TProduction::ClearLabelStatusValues() { StatusStack.clear(); }
