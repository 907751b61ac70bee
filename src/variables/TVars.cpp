/*
 * Implements a list of variable pointers and the free functions that search it and pick unused IDs
 * and names. Ownership is not stored: ownsVariables compares the list's address with that of the
 * label's own list, and creation, deletion and the Client methods branch on the answer. The Client
 * methods first test for references, then go through the plain methods or hand the variables to
 * the label. A list without label acts as its own owner when it creates or deletes.
 */
#include "variables/TVars.h"

#include "core/DelimitedField.h"
#include "label/TLabel.h"
#include "variables/SilentReport.h"
#include "variables/TPromptVar.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const char* const kKindBaseWords[] = {"Var", "Counter", "Prompt", "Date", "Time"};

// "name=value": the fields before and after the first '=' outside double quotes, up to the next;
// quotes go, a doubled quote stands for one, and a lone CR ends a field as '=' does.
void splitAssignment(const QString& line, QString& name, QString& value) {
  name = GetDelimitedField(line, 1, QChar(u'"'), QChar(u'='));
  value = GetDelimitedField(line, 2, QChar(u'"'), QChar(u'='));
}

}  // namespace

bool SameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

int TVars::Get_Count() const {
  return static_cast<int>(std::count_if(Items.begin(), Items.end(), [](const TVar* var) { return !var->bDisabled; }));
}

// Disabled variables don't use up a position: with A, a disabled B and C, index 2 gives C.
TVar* TVars::Item(int index) const {
  int position = 0;
  for (TVar* var : Items) {
    if (var->bDisabled)
      continue;
    if (++position >= index)
      return var;
  }
  return nullptr;
}

TVar* TVars::FindByName(const QByteArray& name) const { return FindVar(*this, name, -1); }

TVar* TVars::FindByID(int id) const { return FindVar(*this, id); }

bool TVars::ownsVariables() const { return Label && &Label->GetVariables() == this; }

// Both Create methods end here, so the shared defaults and the numbering are set in one place.
TVar* TVars::appendNew(TVar* var, const QByteArray& name) {
  var->LongName = name;
  var->Length = 10;
  var->Lifetime = -1;
  if (Label) {
    // The ID comes from the label's list, which owns the variable; another list only refers to it.
    TVars& owner = Label->GetVariables();
    // The search starts above 0, so the first variable of an empty list gets ID 1 and prompt order
    // 1001. The ID must be set before AddFront, or the list would hold a variable that lookups by
    // ID miss.
    var->ID = NewVarID(owner, 0);
    var->PromptOrder = var->ID + 1000;
    owner.AddFront(var);
    // When this list is the owner, the variable is already in it, and a second AddFront would
    // enter it twice.
    if (!ownsVariables())
      AddFront(var);
    Label->UpdateBars();
  } else {
    var->ID = NewVarID(*this, 0);
    var->PromptOrder = var->ID + 1000;
    AddFront(var);
  }
  return var;
}

TVar* TVars::Create(const QByteArray& name) {
  auto* var = new TVar(Label);
  var->InputType = InputFunctionOutput;
  return appendNew(var, name);
}

TVar* TVars::CreatePrompted(const QByteArray& name) {
  auto* var = new TPromptVar(Label);
  var->InputType = InputPrompted;
  var->DefaultType = 0;
  return appendNew(var, name);
}

bool TVars::Detach(const TVar& var) {
  auto found = std::find_if(Items.begin(), Items.end(), [&](const TVar* item) { return *item == var; });
  if (found == Items.end())
    return false;
  Items.erase(found);
  return true;
}

bool TVars::RemoveVar(int id) {
  TVar* var = FindByID(id);
  return var && Detach(*var);
}

bool TVars::DeleteVar(int id) {
  if (id > kMaxDeletableID)
    return false;
  TVar* var = FindByID(id);
  if (!var)
    return false;
  // Detaching comes first because it compares against var, which must still be alive, and so that
  // the list never holds a pointer to a destroyed variable.
  Detach(*var);
  // Only the owning list destroys; a list without label owns what it holds.
  if (ownsVariables() || !Label)
    delete var;
  if (Label)
    Label->UpdateBars();
  return true;
}

// Drops the pointers only; no variable is destroyed, even in the list that owns them.
bool TVars::FlushList() {
  Items.clear();
  return true;
}

// Lists other than the label's own never refuse, since dropping an entry there leaves the variable
// in existence.
bool TVars::refusedAsReferenced(const TVar& var) const {
  if (!ownsVariables() || !var.IsReferenced())
    return false;
  ReportSilently(VarStillReferenced);
  return true;
}

bool TVars::ClientRemoveVar(int id) {
  TVar* var = FindByID(id);
  if (!var || refusedAsReferenced(*var))
    return false;
  Detach(*var);
  // Once detached, the variable is in no owning list, so it is handed to the label to keep it
  // alive.
  if (ownsVariables())
    Label->KeepLooseVariable(var);
  return true;
}

bool TVars::ClientDeleteVar(int id) {
  if (id > kMaxDeletableID)
    return false;
  TVar* var = FindByID(id);
  // The conditions run left to right: an unknown ID or a referenced variable stops before anything
  // changes. A list that merely refers to the label's variables only detaches.
  const bool deleted = var && !refusedAsReferenced(*var) && ((ownsVariables() || !Label) ? DeleteVar(id) : Detach(*var));
  // DeleteVar updates the bars itself on success, so this covers the refused and unknown IDs.
  if (Label && !deleted)
    Label->UpdateBars();
  return deleted;
}

bool TVars::ClientFlushList() {
  // Every variable is tested before the first is touched, so one referenced variable leaves the
  // whole list as it was.
  if (std::any_of(Items.begin(), Items.end(), [this](const TVar* var) { return refusedAsReferenced(*var); }))
    return false;
  if (ownsVariables()) {
    for (TVar* var : Items)
      Label->KeepLooseVariable(var);
  }
  return FlushList();
}

// Lines take effect one by one and nothing is rolled back: if the third line fails, the values set
// by the first two stay.
int TVars::SetValues(const TVoraContents& text) {
  const QString all = text.GetWide();
  const bool wide = text.IsWide();
  for (const QString& line : all.split(QStringLiteral("\r\n"))) {
    // Text that ends in CR LF yields an empty last piece, which must not count as an unknown name.
    if (line.isEmpty())
      continue;
    QString name;
    QString value;
    splitAssignment(line, name, value);
    TVar* var = FindByName(TVoraContents(name).GetNarrow());
    if (!var) {
      ReportSilently(VarUnknownName);
      return VarUnknownName;
    }
    // The value keeps the width of the incoming text: narrow input was widened only for splitting
    // and is narrowed again here.
    const TVoraContents contents = wide ? TVoraContents(value) : TVoraContents(TVoraContents(value).GetNarrow());
    if (const int result = var->SetValue(contents))
      return result;
  }
  return 0;
}

TVar* TVars::CreateGlobal(const QByteArray&, const TVoraContents&, int, int, int) { return nullptr; }

TVar* FindVar(const TVars& list, int id) {
  for (TVar* var : list) {
    if (var->ID == id)
      return var;
  }
  return nullptr;
}

TVar* FindVar(const TVars& list, const QByteArray& name, int exceptID) {
  for (TVar* var : list) {
    if ((exceptID == -1 || var->ID != exceptID) && SameName(var->LongName, name))
      return var;
  }
  return nullptr;
}

TVar* FindVarShort(const TVars& list, const QByteArray& name, int exceptID) {
  for (TVar* var : list) {
    if ((exceptID == -1 || var->ID != exceptID) && SameName(var->Name, name))
      return var;
  }
  return nullptr;
}

int NewVarID(const TVars& list, int after) { return NewVarID(list, TVars(), after); }

int NewVarID(const TVars& list1, const TVars& list2, int after) {
  // Of n variables' ids one of after + 1 .. after + n + 1 is free: the ids taken among those are
  // marked in one pass, instead of a search of the lists for every candidate (every variable made
  // for a label asks, which made loading a large label cubic).
  const int64_t count = list1.GetItemsInContainer() + list2.GetItemsInContainer();
  // With IDs 1, 2 and 4 and after = 0, count is 3 and the slots stand for 1 to 4. Slots 0, 1 and 3
  // are marked, so slot 2 is free and the result is 3.
  std::vector<bool> taken(static_cast<size_t>(count + 1));
  for (const TVars* list : {&list1, &list2}) {
    for (const TVar* var : *list) {
      // Computed in 64 bits so that an extreme ID cannot overflow the subtraction.
      const int64_t offset = int64_t{var->ID} - after - 1;
      if (offset >= 0 && offset <= count)
        taken[static_cast<size_t>(offset)] = true;
    }
  }
  // There is one slot more than there are variables, so a free one is always found. A variable
  // present in both lists just marks its slot twice.
  const auto free = std::find(taken.begin(), taken.end(), false);
  return after + 1 + static_cast<int>(free - taken.begin());
}

QByteArray NewVarName(const TVars& list, const QByteArray& base) {
  return FindVar(list, base, -1) ? NewNumberedVarName(list, base) : base;
}

QByteArray NewNumberedVarName(const TVars& list, const QByteArray& base) {
  // Ends because the list is finite: n variables can block at most n of the candidates.
  for (int n = 1;; ++n) {
    const QByteArray name = base + QByteArray::number(n);
    if (!FindVar(list, name, -1))
      return name;
  }
}

QByteArray NewVarName(const TVars& list, int kind) {
  // A kind outside 1 to 4 falls back to entry 0, which also keeps the index inside the array.
  return NewNumberedVarName(list, kind >= 1 && kind <= 4 ? kKindBaseWords[kind] : kKindBaseWords[0]);
}
