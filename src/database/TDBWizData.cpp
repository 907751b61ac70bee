/*
 * Ties the wizard's record to its label and refills the field list through AddField, which
 * enforces the limit.
 */
#include "database/TDBWizData.h"

TDBWizData::TDBWizData(TLabel* label) : Label(label), Database(label) {}

bool TDBWizData::AddField(const TVoraField& field) {
  if (Fields.Get_Count() >= kMaxFields)
    return false;
  Fields.Add(field);
  return true;
}

void TDBWizData::TakeFields(const TFieldArray& fields) {
  Fields.Flush();
  for (const TVoraField& field : fields)
    if (!AddField(field))
      break;
}
