// The objects that a concatenation's single input feeds, for printer-side elements of a print run.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "functions/TOperator.h"
#include "objects/TObject.h"
#include "variables/TVar.h"

namespace {

// The single input of the concatenation that produces var, or none.
const TVar* SingleConcatenationInput(const TVar* var) {
  const TOperator* op = var ? var->FindParentOperator() : nullptr;
  if (!op || !op->IsConcatenate() || op->InputVars.GetItemsInContainer() != 1)
    return nullptr;
  return op->InputVars[0];
}

}  // namespace

TObject* TLabel::GetInputObject(const TVar* var) const {
  const TVar* input = SingleConcatenationInput(var);
  if (!input)
    return nullptr;
  for (TObject* object : d->Objects)
    if (object->ShowsVariable(input->ID))
      return object;
  return nullptr;
}

int TLabel::GetInternalExportElementType(const TVar* var) const {
  const TVar* input = SingleConcatenationInput(var);
  if (!input)
    return kNotExportedElement;
  for (const TObject* object : d->Objects) {
    if (!object->ShowsVariable(input->ID))
      continue;
    if (input->InputType == InputPrinterClock)
      return kPrinterClockElement;
    if (object->bHWCounter)
      return kPrinterIncrementedElement;
  }
  return kNotExportedElement;
}
