/*
 * Runs the database wizard for a label and turns its answers into the lookup function, its
 * variables and its texts. NewWizClicked leads: the label's first lookup, or a new one, fills a
 * TDBWizData, the wizard works on that record, planFields settles matches and IDs, and the later
 * steps write them to the label. The plans run parallel to data.Fields by index, so that list must
 * not change between planFields and rebuildFields. The function gets its name before its
 * variables, which carry it as a prefix, and the statement is created once the fields are rebuilt.
 */
#include "dialogs/TDBSelDialog.h"

#include "core/ErrorHandler.h"
#include "database/TDBWizData.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "outside/database/DatabaseBackend.h"
#include "platform/CodePages.h"
#include "text/TText.h"
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TTimePicture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QDir>

#include <algorithm>

namespace {

// One runner shared by all dialogs. While it is empty it tests false, and NewWizClicked leaves as
// after a cancel.
TDBWizardRun wizardRun;

constexpr int kMaxDecodedName = 255;
constexpr int kMaxFunctionPart = 99;
constexpr int kDateFormat = 6, kTimeFormat = 7;
constexpr int kLongFieldLength = 256;

// The label's text form of a field name the session delivers as UTF-8.
QByteArray Decoded(const QByteArray& utf8) { return CodePages::toNarrow(QString::fromUtf8(utf8)).left(kMaxDecodedName); }

// The cast relies on IsLookup being true for TSeekOperator objects alone; a new kind of lookup
// with another class would break it.
TSeekOperator* FirstLookup(const TOperators& list) {
  for (TOperator* op : list)
    if (op->IsLookup())
      return static_cast<TSeekOperator*>(op);
  return nullptr;
}

// The index of the first entry of the list with the field's name that is not used up, or -1.
int FindUnused(const TFieldArray& list, const std::vector<bool>& used, const TVoraField& field) {
  // Skipping used entries pairs equal fields in order: with two equal entries in the list, the
  // first search gets index 0 and the second index 1, so no old variable is claimed twice.
  for (int i = 0; i < list.Get_Count(); ++i)
    if (!used[size_t(i)] && list[i] == field)
      return i;
  return -1;
}

// Whether the folder holds a file of that name, found under any letter case as the text source does.
bool HasFile(const QString& folder, const QString& name) {
  const QStringList files = QDir(folder).entryList(QDir::Files);
  return std::any_of(files.begin(), files.end(),
                     [&name](const QString& file) { return file.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace

// What the run does with one field of the wizard: the old entry it matches (-1: none), whether
// that entry's variable is reused, and the ID of a variable made for it (-1: none).
struct TDBSelDialog::FieldPlan {
  // A selected field ends with either Reuse or a NewID; an unselected one keeps both defaults, and
  // rebuildFields then leaves it without a variable.
  int OldIndex = -1;
  bool Reuse = false;
  int NewID = -1;
};

void TDBSelDialog::SetWizard(TDBWizardRun run) { wizardRun = std::move(run); }

TDBSelDialog::TDBSelDialog(HWND parent, TLabel* label, TOperator* op) : Label(label), Parent(parent), Operator(op) {}

TDBSelDialog::~TDBSelDialog() = default;

// The flag and the parent hold for one NewWizClicked call: the flag turns off the wizard's texts
// page, and the parent goes before the list window and the label's window. Both are cleared so
// that a later run from the list does not inherit them. The outcome is left in ObjectDialogResult,
// 0 or the lookup's ID.
void TDBSelDialog::DefineDatabase(HWND wizardParent) {
  bDefineDatabase = true;
  WizardParent = wizardParent;
  NewWizClicked();
  bDefineDatabase = false;
  WizardParent = 0;
}

int TDBSelDialog::EditOp(TOperator** /*op*/, bool, int /*page*/) { return kEditCancelled; }

// --- The wizard path --------------------------------------------------------------------------

void TDBSelDialog::fillWizardData(TSeekOperator& lookup, TDBWizData& data, bool existed) const {
  data.Database = *lookup.Database;
  data.TableName = lookup.TableName;
  data.DatabasePath = lookup.Database->GetDatabasePath(lookup.TableName);
  data.FieldDefs = lookup.FieldDefs;
  data.bSelectedRecords = lookup.SeekType == TSeekOperator::SeekSelected;
  // The lookup's two flags become two exclusive choices: with BasedOnQuantity and
  // bEnteredForEachRecord both set, this one is false and the next true. NewWizClicked joins them
  // again after the wizard.
  data.bQuantityFromField = lookup.BasedOnQuantity && !lookup.bEnteredForEachRecord;
  data.bQuantityEachRecord = lookup.bEnteredForEachRecord;
  // Fields starts empty for the wizard's answer, while OldFields receives the present fields with
  // their Variable pointers, which planFields and rebuildFields match against.
  data.Fields.Flush();
  for (const TVoraField& field : lookup.Fields) {
    if (data.OldFields.Get_Count() >= TDBWizData::kMaxFields)
      break;
    data.OldFields.Add(field);
    if (lookup.BasedOnQuantity && field.Variable && field.Variable->bVarQuantity)
      data.QuantityFieldName = field.name;
  }
  data.bExisting = existed;
  data.bNoTextsPage = existed || bDefineDatabase;
}

void TDBSelDialog::NewWizClicked() {
  TOperators& functions = Label->GetOperators();
  TSeekOperator* lookup = FirstLookup(functions);
  const bool existed = lookup != nullptr;
  // Owns a new lookup until functions.Add takes it over, so the early returns for a cancel or a
  // refused plan delete it. An existing lookup belongs to the label and is never held here.
  std::unique_ptr<TSeekOperator> created;
  if (existed) {
    lookup->Close();
  } else {
    created = std::make_unique<TSeekOperator>(Label, NewOpID(functions));
    lookup = created.get();
  }
  TDBWizData data(Label);
  fillWizardData(*lookup, data, existed);
  const HWND parent = WizardParent ? WizardParent : bWindowShown ? Window : Label->GetParent();
  if (!wizardRun || wizardRun(parent, data, Operator) != kFinished) {
    SetResultForObjectDialog(0);
    return;
  }
  std::vector<FieldPlan> plans;
  int quantityID = -1;
  if (!planFields(data, plans, quantityID)) {
    SetResultForObjectDialog(0);
    ErrorHandler(kNoVariable, owner());
    return;
  }
  SetResultForObjectDialog(lookup->ID);
  takeDatabase(*lookup, data);
  nameFunction(*lookup, data.TableName, existed);
  lookup->nFields = data.Fields.Get_Count();
  lookup->FieldDefs = data.FieldDefs;
  if (data.bSelectedRecords) {
    lookup->SeekType = TSeekOperator::SeekSelected;
    lookup->Lifetime = lookup->BasedOnQuantity ? -2 : std::max(Label->GetDefaultQuantity(), 1);
  } else {
    lookup->SeekType = TSeekOperator::SeekNext;
    lookup->Lifetime = 1;
  }
  lookup->BasedOnQuantity = data.bQuantityFromField || data.bQuantityEachRecord;
  lookup->bEnteredForEachRecord = data.bQuantityEachRecord;
  rebuildFields(*lookup, data, plans);
  updateQuantityVariable(*lookup, data, quantityID);
  lookup->CreateSQLStatement();
  // An existing lookup was taken out of the list by nameFunction and goes back in here. For a new
  // one the ownership passes to the list; lookup still points to the same object for the steps
  // below.
  functions.Add(created ? created.release() : lookup);
  if (data.bPlaceTexts)
    placeTexts(*lookup);
  Label->UpdateUnknownValues(lookup, true, true);
  if (bWindowShown)
    showNewFunction(*lookup);
}

bool TDBSelDialog::planFields(const TDBWizData& data, std::vector<FieldPlan>& plans, int& quantityID) const {
  const TVars& variables = Label->GetVariables();
  std::vector<bool> used(size_t(data.OldFields.Get_Count()), false);
  int lastID = 0;
  bool possible = true;
  const auto newID = [&] {
    // Planned variables are not in the label's list yet, so the list alone cannot show their IDs
    // as taken; lastID carries the latest one into the next search.
    lastID = NewVarID(variables, lastID);
    // Once false this stays false. The loop still runs to its end, but the caller then drops all
    // plans.
    possible = possible && lastID <= TVars::kMaxDeletableID;
    return lastID;
  };
  for (const TVoraField& field : data.Fields) {
    FieldPlan plan;
    plan.OldIndex = FindUnused(data.OldFields, used, field);
    const TVoraField* old = plan.OldIndex >= 0 ? &data.OldFields[plan.OldIndex] : nullptr;
    if (old)
      used[size_t(plan.OldIndex)] = true;
    if (field.bSelected) {
      // An old variable is kept when its field was selected before and still is. A field selected
      // for the first time, or one with no old entry, gets a new ID instead.
      plan.Reuse = old && old->bSelected && old->Variable;
      if (!plan.Reuse)
        plan.NewID = newID();
    }
    plans.push_back(plan);
  }
  // With "!Quantity" already on the label quantityID stays -1, which tells updateQuantityVariable
  // to create none.
  if (data.bQuantityEachRecord && !FindVar(variables, TSeekOperator::kQuantityVariable, -1))
    quantityID = newID();
  return possible;
}

void TDBSelDialog::takeDatabase(TSeekOperator& lookup, const TDBWizData& data) const {
  TVoraDatabase& database = *lookup.Database;
  const QByteArray oldAlias = database.Alias;
  database.SelectFlag = data.Database.SelectFlag;
  database.SetQDDSConnection(data.Database.GetQDDSConnection());
  database.DriverType = data.Database.DriverType;
  if (database.DriverType != "TEXT") {
    database.FileMask = data.Database.FileMask;
  } else {
    // A comma-separated table in the old folder keeps its own mask.
    const bool csv = !oldAlias.isEmpty() && HasFile(CodePages::toWide(oldAlias), CodePages::toWide(data.TableName) + ".csv");
    // For the text driver the alias serves as a folder path. With the table "Items" and a file
    // ITEMS.CSV in the former folder the mask becomes "*.csv"; without that file, or with an empty
    // former alias, the wizard's mask is taken.
    database.FileMask = csv ? QByteArray("*.csv") : data.Database.FileMask;
  }
  database.Alias = data.Database.Alias;
  database.bDelimited = data.Database.bDelimited;
  database.Delimiter = data.Database.Delimiter;
  database.Separator = data.Database.Separator;
  lookup.TableName = data.TableName;
}

void TDBSelDialog::nameFunction(TSeekOperator& lookup, const QByteArray& table, bool existed) const {
  TOperators& functions = Label->GetOperators();
  const QByteArray base = table.left(kFunctionNameLength);
  // From here until NewWizClicked adds it again the function is in no list of the label, so no
  // step in between may return early, or the label would lose it.
  if (existed)
    functions.Detach(&lookup);
  lookup.Name = base;
  // The number follows the base, not the last try: if "Items" is taken, "Items1" and then "Items2"
  // are tried. Passing the ID lets the search leave out the lookup itself.
  for (int n = 1; FindOp(functions, lookup.Name, lookup.ID); ++n)
    lookup.Name = base + QByteArray::number(n);
}

void TDBSelDialog::nameVariable(TVar& var, const TSeekOperator& lookup, const QByteArray& fieldName) const {
  const QByteArray decoded = Decoded(fieldName);
  if (!lookup.Name.isEmpty()) {
    // The function "Items" and the field "Price" give "Items.Price"; a function name over 99 bytes
    // is cut for the prefix.
    var.LongName = lookup.Name.left(kMaxFunctionPart) + '.' + decoded;
    var.DBFunctionName = var.LongName;
  } else {
    var.LongName = decoded;
  }
  // A taken name is replaced by the bare field name with a number: if "Items.Price" exists,
  // "Price2" is next, then "Price3". DBFunctionName keeps the prefixed form.
  for (int n = 2; FindVar(Label->GetVariables(), var.LongName, -1); ++n)
    var.LongName = decoded + QByteArray::number(n);
}

void TDBSelDialog::setupVariable(TVar& var, const TDBWizData& data, const TVoraField& field) const {
  var.InputType = InputDatabaseField;
  var.Length = field.Length;
  var.Lifetime = -1;
  if (field.Type == FieldDate || field.Type == FieldTime) {
    const bool date = field.Type == FieldDate;
    var.FormatID = date ? kDateFormat : kTimeFormat;
    var.Format = Label->FindFormat(var.FormatID);
    std::unique_ptr<TPicture> input, output;
    if (date) {
      input = std::make_unique<TDatePicture>();
      output = std::make_unique<TDatePicture>();
    } else {
      input = std::make_unique<TTimePicture>();
      output = std::make_unique<TTimePicture>();
    }
    // Just the input picture gets its text here; the output picture keeps what its constructor
    // set.
    input->Picture = date ? QStringLiteral("MM/DD/YY") : QStringLiteral("HH:mm:ss");
    var.InputPicture = std::move(input);
    var.OutputPicture = std::move(output);
  } else if (field.Type == FieldLongText || field.Type == FieldBinary) {
    // Replaces the field's own length set above.
    var.Length = kLongFieldLength;
  }
  // This can only set the mark. On a reused variable an outdated mark is cleared by rebuildFields
  // before it calls here.
  if (data.bQuantityFromField && field.name == data.QuantityFieldName)
    var.bVarQuantity = true;
}

void TDBSelDialog::rebuildFields(TSeekOperator& lookup, TDBWizData& data, const std::vector<FieldPlan>& plans) {
  TVars& variables = Label->GetVariables();
  std::vector<bool> handled(size_t(data.OldFields.Get_Count()), false);
  lookup.Fields.Flush();
  for (int i = 0; i < data.Fields.Get_Count(); ++i) {
    TVoraField field = data.Fields[i];
    const FieldPlan& plan = plans[size_t(i)];
    TVoraField* old = plan.OldIndex >= 0 ? &data.OldFields[plan.OldIndex] : nullptr;
    if (old)
      handled[size_t(plan.OldIndex)] = true;
    if (field.bSelected) {
      TVar* var = nullptr;
      if (plan.Reuse) {
        var = old->Variable;
        // The variable is renamed outside the list. Were it still inside, nameVariable would find
        // its old name "Items.Price", take it for a duplicate and turn it into "Price2".
        variables.Detach(*var);
        if (field.name != data.QuantityFieldName || !data.bQuantityFromField)
          var->bVarQuantity = false;
      } else {
        var = new TVar(Label, plan.NewID);
      }
      field.Variable = var;
      field.VarID = var->ID;
      nameVariable(*var, lookup, field.name);
      setupVariable(*var, data, field);
      variables.Add(var);
      // A reused variable is already among the lookup's outputs, so just a new one is added.
      if (!plan.Reuse)
        lookup.AddOutputVar(var);
    } else {
      field.Variable = nullptr;
      field.VarID = -1;
      // The field is still in the table but no longer chosen, so its former variable goes, along
      // with the objects that show it.
      if (old && old->bSelected && old->Variable)
        deleteVariable(lookup, old->Variable);
    }
    lookup.Fields.Add(field);
  }
  // Fields that vanished from the table take their variables with them.
  for (int i = 0; i < data.OldFields.Get_Count(); ++i) {
    const TVoraField& old = data.OldFields[i];
    if (!handled[size_t(i)] && old.bSelected && old.Variable)
      deleteVariable(lookup, old.Variable);
  }
}

void TDBSelDialog::deleteVariable(TSeekOperator& lookup, TVar* var) {
  const int id = var->ID;
  const auto bound = [this, id] {
    for (TObject* object : Label->GetObjects())
      if (object->ShowsVariable(id))
        return object;
    return static_cast<TObject*>(nullptr);
  };
  // Detaching changes the list that bound walks through, so the search starts afresh after each
  // object. The loop ends because every pass takes one showing object off the label.
  for (TObject* object = bound(); object; object = bound())
    Label->DetachObject(object, true);
  // Both lists must let go of the variable before it is deleted, or they would keep a dangling
  // pointer.
  lookup.OutputVars.Detach(*var);
  Label->GetVariables().Detach(*var);
  delete var;
}

void TDBSelDialog::updateQuantityVariable(TSeekOperator& lookup, const TDBWizData& data, int quantityID) {
  TVars& variables = Label->GetVariables();
  if (data.bQuantityEachRecord) {
    if (quantityID >= 0) {
      auto* var = new TVar(Label, quantityID);
      var->LongName = TSeekOperator::kQuantityVariable;
      var->InputType = InputDatabaseField;
      var->Length = 10;
      var->Lifetime = -1;
      var->bVarQuantity = true;
      var->bInternal = true;
      variables.Add(var);
      lookup.AddOutputVar(var);
    }
    // The mark is taken from the variables of the whole label, not just this lookup's, so that
    // none but "!Quantity" can carry it.
    if (lookup.BasedOnQuantity)
      for (TVar* var : variables)
        if (var->LongName != TSeekOperator::kQuantityVariable)
          var->bVarQuantity = false;
    return;
  }
  for (TVar* var : variables) {
    if (var->LongName != TSeekOperator::kQuantityVariable)
      continue;
    // Another function's output stays.
    if (!var->IsOutputOfAnotherOperator(&lookup)) {
      lookup.OutputVars.Detach(*var);
      variables.Detach(*var);
      delete var;
    }
    // The loop must stop here, as the list it walks through may just have lost the current entry.
    break;
  }
}

void TDBSelDialog::placeTexts(TSeekOperator& lookup) {
  // Recorded before Unselect, while the selection to be noted still exists.
  Label->RecordChange(LabelUndoRing::kNoteSelection);
  Label->Unselect();
  // Uses the same condition as the loop below, so the column count worked out from it fits the
  // texts really placed.
  const int placed = static_cast<int>(std::count_if(lookup.Fields.begin(), lookup.Fields.end(),
                                                    [](const TVoraField& field) { return field.bSelected && field.Variable; }));
  int32_t x = kTextStart, y = kTextStart, widest = 0;
  // The widest a text may be for every column to stay on the label, known once the first text has its
  // height.
  int32_t fitted = -1;
  for (const TVoraField& field : lookup.Fields) {
    if (!field.bSelected || !field.Variable)
      continue;
    Label->IncObjectCount();
    auto* text = new TText(Label, Label->GetObjectCount(), x, y);
    text->AssignNewName(Decoded(field.name), false);
    text->RotateFlag = TObject::kFreeAngle;
    text->SetUnits();
    text->LoadDefaults();
    text->GetLimits();
    TVoraContents value;
    field.Variable->GetUnknownValue(value, false, false);
    text->SetCurrentValue(value, -1, -1);
    text->LinkVariable(field.Variable);
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    if (fitted < 0)
      fitted = sampleWidthOnLabel(text->H(), placed);
    fitText(*text, fitted);
    text->SelState = TObject::Selected;
    Label->AttachObject(text);
    Label->RecordChange(LabelUndoRing::kChangeAdded, *text);
    widest = std::max(widest, text->W());
    // The step uses the height after fitting. If the column is full and its widest text is 1000,
    // the next column starts 1200 further right, and the widest is counted anew.
    if (stepDown(y, text->H())) {
      x += int32_t(widest * 1.2);
      widest = 0;
    }
  }
}

bool TDBSelDialog::stepDown(int32_t& y, int32_t height) const {
  y += int32_t(height * 1.1);
  // Assumes that the next text is as high as this one. With a label height of 3000 and texts of
  // 1000, y goes from 500 to 1600, which still fits; the next step gives 2700, which does not, so
  // y returns to 500.
  if (height + y <= Label->GetHeight())
    return false;
  y = kTextStart;
  return true;
}

int32_t TDBSelDialog::sampleWidthOnLabel(int32_t height, int count) const {
  // The texts of one column, as the placing steps down and starts a new column.
  int rows = 0;
  for (int32_t y = kTextStart; rows < count;) {
    ++rows;
    if (stepDown(y, height))
      break;
  }
  // Rounds up: 5 texts in rows of 2 need 3 columns. On a label 4400 wide that leaves 3400 / 3.4,
  // so about 1000 for each text: the columns start at 500, 1700 and 2900, and the last ends at
  // 3900, 500 from the edge. The max keeps a count of 0 from dividing by zero.
  const int columns = (count + rows - 1) / std::max(rows, 1);
  // Columns stand 1.2 widths apart, with the margin of the first on the label's right too.
  return int32_t((Label->GetWidth() - 2 * kTextStart) / (1 + 1.2 * (columns - 1)));
}

void TDBSelDialog::fitText(TText& text, int32_t width) {
  // A sample as wide as its field would reach past the label: the text takes a smaller size, a point
  // at least, so that the field's widest value stays on the label. A printer font's size steps may
  // keep a larger size; the fitting ends there.
  constexpr int kSmallestSize = 10;
  while (text.W() > width && text.PtSizeY > kSmallestSize) {
    const int before = text.PtSizeY;
    // Scales in proportion: size 120 at width 1000 with 500 allowed gives 60. The 64-bit product
    // cannot overflow, and a width below 1 counts as 1.
    const int smaller = int(int64_t{before} * std::max(width, 1) / text.W());
    // The upper bound of before - 1 makes every pass ask for a smaller size, even when the
    // division rounds to the same one. The loop condition keeps before above kSmallestSize, so the
    // bounds never cross.
    text.PtSizeY = std::clamp(smaller, kSmallestSize, before - 1);
    text.PtSizeX = 0;
    text.SetupSizes(false);
    text.Update();
    if (text.PtSizeY >= before)
      break;
  }
}
