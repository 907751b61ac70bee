// The database page of the text and barcode wizards: the fields chosen in the label's first
// database lookup and the length the object takes of the chosen one.
#include "wizards/TVariableObjectWizard.h"

#include "database/TVoraDatabase.h"
#include "database/TVoraField.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/CodePages.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"

#include <algorithm>

namespace {

TVoraField* fieldNamed(TSeekOperator& lookup, const QByteArray& name) {
  TFieldArray& fields = lookup.Get_Fields();
  for (int i = 0; i < fields.Get_Count(); ++i)
    if (fields[i].bSelected && fields[i].name == name)
      return &fields[i];
  return nullptr;
}

}  // namespace

TSeekOperator* TVariableObjectWizard::FirstDatabaseFunction(TLabel* label) {
  if (!label)
    return nullptr;
  for (TOperator* op : label->GetOperators())
    if (op->IsLookup())
      return dynamic_cast<TSeekOperator*>(op);
  return nullptr;
}

void TVariableObjectWizard::UpdateDatabase() {
  TComboBoxData& list = Controls.Fields;
  list.Clear();
  if (!DatabaseFunction)
    return;
  TFieldArray& fields = DatabaseFunction->Get_Fields();
  for (int i = 0; i < fields.Get_Count(); ++i)
    if (fields[i].bSelected)
      list.AddString(CodePages::toWide(fields[i].name));
  const TVoraField* field = fieldNamed(*DatabaseFunction, FieldName);
  if (!field && list.GetCount() > 0) {
    FieldName = CodePages::toNarrow(list.Strings.front());
    field = fieldNamed(*DatabaseFunction, FieldName);
  }
  if (!field)
    return;
  list.SelectString(CodePages::toWide(field->name));
  Controls.FieldLength = field->Variable ? field->Variable->Length : std::min(kProposedFieldLength, field->Length);
}

void TVariableObjectWizard::CBFieldsSelChange() {
  if (!DatabaseFunction || !Controls.Fields.HasSelection())
    return;
  // The chosen field is the one whose length the edit then changes.
  FieldName = CodePages::toNarrow(Controls.Fields.GetSelString());
  if (const TVoraField* field = fieldNamed(*DatabaseFunction, FieldName))
    Controls.FieldLength = std::min(field->Length, kProposedFieldLength);
}

void TVariableObjectWizard::NEFieldLengthKillFocus() {
  if (!DatabaseFunction)
    return;
  // The columns of a fixed-width text file are its fields' lengths: they are not changed here.
  TVoraDatabase* database = DatabaseFunction->Database.get();
  if (database && database->IsText() && !database->bDelimited)
    return;
  if (TVoraField* field = fieldNamed(*DatabaseFunction, FieldName))
    field->Length = Controls.FieldLength;
}

void TVariableObjectWizard::DefineDatabaseClicked() {
  if (DefineDatabase && GetObject().GetLabel())
    DefineDatabase(Owner, *GetObject().GetLabel());
  DatabaseFunction = FirstDatabaseFunction(GetObject().GetLabel());
  UpdateDatabase();
}
