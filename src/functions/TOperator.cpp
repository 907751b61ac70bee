#include "functions/TOperator.h"

#include "functions/LinkWalk.h"
#include "functions/TOperators.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "variables/TVar.h"

#include <cstring>
#include <unordered_set>

namespace {

// Walks forward from the variables over their dependent functions; found answers a visited
// variable. Each function is visited once, so a circle ends the walk.
template <typename Found>
bool WalkForward(std::vector<const TVar*> pending, Found found) {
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

bool OutputsReach(const TOperator& op, const TVar& var) {
  return WalkForward({op.OutputVars.begin(), op.OutputVars.end()}, [&var](const TVar& v) { return v.ID == var.ID; });
}

bool VariableFeeds(const TVar& var, const TOperator& op) {
  return WalkForward({&var}, [&op](const TVar& v) { return v.DependantOperators.Contains(&op); });
}

namespace {

void Relink(TVars& list, const TVar* old, TVar* now) {
  TVars relinked(list.GetLabel());
  for (TVar* var : list) {
    if (var != old)
      relinked.Add(var);
    else if (now)
      relinked.Add(now);
  }
  list = relinked;
}

}  // namespace

void RelinkVariable(TLabel& label, const TVar* old, TVar* now) {
  for (TOperator* op : label.GetOperators()) {
    Relink(op->InputVars, old, now);
    Relink(op->OutputVars, old, now);
  }
  for (TObject* object : label.GetObjects()) {
    if (object->GetVariable() == old)
      object->LinkVariable(now);
    if (object->GetSecondVariable() == old)
      object->SetSecondVariable(now);
  }
}

TOperator::TOperator(TLabel* label, int id) : ID(id), Label(label), InputVars(label), OutputVars(label) {}

TOperator::TOperator(TLabel* label) : TOperator(label, -1) {}

TOperator::TOperator(const TOperator& source)
    : ID(source.ID),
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
      Review(source.Review) {}

TOperator::~TOperator() {
  for (TVar* var : InputVars)
    var->DependantOperators.Detach(this);
  InputVars.FlushList();
  OutputVars.FlushList();
}

int TOperator::Init(int multiplier, bool /*flag*/) {
  CurrentLifetime = Lifetime < 0 ? Lifetime + 1 : multiplier * Lifetime + 1;
  return 0;
}

int TOperator::Increment(int step) {
  if (Lifetime >= 0)
    CurrentLifetime += step + (Lifetime > 0 && step == 0 ? 1 : 0);
  return 0;
}

int TOperator::Check() {
  if (IsChecked)
    return 0;
  bChecking = true;
  IsChecked = true;
  const int result = F();
  bChecking = false;
  return result;
}

bool TOperator::HasListOfValues(TLabel* /*label*/, TObject* /*object*/, TVar* /*var*/) { return false; }

int TOperator::PrepareParams(char* buffer, int size, bool append) {
  QByteArray text;
  if (append && buffer)
    text = buffer;
  text += "FuncName=" + Name + "\r\n";
  if (size < text.size())
    return static_cast<int>(text.size());
  if (buffer)
    std::memcpy(buffer, text.constData(), static_cast<size_t>(std::min<qsizetype>(text.size() + 1, size)));
  return 0;
}

bool TOperator::IsUsed(bool anyFunction) const {
  LinkPath path;
  return OperatorUsed(*this, anyFunction, path);
}

int TOperator::AddInputVar(TVar* var) {
  // The variable would be computed from itself when this function already leads to it.
  if (OutputsReach(*this, *var))
    return kCyclicLink;
  InputVars.Add(var);
  if (!var->DependantOperators.Contains(this))
    var->DependantOperators.Add(this);
  return 0;
}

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
