/*
 * Keeps the rows of the GS1-128 wizard in barcode order, passing them in and out as unique_ptr so
 * that each has a single owner, and empties the variable list at the end.
 */
#include "functions/TEanWizData.h"

#include "variables/TVar.h"

TEanWizData::TEanWizData(TLabel* label) : Label(label), Variables(label) {}

TEanWizData::~TEanWizData() {
  Rows.clear();
  // Detach takes variables off the list, so the loop walks a copy of it.
  const std::vector<TVar*> left(Variables.begin(), Variables.end());
  for (TVar* var : left) {
    Variables.Detach(*var);
    if (!var->IsUsed(true) && var->InputType == InputPrompted)
      delete var;
  }
}

bool TEanWizData::AppendRow(std::unique_ptr<TAppIDData> row) {
  if (IsFull())
    return false;
  Rows.push_back(std::move(row));
  return true;
}

std::unique_ptr<TAppIDData> TEanWizData::TakeRow(int index) {
  std::unique_ptr<TAppIDData> row = std::move(Rows[size_t(index)]);
  Rows.erase(Rows.begin() + index);
  return row;
}

void TEanWizData::InsertRow(int index, std::unique_ptr<TAppIDData> row) {
  Rows.insert(Rows.begin() + index, std::move(row));
}

int TEanWizData::IndexOf(const TAppIDData* row) const {
  for (int i = 0; i < GetRowCount(); ++i)
    if (Rows[size_t(i)].get() == row)
      return i;
  return -1;
}
