// The list window of the database functions dialog: the label's lookups with New, Edit, Fields
// and Delete.

#include "core/ErrorHandler.h"
#include "dialogs/TDBSelDialog.h"
#include "functions/TOperator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {
constexpr int kFieldsPage = 2;
// The mark of a list entry whose function went.
constexpr int kDeleted = -1;
}  // namespace

void TDBSelDialog::SetupWindow() {
  // From now on messages belong to the list window, and NewWizClicked reports its function to the
  // list.
  bWindowShown = true;
  OpList.clear();
  Selected.clear();
  for (const TOperator* op : Label->GetOperators())
    if (op->IsLookup())
      OpList.push_back({op->Name, op->ID});
  DeleteEnabled = !OpList.empty();
  if (!OpList.empty())
    Selected = {0};
  LBOpsSelChanged();
}

void TDBSelDialog::LBOpsSelChanged() {
  // Has to run after every change to OpList or Selected. DeleteEnabled is left to the callers,
  // because it depends on there being entries and not on how many are selected.
  EditEnabled = FieldsEnabled = !OpList.empty() && Selected.size() == 1;
}

void TDBSelDialog::showNewFunction(const TSeekOperator& lookup) {
  OpList.push_back({lookup.Name, lookup.ID});
  Selected = {int(OpList.size()) - 1};
  DeleteEnabled = true;
  LBOpsSelChanged();
}

TOperator* TDBSelDialog::selectedFunction() const {
  if (Selected.size() != 1 || Selected.front() < 0 || Selected.front() >= int(OpList.size()))
    return nullptr;
  // The list keeps IDs rather than pointers, so the function is looked up anew each time and a
  // stale entry cannot lead to a deleted object.
  return FindOp(Label->GetOperators(), OpList[size_t(Selected.front())].ID);
}

void TDBSelDialog::NewClicked() {
  // A new function offered to the editor; its answer here is always a cancel.
  TOperator* op = new TSeekOperator(Label, NewOpID(Label->GetOperators()));
  if (EditOp(&op, false, 0) == kEditCancelled)
    delete op;
}

void TDBSelDialog::editSelected(int page) {
  if (TOperator* op = selectedFunction())
    EditOp(&op, false, page);
}

void TDBSelDialog::EditClicked() { editSelected(0); }

void TDBSelDialog::FieldsClicked() { editSelected(kFieldsPage); }

bool TDBSelDialog::skipUsedFunction(TOperator& op, bool several) {
  // A single function gets a plain message, and false then ends the caller's loop.
  if (!several) {
    ErrorHandler(op.IsLookup() ? kLookupInUse : kFunctionInUse, owner());
    return false;
  }
  char params[TOperator::kDetailBufferSize] = {};
  op.PrepareParams(params, sizeof params, false);
  // Starting at 0 makes a question left without an answer count as a refusal to skip.
  long answer = 0;
  ErrorHandler(op.IsLookup() ? kLookupInUseSkip : kFunctionInUseSkip, owner(), &answer, params);
  return answer == kSkip;
}

void TDBSelDialog::DeleteFunction(TOperator* op) {
  // This copy keeps the pointers after FlushList has emptied OutputVars. The variables leave the
  // label first and are deleted after the function, so neither the label nor the function's
  // destructor meets a deleted variable.
  const std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
  for (TVar* var : outputs)
    Label->GetVariables().Detach(*var);
  op->ClearInputVars();
  op->OutputVars.FlushList();
  Label->GetOperators().Detach(op);
  delete op;
  for (TVar* var : outputs)
    delete var;
}

void TDBSelDialog::DeleteClicked() {
  if (Selected.empty())
    return;
  const bool several = Selected.size() > 1;
  long answer = 0;
  ErrorHandler(several ? kDeleteSeveral : kDeleteOne, owner(), &answer);
  if (answer != kGoOn)
    return;
  std::vector<int> chosen = Selected;
  std::sort(chosen.begin(), chosen.end());
  for (const int index : chosen) {
    TOperator* op = FindOp(Label->GetOperators(), OpList[size_t(index)].ID);
    if (!op)
      continue;
    if (op->IsUsed(true)) {
      // Declining to skip ends the whole run, but functions deleted in earlier passes stay deleted
      // and their entries are still removed below.
      if (!skipUsedFunction(*op, several))
        break;
      continue;
    }
    DeleteFunction(op);
    // Entries are marked and not erased inside the loop, because erasing index 0 would shift the
    // others and a chosen index 2 would then mean another function.
    OpList[size_t(index)].ID = kDeleted;
  }
  std::erase_if(OpList, [](const ListEntry& entry) { return entry.ID == kDeleted; });
  // The old indices no longer fit the shortened list; with nothing selected, Edit and Fields go
  // off.
  Selected.clear();
  DeleteEnabled = !OpList.empty();
  LBOpsSelChanged();
}
