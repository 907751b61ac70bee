// Finish of the barcode wizard: the pages are checked in a fixed order and the first failure
// refuses, leaving the wizard open. The new data source is then made and tried on the barcode (the
// object's check of the variable and the engine's check of the value) before anything of the old
// one is let go, so a refused Finish leaves the label as it was. Only then are the old function and
// variable removed, the new ones attached, the working record copied into the object, the barcode
// stored as the default for new barcodes, and the dependants brought up to date.
#include "wizards/TBarcodeWizardModel.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TConcOperator.h"
#include "functions/TEan128Operator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/BarcodeEncoder.h"
#include "outside/barcode/TLabelBarServer.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPicture.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

constexpr int kExplanationSize = 512;

bool isConcatenateInput(const TOperator& op, const TVar* var) {
  return var && op.IsConcatenate() && std::find(op.InputVars.begin(), op.InputVars.end(), var) != op.InputVars.end();
}

// Takes a variable out of the label's list and destroys it.
void destroyVariable(TLabel& label, TVar* var) {
  if (!var)
    return;
  label.GetVariables().Detach(*var);
  delete var;
}

// Takes a function out of the label with its inputs' links and destroys it with its outputs.
void destroyFunction(TLabel& label, TOperator* op) {
  if (!op)
    return;
  op->ClearInputVars();
  const std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
  op->OutputVars.FlushList();
  for (TVar* output : outputs)
    destroyVariable(label, output);
  label.GetOperators().Detach(op);
  delete op;
}

}  // namespace

// --- Engine failure report -----------------------------------------------------------------------

void TBarcodeWizardModel::reportEngineFailure(int code, const QString& checked) {
  // The engine says in words why it refused, whatever the code: the user sees what to change.
  char explanation[kExplanationSize] = {};
  TLabel* label = GetObject().GetLabel();
  if (label && label->GetBarServer())
    label->GetBarServer()->GetAdvancedError(Working, reinterpret_cast<const char16_t*>(checked.utf16()),
                                            int(checked.size()), explanation, kExplanationSize, 0);
  if (explanation[0])
    ExtVoraError.AddMessage(TVoraContents(QString::fromUtf8(explanation)), TVoraContents(QStringLiteral("Barcode Module")));
  if (code >= kEngineBadLength && code <= kEngineCannotEncode)
    ExtVoraError.AddError(TBarcode::kErrorValueRefused,
                          TVoraContents(QStringLiteral("Contents=") + EncodeContents(TVoraContents(checked), false).GetWide()));
  ErrorHandler(kEngineRefused, Owner);
}

// --- Checks of the pages -------------------------------------------------------------------------

int TBarcodeWizardModel::refuse(int message, int control, int page) {
  Xfer.FocusControl = control;
  if (page >= 0)
    SelectPage(page);
  if (message)
    ErrorHandler(message, Owner);
  return message ? message : -1;
}

bool TBarcodeWizardModel::nameTaken(const QString& name) const {
  TLabel* label = GetObject().GetLabel();
  if (!label)
    return false;
  const QByteArray wanted = name.toLatin1().toLower();
  for (const TObject* other : label->GetObjects())
    if (other->ID != GetObject().ID && other->Name.toLower() == wanted)
      return true;
  return false;
}

int TBarcodeWizardModel::checkPrinterCounter() {
  TLabel& label = *GetObject().GetLabel();
  ExtVoraError.Done();
  const int capabilities = barcodeCapabilities();
  int counted = 1;
  for (const TObject* other : label.GetObjects())
    counted += other != &GetObject() && other->bPrinterVariable;
  const int needed = counted * label.GetLabelsAcross() * label.GetLabelsDown();
  bool failed = NoteRefusal(!(capabilities & kCountsInBarcodes), TSVisor::kNoPrinterCounter);
  failed |= NoteRefusal(counterRecordWord(kCounterMode) == 0, TSVisor::kNoPrinterCounter);
  failed |= NoteRefusal(label.GetLabelsAcross() > 1 || label.GetLabelsDown() > 1, TSVisor::kTooManyLabelsOnPage);
  failed |= NoteRefusal(counterRecordWord(kLargestDigits) < Controls.CounterLength, TSVisor::kTooManyDigits);
  failed |= NoteRefusal(counterRecordWord(kLargestStep) < Controls.Step, TSVisor::kStepTooLarge);
  failed |= NoteRefusal(Controls.Down && (capabilities & kCannotCountDown), TSVisor::kCounterKindRefused);
  failed |= NoteRefusal(!(Controls.Prefix.isEmpty() && Controls.Suffix.isEmpty()) && !(capabilities & kCountedAffixes),
                  TSVisor::kPrefixSuffixRefused);
  failed |= NoteRefusal(counterRecordWord(kCounterMode) != 1 && Controls.RollOver, kRollOverRefused);
  failed |= NoteRefusal(counterRecordWord(kLargestCounters) < needed, TSVisor::kTooFewCounters);
  if (failed) {
    Controls.HWIncrement = 0;
    return refuse(TSVisor::kCounterFallsBack, 1590);
  }
  setCountedOnPrinter(true);
  return 0;
}

int TBarcodeWizardModel::checkPrinterClock() {
  const int clock = clockCapabilities();
  bool failed = NoteRefusal(!(clock & kClockInBarcodes), kClockNotInBarcodes);
  failed |= NoteRefusal(Choices.Date && Controls.DateSteps[0] > 0 && Controls.DateStepsEnabled && !(clock & kClockDateOffsets),
                  kClockNoOffsets);
  failed |= NoteRefusal(!(Controls.Prefix.isEmpty() && Controls.Suffix.isEmpty()) && !(clock & kClockAffixes),
                  kClockNoAffixes);
  if (!failed)
    return 0;
  Controls.HWIncrement = 0;
  return refuse(kClockRefused, 1590);
}

void TBarcodeWizardModel::setCountedOnPrinter(bool counted) {
  TBarcode& barcode = GetBarcode();
  barcode.bPrinterVariable = counted;
  const std::uint32_t bit = TBarcodeData::kPrinterSuppliesValue;
  barcode.BarcodeData.PrintFlags = counted ? barcode.BarcodeData.PrintFlags | bit : barcode.BarcodeData.PrintFlags & ~bit;
}

int TBarcodeWizardModel::checkPages() {
  TBarcode& barcode = GetBarcode();
  const bool gs1Type = IsGs1Type(Working.Symbology);
  // 2: counting on the printer is decided again below.
  if (barcode.bPrinterVariable)
    setCountedOnPrinter(false);
  // 3: a fixed variable that feeds the printer clock stays fixed and within the clock's length.
  TVar* shown = barcode.GetVariable() ? barcode.GetVariable() : barcode.GetSecondVariable();
  if (shown && shown->IsFixedAndLinkedWithRTC()) {
    if (!Choices.Fixed)
      return refuse(kFixedFeedsClock, 325, GeneralPage);
    if (!Xfer.Contents.isEmpty() && !shown->IsFixedLinkedRTCLengthOK(TVoraContents(Xfer.Contents)))
      return refuse(kFixedTooLongForClock, 115, GeneralPage);
  }
  // 4
  Working.bVariableContents = Choices.Variable || gs1Type;
  // 5 to 9
  if (Xfer.ObjectName.isEmpty())
    return refuse(kNoName, 7360);
  if (nameTaken(Xfer.ObjectName))
    return refuse(kNameTaken, 7360);
  if (Choices.Variable && Choices.Linked && Controls.Joined.GetCount() == 0)
    return refuse(kNothingJoined, 7353);
  if (Choices.Fixed && Xfer.Contents.isEmpty())
    return refuse(kNoContents, 115, GeneralPage);
  if (Choices.Variable && Choices.Prompted && Controls.PromptText.isEmpty())
    return refuse(kNoPrompt, 315, PromptPage);
  // 10 and 11: the counter, with the engine's check of a sample of it.
  if (Choices.Variable && Choices.Counter) {
    if (Controls.StartValue.isEmpty())
      return refuse(kNoStartValue, 314, CounterPage);
    if (Controls.RollOver && Controls.RollOverValue.isEmpty())
      return refuse(kNoRollOverValue, 336, CounterAdvancedPage);
    Working.bVariableContents = false;
    const QString sample = Controls.Prefix + Controls.StartValue + Controls.Suffix;
    TBarcodeData record = Working;
    const int code = processWorking(sample, record);
    Working.bVariableContents = true;
    if (code != kEngineOk) {
      reportEngineFailure(code, sample);
      return kEngineRefused;
    }
    if (Controls.AskAtPrint && Controls.CounterPrompt.isEmpty())
      return refuse(kNoPrompt, 303, CounterPage);
  }
  // 12 to 14: date or time, and what the printer has to count or clock.
  const bool clockKind = Choices.Variable && (Choices.Date || Choices.Time);
  if (clockKind) {
    const bool printer = Controls.HWIncrement != 0;
    if (ChosenClockFormat().isEmpty())
      return refuse(kNoClockFormat, printer ? 1485 : 316, DateTimePage);
    if (printer && (!Working.bPrinterBarcode || Working.bPrintAsGraphics)) {
      // The printer cannot clock a barcode it does not draw: said, not only queued.
      ExtVoraError.AddError(kNotPrinterResident, TVoraContents());
      return refuse(kClockRefused, 110, GeneralPage);
    }
  }
  if (Choices.Variable && Choices.Counter) {
    if (Controls.HWIncrement) {
      if (const int refused = checkPrinterCounter())
        return refused;
    } else {
      setCountedOnPrinter(false);
    }
  }
  if (clockKind && Controls.HWIncrement)
    if (const int refused = checkPrinterClock())
      return refused;
  // 15 and 16
  if (Choices.Variable && Choices.Database && !Controls.Fields.HasSelection())
    return refuse(kNoField, 346, DatabasePage);
  if (gs1Type && Gs1Data->GetRowCount() == 0)
    return refuse(kEngineRefused, 0);
  // 17: fixed contents go through the engine as they will be stored.
  if (!gs1Type && !Working.bVariableContents) {
    const QString encoded = EncodeContents(TVoraContents(Xfer.Contents), false).GetWide();
    TBarcodeData record = Working;
    if (const int code = processWorking(encoded, record)) {
      reportEngineFailure(code, encoded);
      return kEngineRefused;
    }
  }
  return 0;
}

// 19, asked before anything changes: the Concatenates fed by this barcode's fixed value show the
// new contents in objects whose formats must take them.
int TBarcodeWizardModel::checkJoinedFormats() {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  if (Xfer.Contents.isEmpty() || !barcode.GetSecondVariable() || Choices.Variable)
    return 0;
  const TVoraContents contents = EncodeContents(TVoraContents(Xfer.Contents), false);
  for (const TOperator* op : label.GetOperators()) {
    if (!isConcatenateInput(*op, barcode.GetSecondVariable()) && !isConcatenateInput(*op, barcode.GetVariable()))
      continue;
    for (const TObject* object : label.GetObjects()) {
      const TVar* var = object->GetVariable();
      if (!var || !FindVar(op->OutputVars, var->ID) || !var->Format)
        continue;
      if (!var->Format->StringOK(contents, *var->OutputPicture))
        return refuse(kJoinedFormatRefused, 115, GeneralPage);
    }
  }
  return 0;
}

// --- The new data source, tried before the old one goes --------------------------------------------

int TBarcodeWizardModel::tryCandidate(TVar& var) {
  TBarcode& barcode = GetBarcode();
  const TBarcodeData kept = barcode.BarcodeData;
  barcode.BarcodeData = Working;
  const bool compatible = barcode.IsCompatibleWith(&var, false);
  barcode.BarcodeData = kept;
  if (!compatible) {
    ErrorHandler(kVariableRefused, Owner);
    return kVariableRefused;
  }
  TVoraContents value;
  var.GetUnknownValue(value, false, false);
  return checkFinalValue(value.GetWide());
}

int TBarcodeWizardModel::checkFinalValue(const QString& value) {
  TBarcodeData record = Working;
  if (processWorking(value, record) == kEngineOk)
    return 0;
  ExtVoraError.Done();
  ErrorHandler(kEngineRefused, Owner);
  return kEngineRefused;
}

void TBarcodeWizardModel::dropCandidate(const TPagesVariable& made, const TVoraContents& prefix,
                                        const TVoraContents& suffix) {
  TLabel& label = *GetObject().GetLabel();
  TVar* var = made.var;
  if (var->InputType == InputDatabaseField) {
    var->Prefix = prefix;
    var->Suffix = suffix;
    return;
  }
  if (!made.function) {
    destroyVariable(label, var);
    return;
  }
  // A currency conversion's amount was made with it; a Concatenate's inputs are the label's.
  const std::vector<TVar*> inputs(made.function->InputVars.begin(), made.function->InputVars.end());
  const bool ownInputs = made.function->Get_Kind() == OperatorCurrency;
  destroyFunction(label, made.function);
  if (ownInputs)
    for (TVar* input : inputs)
      destroyVariable(label, input);
}

bool TBarcodeWizardModel::CanClose() {
  TBarcode& barcode = GetBarcode();
  TLabel* label = barcode.GetLabel();
  if (!label)
    return false;
  const bool gs1Type = IsGs1Type(Working.Symbology);
  const auto refused = [this] {
    RestorePrinterCounting();
    return false;
  };
  if (checkPages() != 0 || checkJoinedFormats() != 0)
    return refused();
  TPagesVariable made;
  if (Choices.Variable && !gs1Type) {
    if (CheckClockOnPrinter() != 0)
      return refused();
    made = MakeVariable();
    if (made.refusal != 0 || !made.var)
      return refused();
    const TVoraContents prefix = made.var->Prefix, suffix = made.var->Suffix;
    made.var->Prefix = TVoraContents(Controls.Prefix);
    made.var->Suffix = TVoraContents(Controls.Suffix);
    if (tryCandidate(*made.var) != 0) {
      dropCandidate(made, prefix, suffix);
      return refused();
    }
  } else if (gs1Type && checkFinalValue(QString::fromLatin1(Gs1Data->SampleData)) != 0) {
    return refused();
  }
  replaceDataSource(made);
  finishObject();
  return true;
}

// --- Steps 18 to 35 ------------------------------------------------------------------------------

void TBarcodeWizardModel::replaceDataSource(const TPagesVariable& made) {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  const bool gs1Type = IsGs1Type(Working.Symbology);
  // 18: the Concatenates fed by this barcode remember it by name.
  OldName = barcode.Name;
  for (TVar* fed : {barcode.GetVariable(), barcode.GetSecondVariable()})
    for (TOperator* op : label.GetOperators())
      if (isConcatenateInput(*op, fed))
        static_cast<TConcOperator*>(op)->SaveLinkedData(&barcode);
  // 20 and 21: the old GS1-128 function goes, the objects that showed its outputs are noted.
  Gs1Showing showing;
  TVar* old = barcode.GetVariable();
  bool oldGone = false;
  if (bGs1 && Gs1Function) {
    oldGone = old && FindVar(Gs1Function->OutputVars, old->ID);
    showing = removeGs1Function();
  }
  // 22: the function that made the old variable is dismantled.
  if (bDismantle && old && !oldGone) {
    if (TOperator* parent = old->FindParentOperator()) {
      parent->ClearInputVars();
      parent->OutputVars.FlushList();
      label.GetOperators().Detach(parent);
      delete parent;
    }
  }
  // 23: the old variable loses this barcode's use; it goes only when nothing else shows it or
  // refers to it.
  // An output of the GS1-128 function went with it, and the barcode let it go first.
  if (old && !oldGone) {
    barcode.LinkVariable(nullptr);
    const bool kept = old->InputType == InputDatabaseField || old->UseCount > 0 || old->FindParentOperator() ||
                      old->IsReferenced();
    if (!kept)
      destroyVariable(label, old);
  }
  // 24 and 25
  if (gs1Type) {
    buildGs1Function(showing);
  } else {
    if (bGs1)
      removeHumanReadable();
    if (made.var)
      linkCandidate(made);
    else
      barcode.Contents = EncodeContents(TVoraContents(Xfer.Contents), false);
  }
}

void TBarcodeWizardModel::linkCandidate(const TPagesVariable& made) {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TVar* var = made.var;
  // The link counts the barcode's use, of a database field's variable too.
  barcode.LinkVariable(var);
  if (made.function && made.function->IsConcatenate() && DeskTop.nVariableViewMode == 1)
    label.UpdateUnknownValues(made.function, true, true);
  TVoraContents value;
  var->GetUnknownValue(value, false, false);
  barcode.Contents = value;
  for (TObject* other : label.GetObjects()) {
    if (other == &barcode || !other->GetVariable() || !(*other->GetVariable() == *var))
      continue;
    other->Invalidate();
    other->SetCurrentValue(value, -1, -1);
    other->Invalidate();
  }
}

void TBarcodeWizardModel::finishObject() {
  TBarcode& barcode = GetBarcode();
  // 26 to 28
  barcode.SetName(Xfer.ObjectName.toLatin1());
  const bool counted = barcode.bPrinterVariable;
  barcode.BarcodeData = Working;
  setCountedOnPrinter(counted);
  // 29: new barcodes start as this one, unturned.
  const int rotation = barcode.Rotation;
  barcode.Rotation = 0;
  barcode.SaveDefaults();
  barcode.Rotation = rotation;
  // 30: the hidden fixed variable follows the fixed value.
  keepFixedValue();
  // 31
  updateDependants();
  // 32 to 34
  barcode.Status = Xfer.NotPrintable ? TObject::kStatusNotShowing : TObject::kStatusValid;
  TVar* var = barcode.GetVariable();
  if (Choices.Variable && var && Controls.HWIncrement) {
    if (Choices.Date || Choices.Time)
      var->InputType = clockCapabilities() & (kClockInBarcodes | kClockDateOffsets) ? InputPrinterClock : InputComputerClock;
    else if (Choices.Counter && (barcodeCapabilities() & kCountsInBarcodes))
      barcode.bPrinterVariable = true;
  }
  TVar* named = var && var->InputType != InputDatabaseField ? var : var ? nullptr : barcode.GetSecondVariable();
  if (named)
    named->SetNames(barcode.Name);
  barcode.Update();
}

void TBarcodeWizardModel::keepFixedValue() {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TVar* fixed = barcode.GetSecondVariable();
  if (barcode.GetVariable()) {
    if (fixed) {
      barcode.SetSecondVariable(nullptr);
      destroyVariable(label, fixed);
    }
    return;
  }
  const TVoraContents value = barcode.Contents;
  if (!fixed) {
    TVars& vars = label.GetVariables();
    auto* made = new TPromptVar(&label, NewVarID(vars, 0));
    made->SetNames("FixedV" + QByteArray::number(made->ID));
    made->PromptType = TPromptVar::kAskOncePerRun;
    made->DefaultType = TPromptVar::kFixedDefault;
    vars.Add(made);
    barcode.SetSecondVariable(made);
    fixed = made;
  }
  fixed->DefaultValue = value;
  fixed->Length = int(value.GetWide().size());
  fixed->Description = barcode.Name;
}

void TBarcodeWizardModel::updateDependants() {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TVar* var = barcode.GetVariable();
  TVar* fixed = barcode.GetSecondVariable();
  const auto recompute = [&] {
    if (DeskTop.nVariableViewMode != 1)
      return;
    for (TVar* each : {var, fixed})
      if (each)
        for (TOperator* op : each->DependantOperators)
          label.UpdateUnknownValues(op, true, true);
  };
  recompute();
  for (TOperator* op : label.GetOperators())
    if (op->IsConcatenate())
      static_cast<TConcOperator*>(op)->UpdateLinkedData(&barcode, OldName);
  if (TVar* source = var ? var : fixed)
    source->UpdateOutputVarsForDependantOperators();
  recompute();
}
