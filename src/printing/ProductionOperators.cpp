// The functions in a print run: their start, their evaluation level by level after each step of
// the variables, their lifetime counts and their end.
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "functions/LinkWalk.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "printing/TProduction.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"

namespace {

// F's answers that end the run: quietly, and without a message.
constexpr int kEndQuietly = -1;
constexpr int kEndWithoutMessage = 102;

bool AnyInputChanged(const TOperator& op) {
  for (const TVar* input : op.InputVars) {
    if (input->bChanged)
      return true;
  }
  return false;
}

int UpdateProductionDependants(TVar& var, LinkPath& path) {
  for (TOperator* op : std::vector<TOperator*>(var.DependantOperators.begin(), var.DependantOperators.end())) {
    if (op->IsLookup() || var.DependsOn(*op))
      continue;
    LinkStep step(path, op);
    if (step.IsCircle())
      continue;
    if (const int error = op->F())
      return error;
    for (TVar* output : op->OutputVars) {
      if (const int error = UpdateProductionDependants(*output, path))
        return error;
    }
  }
  return 0;
}

}  // namespace

int TProduction::InitOperators() {
  const bool moreLabelSets = Job.CurrentLabelSet < Job.NumberOfLabelSets;
  for (TOperator* op : Label.GetOperators()) {
    if (!op->IsUsed(false))
      continue;
    if (const int error = op->Init(Job.nCopies, moreLabelSets)) {
      report(error);
      return error;
    }
  }
  return 0;
}

// A function is due when an input changed; a function without inputs when its lifetime is up.
bool TProduction::isDue(const TOperator& op) const {
  // A database lookup follows its inputs only through its filter.
  if (!op.IsLookup() && AnyInputChanged(op))
    return true;
  if (!op.InputVars.IsEmpty() && !op.IsLookup())
    return false;
  const int lifetime = op.GetLifetime(Job.nCopies);
  return lifetime < 0 ? op.CurrentLifetime == lifetime + 1 : op.CurrentLifetime >= lifetime;
}

int TProduction::UpdateOperators() {
  for (int level = 1; level <= nLevels; ++level) {
    for (TOperator* op : Label.GetOperators()) {
      if (op->Level != level || !op->IsUsed(false) || !isDue(*op))
        continue;
      op->CurrentLifetime = 0;
      if (op->HoldValue()) {
        for (TVar* output : op->OutputVars)
          output->bChanged = true;
        continue;
      }
      if (const int error = op->F()) {
        // Reported while the source's reasons are queued, whatever the print type. The failure
        // aborts the document the job is in: what of the job the printer keeps is what it had (a
        // run without output hands nothing over).
        if (error == TOperator::kDataUnreadable) {
          const bool output = !isSimulation() && PrintType != PrintAutomaticNoOutput;
          report(error, TVoraBasePrinter::HandedOver(output ? Label.GetPrinter().PagesHandedOver() : 0));
        }
        return error;
      }
    }
  }
  return 0;
}

int TProduction::runOperators() {
  ExtVoraError.Done();
  return operatorFailure(UpdateOperators());
}

int TProduction::operatorFailure(int result) const {
  if (result == 0)
    return 0;
  if (result == kEndQuietly)
    return kInitFailed;
  if (result == TOperator::kDataUnreadable)
    return kUpdateFailed;
  if (result != kEndWithoutMessage && reportsUpdateErrors())
    report(result);
  return kOperatorFailed;
}

void TProduction::IncrementOperators(int step) {
  for (TOperator* op : Label.GetOperators())
    op->Increment(step);
}

int TProduction::CloseOperators() {
  int result = 0;
  for (TOperator* op : Label.GetOperators()) {
    if (!op->IsUsed(false))
      continue;
    if (const int error = op->Close(); error && !result)
      result = error;
  }
  return result;
}

int TProduction::UpdateDependantOperators(TVar& var) {
  LinkPath path;
  return UpdateProductionDependants(var, path);
}
