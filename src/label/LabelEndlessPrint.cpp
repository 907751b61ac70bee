// Whether a label can be printed without end.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "functions/TSeekOperator.h"
#include "variables/TPromptVar.h"

#include <algorithm>

namespace {

constexpr int kPromptEachLabel = 1;
constexpr int kPromptEveryLifetime = 2;
constexpr int kEndlessFixedDefault = 2;

// An increment that HWIncrement accepts does not count here.
bool CountsOnTheComputer(const TVar& var, const TLabel& label) {
  return var.IncrementType != 0 && !var.HWIncrement(label);
}

bool PromptsDuringTheRun(const TVar& var) {
  const auto* prompted = dynamic_cast<const TPromptVar*>(&var);
  return prompted && var.InputType == InputPrompted && prompted->DefaultType != kEndlessFixedDefault &&
         (prompted->PromptType == kPromptEachLabel || prompted->PromptType == kPromptEveryLifetime);
}

// A lookup in use counts only if it moves through records and is tied to the quantity or has a
// lifetime above zero.
bool StepsThroughRecords(const TOperator& op) {
  const auto* lookup = dynamic_cast<const TSeekOperator*>(&op);
  return lookup && op.IsUsed(false) &&
         (lookup->SeekType == TSeekOperator::SeekNext || lookup->SeekType == TSeekOperator::SeekSelected) &&
         (op.BasedOnQuantity || op.GetLifetime(1) > 0);
}

}  // namespace

// Nothing may need the computer during the run: one used variable with such an increment or
// prompt, or one stepping lookup, is enough for false. Unused variables are passed over, and a
// label without variables and operators gives true.
bool TLabel::IsEndlessPrint() const {
  const bool countedVariable = std::any_of(d->Variables.begin(), d->Variables.end(), [this](const TVar* var) {
    return var->IsUsed(false) && (CountsOnTheComputer(*var, *this) || PromptsDuringTheRun(*var));
  });
  return !countedVariable && std::none_of(d->Operators.begin(), d->Operators.end(),
                                          [](const TOperator* op) { return StepsThroughRecords(*op); });
}
