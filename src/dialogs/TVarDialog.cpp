#include "dialogs/TVarDialog.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "label/VariableNaming.h"
#include "objects/TObject.h"
#include "variables/NewVar.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <memory>

namespace {

TVarDialogRun& InstalledVarDialogRun() {
  static TVarDialogRun run;
  return run;
}

// The kind the record gives the variable: the value-list entry is a prompted variable.
int ChosenKind(const TVar& var, const TVarDialogXfer& xfer) {
  const int chosen = xfer.InputTypes.GetSelItemData(var.InputType);
  return chosen == kValueListEntry ? InputPrompted : chosen;
}

// A fixed value chosen for a variable of another kind is kept as a prompted variable's fixed value,
// never asked: the label file keeps that value, where it keeps no held value's (kind 4, which comes
// only from labels made elsewhere).
void KeepFixedValueAsPrompted(const TVar& var, TVarDialogXfer& xfer) {
  if (var.InputType == InputHeldValue || xfer.InputTypes.GetSelItemData(var.InputType) != InputHeldValue)
    return;
  xfer.InputTypes.SelectItemData(InputPrompted);
  xfer.FixedValueChoice = 1;
  xfer.AskOnceChoice = xfer.AskEveryNChoice = xfer.AskPerQuantityChoice = 0;
  xfer.DefaultValue = xfer.ValueText;
}

// A date clock past its maximum, or any clock whose minimum lies above its maximum, never gives a
// value again.
bool ClockCannotMeetLimits(TClockVar& clock) {
  if (clock.HasMinValue && clock.AboveMaximum(clock.MinValue))
    return true;
  if (clock.FormatID != TFormat::kDateFormat)
    return false;
  clock.SetClock();
  return clock.AboveMaximum(clock.CurrentValue);
}

}  // namespace

void TVarDialog::SetRun(TVarDialogRun run) { InstalledVarDialogRun() = std::move(run); }

TVarDialog::TVarDialog(HWND parent, TLabel& label, TVar& var) : Parent(parent), Label(label), Var(&var) {
  // The dialog offers a held value (kind 4) among the kinds.
  Transfer.HeldValueAllowed = -1;
  Var->FillXfer(Transfer);
}

bool TVarDialog::Execute() {
  if (!InstalledVarDialogRun() || InstalledVarDialogRun()(*this) != kOk)
    return false;
  KeepFixedValueAsPrompted(*Var, Transfer);
  Label.RecordVariableChange(*Var);
  TObject* naming = ObjectNamingVariable(Label, *Var);
  Var = TVar::ApplyXfer(Var, Transfer);
  // The object takes the new name, which the variable then keeps when the label is opened again.
  if (naming && naming->GetName() != Var->LongName)
    naming->SetName(Var->LongName);
  Label.SetDirty(true);
  Label.UpdateUnknownValues(nullptr, true, true);
  return true;
}

int TVarDialog::Check() {
  KeepFixedValueAsPrompted(*Var, Transfer);
  const QByteArray name = XferText(Transfer.NameText).trimmed();
  if (name.isEmpty())
    return kNoNameText;
  if (FindVar(Label.GetVariables(), name, Var->ID))
    return kNameTakenText;
  const TObject* naming = ObjectNamingVariable(Label, *Var);
  const TObject* holder = naming ? Label.FindObject(name) : nullptr;
  if (holder && holder != naming)
    return kNameTakenText;
  // A default value must be one the variable as edited accepts: a probe of the chosen kind takes
  // the record and checks it, the variable itself stays as it is until the record is taken.
  std::unique_ptr<TVar> probe(NewVarOfKind(&Label, ChosenKind(*Var, Transfer)));
  probe->UpdateFromXfer(Transfer);
  if (auto* clock = dynamic_cast<TClockVar*>(probe.get()); clock && ClockCannotMeetLimits(*clock))
    return kClockLimitsText;
  auto* prompted = dynamic_cast<TPromptVar*>(probe.get());
  if (!prompted || prompted->DefaultValue.IsEmpty())
    return 0;
  TVoraContents value = prompted->DefaultValue;
  return probe->CheckValue(value);
}

void TVarDialog::Refuse(int id) { ErrorHandler(id, Parent); }

bool EditSelectedVariable(TLabel& label, HWND parent) {
  const std::vector<TObject*>& selected = label.GetSelectedObjects();
  TVar* var = selected.size() == 1 ? selected.front()->GetVariable() : nullptr;
  if (!var)
    return false;
  TVarDialog dialog(parent, label, *var);
  return dialog.Execute();
}
