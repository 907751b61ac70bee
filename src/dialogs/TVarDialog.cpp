#include "dialogs/TVarDialog.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "label/VariableNaming.h"
#include "objects/TObject.h"
#include "variables/NewVar.h"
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
