// The GS1-128 wizard's element list: adding, editing, deleting and moving rows, and the sample.
// The list 401 and the record's rows are kept in the same order, so that a list position is a row.
#include "functions/TEanWizardModel.h"

#include "core/ErrorHandler.h"
#include "functions/TAppID.h"
#include "variables/TPromptVar.h"

#include <algorithm>

namespace {

// The group a row's identifier belongs to; none for an ordinary or missing identifier.
const TAppID* GroupOf(const TAppIDData& row) {
  // The result serves only as an identity to compare with other rows: two rows belong to the same
  // group when they yield the same pointer.
  const TAppID* app = row.GetAppID();
  return app && app->IsGroupMember ? app->Parent : nullptr;
}

}  // namespace

// A selection outside the rows, such as -1 after a delete, clears CurrentRow and disables Edit and
// Delete.
void TEanWizardModel::LBAppIDsSelChange() {
  if (GetCurrentPage() != ElementsPage)
    return;
  const int index = selectedRow();
  const bool selected = index >= 0 && index < Data->GetRowCount();
  // During an edit CurrentRow points at the copy in OwnedRow, so a selection change must not turn
  // it back to the record's row.
  if (!bAdding && !bEditing)
    CurrentRow = selected ? Data->Row(index) : nullptr;
  View.EditEnabled = View.DeleteEnabled = selected;
}

void TEanWizardModel::AddClicked() {
  if (GetCurrentPage() != ElementsPage || bAdding || bEditing || Data->IsFull())
    return;
  startAdding();
  SetupControls();
  NextClicked();
  LBAppIDListSelChange();
}

void TEanWizardModel::EditClicked() {
  const int index = selectedRow();
  if (GetCurrentPage() != ElementsPage || bAdding || bEditing || index < 0 || index >= Data->GetRowCount())
    return;
  bEditing = true;
  // The pages work on this copy, so the record's own row keeps its old values while the edit runs.
  OwnedRow = std::make_unique<TAppIDData>(Label, Data->Variables, false);
  *OwnedRow = *Data->Row(index);
  CurrentRow = OwnedRow.get();
  SetupControls();
  NextClicked();
}

void TEanWizardModel::DeleteClicked() {
  const int index = selectedRow();
  if (GetCurrentPage() != ElementsPage || bAdding || bEditing || index < 0 || index >= Data->GetRowCount())
    return;
  long answer = 0;
  ErrorHandler(kDeleteQuestion, Owner, &answer);
  if (answer != kDeleteAnswer)
    return;
  // CurrentRow may point at a row that is about to go, so it is cleared first; LBAppIDsSelChange
  // sets it again from the selection.
  CurrentRow = nullptr;
  // Read before the row goes, because afterwards index names a different row. The loop below runs
  // from the last row down, so a removal never shifts a row still to be visited: with a group at
  // 1, 2 and 3 and row 2 selected, row 2 goes first, then the remaining two at 2 and 1.
  const TAppID* group = GroupOf(*Data->Row(index));
  deleteRowAt(index);
  // A group is deleted whole.
  for (int i = Data->GetRowCount() - 1; group && i >= 0; --i)
    if (GroupOf(*Data->Row(i)) == group)
      deleteRowAt(i);
  Controls.Elements.Selection = -1;
  LBAppIDsSelChange();
  UpdateSample();
  ChangeProperty();
}

// Strings and ItemDatas lose the same position as the record, which keeps a list position equal to
// a row. The index must be valid, as nothing is checked here.
void TEanWizardModel::deleteRowAt(int index) {
  Data->TakeRow(index);
  Controls.Elements.Strings.erase(Controls.Elements.Strings.begin() + index);
  Controls.Elements.ItemDatas.erase(Controls.Elements.ItemDatas.begin() + index);
}

void TEanWizardModel::UpClicked() { moveRows(-1); }

void TEanWizardModel::DownClicked() { moveRows(+1); }

void TEanWizardModel::moveRows(int direction) {
  const int index = selectedRow();
  const int count = Data->GetRowCount();
  if (GetCurrentPage() != ElementsPage || bAdding || bEditing || index < 0 || index >= count)
    return;
  if ((direction < 0 && index == 0) || (direction > 0 && index == count - 1))
    return;
  const TAppID* group = GroupOf(*Data->Row(index));
  if (!group) {
    int destination = index;
    if (moveRow(index, direction, nullptr, destination))
      Controls.Elements.Selection = destination;
  } else {
    // The members move one at a time, the one in front first, so that the group passes as a block.
    std::vector<const TAppIDData*> members;
    // Pointers are collected instead of positions, since each move changes the positions; IndexOf
    // finds the member again.
    for (const auto& row : Data->Rows)
      if (GroupOf(*row) == group)
        members.push_back(row.get());
    // Moving down, the last member is in front. With A1, A2, X, first A2 passes X, then A1 does,
    // giving X, A1, A2.
    if (direction > 0)
      std::reverse(members.begin(), members.end());
    bool moved = false;
    for (const TAppIDData* member : members) {
      int destination = 0;
      if (!moveRow(Data->IndexOf(member), direction, group, destination))
        break;
      moved = true;
    }
    if (moved)
      Controls.Elements.Selection = index + direction;
  }
  UpdateSample();
}

// Returns false and leaves the order and destination untouched at the list's end or when either
// row has no identifier.
bool TEanWizardModel::moveRow(int index, int direction, const TAppID* ownGroup, int& destination) {
  const int count = Data->GetRowCount();
  const int neighbour = index + direction;
  if (neighbour < 0 || neighbour >= count || !Data->Row(index)->GetAppID() || !Data->Row(neighbour)->GetAppID())
    return false;
  destination = neighbour;
  // A row does not stop inside another group: it goes past all of it.
  const TAppID* passed = GroupOf(*Data->Row(neighbour));
  // Moving up from row 3 with another group at 1 and 2, destination starts at 2 and goes on to 1.
  if (passed && passed != ownGroup) {
    while (destination + direction >= 0 && destination + direction < count &&
           GroupOf(*Data->Row(destination + direction)) == passed)
      destination += direction;
  }
  moveRowTo(index, destination);
  return true;
}

// Position to counts in the list without the moved entry: moving A from 0 to 2 in A, B, C leaves
// B, C and then gives B, C, A.
void TEanWizardModel::moveRowTo(int from, int to) {
  Data->InsertRow(to, Data->TakeRow(from));
  TComboBoxData& list = Controls.Elements;
  const QString text = list.Strings[size_t(from)];
  const std::int32_t item = list.ItemDatas[size_t(from)];
  list.Strings.erase(list.Strings.begin() + from);
  list.ItemDatas.erase(list.ItemDatas.begin() + from);
  list.Strings.insert(list.Strings.begin() + to, text);
  list.ItemDatas.insert(list.ItemDatas.begin() + to, item);
}

void TEanWizardModel::UpdateSample() {
  Data->SampleData.clear();
  QByteArray text;
  const TAppID* previous = nullptr;
  for (const auto& row : Data->Rows) {
    const TAppID* app = row->GetAppID();
    // The sample ends at the first incomplete row; later rows are left out even if they are
    // complete.
    if (!app || !row->Var)
      break;
    // Neighbouring members of one group form a single element, so only the first of them writes
    // separators and an identifier.
    const bool continuesGroup = app->IsGroupMember && previous && previous->IsGroupMember &&
                                previous->Parent == app->Parent;
    if (!continuesGroup) {
      if (Data->LeftSeparator)
        text += Data->LeftSeparator;
      text += app->AppID;
      if (app->UseMultiplier)
        text += QByteArray::number(row->Multiplier);
      if (Data->RightSeparator)
        text += Data->RightSeparator;
    }
    // A row without a fixed value is shown by filler of its data length: six numeric places become
    // 999999.
    const QByteArray data = row->Var->DefaultType == TPromptVar::kFixedDefault
                                ? row->Var->DefaultValue.GetNarrow()
                                : QByteArray(row->DataLength(), (app->Attributes & TAppID::kNumeric) ? '9' : 'A');
    text += data;
    Data->SampleData += data;
    previous = app;
  }
  Data->SampleText = text;
  Controls.Sample = TVoraContents(text).GetWide();
  UpdateSValue();
}
