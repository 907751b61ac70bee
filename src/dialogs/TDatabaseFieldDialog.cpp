/*
 * Offers the variables that a label's database lookups fill and puts the chosen one on an object.
 * The constructor walks the label's operators and builds Fields, which an installed function then
 * shows in a window. Execute turns the selected entry's ID back into a variable of the label and
 * asks the label to show it.
 */
#include "dialogs/TDatabaseFieldDialog.h"

#include "core/ErrorHandler.h"
#include "database/TVoraField.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/CodePages.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

namespace {

// A function-local static is built on first use, so SetRun works even during another file's static
// initialisation.
TDatabaseFieldDialogRun& InstalledRun() {
  static TDatabaseFieldDialogRun run;
  return run;
}

// Each field a lookup of the label reads, with the variable that holds its value.
template <class Visit>
void ForEachField(TLabel& label, Visit visit) {
  for (TOperator* op : label.GetOperators()) {
    // A lookup operator of another class gives null here and is skipped like a non-lookup.
    auto* lookup = op->IsLookup() ? dynamic_cast<TSeekOperator*>(op) : nullptr;
    if (!lookup)
      continue;
    TFieldArray& fields = lookup->Get_Fields();
    for (int i = 0; i < fields.Get_Count(); ++i)
      if (fields[i].bSelected && fields[i].Variable)
        visit(fields[i]);
  }
}

}  // namespace

void TDatabaseFieldDialog::SetRun(TDatabaseFieldDialogRun run) { InstalledRun() = std::move(run); }

bool TDatabaseFieldDialog::HasFields(TLabel& label) {
  bool found = false;
  ForEachField(label, [&found](const TVoraField&) { found = true; });
  return found;
}

TDatabaseFieldDialog::TDatabaseFieldDialog(HWND parent, TLabel& label, TObject& object)
    : Parent(parent), Label(label), Object(object) {
  // Fields without a variable are not visited, so a null here matches no entry and the first one
  // is selected below.
  const TVar* shown = object.GetVariable();
  ForEachField(label, [this, shown](const TVoraField& field) {
    Fields.AddString(CodePages::toWide(field.name), field.Variable->ID, field.Variable == shown);
  });
  if (!Fields.HasSelection() && Fields.GetCount() > 0)
    Fields.Selection = 0;
}

TVar* TDatabaseFieldDialog::chosenVariable() const {
  // The entries carry IDs, so the variable is looked up afresh; no selection gives null, which
  // Execute treats as a cancel.
  return Fields.HasSelection() ? FindVar(Label.GetVariables(), Fields.GetSelItemData()) : nullptr;
}

bool TDatabaseFieldDialog::Execute() {
  if (!InstalledRun() || InstalledRun()(*this) != kOk)
    return false;
  TVar* field = chosenVariable();
  if (!field)
    return false;
  if (!Label.ShowVariableOn(Object, *field)) {
    ErrorHandler(kCannotShow, Parent);
    return false;
  }
  return true;
}
