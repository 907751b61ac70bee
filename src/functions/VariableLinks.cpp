// The links of a variable to the label's objects and functions and to the printer, and what the
// variable learns from the function that makes it. They live with the functions, which know both sides.
#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TProdInfo.h"
#include "core/TSilentError.h"
#include "functions/LinkWalk.h"
#include "functions/TExternalOpProvider.h"
#include "functions/TExternalOperator.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "variables/SilentReport.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVarElement.h"
#include "variables/TVars.h"

#include <functional>

namespace {

// F's answer that counts as success when dependent functions are re-run at design time.
constexpr int kNothingToUpdate = 1580;

// Compares by ID rather than by address, so two objects with the same ID count as the same
// variable.
bool Holds(const TVars& list, const TVar& var) {
  for (const TVar* item : list) {
    if (item->ID == var.ID)
      return true;
  }
  return false;
}

// A variable that belongs to no label has no functions to test, so the answer is false.
bool AnyOperator(const TVar& var, const std::function<bool(const TOperator&)>& test) {
  if (!var.Label)
    return false;
  for (const TOperator* op : var.Label->GetOperators()) {
    if (test(*op))
      return true;
  }
  return false;
}

// The first function of the variable's label that lists it as an output.
TOperator* ProducerOf(const TVar& var) {
  if (!var.Label)
    return nullptr;
  for (TOperator* op : var.Label->GetOperators()) {
    if (Holds(op->OutputVars, var))
      return op;
  }
  return nullptr;
}

bool ExportedAsFunction(const TOperator& op) { return op.IsExportedAsOperator(); }

// Both conditions matter: a Concatenate that the printer does not compute is treated like ordinary
// text by the callers, and they look through it to its inputs.
bool ConcatenateExportedAsFunction(const TOperator& op) { return op.IsConcatenate() && ExportedAsFunction(op); }

bool PocketExport() { return DeskTop.bExportingToPocket != 0; }

// A prompted variable with a fixed value that does not count.
bool IsFixedPrompt(const TVar& var) {
  return var.InputType == InputPrompted && var.Get_DefType() == 2 && var.IncrementType == 0;
}

// Copies, so that a function that changes the lists while it runs does not disturb the walk.
std::vector<TOperator*> DependantsOf(const TVar& var) {
  return {var.DependantOperators.begin(), var.DependantOperators.end()};
}

// A variable that gives the print quantity counts as used while the quantity is asked for or shown,
// and in a run that takes its quantity from it.
bool GivesQuantityNow(const TVar& var) {
  // In a silent run the quantity variable counts as used without asking the label for its state.
  if (bSilentError)
    return true;
  if (!var.Label)
    return false;
  const TLabelPrintState& run = var.Label->GetPrintState();
  return var.Label->GetUpdateFlag() || var.Label->GetQuickPrintFlag() ||
         (run.production && run.job && run.job->ProdKind == TProdInfo::kVariableQuantity);
}

// Goes down from the variable to whatever consumes it. A use count or a current quantity role
// settles it at once; otherwise a dependent function must have an output that is itself used.
// VarUsed and OperatorUsed call each other, and the shared path ends the walk when the links form
// a circle.
bool VarUsed(const TVar& var, bool anyFunction, LinkPath& path) {
  if (var.UseCount > 0)
    return true;
  if (var.bVarQuantity && GivesQuantityNow(var))
    return true;
  if (var.DependantOperators.IsEmpty())
    return false;
  // With anyFunction set, being an input of some function is enough, even if nothing uses that
  // function's result.
  if (anyFunction)
    return true;
  for (const TOperator* op : var.DependantOperators) {
    if (OperatorUsed(*op, anyFunction, path))
      return true;
  }
  return false;
}

// Walks upwards from var through the functions that make it. With A feeding B and B feeding C, C
// depends on A because the step to B's producer finds A among the inputs. A variable no function
// makes depends on nothing, and a circle ends the search with false.
bool DependsOnVar(const TVar& var, const TVar& other, LinkPath& path) {
  const TOperator* producer = ProducerOf(var);
  if (!producer)
    return false;
  LinkStep step(path, producer);
  if (step.IsCircle())
    return false;
  for (const TVar* input : producer->InputVars) {
    if (input->ID == other.ID || DependsOnVar(*input, other, path))
      return true;
  }
  return false;
}

// Goes depth first down the links. A function sets up its outputs before the walk follows them, so
// functions further down work from lengths already brought up to date. A circle is skipped here,
// while UpdateDependants reports it as an error.
void SetupDependants(const TVar& var, LinkPath& path) {
  for (TOperator* op : DependantsOf(var)) {
    LinkStep step(path, op);
    if (step.IsCircle())
      continue;
    op->SetupOutputVars();
    for (const TVar* output : op->OutputVars)
      SetupDependants(*output, path);
  }
}

// Close, Init and F of one function with the label's update flag on for F.
int Rerun(TOperator& op, TLabel& label) {
  op.Close();
  if (int error = op.Init(1, false))
    return error;
  // The flag is kept and given back straight after F, before the result is looked at, so that an
  // error leaves the label in its earlier state too.
  const bool updating = label.GetUpdateFlag();
  label.SetUpdateFlag(true);
  const int error = op.F();
  label.SetUpdateFlag(updating);
  // Turned into 0 so that the caller goes on to the next function; any other nonzero answer stops
  // the whole update.
  if (error == kNothingToUpdate) {
    ExtVoraError.Done();
    return 0;
  }
  return error;
}

// Re-runs each dependent function and then the functions fed by its outputs, so values travel
// downwards in order. The first error ends the walk and is returned; functions already run keep
// their new results.
int UpdateDependants(const TVar& var, TLabel& label, LinkPath& path) {
  for (TOperator* op : DependantsOf(var)) {
    LinkStep step(path, op);
    if (step.IsCircle())
      return TOperator::kCyclicLink;
    if (int error = Rerun(*op, label))
      return error;
    for (const TVar* output : op->OutputVars) {
      // A function that has var as its own output would lead straight back to the functions being
      // walked here, so that output is not followed.
      if (output->ID == var.ID)
        continue;
      if (int error = UpdateDependants(*output, label, path))
        return error;
    }
  }
  return 0;
}

// Whether var feeds op directly or through producing functions of op's inputs at any depth.
bool FeedsInto(const TVar& var, const TOperator& op, LinkPath& path) {
  LinkStep step(path, &op);
  if (step.IsCircle())
    return false;
  for (const TVar* input : op.InputVars) {
    // This is the one place where a match is found, so during a pocket export the answer is false
    // at every depth.
    if (input->ID == var.ID && !PocketExport())
      return true;
    // Inputs of other kinds end their branch here, even if some function lists them as an output.
    if (input->InputType != InputFunctionOutput)
      continue;
    const TOperator* producer = ProducerOf(*input);
    if (producer && FeedsInto(var, *producer, path))
      return true;
  }
  return false;
}

// True when the inputs, followed up to their sources, are only fixed prompts and at most one
// printer clock. The count is shared by the whole walk, so clocks in nested functions add up. A
// fixed text plus a clock gives true with count 1; two fixed texts give true with count 0, which
// is why callers check the count as well.
bool PrnClockInputs(const TOperator& op, int& count, TVar*& clock, LinkPath& path) {
  LinkStep step(path, &op);
  if (step.IsCircle())
    return false;
  for (TVar* input : op.InputVars) {
    if (const TOperator* producer = ProducerOf(*input)) {
      if (!PrnClockInputs(*producer, count, clock, path))
        return false;
    } else if (input->InputType == InputPrinterClock) {
      // The same clock reached along two branches is counted twice and makes the answer false.
      if (++count > 1)
        return false;
      clock = input;
    } else if (!IsFixedPrompt(*input)) {
      return false;
    }
  }
  return true;
}

// A fixed prompt is fixed; a Concatenate's output is fixed when all inputs are, at any depth.
// Outputs of other functions are not, and neither is a variable without a producer. A Concatenate
// without inputs passes, since no input speaks against it.
bool FixedForRTC(const TVar& var, LinkPath& path) {
  if (IsFixedPrompt(var))
    return true;
  const TOperator* producer = ProducerOf(var);
  if (!producer || !producer->IsConcatenate())
    return false;
  LinkStep step(path, producer);
  if (step.IsCircle())
    return false;
  for (const TVar* input : producer->InputVars) {
    if (!FixedForRTC(*input, path))
      return false;
  }
  return true;
}

// A printer clock among the inputs of a Concatenate that the printer does not compute, looked for
// through the Concatenates that make its inputs.
bool ConcatenateHasClock(const TOperator& op, TVar*& clock, LinkPath& path) {
  LinkStep step(path, &op);
  // A Concatenate the printer computes itself ends the search, because its clock is not merged
  // into text beforehand.
  if (step.IsCircle() || ExportedAsFunction(op))
    return false;
  for (TVar* input : op.InputVars) {
    if (input->InputType == InputPrinterClock) {
      clock = input;
      return true;
    }
    const TOperator* producer = input->FindParentOperator();
    if (input->InputType == InputFunctionOutput && producer && producer->IsConcatenate() &&
        ConcatenateHasClock(*producer, clock, path))
      return true;
  }
  return false;
}

// Looks for a clock that ends up in the same text as var. The walk first goes down to the last
// outputs, then turns at each Concatenate and looks upwards through its inputs. When it answers
// true, clock holds the variable that was found.
bool LinkedWithClock(const TVar& var, TVar*& clock, LinkPath& path) {
  // At the end of a chain no function is left below, so the Concatenate that made the variable is
  // the one to search.
  if (var.DependantOperators.IsEmpty()) {
    const TOperator* producer = ProducerOf(var);
    return producer && producer->IsConcatenate() && ConcatenateHasClock(*producer, clock, path);
  }
  for (const TOperator* op : var.DependantOperators) {
    // One such dependent function decides for the variable as a whole: the functions after it in
    // the list are not looked at.
    if (ConcatenateExportedAsFunction(*op))
      return false;
    if (op->IsConcatenate() && ConcatenateHasClock(*op, clock, path))
      return true;
    LinkStep step(path, op);
    if (step.IsCircle())
      continue;
    for (const TVar* output : op->OutputVars) {
      if (LinkedWithClock(*output, clock, path))
        return true;
    }
  }
  return false;
}

// Follows a chain of Concatenates with one input each back to the prompted variable at its start.
// For a prompt with ID 7 passed through two such functions the answer is 7. A second input,
// another kind of function, a circle or a source that is not prompted gives -1.
int OriginalVarID(const TVar& var, LinkPath& path) {
  const TOperator* producer = ProducerOf(var);
  if (!producer)
    return var.InputType == InputPrompted ? var.ID : -1;
  LinkStep step(path, producer);
  if (step.IsCircle() || !producer->IsConcatenate() || producer->InputVars.GetItemsInContainer() != 1)
    return -1;
  return OriginalVarID(*producer->InputVars[0], path);
}

// The longest text the printer prints before or after its clock.
constexpr int kLongestTextAroundClock = 31;

// The variable's own text around the clock's fits the printer: the function that makes it is
// evaluated as the data view would (and the settings given back), then the text before the
// clock's, with the clock's prefix, and the clock's suffix with the text after, are each measured.
bool TextAroundClockFits(TVar& var, TVar& clock) {
  TOperator* producer = ProducerOf(var);
  if (!producer || !var.Label)
    return true;
  const int viewMode = DeskTop.nVariableViewMode;
  const bool update = var.Label->GetUpdateFlag();
  // View mode and update flag must both be set before the producer runs and be put back before any
  // return below, since other code reads the same shared settings.
  DeskTop.nVariableViewMode = 1;
  var.Label->SetUpdateFlag(true);
  producer->SetupOutputVars();
  producer->F();
  // The function has just written the variable's value; the clock gives its design-time text.
  const TVoraContents value = var.CurrentValue;
  TVoraContents clockValue;
  const bool known = clock.GetCurrentValue(clockValue, nullptr, false) == 0;
  DeskTop.nVariableViewMode = viewMode;
  var.Label->SetUpdateFlag(update);
  const QString text = value.GetWide();
  const QString clockText = clockValue.GetWide();
  // Without a known clock text, or when it does not occur in the value, there is nothing to
  // measure and the text is taken as fitting.
  const qsizetype at = known && !clockText.isEmpty() ? text.indexOf(clockText) : -1;
  if (at < 0)
    return true;
  // For the value "Packed at 12:30 today" and the clock text "12:30", at is 10 and 6 characters
  // follow. With an empty prefix and suffix, before is 10 and after is 6, both within 31.
  const qsizetype before = at + clock.Prefix.GetWide().size();
  const qsizetype after = clock.Suffix.GetWide().size() + (text.size() - at - clockText.size());
  return before <= kLongestTextAroundClock && after <= kLongestTextAroundClock;
}

// Follows the Concatenates down to the final outputs and measures there, because only the last
// text holds everything printed around the clock. One output that is too long makes the answer
// false. A variable not linked with a clock has no limit to meet.
bool LinkedLengthFits(TVar& var, LinkPath& path) {
  TVar* clock = nullptr;
  if (!var.IsLinkedWithRTC(clock))
    return true;
  if (!var.DependantOperators.IsEmpty()) {
    for (TOperator* op : DependantsOf(var)) {
      if (!op->IsConcatenate())
        continue;
      LinkStep step(path, op);
      if (step.IsCircle())
        continue;
      for (TVar* output : op->OutputVars)
        if (!LinkedLengthFits(*output, path))
          return false;
    }
    return true;
  }
  return !clock || TextAroundClockFits(var, *clock);
}

}  // namespace

// A function counts as used as soon as one of its outputs does. Callers outside this walk must
// pass a path of their own, which carries the functions already being visited.
bool OperatorUsed(const TOperator& op, bool anyFunction, LinkPath& path) {
  LinkStep step(path, &op);
  if (step.IsCircle())
    return false;
  for (const TVar* output : op.OutputVars) {
    if (VarUsed(*output, anyFunction, path))
      return true;
  }
  return false;
}

// Objects and functions of the label must not keep a variable that is gone.
TVar::~TVar() {
  if (Label)
    Label->RelinkVariable(this, nullptr);
}

bool TVar::IsUsed(bool anyFunction) const {
  LinkPath path;
  return VarUsed(*this, anyFunction, path);
}

// A phantom is neither on an object that is showing nor an input of a function whose result is
// used. A variable without a label is one by definition.
bool TVar::IsPhantom() const {
  if (!Label)
    return true;
  const bool shown = Label->AnyVarElement([this](const TVarElement& object) {
    return object.IsShowing() && object.ShowsVariable(ID);
  });
  return !shown && !AnyOperator(*this, [this](const TOperator& op) {
    return Holds(op.InputVars, *this) && op.IsUsed(false);
  });
}

bool TOperator::RefersTo(const TVar& var) const { return Holds(InputVars, var) || Holds(OutputVars, var); }

// Wider than being used: carrying objects count whether or not they show, and so do functions that
// list the variable as input or output, even if their result goes nowhere.
bool TVar::IsReferenced() const {
  if (!Label)
    return false;
  const bool onObject = Label->AnyVarElement([this](const TVarElement& object) { return object.CarriesVariable(ID); });
  return onObject || AnyOperator(*this, [this](const TOperator& op) { return op.RefersTo(*this); });
}

bool TVar::DependsOn(const TVar& other) const {
  LinkPath path;
  return DependsOnVar(*this, other, path);
}

bool TVar::DependsOn(const TOperator& op) const { return OutputsReach(op, *this); }

// With a null op every function counts, so the question becomes whether any function makes this
// variable.
bool TVar::IsOutputOfAnotherOperator(const TOperator* op) const {
  return AnyOperator(*this, [this, op](const TOperator& other) {
    return (!op || other.ID != op->ID) && Holds(other.OutputVars, *this);
  });
}

bool TVar::lengthMayGrow() const {
  // Outputs of the plug-in and GS1-128 functions take the length of the values they are given,
  // also once a value set from outside has made them overloaded.
  const TOperator* producer = ProducerOf(*this);
  return producer && (producer->Kind == OperatorExternal || producer->IsGS1());
}

// Only these kinds get their value from a function. A variable whose kind has been changed, such
// as an overloaded one, gets null here although ProducerOf may still find a function listing it.
TOperator* TVar::FindParentOperator() const {
  if (InputType != InputFunctionOutput && InputType != InputDatabaseField && InputType != InputRichText)
    return nullptr;
  return ProducerOf(*this);
}

void TVar::UpdateOutputVarsForDependantOperators() {
  LinkPath path;
  SetupDependants(*this, path);
}

int TVar::DoUpdateDependantOperators() {
  if (!Label)
    return 0;
  LinkPath path;
  const int error = UpdateDependants(*this, *Label, path);
  // The error is both reported silently and returned, so a caller has no need to report it again.
  if (error) {
    ExtVoraError.Done();
    ReportSilently(error);
  }
  return error;
}

void TVar::UsedInOperators(TLabel* label, TVarElement* object, int& first, int& second) {
  if (label) {
    for (TOperator* op : label->GetOperators())
      op->HasListOfValues(label, object, this);
  }
  first = 0;
  second = 0;
}

// The variable counts as a prompt unless the printer itself computes the Concatenate that makes
// it; a variable without a producer is therefore a prompt too.
bool TVar::IsExportedAsPrompt() const {
  const TOperator* producer = ProducerOf(*this);
  return !(producer && ConcatenateExportedAsFunction(*producer));
}

bool TVar::IsConnectedToElement(const TLabel& label) const {
  return label.AnyVarElement([this](const TVarElement& object) { return object.CarriesVariable(ID); });
}

bool TVar::IsUsedOnElement(const TLabel& label) const {
  return label.AnyVarElement([this](const TVarElement& object) {
    return object.CarriesVariable(ID) && object.IsInternal();
  });
}

bool TVar::IsConnectedToPrinterElements(const TLabel& label) const {
  if (PocketExport() || InputType == InputRichText)
    return false;
  return label.AnyVarElement([this](const TVarElement& object) {
    // An object also counts when its variable is only derived from this one. Since function
    // outputs are excluded below, that reaches variables such as database fields that a function
    // fills.
    const TVar* shown = object.GetVariable();
    return shown && (shown->ID == ID || shown->DependsOn(*this)) && object.IsInternal() &&
           shown->InputType != InputFunctionOutput;
  });
}

// Not the plain opposite of IsConnectedToPrinterElements: one object outside the internal ones is
// enough for true, whatever the other objects are.
bool TVar::IsNotConnectedToPrinterElements(const TLabel& label) const {
  const auto showsOutside = [this](const TVarElement& object) {
    return object.ShowsVariable(ID) && !object.IsInternal();
  };
  if (label.AnyVarElement(showsOutside))
    return true;
  // Function outputs and rich text count even on internal objects, except during a pocket export.
  const bool shown = label.AnyVarElement([this](const TVarElement& object) { return object.ShowsVariable(ID); });
  return shown && !PocketExport() && (InputType == InputFunctionOutput || InputType == InputRichText);
}

bool TVar::IsPrinterClockConcInputVar() const {
  return InputType == InputPrinterClock &&
         AnyOperator(*this, [this](const TOperator& op) { return op.IsConcatenate() && Holds(op.InputVars, *this); });
}

bool TVar::IsConcInputVar() const {
  return InputType == InputPrompted && !PocketExport() &&
         AnyOperator(*this, [this](const TOperator& op) { return op.IsConcatenate() && Holds(op.InputVars, *this); });
}

bool TVar::IsConcOutputVar() const {
  if (InputType != InputFunctionOutput || !IsUsed(false))
    return false;
  const TOperator* producer = ProducerOf(*this);
  return producer && ConcatenateExportedAsFunction(*producer);
}

// The use check comes first, so a variable whose value goes nowhere is not an input, even when it
// is in the function's list.
bool TVar::IsInputVar(const TLabel& /*label*/, const TOperator& op) const {
  if (!IsUsed(false))
    return false;
  LinkPath path;
  return FeedsInto(*this, op, path);
}

// Functions with a single input that the printer does not compute are passed over; the variable
// must feed one that is exported or that joins several inputs.
bool TVar::IsInputVar(const TLabel& label) const {
  for (const TOperator* op : label.GetOperators()) {
    if ((ExportedAsFunction(*op) || op->InputVars.GetItemsInContainer() > 1) && IsInputVar(label, *op))
      return true;
  }
  return false;
}

// Looks at direct inputs only, unlike IsInputVar, which also goes through the functions that make
// the inputs.
bool TVar::IsInputIntoExportedOperator(const TLabel& label) const {
  if (!IsUsed(false))
    return false;
  for (const TOperator* op : label.GetOperators()) {
    if (ConcatenateExportedAsFunction(*op) && Holds(op->InputVars, *this))
      return true;
  }
  return false;
}

bool TVar::IsFixedElementVariable() const { return IsFixedPrompt(*this); }

bool TVar::IsHWCounter(const TLabel& label) const {
  return InputType == InputPrompted &&
         label.AnyVarElement([this](const TVarElement& object) {
           return object.ShowsVariable(ID) && object.IsPrinterVariable();
         });
}

// Tells whether the value is to be stored: the variable must be used, come from a prompt or a
// database field, and be needed outside the internal objects or by a function. Function outputs,
// rich text and fixed prompts are ruled out first.
bool TVar::IsStoreVar(const TLabel& label) const {
  if (InputType == InputFunctionOutput || InputType == InputRichText || !IsUsed(false))
    return false;
  if (InputType == InputPrompted && Get_DefType() == 2)
    return false;
  auto promptedOrField = [](int kind) { return kind == InputPrompted || kind == InputDatabaseField; };
  // A variable resolved at the start or overloaded hides its first kind, so the remembered kind is
  // tested in its place.
  const bool qualifies = promptedOrField(InputType) ||
                         (InputType == InputResolvedAtStart && promptedOrField(StartInputType)) ||
                         (InputType == InputOverloaded && promptedOrField(SavedInputType));
  return qualifies && (IsNotConnectedToPrinterElements(label) ||
                       (IsInputVar(label) && !IsInputIntoExportedOperator(label)));
}

bool TVar::IsLeVar(const TLabel& /*label*/) const {
  return Label && Label->AnyVarElement([this](const TVarElement& object) {
           return object.GetSecondVariable() && object.GetSecondVariable()->ID == ID;
         });
}

// Only the prompted kind is tested for a fixed default; variables of other kinds go straight on to
// the object test.
bool TVar::shownAsFixedElement(const TLabel& label) const {
  if (InputType == InputPrompted && Get_DefType() != 2)
    return false;
  return label.AnyVarElement([this](const TVarElement& object) {
    return object.ShowsVariable(ID) && object.IsPrinterVariable();
  });
}

int TVar::GetOriginalVarIDForLinkedField() const {
  LinkPath path;
  return OriginalVarID(*this, path);
}

bool TVar::IsPrnClock(const TOperator& op, int& count, TVar*& clock) const {
  LinkPath path;
  return PrnClockInputs(op, count, clock, path);
}

// The tests run from the printer's abilities to the variable's own links. The variable being a
// printer clock itself gives true with clock left null; clock is filled in only by the walk
// through a Concatenate, so callers must check it before use.
bool TVar::IsPrnClock(TVar*& clock) const {
  clock = nullptr;
  if (InputType == InputHeldValue || !Label)
    return false;
  const vdmPrnClock record = Label->GetSupervisor().GetPrnClock();
  if (!record.HasClock())
    return false;
  if (InputType == InputFunctionOutput && !record.PrintsTextAround())
    return false;
  if (!IsUsed(false))
    return false;
  if (InputType == InputPrinterClock)
    return true;
  if (InputType != InputFunctionOutput)
    return IsPrinterClockVarForPrint();
  const TOperator* producer = ProducerOf(*this);
  if (!producer)
    return true;
  if (!producer->IsConcatenate())
    return false;
  // The walk also succeeds when every input is fixed, so at least one clock is asked for
  // separately.
  int count = 0;
  if (!IsPrnClock(*producer, count, clock) || ExportedAsFunction(*producer))
    return false;
  return count >= 1;
}

// Covers a variable that now runs on the computer clock but was a printer clock before, provided
// the printer reports that it takes its clock in a Concatenate. Exports to a terminal or form do
// not use this.
bool TVar::IsPrinterClockVarForPrint() const {
  if (!Label || DeskTop.bExportingToTerminal || DeskTop.bExportingToForm)
    return false;
  if (!(Label->GetSupervisor().GetGeneralFlags() & TSVisor::kPrinterClockInConcatenate))
    return false;
  return InputType == InputComputerClock && SavedClockType == InputPrinterClock;
}

bool TVar::IsLinkedWithRTC(TVar*& clock) const {
  clock = nullptr;
  LinkPath path;
  return LinkedWithClock(*this, clock, path);
}

bool TVar::IsFixedAndLinkedWithRTC() const {
  TVar* clock = nullptr;
  return IsFixedPrompt(*this) && IsLinkedWithRTC(clock);
}

bool TVar::IsLinkedRTCLengthOK() {
  LinkPath path;
  return LinkedLengthFits(*this, path);
}

// Tries out a value without keeping it. The length check evaluates the functions that read this
// variable, so the value, the default and the length all have to be in place during the check, and
// all three are given back afterwards.
bool TVar::IsFixedLinkedRTCLengthOK(const TVoraContents& value) {
  if (!IsFixedPrompt(*this))
    return false;
  const TVoraContents current = CurrentValue;
  const TVoraContents fixed = DefaultValue;
  const std::int32_t length = Length;
  CurrentValue = DefaultValue = value;
  Length = int(value.GetWide().size());
  const bool fits = IsLinkedRTCLengthOK();
  CurrentValue = current;
  DefaultValue = fixed;
  Length = length;
  return fits;
}

bool TVar::IsFixedForRTC() const {
  LinkPath path;
  return FixedForRTC(*this, path);
}

// A default value wins. Otherwise the format makes up a text, sized by line length and number of
// lines for a multi-line variable and by Length on one line for others. Without a format the
// result stays empty.
void TVar::GetGeneratedValue(TVoraContents& out, bool noSample) const {
  out = DefaultValue;
  if (!out.IsEmpty())
    return;
  if (Format)
    Format->GetUnknownValue(out, bMultiLine ? nLineLength : Length, bMultiLine ? nLines : 1, noSample);
}

// Each Concatenate fed by the clock must pass on its own; other functions do not matter, and a
// clock that feeds none can always be set.
bool TVar::CanBeSetToRTC() const {
  if (InputType != InputPrinterClock)
    return false;
  for (const TOperator* op : DependantOperators) {
    if (!op->IsConcatenate())
      continue;
    int count = 0;
    TVar* clock = nullptr;
    if (!IsPrnClock(*op, count, clock) || count < 1)
      return false;
  }
  return true;
}

// At least one object must show the variable, and no object showing it may be anything but a
// printer variable. The first test keeps a variable that is shown nowhere from passing.
bool TVar::HWIncrement(const TLabel& label) const {
  return label.AnyVarElement([this](const TVarElement& object) { return object.ShowsVariable(ID); }) &&
         !label.AnyVarElement(
             [this](const TVarElement& object) { return object.ShowsVariable(ID) && !object.IsPrinterVariable(); });
}

QByteArray TVar::Get_Description() const {
  if (InputType != InputRichText)
    return Description;
  // A contents variable is described by the plug-in provider that fills it.
  const auto* plugin = dynamic_cast<const TExternalOperator*>(FindParentOperator());
  // FindParentOperator may answer null; the cast passes that on, and the description is then
  // empty.
  const TExternalOpProvider* provider = plugin ? GetExtProvider(CodePages::toWide(plugin->ProviderName)) : nullptr;
  return provider ? CodePages::toNarrow(provider->CPName) : QByteArray();
}

// The order of the tests matters: a held value is settled at once, then a producing function
// decides for its output, and a limited lifetime rules out the rest before the kind of prompt is
// looked at.
bool TVar::IsSetAtStart() const {
  if (InputType == InputHeldValue)
    return true;
  if (const TOperator* producer = FindParentOperator())
    return producer->IsSetAtStart();
  const TLabelPrintState* production = runningProduction();
  // Outside a running production the lifetime is worked out for one copy.
  const int copies = production && production->job ? production->job->nCopies : 1;
  if (GetLifetime(copies) > 0)
    return false;
  if (InputType == InputOverloaded)
    return true;
  if (InputType != InputPrompted)
    return false;
  const TPromptVar* prompted = dynamic_cast<const TPromptVar*>(this);
  // A prompted variable that is not a TPromptVar is treated as asked once per run without a
  // default, so without an increment it counts as set at the start.
  const int defaultType = prompted ? prompted->DefaultType : TPromptVar::kNoDefault;
  const int promptType = prompted ? prompted->PromptType : TPromptVar::kAskOncePerRun;
  return IncrementType == 0 &&
         (defaultType == TPromptVar::kFixedDefault || promptType == TPromptVar::kAskOncePerRun ||
          (defaultType == TPromptVar::kNoDefault && promptType == TPromptVar::kAskEveryLifetime));
}

// The variable must exist in the label and not yet be in this list; an unknown or duplicate ID
// changes nothing and gives false.
bool TVars::AddVar(int id) {
  if (!Label || FindByID(id))
    return false;
  TVar* var = Label->GetVariables().FindByID(id);
  if (!var)
    return false;
  // A list that belongs to no function just takes the variable. For a function's list the function
  // does the adding, so that it can refuse with an error.
  if (!Function) {
    AddFront(var);
    return true;
  }
  const int result = Side == FunctionSide::Inputs ? Function->AddInputVar(var) : Function->AddOutputVar(var);
  if (result)
    ReportSilently(result);
  return result == 0;
}
