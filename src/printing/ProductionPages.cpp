// The preparation of one page: position by position a data, header or tail label or nothing, in
// steps of identical labels and update blocks, with the batch and cut boundaries that end a page
// early, and the one driver print parameter the page carries.
#include "printing/TProduction.h"

#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {
// Batch and cut modes: at the end of the job, every N labels, when a variable changes, per
// quantity of a variable-quantity job.
constexpr int kPageModeAtEnd = 0;
constexpr int kPageModeEveryN = 1;
constexpr int kPageModeOnChange = 2;
constexpr int kPageModePerQuantity = 3;
// A batch parameter ID of 0 or 9999 names none.
constexpr int kPageNoParameter = 9999;
const QByteArray kPageTotalPrinted = "TotalQuantityPrinted";
const QByteArray kPageBatchQuantity = "CurrentBatchQuantity";
const QByteArray kPageRequested = "RequestedQuantity";

bool PageParameterSet(int id) { return id != 0 && id != kPageNoParameter; }
}  // namespace

// The stored batch, cutter, header and tail settings as the run reads them. The batch record keeps
// its variable in BatchTextA, the value condition's variable in BatchTextB, the parameter ID in
// BatchSize, the header and tail parameter IDs in HeaderQuantity and TailQuantity, new page after
// batch, header and tail on their own pages in the three part flags; the cutter record its
// variable in CutTextA, the condition's in CutTextB and new page after cut in bCutMultiple.
struct TProduction::RunSettings {
  int batchMode, batchN;
  QByteArray batchVar, batchConditionVar;
  bool batchCondition;
  TVoraContents batchConditionValue;
  int batchParamID;
  bool newPageAfterBatch;
  bool cutter;
  int cutMode, cutN;
  QByteArray cutVar, cutConditionVar;
  bool cutCondition;
  TVoraContents cutConditionValue;
  bool newPageAfterCut;
  bool header, headerOwnPage, tail, tailOwnPage;
  int headerParamID, tailParamID;
  bool printerCopies, driverParams;
};

// The settings are read afresh from the label at each call, and mode 3 depends on the current
// ProdKind: once boundVariableQuantity has turned the job into a fixed quantity, a batch or cut
// per quantity falls back to the end of the job.
TProduction::RunSettings TProduction::settings() const {
  const TLabelSettings& s = Label.GetSettings();
  // Mode 3 follows the quantity of a variable-quantity job; other jobs batch at their end.
  const auto mode = [this](int stored) {
    return stored == kPageModePerQuantity && Job.ProdKind != TProdInfo::kVariableQuantity ? kPageModeAtEnd : stored;
  };
  // The values fill RunSettings by position, so their order must match the order of its fields.
  // The counts are kept at 1 or more because they are used as divisors, and an unset parameter ID
  // becomes 0 so that it tests as false.
  return {mode(s.BatchMode), std::max(s.BatchCount, 1), s.BatchTextA, s.BatchTextB, s.bBatchFlag, s.BatchValue,
          PageParameterSet(s.BatchSize) ? s.BatchSize : 0, s.bPartFlagA,
          s.bCutter, mode(s.CutMode), std::max(s.CutCount, 1), s.CutTextA, s.CutTextB, s.bCutFlag, s.CutValue,
          s.bCutMultiple,
          s.bHeaderLabel, s.bPartFlagB, s.bTailLabel, s.bPartFlagC,
          PageParameterSet(s.HeaderQuantity) ? s.HeaderQuantity : 0, PageParameterSet(s.TailQuantity) ? s.TailQuantity : 0,
          s.bEnableCopies, Label.GetSupervisor().GetPrintParamsCount() > 0};
}

// Slots 0 to nPerPage - 1 hold what the positions of the page show; slot nPerPage holds the
// running values, which placePage loads back before it goes on with the next page.
void TProduction::storeIntoSlot(int slot) {
  for (TVar* var : Label.GetVariables())
    var->PutValue(slot);
}

void TProduction::loadFromSlot(int slot) {
  for (TVar* var : Label.GetVariables())
    var->GetValue(slot);
}

// A count is limited only in the every-N mode, otherwise it is kUnboundedBlock; setPageParameter
// later compares the page's copies with these counters.
void TProduction::SetupCutter() {
  const RunSettings s = settings();
  if (s.driverParams && s.cutter) {
    CutterCounter->Count = s.cutMode == kPageModeEveryN ? s.cutN : kUnboundedBlock;
    CutterCounter->CurrentCount = 0;
  }
  if (s.driverParams && s.batchParamID) {
    BatchCounter->Count = s.batchMode == kPageModeEveryN ? s.batchN : kUnboundedBlock;
    BatchCounter->CurrentCount = 0;
  }
  nPrinterCount = 0;
}

// True when the condition forbids the batch or cut. It compares the value in the slot last
// written, that of the label just placed, because the current value may have stepped on already.
// Without the variable or a written slot nothing is cancelled.
bool TProduction::conditionCancels(bool on, const QByteArray& name, const TVoraContents& value) const {
  if (!on)
    return false;
  const TVar* var = FindVar(Label.GetVariables(), name, -1);
  if (!var || nSlot < 0)
    return false;
  TVoraContents atSlot;
  var->GetValue(nSlot, atSlot);
  return !(atSlot == value);
}

bool TProduction::variableChangedSinceSlot(const QByteArray& name) const {
  const TVar* var = FindVar(Label.GetVariables(), name, -1);
  if (!var || nSlot < 0)
    return false;
  TVoraContents atSlot;
  var->GetValue(nSlot, atSlot);
  return !(atSlot == var->CurrentValue);
}

bool TProduction::bCheckForCutterWithHT() const {
  const RunSettings s = settings();
  if (s.cutMode != kPageModeEveryN || !(s.header || s.tail) || nCutCount % s.cutN != 0)
    return false;
  return !conditionCancels(s.cutCondition, s.cutConditionVar, s.cutConditionValue);
}

// Text that is not a whole number gives 0, and a quantity of 0 ends no batch or cut in mode 3.
// Without a quantity variable the old value stays.
void TProduction::rereadQuantity() {
  if (!QuantityVar)
    return;
  bool ok = false;
  const int value = QuantityVar->CurrentValue.GetWide().trimmed().toInt(&ok);
  nQtyValue = ok ? value : 0;
}

int TProduction::GetNumOfLabelsLeftToPrint(int n) const {
  const TLabelSettings& s = Label.GetSettings();
  if (isSimulation() || n <= 1 || !(s.bHeaderLabel || s.bTailLabel) || nPerPage <= 1)
    return n;
  // Headers and tails on the page are taken off the count: with header, data, data, tail placed, n
  // is 4 and the result 2.
  int left = n;
  for (int i = 0; i < std::min(n, nPerPage); ++i) {
    const int status = StatusArray[static_cast<std::size_t>(i)];
    left -= status == kHeaderLabel || status == kTailLabel;
  }
  return left;
}

void TProduction::offerQuantityVariables() {
  const int copies = Job.GetCopies();
  const QByteArray requested = isFixedQuantity() ? QByteArray::number(Job.Quantity / copies) : QByteArray("0");
  Label.AddNewInternalVariable(kPageRequested, requested);
  Label.AddNewInternalVariable(kPageTotalPrinted, "1");
  Label.AddNewInternalVariable(kPageBatchQuantity, "1");
}

bool TProduction::quantityVariablesOnHeaderOrTail() const {
  for (const TObject* object : Label.GetObjects()) {
    const TVar* var = object->GetVariable();
    if (!var || (var->LongName != kPageTotalPrinted && var->LongName != kPageBatchQuantity))
      continue;
    return object->PageNumber == 2 || object->PageNumber == 3;
  }
  return false;
}

// The label's own quantity variables show, at a header, the count before the step: their value
// one less goes into the slot last written, and the value is put back when asked.
void TProduction::adjustQuantityVariables(bool setBack) {
  for (const QByteArray& name : {kPageTotalPrinted, kPageBatchQuantity}) {
    TVar* var = FindVar(Label.GetVariables(), name, -1);
    if (!var)
      continue;
    const int value = var->CurrentValue.GetWide().trimmed().toInt();
    var->CurrentValue = TVoraContents(QByteArray::number(value - 1));
    if (nSlot >= 0)
      var->PutValue(nSlot);
    if (setBack)
      var->CurrentValue = TVoraContents(QByteArray::number(value));
  }
}

int TProduction::prepareFirstPage(int& n) {
  Job.SkipLabels = Job.GetSkipOnPage(nPerPage);
  n = Job.SkipLabels;
  nRequested = Job.Quantity;
  nDone = nPositionsPlaced = nCutCount = nInBatch = nSinceCut = 0;
  nBlock = nLeftInBlock = nStackPos = VarResult = OpResult = 0;
  nPositionsTotal = nRequested;
  nSlot = -1;
  bCutAfterTail = bCutAfterHeader = false;
  bHeaderPending = bTailPending = bHold = bBatchEndSeen = bFillAfterHeader = bFillPage = false;
  bEndReached = bEndWithTail = bBatchParamPending = bCutPending = false;
  offerQuantityVariables();
  bQtyVarsOnHeaderTail = quantityVariablesOnHeaderOrTail();
  for (TVar* var : Label.GetVariables())
    var->SetupPageValues(nPerPage);
  for (TObject* object : Label.GetObjects())
    object->SetupPageValues(nPerPage);
  SetupLabelsOnPage(nPerPage);
  if (!bOperatorsStarted) {
    // Driven without BeginPrinting (a session, a test): the functions start with the first page.
    InitObjects();
    SetupCutter();
    nLevels = Label.GetSupervisor().SetupVariableLevels(Label);
    if (InitOperators())
      return kInitFailed;
    bOperatorsStarted = true;
  }
  if (PrintType != PrintPlaceholders && InitVariables())
    return kInitFailed;
  UpdateSystemTimeVariables();
  if (Label.GetCurrentPrintType() == TLabel::kStorePrintType && Label.GetPrintMode() == TLabel::kRecallPrintMode)
    IncrementVariablesWithOffset();
  if (const int failed = runOperators())
    return failed;
  // The watched variables' values at the start are not changes.
  noteWatchedValues();
  // The quantity is read only now because the variables and functions have just been given their
  // first values. The store into slot nPerPage comes after these steps so that it holds the
  // finished starting state.
  SetupVariableQuantity(true);
  boundVariableQuantity();
  rereadQuantity();
  nQtySum = 0;
  UpdateSystemTimeVariables();
  UpdateRolloverVariables();
  storeIntoSlot(nPerPage);
  // Tells updateBeforeLabel that the values for the first label are ready and must not be stepped.
  bFirstLabel = true;
  return 0;
}

bool TProduction::dataCanEnd() const {
  for (const TOperator* op : Label.GetOperators())
    if (op->IsLookup() && op->IsUsed(false))
      return true;
  for (const TVar* var : Label.GetVariables())
    if (var->InputType == InputOverloaded && isUsedInRun(*var))
      return true;
  return false;
}

// A variable quantity that no lookup or overloaded variable can bring to an end would have no
// limit, so the job becomes a fixed one with the total from quantityFromVariable.
void TProduction::boundVariableQuantity() {
  if (Job.ProdKind != TProdInfo::kVariableQuantity || dataCanEnd())
    return;
  Job.ProdKind = TProdInfo::kFixedQuantity;
  Job.Quantity = quantityFromVariable();
  nRequested = nPositionsTotal = Job.Quantity;
  SetupVariableQuantity(false);
}

int TProduction::PrepareNextPage(bool first) {
  const int prepared = placePage(first);
  if (prepared < 0)
    return prepared;
  // The page's labels are handed to the printer next: their counters' positions are kept first.
  if (const int failed = reserveDynamicValues())
    return failed;
  return prepared;
}

// Fills positions from n onward until the page is full or the run is over. One pass of the loop
// either fills the rest of the page, places a step of identical labels, or repeats the last label
// as held. A nonzero answer from updateBeforeLabel leaves at once, before the layout and the page
// parameter are settled.
int TProduction::placePage(bool first) {
  int n = 0;
  if (first) {
    if (const int failed = prepareFirstPage(n))
      return failed;
  } else {
    Job.SkippedLabels = Job.SkipLabels;
    Job.SkipLabels = 0;
    loadFromSlot(nPerPage);
  }
  const RunSettings s = settings();
  nOnPage = 0;
  const std::vector<int> previous = StatusArray;
  std::fill(StatusArray.begin(), StatusArray.end(), kEmptyPosition);
  while (n < nPerPage) {
    if (isFinished() && !bTailPending && !bHold)
      break;
    int state = kDataLabel;
    bool updated = false;
    if (const int ended = updateBeforeLabel(n, updated))
      return ended;
    if (!bHold && nLeftInBlock == 0 && (nDone < nRequested || !isFixedQuantity()))
      sizeBlock();
    if (bFillAfterHeader || bFillPage) {
      const int filled = nPerPage - n;
      if (bFillAfterHeader) {
        bFillAfterHeader = false;
        // placeHeld kept the hold up after a closing tail so that this fill would still take
        // place; it is dropped here so that no held label follows.
        if (bEndWithTail)
          bHold = false;
      } else {
        bFillPage = false;
      }
      // Filled positions stay empty but count as placed; the total rises by the same number, so
      // they take nothing from the labels still due.
      nPositionsPlaced += filled;
      nOnPage += filled;
      nPositionsTotal += filled;
      n = nPerPage;
    } else if (!bHold) {
      if (const int failed = placeStep(n, state, updated, s))
        return failed;
    } else {
      placeHeld(n, state, previous, s);
    }
  }
  bLayoutChanged = !std::equal(StatusArray.begin(), StatusArray.begin() + nPerPage, previous.begin());
  choosePageParameter(s);
  return 0;
}

bool TProduction::endsQuietly() const {
  return VarResult == VarNoStoredValue || VarResult == VarNoValueList || OpResult == kNoMoreData;
}

// Functions out of data end the run only once nLeftInBlock is 0, so the labels already granted to
// the block are still placed.
bool TProduction::runEnds() const {
  return isFinished() || (nLeftInBlock == 0 && (OpResult == kNoMoreData || OpResult == VarNoStoredValue)) ||
         (Job.ProdKind == TProdInfo::kVariableQuantity && (VarResult == VarNoStoredValue || VarResult == VarNoValueList));
}

// Returns 0 to go on, or the answer that ends the page. Simulations and session prints update the
// variables here, just before the label that needs the new values; other prints have done so at
// the end of placeStep.
int TProduction::updateBeforeLabel(int n, bool& updated) {
  if (bFirstLabel) {
    bFirstLabel = false;
    updated = true;
    return 0;
  }
  const bool perLabel = isSimulation() || Label.IsSessionPrint();
  const bool fillOrTail = bFillPage || bFillAfterHeader || bTailPending;
  const bool more = nDone < nRequested ||
                    (!isFixedQuantity() && (!fillOrTail || (VarResult != VarNoStoredValue && VarResult != VarNoValueList &&
                                                            OpResult != kNoMoreData)));
  if (bHold || !(nLeftInBlock == 0 || bEndReached) || !more)
    return 0;
  if (perLabel) {
    const auto held = [this] {
      return endsQuietly() || (Job.ProdKind == TProdInfo::kVariableQuantity && bHeaderPending && bBatchEndSeen);
    };
    if (!held())
      VarResult = UpdateVariables(nBlock);
    if (!held())
      OpResult = UpdateOperators();
    if (const int error = UpdateRolloverVariables(); error && !OpResult)
      OpResult = error;
    storeIntoSlot(nPerPage);
  }
  // A batch end already acted on is not judged a second time before the label that follows it.
  if (bBatchEndSeen)
    bBatchEndSeen = false;
  else if (perLabel && !bEndReached)
    evaluateBatchBeforeLabel(n, settings());
  // With a tail still due, the end of the data is not answered yet, or the tail would be lost.
  if (!bTailPending) {
    // n counts the skipped positions too: with 2 skipped and n at 2 the page holds no label and
    // the end is reported as empty, while n at 5 answers 3 labels, less the headers and tails
    // among them.
    const int left = GetNumOfLabelsLeftToPrint(n);
    const int skip = Job.SkipLabels;
    if (VarResult == VarNoStoredValue || VarResult == VarNoValueList)
      return left == skip ? kRunEndedEmpty : left - skip;
    if (VarResult)
      return kUpdateFailed;
    if (OpResult == -1)
      return kInitFailed;
    if (OpResult == TOperator::kDataUnreadable)
      return kUpdateFailed;
    if (OpResult) {
      if (OpResult != VarNoStoredValue && OpResult != kNoMoreData && reportsUpdateErrors())
        report(OpResult);
      if (PrintType == PrintSimulation && OpResult == kNoMoreData)
        return kRunEndedEmpty;
      return left == skip ? kOperatorFailed : left - skip;
    }
  }
  updated = true;
  if (Job.ProdKind == TProdInfo::kVariableQuantity)
    SetupVariableQuantity(false);
  return 0;
}

// In per-label mode the batch boundary is looked at before the label it would end.
void TProduction::evaluateBatchBeforeLabel(int n, const RunSettings& s) {
  const bool end = runEnds();
  bool batch = false;
  switch (s.batchMode) {
    case kPageModeEveryN: batch = nDone > 0 && nDone % s.batchN == 0; break;
    case kPageModeOnChange: batch = variableChangedSinceSlot(s.batchVar) || OpResult == kNoMoreData || OpResult == VarNoStoredValue; break;
    case kPageModePerQuantity:
      // A cancelled batch adds its quantity to nQtySum while nInBatch runs on: after 3 labels that
      // did not close, a next quantity of 2 puts the next end at 5 labels.
      batch = nLeftInBlock == 0 && nQtyValue + nQtySum == nInBatch && nQtyValue != 0;
      break;
    default: batch = end; break;
  }
  if (batch) {
    if (QuantityVar) {
      nQtySum += nQtyValue;
      rereadQuantity();
    }
    batch = !conditionCancels(s.batchCondition, s.batchConditionVar, s.batchConditionValue);
  }
  if (!batch && !end)
    return;
  nInBatch = 0;
  rereadQuantity();
  nQtySum = 0;
  if (nPerPage > 1 && s.newPageAfterBatch && n > 0 && n < nPerPage)
    bFillPage = true;
  // The hold makes the next pass go to placeHeld, which places the tail; a header for the next
  // batch is asked for there, after the tail. The total grows because headers and tails are not
  // part of the requested quantity.
  if (s.tail) {
    bTailPending = true;
    bHold = true;
    bBatchEndSeen = true;
    ++nPositionsTotal;
  } else if (s.header) {
    bHeaderPending = true;
    ++nPositionsTotal;
  }
  if (!bQtyVarsOnHeaderTail) {
    if (TVar* var = FindVar(Label.GetVariables(), kPageBatchQuantity, -1))
      var->PutValue(nPerPage);
  }
}

// Sets how many labels may be placed before the values are due for an update. In a fixed job of 10
// with 4 done, a due count of 8 first gives 6, one of 3 gives 3, and a negative one, meaning no
// limit, gives 6; GetNLabelsPerUpdate then has the last word.
void TProduction::sizeBlock() {
  const int due = GetMaxUpdate();
  int block = 0;
  if (isFixedQuantity()) {
    block = due < 0 ? nRequested - nDone : std::min(nRequested - nDone, due);
    // A lifetime already used up renews the value after every label.
    block = std::max(block, 1);
  } else if (Job.ProdKind == TProdInfo::kUnlimited) {
    block = OpResult == kNoMoreData ? 0 : (due < 0 ? kUnboundedBlock : std::max(due, 1));
  } else if (endsQuietly()) {
    block = 0;
  } else {
    const auto& vars = Label.GetVariables();
    const bool usesVariables = std::any_of(vars.begin(), vars.end(), [this](const TVar* var) { return isUsedInRun(*var); });
    block = !usesVariables ? nQtyValue : (due < 0 ? kUnboundedBlock : std::max(due, 1));
  }
  nBlock = block;
  nBlock = GetNLabelsPerUpdate(Job.bUnlimited);
  nLeftInBlock = nBlock;
}

// The step is the number of labels placed with the same values in one go. It is cut down by the
// block, the page, and the next every-N batch or cut, so that a boundary needing a new page,
// header or tail is not stepped over.
int TProduction::stepSize(int n, bool header, const RunSettings& s) {
  int step = GetMaxIncrement(nLeftInBlock);
  if (step < 0)
    step = nLeftInBlock;
  step = std::min(step, nLeftInBlock);
  // On a fresh page the same page may be repeated whole: with 3 per page, 8 identical labels
  // become a step of 6, two pages, and the other 2 follow later.
  if (nPerPage > 1 && n == 0 && step > nPerPage)
    step = step / nPerPage * nPerPage;
  if (!s.printerCopies && !Label.GetSupervisor().IsVoraPrinter())
    step = std::min(step, nPerPage);
  if (nPerPage > 1 && n > 0)
    step = std::min(step, nPerPage - n);
  if (s.batchMode == kPageModeEveryN && (s.header || s.tail || s.newPageAfterBatch))
    step = std::max(1, std::min(step, s.batchN - nInBatch));
  if (s.cutMode == kPageModeEveryN && s.newPageAfterCut)
    step = std::max(1, std::min(step, s.cutN - nSinceCut));
  return header ? 1 : step;
}

int TProduction::placeStep(int& n, int& state, bool updated, const RunSettings& s) {
  bool header = false;
  // The header takes the first step of the batch, with the values of its first data label; bHold
  // then sends the next pass to placeHeld, which repeats those values as the data label. A pending
  // header was already counted in nPositionsTotal when it was asked for, so the first one alone is
  // added here.
  if (s.header && (((n == 0 || n == Job.SkipLabels) && nPositionsPlaced == 0) || bHeaderPending)) {
    state = kHeaderLabel;
    header = true;
    if (!bHeaderPending)
      ++nPositionsTotal;
    bHeaderPending = false;
    if (nPerPage > 1 && s.headerOwnPage && n + 1 < nPerPage)
      bFillAfterHeader = true;
    if (s.newPageAfterBatch || s.newPageAfterCut)
      bBatchParamPending = false;
  }
  nStep = stepSize(n, header, s);
  LabelData.nCopies = nStep;
  if (nStep <= 0) {
    // Nothing is left to place: the run ends with this page.
    bEndReached = true;
    n = nPerPage;
    return 0;
  }
  // Reached without a fresh update when the block goes on from an earlier step; the functions that
  // are due are evaluated before the values are stored.
  if (!updated) {
    OpResult = UpdateOperators();
    if (OpResult == -1)
      return kInitFailed;
    if (OpResult == TOperator::kDataUnreadable)
      return kUpdateFailed;
    if (OpResult) {
      const bool reported = PrintType == PrintInteractive || isSimulation();
      if (OpResult != VarNoStoredValue && reported)
        report(OpResult);
      return kOperatorFailed;
    }
  }
  StoreAutoPreviewData(nStep);
  IncrementOperators(nStep);
  PrepareOperators();
  // The values must reach the slots before IncrementVariables moves them on. A step longer than
  // the page fills the page's slots once, and nSlot ends at the last one written.
  for (int l = 0; l < nStep && n + l < nPerPage; ++l) {
    storeIntoSlot(n + l);
    nSlot = n + l;
  }
  if (header && !bQtyVarsOnHeaderTail)
    adjustQuantityVariables(true);
  if (IncrementVariables(nStep))
    return kUpdateFailed;
  UpdateSystemTimeVariables();
  nDone += nStep;
  nPositionsPlaced += nStep;
  nCutCount += nStep;
  nOnPage += nStep;
  nInBatch += nStep;
  nSinceCut += nStep;
  nLeftInBlock -= nStep;
  const bool perLabel = isSimulation() || Label.IsSessionPrint();
  // The next block's values are worked out now, while the slot still holds the old ones, so that
  // checkBoundaries can tell by comparing the two whether a watched variable changed.
  if (!perLabel && nLeftInBlock == 0 && (nDone < nRequested || !isFixedQuantity())) {
    VarResult = UpdateVariables(nBlock);
    if (VarResult == 0)
      OpResult = UpdateOperators();
  }
  if (const int error = UpdateRolloverVariables(); error && !OpResult)
    OpResult = error;
  n += nStep;
  // A per-label run whose block is used up has not yet called UpdateVariables for the next one, so
  // its batch end waits for evaluateBatchBeforeLabel.
  if (!perLabel || nLeftInBlock > 0 || isFinished())
    checkBoundaries(n, state, s);
  if (header || bTailPending)
    bHold = true;
  for (int i = n - nStep; i < n && i < nPerPage; ++i)
    StatusArray[static_cast<std::size_t>(i)] = state;
  storeIntoSlot(nPerPage);
  return 0;
}

// Places one label that repeats the values of the slot last written: the data label behind a
// header, or a tail. nDone stays as it is, as the step that first used these values has counted
// them.
void TProduction::placeHeld(int& n, int& state, const std::vector<int>& previous, const RunSettings& s) {
  bHold = false;
  int before = kEmptyPosition;
  if (nPerPage == 1) {
    before = previous[0];
  } else if (n > 0) {
    before = StatusArray[static_cast<std::size_t>(n - 1)];
  } else {
    // The label before may stand on the previous page; when a header has a page of its own, the
    // empty positions behind it are passed over to find it.
    before = previous[static_cast<std::size_t>(nPerPage - 1)];
    if (s.headerOwnPage) {
      for (int i = nPerPage - 1; i >= 0; --i) {
        if (previous[static_cast<std::size_t>(i)] != kEmptyPosition) {
          before = previous[static_cast<std::size_t>(i)];
          break;
        }
      }
    }
  }
  const bool afterHeader = before == kHeaderLabel;
  // The lowered value is not put back here: the loop below reloads the current values from slot
  // nPerPage.
  if (afterHeader && !bQtyVarsOnHeaderTail)
    adjustQuantityVariables(false);
  if (afterHeader && ((!s.tail && bCutAfterTail) || bCutAfterHeader)) {
    nSinceCut = 0;
    bCutPending = true;
  }
  if (bTailPending && s.tail) {
    if (isFinished() || VarResult == VarNoStoredValue || VarResult == VarNoValueList || OpResult == kNoMoreData ||
        OpResult == VarNoStoredValue) {
      bEndReached = true;
      bEndWithTail = true;
    }
    // The position behind a header belongs to its data label, so a tail due at the same time waits
    // one more pass.
    if (afterHeader) {
      bHold = true;
    } else {
      state = kTailLabel;
      bTailPending = false;
      if (s.header) {
        bHeaderPending = true;
        if (!bEndWithTail)
          ++nPositionsTotal;
      }
      if (nPerPage > 1 && s.tailOwnPage && n + 1 < nPerPage) {
        bFillAfterHeader = true;
        if (bEndWithTail)
          bHold = true;
      }
      if (bCutAfterTail) {
        nSinceCut = 0;
        bCutPending = true;
      }
    }
  }
  if (nPerPage > 1 && s.newPageAfterBatch && n + 1 < nPerPage && bBatchParamPending && state != kTailLabel)
    bFillPage = true;
  ++nCutCount;
  if (bCheckForCutterWithHT()) {
    nSinceCut = 0;
    bCutPending = true;
  }
  if (nPerPage > 1 && s.newPageAfterCut && n + 1 < nPerPage && bCutPending && state != kTailLabel)
    bFillPage = true;
  if (nSlot >= 0) {
    if (state == kTailLabel && bQtyVarsOnHeaderTail) {
      for (const QByteArray& name : {kPageTotalPrinted, kPageBatchQuantity})
        if (TVar* var = FindVar(Label.GetVariables(), name, -1))
          var->PutValue(nSlot);
    }
    // Copies the last label's values to this position, then brings back the running values. nSlot
    // is not moved, so a tail that follows repeats the same label.
    for (TVar* var : Label.GetVariables()) {
      var->GetValue(nSlot);
      var->PutValue(n);
      var->GetValue(nPerPage);
    }
  }
  StatusArray[static_cast<std::size_t>(n)] = state;
  LabelData.nCopies = 1;
  ++nPositionsPlaced;
  ++nOnPage;
  ++n;
}

void TProduction::checkBoundaries(int n, int state, const RunSettings& s) {
  const bool end = runEnds();
  bool cut = end;
  switch (s.cutMode) {
    // Where headers or tails are in use they count as labels to the cutter too: with N at 4, a
    // header and three data labels reach the cut.
    case kPageModeEveryN: cut = ((s.header || s.tail) ? nCutCount : nDone) % s.cutN == 0; break;
    case kPageModeOnChange:
      cut = variableChangedSinceSlot(s.cutVar) || OpResult == kNoMoreData || OpResult == VarNoStoredValue;
      break;
    case kPageModePerQuantity:
      cut = nLeftInBlock == 0 && nQtyValue + nQtySum == nSinceCut && nQtyValue != 0;
      break;
    default: break;
  }
  bool batch = end;
  switch (s.batchMode) {
    case kPageModeEveryN: batch = nDone % s.batchN == 0; break;
    case kPageModeOnChange:
      batch = variableChangedSinceSlot(s.batchVar) || OpResult == kNoMoreData || OpResult == VarNoStoredValue;
      break;
    case kPageModePerQuantity:
      batch = nLeftInBlock == 0 && nQtyValue + nQtySum == nInBatch && nQtyValue != 0;
      break;
    default: break;
  }
  if (cut || batch) {
    if (QuantityVar) {
      nQtySum += nQtyValue;
      rereadQuantity();
    }
    cut = cut && !conditionCancels(s.cutCondition, s.cutConditionVar, s.cutConditionValue);
    batch = batch && !conditionCancels(s.batchCondition, s.batchConditionVar, s.batchConditionValue);
    if (cut || batch) {
      rereadQuantity();
      nQtySum = 0;
    }
  }
  if (cut)
    nSinceCut = 0;
  if (cut || end)
    bCutPending = true;
  if (batch)
    nInBatch = 0;
  if ((batch || end) && nPerPage > 1 && s.newPageAfterBatch && n < nPerPage && state != kHeaderLabel) {
    bFillPage = true;
    if (!s.tail) {
      ++nPositionsTotal;
      if (end)
        bEndReached = true;
    }
  }
  if (cut && nPerPage > 1 && s.newPageAfterCut && n < nPerPage && state != kHeaderLabel) {
    if (!(s.cutMode == kPageModeAtEnd && end && s.tail))
      bFillPage = true;
    if (!s.tail) {
      ++nPositionsTotal;
      if (end)
        bEndReached = true;
    }
  }
  // With one label per page, the closing cut is put off while a header or tail is in use, so that
  // the page of a closing tail can carry it: placeHeld sets bCutPending again as it places the
  // tail.
  if (cut && nPerPage == 1) {
    if (s.cutMode == kPageModeAtEnd && end && (s.tail || s.header)) {
      bCutAfterTail = true;
      bCutPending = false;
    }
    if (state == kHeaderLabel && s.cutMode == kPageModeOnChange && s.header) {
      bCutAfterHeader = true;
      bCutPending = false;
    }
  }
  if (batch || end) {
    bBatchParamPending = true;
    if (s.tail) {
      bTailPending = true;
      ++nPositionsTotal;
      if (end) {
        bEndReached = true;
        if (!cut)
          bCutPending = false;
      }
    } else if (s.header && !end) {
      bHeaderPending = true;
      ++nPositionsTotal;
    }
  }
}

// A page carries one parameter, so there is an order of precedence: header, tail, batch, then cut.
// Behind a header's parameter a pending batch or cut stays pending for a later page, while a
// tail's parameter drops both.
void TProduction::choosePageParameter(const RunSettings& s) {
  LabelData.ParameterID = 0;
  LabelData.ParameterValue = 0;
  bool headerPage = false;
  bool tailPage = false;
  for (int i = 0; i < nPerPage; ++i) {
    const int status = StatusArray[static_cast<std::size_t>(i)];
    if (status == kHeaderLabel && s.headerParamID) {
      headerPage = true;
      break;
    }
    if (status == kTailLabel && s.tailParamID) {
      tailPage = true;
      break;
    }
  }
  const bool cutAllowed = !(bEndWithTail && !bCutPending && s.tail && s.driverParams && s.tailParamID);
  const int last = StatusArray[static_cast<std::size_t>(nPerPage - 1)];
  if (headerPage && s.driverParams) {
    LabelData.ParameterID = s.headerParamID;
    LabelData.ParameterValue = 1;
  } else if (tailPage) {
    LabelData.ParameterID = s.tailParamID;
    LabelData.ParameterValue = 1;
    bBatchParamPending = false;
    bCutPending = false;
  } else if (bBatchParamPending && s.driverParams && s.batchParamID && last != kHeaderLabel && last != kTailLabel) {
    if (conditionCancels(s.batchCondition, s.batchConditionVar, s.batchConditionValue))
      bBatchParamPending = false;
    setPageParameter(s.batchParamID, bBatchParamPending, s.batchMode == kPageModeEveryN && !s.newPageAfterBatch, s.batchN,
                     *BatchCounter);
  } else if (s.driverParams && s.cutter && cutAllowed) {
    if (bEndWithTail)
      bCutPending = true;
    if (conditionCancels(s.cutCondition, s.cutConditionVar, s.cutConditionValue))
      bCutPending = false;
    setPageParameter(kCutParameter, bCutPending, s.cutMode == kPageModeEveryN && !s.newPageAfterCut, s.cutN,
                     *CutterCounter);
  }
}

// Without a pending batch or cut the ID still goes out, with value 0; pending is cleared once a
// value has been set.
void TProduction::setPageParameter(int id, bool& pending, bool counted, int n, const TVar& counter) {
  const int count = LabelData.nCopies;
  LabelData.ParameterID = id;
  LabelData.ParameterValue = 0;
  if (!pending)
    return;
  if (!counted) {
    // Copies count labels, the value counts pages: 6 copies at 3 per page give 2.
    LabelData.ParameterValue = std::max(1, count / nPerPage);
  } else if (counter.CurrentCount == 0) {
    // With n and the counter at 5 and one label per page, 3 copies give 3 and 8 copies give 5.
    nPrinterCount = std::max(1, count < counter.Count ? count / nPerPage : n);
    LabelData.ParameterValue = nPrinterCount;
  } else {
    LabelData.ParameterValue = std::min(counter.Count, count);
  }
  pending = false;
}
