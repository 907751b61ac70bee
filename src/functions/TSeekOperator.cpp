/*
 * Holds the settings of a database lookup: setting up, copying and pasting it, following changes
 * of its variables, and producing its statement. Conditions and fields point at label variables,
 * while the statement names them in its text, so a change of variable has to reach both.
 * CreateSQLStatement gathers the settings through sqlInputs and replaces SQL, whereas Set_SQL
 * stores a foreign text and marks it as custom. Pasting takes two calls, PrepareForPaste before
 * the variables are exchanged and AfterPaste once the new ones are in the input and output lists.
 */
#include "functions/TSeekOperator.h"

#include "core/DetailText.h"
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/ExportText.h"
#include "functions/LookupSql.h"
#include "core/RunLog.h"
#include "label/TLabel.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"

#include <algorithm>
#include <optional>

TSeekOperator::TSeekOperator(TLabel* label, int id)
    : TOperator(label, id), Database(std::make_unique<TVoraDatabase>(label)), Parameters(label) {
  Kind = OperatorLookup;
  Lifetime = 1;
}

// Only the base values come from the blank function; the lookup's own settings start at their
// defaults, with a new database description.
TSeekOperator::TSeekOperator(const TOperator& blank)
    : TOperator(blank), Database(std::make_unique<TVoraDatabase>(blank.Label)), Parameters(blank.Label) {
  Kind = OperatorLookup;
  Lifetime = 1;
}

TSeekOperator::~TSeekOperator() {
  // The cursor goes first, because a cursor is made on a plain pointer to its database.
  Cursor.reset();
  Database.reset();
}

void TSeekOperator::resetRunState() {
  bReopen = bNavigated = bAtFirst = bAtLast = bKeepOpen = false;
  bInProduction = bPositionMarked = bSelecting = bAfterSelection = false;
  nRecordsTaken = 0;
}

TSeekOperator& TSeekOperator::operator=(const TOperator& source) {
  if (&source == this)
    return *this;
  TOperator::operator=(source);
  // Set again after the base assignment, so that this stays a lookup whatever kind the source has.
  Kind = OperatorLookup;
  // The cursor must be gone before the next line destroys the description it was made on.
  Cursor.reset();
  Database = std::make_unique<TVoraDatabase>(Label);
  Parameters.Label = Label;
  nFields = 0;
  SeekType = SeekNext;
  Lifetime = 1;
  CustomSQL = false;
  SkipRecords = 0;
  bUseFilter = false;
  resetRunState();
  bFieldTypesUnknown = true;
  return *this;
}

int TSeekOperator::FindField(const QByteArray& name) const {
  for (int i = 0; i < Fields.Get_Count(); ++i) {
    if (Fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return i;
  }
  return -1;
}

void TSeekOperator::ChangeVar(TVar* old, TVar* now) {
  if (old == now)
    return;
  for (const auto& param : Parameters) {
    if (param->Variable == old)
      param->Variable = now;
  }
  // Marks follow the variable only when the names differ by more than letter case: a change from
  // Code to CODE leaves the statement alone. With no new variable the marks stay too.
  if (old && now && old->LongName.compare(now->LongName, Qt::CaseInsensitive) != 0)
    RenameParameter(old->LongName, now->LongName);
}

// Besides what the base function checks, a variable counts as used when a condition compares with
// it or a field feeds it.
bool TSeekOperator::RefersTo(const TVar& var) const {
  if (TOperator::RefersTo(var))
    return true;
  const bool inCondition = std::any_of(Parameters.begin(), Parameters.end(),
                                       [&var](const auto& param) { return param->Variable == &var; });
  bool inField = false;
  for (int i = 0; i < Fields.Get_Count() && !inField; ++i)
    inField = Fields[i].Variable == &var;
  return inCondition || inField;
}

void TSeekOperator::RenameParameter(const QByteArray& oldName, const QByteArray& newName) {
  const QByteArray from = ":" + oldName;
  const QByteArray to = ":" + newName;
  // The search goes on behind the inserted text. Renaming A to AB puts in :AB, which itself
  // contains :A, so starting again at the same place would never end.
  for (qsizetype at = SQL.indexOf(from); at >= 0; at = SQL.indexOf(from, at + to.size()))
    SQL.replace(at, from.size(), to);
}

// Names are noted beside the pointers, because after pasting the variables are other objects and
// only the names can lead to them.
void TSeekOperator::PrepareForPaste() {
  for (const auto& param : Parameters)
    param->VarName = param->Variable ? param->Variable->LongName : QByteArray();
  for (int i = 0; i < Fields.Get_Count(); ++i)
    Fields[i].VarName = Fields[i].Variable ? Fields[i].Variable->LongName : QByteArray();
  bPasting = true;
}

void TSeekOperator::AfterPaste() {
  if (!bPasting)
    return;
  // Conditions are looked up among the inputs and fields among the outputs, so both lists must
  // already hold the pasted variables.
  for (const auto& param : Parameters)
    param->Variable = FindVar(InputVars, param->VarName, -1);
  for (int i = 0; i < Fields.Get_Count(); ++i) {
    TVoraField& field = Fields[i];
    field.Variable = field.VarName.isEmpty() ? nullptr : FindVar(OutputVars, field.VarName, -1);
    // A field whose variable is not found keeps its former VarID.
    if (field.Variable)
      field.VarID = field.Variable->ID;
  }
  bPasting = false;
}

// False only when everything holds at once: lifetime -2, no dependence on quantity, no collecting,
// and a navigation other than next or selected. Lifetime -2 with SeekNext still gives true.
bool TSeekOperator::CanCheckAtStart(int multiplier) const {
  return !(GetLifetime(multiplier) == -2 && !BasedOnQuantity && !bCollect && SeekType != SeekNext &&
           SeekType != SeekSelected);
}

bool TSeekOperator::IsSetAtStart() const {
  // First and last record leave the answer to the base function. The other navigations do so only
  // with lifetime -2 and neither quantity nor collecting.
  if (SeekType != SeekFirst && SeekType != SeekLast && (Lifetime != -2 || BasedOnQuantity || bCollect))
    return false;
  return TOperator::IsSetAtStart();
}

int TSeekOperator::GetSelectedRecordCount() const {
  // The cursor's own mode is tested as well, since SeekType can be changed while a cursor opened
  // in another mode is still there.
  if (SeekType != SeekSelected || !Cursor || !Cursor->bOpen || Cursor->NavigationMode != SeekSelected)
    return -1;
  return Cursor->RecordCount;
}

int TSeekOperator::PrepareParams(char* buffer, int size, bool append) {
  const QByteArray text = StartText(buffer, append) + "FuncName=" + Name + "\r\nFuncDatabase=" + Database->Alias +
                          "\r\nFuncDatabaseName=" + Database->Name + "\r\nFuncTable=" + TableName +
                          "\r\nFuncSQL=" + SQL + "\r\n";
  return PutDetailText(buffer, size, text);
}

void TSeekOperator::AdvancedGetVCForExport(TVar* variable, TVoraContents& out) {
  if (!variable || !FindVar(OutputVars, variable->ID)) {
    out = TVoraContents(QByteArray());
    return;
  }
  ExportText text;
  out = TVoraContents(text.Number(variable->ID).Finish());
}

LookupSqlInputs TSeekOperator::sqlInputs() const {
  LookupSqlInputs inputs;
  inputs.driverType = Database->DriverType;
  inputs.table = TableName;
  for (const TVoraField& field : Fields) {
    if (field.bSelected)
      inputs.selectedFields.push_back(field.name);
  }
  inputs.order = Index;
  inputs.advancedOrder = AdvancedOrder;
  // The three lists run in parallel, one entry each per condition. A condition without a variable
  // adds an empty name, so the later entries keep matching.
  for (const auto& param : Parameters) {
    inputs.conditionFields.push_back(param->Field);
    inputs.conditionVariables.push_back(param->Variable ? param->Variable->LongName : QByteArray());
    inputs.relations.push_back(RelationText(param->Relation));
  }
  inputs.filter = bUseFilter;
  return inputs;
}

// Replaces SQL even if it was written by hand and leaves CustomSQL as it is, so a caller that
// wants to keep such a text must test the flag first, as LoadOwnValues does.
void TSeekOperator::CreateSQLStatement() {
  const std::optional<LookupSql> sql = CreateSQL(sqlInputs());
  if (!sql)
    WriteLog("Lookup %d (%s): a name with a control character; no statement is made\r\n", ID, Name.constData());
  SQL = sql ? sql->text : QByteArray();
}

void TSeekOperator::Set_SQL(const QByteArray& sql) {
  // Setting the same text again does not make it custom; a generated statement can therefore still
  // be rebuilt on loading.
  if (sql == SQL)
    return;
  SQL = sql;
  CustomSQL = true;
}

QByteArray TSeekOperator::Get_QDDSConnection() const { return Database ? Database->GetQDDSConnection() : QByteArray(); }

// Whether a lookup function of the database's label reads it; here, where the lookups are known.
bool TVoraDatabase::IsUsed() const {
  if (!Label)
    return false;
  for (const TOperator* op : Label->GetOperators()) {
    const auto* lookup = dynamic_cast<const TSeekOperator*>(op);
    // Compared by value, because each lookup owns a private copy and the pointers would not match.
    if (lookup && lookup->Database && *lookup->Database == *this)
      return true;
  }
  return false;
}
