// The run-time life of TVar in a print run: initialisation, lifetimes, value lists, page slots,
// production values and page snapshots.
#include "variables/TVar.h"

#include "label/TLabel.h"
#include "printer/TSVisor.h"

namespace {

// Print types that may print a variable restricted to them.
bool allowsRestrictedVariables(TPrintType printType) {
  return printType == PrintAutomatic || printType == PrintSimulation || printType == PrintAutomaticNoOutput;
}

}  // namespace

// Null without a label or while the label has no production, so callers test it before use. The
// pointer leads into the label's own print state and is not owned here.
const TLabelPrintState* TVar::runningProduction() const {
  return Label && Label->GetProduction() ? &Label->GetPrintState() : nullptr;
}

// Slots 0 to labelsPerPage - 1 belong to the label positions and slot labelsPerPage carries the
// run over: with 8 labels a page it is slot 8. PutValue ignores the call when the slots were made
// for a smaller page.
void TVar::putIntoCarrySlot() {
  if (const TLabelPrintState* production = runningProduction(); production && !PageValues.empty())
    PutValue(production->labelsPerPage);
}

void TVar::clearPictures() {
  InputPicture->Clear();
  OutputPicture->Clear();
}

// The queue must not be empty, since front() is taken unchecked. A refused value returns before
// the queue moves, so it stays at the front and nJobValues still counts it.
int TVar::takeNextJobValue() {
  Lifetime = JobQuantities.front();
  TVoraContents value = JobValues.front();
  if (const int result = SetCurrentValue(value))
    return result;
  CurrentLifetime = 0;
  CurrentCount = 0;
  putIntoCarrySlot();
  // The others move up; the room stays.
  JobValues.erase(JobValues.begin());
  JobQuantities.erase(JobQuantities.begin());
  JobValues.emplace_back();
  JobQuantities.push_back(-1);
  --nJobValues;
  return 0;
}

int TVar::checkPrinterElements() const {
  if (!Label || Label->GetCurrentPrintType() != TLabel::kStorePrintType)
    return 0;
  return refusedByPrinterElements(true);
}

int TVar::refusedByPrinterElements(bool affixes) const {
  if (!Label || !IsConnectedToPrinterElements(*Label))
    return 0;
  const int flags = Label->GetSupervisor().GetGeneralFlags();
  if (bMultiLine && !(flags & TSVisor::kPrintsMultiLine))
    return VarNoMultilineElements;
  if (affixes && (!Prefix.IsEmpty() || !Suffix.IsEmpty()) && !(flags & TSVisor::kPrintsPrefixSuffix))
    return VarNoPrefixSuffixElements;
  return 0;
}

int TVar::CanBeExported(int /*exportKind*/) const {
  if (!IsUsed(false))
    return 0;
  const bool clock = InputType == InputComputerClock || InputType == InputPrinterClock;
  if (const int refused = refusedByPrinterElements(!clock))
    return refused;
  return bInternal ? VarInternalNotExported : 0;
}

int TVar::InitVariable(TPrintType printType) {
  bSetAtStart = false;
  if (printType == PrintPlaceholders)
    return 0;
  if (InputType == InputRestrictedPrintTypes && !allowsRestrictedVariables(printType))
    return VarCannotStart;
  if (const int refused = checkPrinterElements())
    return refused;
  CurrentLifetime = 0;
  CurrentCount = 0;
  // SetValue parked the real kind in StartInputType; it comes back here, and CurrentValue is kept,
  // unlike in the last branch, which empties it.
  if (InputType == InputResolvedAtStart) {
    InputType = StartInputType;
    bSetAtStart = true;
    // The general rule below leaves database fields out, so one whose value was set beforehand is
    // marked changed here.
    if (InputType == InputDatabaseField)
      bChanged = true;
  } else if (InputType == InputOverloaded) {
    if (nJobValues > 0) {
      if (const int result = takeNextJobValue())
        return result;
    }
  } else if (InputType == InputHeldValue) {
    // A held value is taken as it was given: it is the run's value from the start.
    bSetAtStart = true;
  } else {
    CurrentValue.Clear();
  }
  if (InputType != InputFunctionOutput && InputType != InputDatabaseField)
    bChanged = true;
  clearPictures();
  return 0;
}

int TVar::Update(int labels, int copies) {
  if (InputType == InputResolvedAtStart)
    InputType = StartInputType;
  // -1 means the value does not run out, so nothing is counted.
  if (Lifetime == -1)
    return 0;
  CurrentLifetime += labels;
  // Labels beyond the lifetime are not carried over: with a lifetime of 5 and 2 labels a call the
  // count goes 2, 4, 6, and the third call resets it to 0.
  if (CurrentLifetime < GetLifetime(copies))
    return 0;
  CurrentLifetime = 0;
  CurrentCount = 0;
  bChanged = true;
  if (InputType == InputOverloaded) {
    // JobValues is empty when no list was set up; a list that is used up still has its spare
    // entries and takes the next branch.
    if (JobValues.empty())
      return VarNoValueList;
    if (nJobValues == 0) {
      // The last value stays for as many labels as are counted per call.
      Lifetime = labels;
      return 0;
    }
    if (const int result = takeNextJobValue())
      return result;
  }
  clearPictures();
  return 0;
}

void TVar::SetupPageValues(int n) {
  MakePageSlots(n);
  InputPicture->SetupPageValues(n);
  OutputPicture->SetupPageValues(n);
}

void TVar::PutValue(int index) {
  if (!HasPageSlot(index))
    return;
  const auto slot = static_cast<std::size_t>(index);
  PageValues[slot] = CurrentValue;
  PageCounts[slot] = CurrentCount;
  InputPicture->PutValue(index);
  OutputPicture->PutValue(index);
  // PageDibs can be shorter than PageValues, because ClearPageDibs drops it alone; hence the
  // separate bound. The picture is copied, so the slot and CurrentDib do not share one.
  if (slot < PageDibs.size())
    PageDibs[slot] = CurrentDib ? std::make_unique<TDib>(*CurrentDib) : nullptr;
}

void TVar::GetValue(int index) {
  if (!HasPageSlot(index))
    return;
  const auto slot = static_cast<std::size_t>(index);
  CurrentValue = PageValues[slot];
  CurrentCount = PageCounts[slot];
  InputPicture->GetValue(index);
  OutputPicture->GetValue(index);
  const bool hasDib = slot < PageDibs.size() && PageDibs[slot];
  CurrentDib = hasDib ? std::make_unique<TDib>(*PageDibs[slot]) : nullptr;
}

void TVar::GetValue(int index, TVoraContents& out) const {
  if (HasPageSlot(index))
    out = PageValues[static_cast<std::size_t>(index)];
}

// Puts the slot's value and count in place of the current ones, renders them through
// GetCurrentValue, then puts the kept ones back, also after an error result. Without such a slot
// the current value itself is rendered. CurrentDib is not exchanged.
int TVar::GetCurrValueOnPage(int index, TVoraContents& out) {
  const TVoraContents keptValue = CurrentValue;
  const int keptCount = CurrentCount;
  if (HasPageSlot(index)) {
    CurrentValue = PageValues[static_cast<std::size_t>(index)];
    CurrentCount = PageCounts[static_cast<std::size_t>(index)];
  }
  const int result = GetCurrentValue(out, nullptr, false);
  CurrentValue = keptValue;
  CurrentCount = keptCount;
  return result;
}

void TVar::SetupJobValues(int n) {
  // One entry more than asked for: n = 3 gives 4, zero or less gives 1. nJobValues starts at 0
  // because it counts filled entries, not room.
  const std::size_t room = n > 0 ? static_cast<std::size_t>(n) + 1 : 1;
  JobValues.assign(room, TVoraContents());
  JobQuantities.assign(room, -1);
  nJobValues = 0;
}

void TVar::StoreProductionValue() { ProductionValues.push_back(CurrentValue); }

void TVar::FetchProductionValue(int index) {
  if (index >= 0 && index < GetProductionValueCount())
    CurrentValue = ProductionValues[static_cast<std::size_t>(index)];
}

void TVar::ClearProductionValues() { ProductionValues.clear(); }

void TVar::StorePageVarValues() {
  auto snapshot = std::make_unique<TVarValue>();
  snapshot->GetValuesFromVar(*this);
  PageVarValues.push_back(std::move(snapshot));
}

void TVar::FetchPageVarValues(int index) {
  if (index >= 0 && index < GetPageVarValueCount())
    PageVarValues[static_cast<std::size_t>(index)]->PutValuesToVar(*this);
}

void TVar::ClearPageVarValues() { PageVarValues.clear(); }
