/*
 * Maintains the links between functions and variables and supplies the evaluation, lifetime and
 * error steps that the kinds share. Each link has two sides: a function's InputVars and the
 * variable's DependantOperators. Changes must keep both in step, because the cycle checks walk
 * forward over the dependants and the outputs. An evaluation enters through Check, which calls the
 * kind's F; that in turn can use readSingleInput, takeResult and notANumber to fetch values and
 * report failures.
 */
#include "functions/TOperator.h"

#include "core/DetailText.h"
#include "core/TDeskTop.h"
#include "core/TExportDef.h"
#include "core/TExtVoraError.h"
#include "core/TextQuoting.h"
#include "functions/ExportText.h"
#include "functions/LinkWalk.h"
#include "variables/TOperators.h"
#include "label/TLabel.h"
#include "variables/TVar.h"
#include "variables/TVarElement.h"
#include "variables/TVars.h"

#include <unordered_set>
#include <vector>

namespace {

// Walks forward from the variables over their dependent functions; found answers a visited
// variable. Each function is visited once, so a circle ends the walk.
template <typename Found>
bool WalkForward(std::vector<const TVar*> pending, Found found) {
  // Functions are remembered, not variables. A variable may be examined twice when two functions
  // output it, but each function adds its outputs once, so the pending list runs dry.
  std::unordered_set<const TOperator*> seen;
  while (!pending.empty()) {
    const TVar* var = pending.back();
    pending.pop_back();
    if (found(*var))
      return true;
    for (const TOperator* op : var->DependantOperators) {
      if (seen.insert(op).second)
        pending.insert(pending.end(), op->OutputVars.begin(), op->OutputVars.end());
    }
  }
  return false;
}

}  // namespace

// Variables are matched by ID and the function's own outputs count. If this function outputs P and
// another computes Q from P, both P and Q are reached.
bool OutputsReach(const TOperator& op, const TVar& var) {
  return WalkForward({op.OutputVars.begin(), op.OutputVars.end()}, [&var](const TVar& v) { return v.ID == var.ID; });
}

// The walk starts at the variable itself, so a function that takes it directly is found as well as
// one further down the chain.
bool VariableFeeds(const TVar& var, const TOperator& op) {
  return WalkForward({&var}, [&op](const TVar& v) { return v.DependantOperators.Contains(&op); });
}

TOperator::TOperator(TLabel* label, int id) : ID(id), Label(label), InputVars(label), OutputVars(label) {
  bindLists();
}

TOperator::TOperator(TLabel* label) : TOperator(label, -1) {}

// The anchor starts fresh instead of being copied, and bPasting keeps its default of false. The
// copied lists must then be bound to this function in place of the source.
TOperator::TOperator(const TOperator& source)
    : LiveAnchor(),
      ID(source.ID),
      Kind(source.Kind),
      Name(source.Name),
      Description(source.Description),
      Label(source.Label),
      InputVars(source.InputVars),
      OutputVars(source.OutputVars),
      Level(source.Level),
      IsChecked(source.IsChecked),
      bChecking(source.bChecking),
      Lifetime(source.Lifetime),
      CurrentLifetime(source.CurrentLifetime),
      BasedOnQuantity(source.BasedOnQuantity),
      bEnteredForEachRecord(source.bEnteredForEachRecord),
      bCollect(source.bCollect),
      CollectLimit(source.CollectLimit),
      CollectSeparator(source.CollectSeparator),
      Review(source.Review) {
  bindLists();
}

void TOperator::bindLists() {
  InputVars.BindToFunction(this, TVars::FunctionSide::Inputs);
  OutputVars.BindToFunction(this, TVars::FunctionSide::Outputs);
}

// The variables outlive the function, so it must leave their dependants first; otherwise they
// would keep a pointer to a deleted object.
TOperator::~TOperator() {
  ClearInputVars();
  OutputVars.FlushList();
}

// Level, IsChecked and CurrentLifetime are left out as well: they are the state of a run, not
// settings. A new setting has to be added here and in the copy constructor.
void TOperator::copySettings(const TOperator& source) {
  Kind = source.Kind;
  Name = source.Name;
  Description = source.Description;
  bChecking = source.bChecking;
  Lifetime = source.Lifetime;
  BasedOnQuantity = source.BasedOnQuantity;
  bEnteredForEachRecord = source.bEnteredForEachRecord;
  bCollect = source.bCollect;
  CollectLimit = source.CollectLimit;
  CollectSeparator = source.CollectSeparator;
  Review = source.Review;
  bPasting = false;
}

// Built with the plain constructor and not by copying, so both lists of the clone start empty. The
// caller receives a heap object.
TOperator* TOperator::CloneForUndo(TVars& /*undoVariables*/) {
  auto* copy = new TOperator(Label, ID);
  copy->copySettings(*this);
  return copy;
}

TOperator& TOperator::operator=(const TOperator& source) {
  if (&source == this)
    return *this;
  ID = source.ID;
  copySettings(source);
  Label = source.Label;
  InputVars.SetLabel(source.Label);
  OutputVars.SetLabel(source.Label);
  // Exactly the source's inputs, each knowing this function depends on it.
  const TVars inputs = source.InputVars;
  // The old inputs are left before the new ones are added, so a variable the source lacks no
  // longer lists this function.
  ClearInputVars();
  for (TVar* var : inputs) {
    InputVars.Add(var);
    if (!var->DependantOperators.Contains(this))
      var->DependantOperators.Add(this);
  }
  return *this;
}

// With a multiplier of 2, a lifetime of 5 starts the count at 11 and a lifetime of 0 at 1.
// Negative lifetimes ignore the multiplier: -1 starts at 0.
int TOperator::Init(int multiplier, bool /*flag*/) {
  CurrentLifetime = Lifetime < 0 ? Lifetime + 1 : multiplier * Lifetime + 1;
  return 0;
}

// A negative lifetime does not count at all. With a positive one, a step of 0 still adds 1; with a
// lifetime of 0 it adds nothing.
int TOperator::Increment(int step) {
  if (Lifetime >= 0)
    CurrentLifetime += step + (Lifetime > 0 && step == 0 ? 1 : 0);
  return 0;
}

// IsChecked is set before F runs, so a call that comes back here during the evaluation answers 0
// instead of recursing. A failure is returned to the first caller only; later calls in the same
// step answer 0. bChecking is true just while F runs.
int TOperator::Check() {
  if (IsChecked)
    return 0;
  bChecking = true;
  IsChecked = true;
  const int result = F();
  bChecking = false;
  return result;
}

bool TOperator::IsSetAtStart() const {
  for (const TVar* var : InputVars) {
    if (!var->IsSetAtStart())
      return false;
  }
  return true;
}

// This and the following provider operations are neutral answers for kinds that are no contents
// provider. Out pointers may be null; a given one is reset, so the caller does not read a stale
// value.
bool TOperator::IsDefaultCPForElement(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, long* out) {
  if (out)
    *out = 0;
  return false;
}

bool TOperator::HasListOfValues(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/) { return false; }

int TOperator::GetSelectedListElement(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, std::string* out) {
  if (out)
    out->clear();
  return 0;
}

bool TOperator::IsElementCurrentlyFixed(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, bool /*flag*/) {
  return false;
}

// Succeeds with an empty list even though HasListOfValues answers false, so the return value does
// not tell whether there are values.
bool TOperator::GetListOfValues(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, std::string* out) {
  if (out)
    out->clear();
  return true;
}

bool TOperator::HasAdditionalListPropertyPage(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/) { return false; }

int TOperator::GetFixedData(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, TVoraContents* out) {
  if (out)
    *out = TVoraContents();
  return 0;
}

int TOperator::SetFixedData(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, TVoraContents* /*data*/) {
  return 0;
}

int TOperator::ShowAdditionalPropertyPage(TLabel* /*label*/, TVarElement* /*object*/, TVar* /*var*/, long /*flags*/) {
  return 0;
}

int TOperator::PrepareParams(char* buffer, int size, bool append) {
  return PutDetailText(buffer, size, StartText(buffer, append) + "FuncName=" + Name + "\r\n");
}

bool TOperator::IsUsed(bool anyFunction) const {
  LinkPath path;
  return OperatorUsed(*this, anyFunction, path);
}

bool TOperator::HoldValue() const {
  for (const TVar* var : OutputVars) {
    if (var->HoldValue())
      return true;
  }
  return false;
}

// The text is fetched once and then given to each object that shows the variable's ID.
void TOperator::UpdateObjectsOfOutputVar(TVar* var) {
  if (!var || !Label || Label->GetProduction())
    return;
  TVoraContents text;
  var->GetUnknownValue(text, false, true);
  Label->ForEachVarElement([var, &text](TVarElement& object) {
    if (object.ShowsVariable(var->ID))
      object.SetCurrentValue(text, -1, -1);
  });
}

// The check comes before either side of the link is changed, so a refusal leaves nothing to undo.
// If this function outputs P, then P is refused, and so is any variable computed from P.
int TOperator::AddInputVar(TVar* var) {
  // The variable would be computed from itself when this function already leads to it.
  if (OutputsReach(*this, *var))
    return kCyclicLink;
  InputVars.Add(var);
  // A variable that is an input twice still lists the function once.
  if (!var->DependantOperators.Contains(this))
    var->DependantOperators.Add(this);
  return 0;
}

// The direct comparison by ID also catches an input that does not list this function among its
// dependants, as happens with a copy-constructed function. The walk in VariableFeeds relies on
// those lists and finds the longer circles.
int TOperator::AddOutputVar(TVar* var) {
  for (const TVar* input : InputVars) {
    if (input->ID == var->ID)
      return kCyclicLink;
  }
  // The new output would feed this function again.
  if (VariableFeeds(*var, *this))
    return kCyclicLink;
  OutputVars.Add(var);
  return 0;
}

// The dependants are detached first, because the list being emptied is what tells which variables
// to visit.
void TOperator::ClearInputVars() {
  for (TVar* var : InputVars)
    var->DependantOperators.Detach(this);
  InputVars.FlushList();
}

bool TOperator::exportAllowed(int exportType) const {
  return Label && Label->GetExportDef()->IsFunctionExportableForType(GetFunctionIDForExport(), exportType);
}

// A false return tells the caller to add nothing more. For the linear function the long form opens
// with 996, the level, LFNO and the output's ID.
bool TOperator::startExport(ExportText& text, const char* letters, bool shortForm) const {
  if (shortForm) {
    text.Number(firstOutputID());
    return false;
  }
  text.Command("996").Number(Level).Command(letters).Number(firstOutputID());
  return true;
}

int TOperator::firstOutputID() const { return OutputVars.IsEmpty() ? 0 : OutputVars[0]->ID; }

int TOperator::firstInputID() const { return InputVars.IsEmpty() ? 0 : InputVars[0]->ID; }

int TOperator::labelVersion() const { return Label ? Label->GetVersion() : TLabel::kCurrentVersion; }

bool TOperator::labelInDataView() const { return Label && Label->GetDataViewFlag(); }

TVar* TOperator::firstOutput() const { return OutputVars.IsEmpty() ? nullptr : OutputVars[0]; }

TVar* TOperator::firstInput() const { return InputVars.IsEmpty() ? nullptr : InputVars[0]; }

// SetupOutputVars runs before the output is looked up, because a kind may replace its outputs
// there. On kMissingVariable the value is left unread.
int TOperator::readSingleInput(TVar*& output, TVoraContents& value) {
  SetupOutputVars();
  output = firstOutput();
  TVar* input = firstInput();
  if (!output || !input)
    return kMissingVariable;
  input->GetCurrentValue(value, nullptr, true);
  return 0;
}

// The caller has already tried to set the value and passes the setter's answer as refusal. The
// detail is queued only if it fits the buffer; the refusal is returned either way.
int TOperator::takeResult(TVar& output, int refusal) const {
  if (refusal == 0) {
    output.bChanged = true;
    return 0;
  }
  std::vector<char> detail(kDetailBufferSize, '\0');
  if (output.PrepareParams(detail.data(), kDetailBufferSize, false) == 0)
    ExtVoraError.AddError(kValueRefused, TVoraContents(QByteArray(detail.data())));
  return refusal;
}

// Two codes are involved: the detail is queued under kNotANumberDetail, while kNotANumber goes
// back as the result of F.
int TOperator::notANumber(const TVoraContents& text) {
  ExtVoraError.AddError(kNotANumberDetail, TVoraContents("Value=") + MakeQuotes(text));
  return kNotANumber;
}

// Only a prompted variable during an export is reported by name; otherwise its current text is
// quoted as for a constant.
int TOperator::notANumber(const TVar& var) {
  const bool exporting = DeskTop.bExportingToForm || DeskTop.bExportingToTerminal;
  if (!exporting || !var.IsPrompted())
    return notANumber(var.CurrentValue);
  ExtVoraError.AddError(kAskedAtPrinterDetail, TVoraContents("VarName=" + var.LongName));
  return kNotANumber;
}

// ID and name are chosen against the list before the variable joins it. The output is added
// directly, without AddOutputVar's cycle check, since nothing can depend on a variable just made.
TVar* TOperator::makeOutputVar(TVars& variables, const QByteArray& base) {
  auto* var = new TVar(Label, NewVarID(variables, 0));
  var->InputType = InputFunctionOutput;
  var->Length = 10;
  var->Lifetime = -1;
  var->LongName = NewVarName(variables, base);
  variables.Add(var);
  OutputVars.Add(var);
  return var;
}

TVar* TOperator::findIn(const TVars& list, int id) { return FindVar(list, id); }
