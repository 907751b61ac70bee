// A database lookup at run time: Init opens the database and makes the cursor, F opens the query
// with the input values bound and hands the record's fields to the output variables, Close ends
// the run (docs/functions.md).
#include "functions/TSeekOperator.h"

#include "core/DecimalSeparators.h"
#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/EncodedText.h"
#include "functions/LookupSql.h"
#include "label/TLabel.h"
#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlParser.h"
#include "platform/CodePages.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kCaption = "Database Module";
// The words before the record's fields in a message.
constexpr int kRecordText = 15047;
constexpr int kLongestParameterText = 1024;
constexpr int kLongestSeparator = 10;

bool Contains(const QByteArray& text, const char* word) { return text.toUpper().contains(word); }

bool TextType(short type) { return type == FieldText || type == FieldLongText; }
bool DateType(short type) { return type == FieldDate || type == FieldTime || type == FieldDateTime; }
bool NumberType(short type) { return type == FieldInteger || type == FieldNumber; }

// The value of a LIKE condition on a text field: an empty value matches everything, any other
// matches what begins with it.
QByteArray LikeValue(const QByteArray& value) {
  if (value.isEmpty())
    return "%";
  return value.endsWith('%') ? value : value + "%";
}

QByteArray ParameterText(TVar& var, int limit) {
  std::vector<char> buffer(static_cast<size_t>(limit) + 1, '\0');
  var.PrepareParams(buffer.data(), limit, false);
  return QByteArray(buffer.data());
}

}  // namespace

bool TSeekOperator::dataView() const { return labelInDataView(); }

bool TSeekOperator::anyOutputUsed() const {
  return std::any_of(OutputVars.begin(), OutputVars.end(),
                     [](const TVar* var) { return var->InputType != InputOverloaded && var->IsUsed(false); });
}

int TSeekOperator::Init(int multiplier, bool markPosition) {
  TOperator::Init(multiplier, false);
  if (!anyOutputUsed() && !dataView())
    return 0;
  Database->SelectFlag = !(Lifetime == -2 && !BasedOnQuantity && !bCollect && SeekType == SeekSelected);
  if (!Database->Opened() && !Database->Open(Label ? Label->GetParent() : 0, false, &TableName)) {
    // The session's reason (which file, and why) goes with the error the caller reports.
    TVoraDatabase::QueueSessionError();
    return kCannotOpenDatabase;
  }
  if (!Cursor) {
    Cursor = std::make_unique<TVoraCursor>(Database.get());
  } else if (SeekType != SeekSelected || (Cursor->bOpen && Cursor->NavigationMode == SeekSelected)) {
    const TProduction* production = Label ? Label->GetProduction() : nullptr;
    const int printType = production ? Label->GetPrintState().printType : -1;
    if (!dataView() && production) {
      bInProduction = true;
      bPositionMarked = printType == PrintSimulationStep || Lifetime == -2 || markPosition;
      if (bPositionMarked)
        Cursor->MarkPosition();
    }
    const bool previewing = Label && Label->GetPreviewFlag();
    if (Cursor->bOpen)
      bKeepOpen = (SeekType == SeekSelected || !bUseFilter) &&
                  !(SeekType != SeekSelected &&
                    (printType == PrintAutomatic || printType == PrintAutomaticNoOutput || previewing));
  }
  bReopen = true;
  nRecordsTaken = 0;
  return 0;
}

int TSeekOperator::F() {
  if (Label && Label->GetCurrentPrintType() == TLabel::kStorePrintType && Label->GetPrintMode() == 1) {
    for (TVar* var : OutputVars) {
      if (var->IsStoreVar(*Label))
        var->bChanged = true;
    }
    return 0;
  }
  const bool previewing = Label && Label->GetPreviewFlag();
  if ((!anyOutputUsed() && !dataView()) || (dataView() && previewing))
    return 0;
  if (!Cursor)
    return kNoCursor;
  // A read the session could not make is no end of the records: the label is not printed.
  const auto readFailure = [this](int otherwise) {
    if (!Cursor->ReadFailed())
      return otherwise;
    queueIdentification();
    return static_cast<int>(kDataUnreadable);
  };
  if (bReopen) {
    if (const int refused = openQuery())
      return readFailure(refused);
  }
  if (!bChecking)
    ++nRecordsTaken;
  std::vector<TVoraContents> collected;
  if (bCollect)
    collect(collected);
  if (const int refused = fillOutputs(collected))
    return readFailure(refused);
  if (bEnteredForEachRecord)
    takeQuantity();
  if (!bChecking)
    step();
  return readFailure(0);
}

// Opens the query and places the cursor on the record to take: 0, or the refusal.
int TSeekOperator::openQuery() {
  if (nRecordsTaken > 0) {
    const bool usedUp = bChecking ? Lifetime > 0 && !bUseFilter : !bUseFilter && Lifetime >= 0;
    const bool fixedInputs =
        !bChecking && bUseFilter && (TOperator::IsSetAtStart() || (Label && Label->IsEndlessPrint()));
    if (usedUp || fixedInputs) {
      if (!bChecking)
        ExtVoraError.Done();
      if (fixedInputs)
        queueIdentification();
      ExtVoraError.AddError(kRecordsUsedUp, TVoraContents());
      return kSeeQueue;
    }
  }
  const bool filtered = Contains(SQL, "WHERE") || Contains(SQL, "ORDER BY");
  const bool keepOpen = bKeepOpen && !bChecking;
  int opened = 0;
  if (filtered && !keepOpen) {
    opened = openWithStatement();
  } else if (!filtered && CustomSQL && !bChecking) {
    // A statement written by hand runs as it stands: the session takes only one reading SELECT.
    Cursor->SelectionText = SelectionText;
    opened = Cursor->OpenSQL(SQL, TableName, FieldDefs, navigationMode(), Label ? Label->GetParent() : 0,
                             bEnteredForEachRecord, knownFields());
    takeFieldTypes();
    bKeepOpen = false;
  } else if (!keepOpen) {
    opened = openWholeTable();
  }
  SelectionText = Cursor->SelectionText;
  if (const int refused = afterOpen(opened))
    return refused;
  if (!bChecking)
    bReopen = bAtFirst = bAtLast = false;
  return 0;
}

int TSeekOperator::navigationMode() const {
  if (bChecking && SeekType == SeekSelected)
    return SeekNext;
  return dataView() && SeekType == SeekSelected && !bSelecting ? SeekNext : SeekType;
}

TFieldArray* TSeekOperator::knownFields() { return bFieldTypesUnknown ? nullptr : &Fields; }

void TSeekOperator::takeFieldTypes() {
  if (!bFieldTypesUnknown)
    return;
  for (int i = 0; i < Fields.Get_Count(); ++i)
    Fields[i].Type = Cursor->GetFieldType(Fields[i].name);
  bFieldTypesUnknown = false;
}

int TSeekOperator::openWithStatement() {
  if (bFieldTypesUnknown) {
    Cursor->Fields.Flush();
    try {
      Database->GetFields(Label ? Label->GetParent() : 0, TableName, &Cursor->Fields, nullptr, true, nullptr);
    } catch (const AutoError&) {
      // The open that follows reports the reason.
    }
    takeFieldTypes();
  } else {
    Cursor->UpdateFieldsData(Fields);
  }
  auto [statement, values] = boundStatement();
  // The query the cursor's marked position belongs to, for Close to open it again: the last one
  // opened before a run marked the position.
  if (!bPositionMarked) {
    RunSQL = statement;
    RunValues = values;
  }
  Cursor->SelectionText = SelectionText;
  Cursor->SetParameters(std::move(values));
  const int opened = Cursor->OpenSQL(statement, TableName, FieldDefs, navigationMode(),
                                     Label ? Label->GetParent() : 0, bEnteredForEachRecord, knownFields());
  Cursor->SetParameters({});
  takeFieldTypes();
  return opened;
}

int TSeekOperator::openWholeTable() {
  Cursor->SelectionText = SelectionText;
  const int opened = Cursor->OpenTable(TableName, FieldDefs, navigationMode(), Label ? Label->GetParent() : 0,
                                       bEnteredForEachRecord, knownFields());
  takeFieldTypes();
  return opened;
}

// The statement the settings make runs in its placeholder form, each condition's variable bound in
// turn; any other text (written by hand, or by an older version) has its marks read.
std::pair<QByteArray, std::vector<std::pair<short, QByteArray>>> TSeekOperator::boundStatement() {
  const std::optional<LookupSql> made = CreateSQL(sqlInputs());
  const bool allBound = made && std::all_of(made->boundConditions.begin(), made->boundConditions.end(),
                                            [this](size_t i) { return Parameters.Item(int(i) + 1)->Variable != nullptr; });
  if (!allBound || made->text != SQL)
    return markedStatement();
  std::vector<std::pair<short, QByteArray>> values;
  for (const size_t condition : made->boundConditions)
    values.push_back(boundValue(*Parameters.Item(int(condition) + 1)->Variable));
  return {made->statement, values};
}

// Every parameter mark (":" and an input variable's name, the longest name that fits, exact
// letter case) outside the statement's strings and quoted names, as the lookups' grammar reads them,
// becomes the placeholder "?", in one pass from left to right; "::" stands for a colon, also in a
// quoted name, where a statement the lookup made writes one so. The values go to the session apart
// from the statement.
std::pair<QByteArray, std::vector<std::pair<short, QByteArray>>> TSeekOperator::markedStatement() {
  std::vector<TVar*> inputs(InputVars.begin(), InputVars.end());
  std::stable_sort(inputs.begin(), inputs.end(),
                   [](const TVar* a, const TVar* b) { return a->LongName.size() > b->LongName.size(); });
  // A byte of the statement is one character of its Latin-1 reading, and every quote is ASCII.
  const std::vector<qsizetype> marks = LookupMarkColons(QString::fromLatin1(SQL));
  QByteArray statement;
  std::vector<std::pair<short, QByteArray>> values;
  for (qsizetype i = 0; i < SQL.size();) {
    if (SQL[i] != ':') {
      statement += SQL[i++];
      continue;
    }
    if (i + 1 < SQL.size() && SQL[i + 1] == ':') {
      statement += ':';
      i += 2;
      continue;
    }
    if (!std::binary_search(marks.begin(), marks.end(), i)) {
      statement += SQL[i++];
      continue;
    }
    const auto mark = std::find_if(inputs.begin(), inputs.end(), [&](const TVar* var) {
      return !var->LongName.isEmpty() && SQL.mid(i + 1, var->LongName.size()) == var->LongName;
    });
    if (mark == inputs.end()) {
      statement += SQL[i++];
      continue;
    }
    statement += '?';
    values.push_back(boundValue(**mark));
    i += 1 + (*mark)->LongName.size();
  }
  return {statement, values};
}

// The value of a variable and the type it is bound as: the type of the fields its conditions
// compare it with, when they agree; else a number for format 1 and text for any other.
std::pair<short, QByteArray> TSeekOperator::boundValue(TVar& var) {
  TVoraContents current;
  var.GetCurrentValue(current, nullptr, true);
  const QByteArray value = current.GetNarrow();
  short type = 0;
  bool typed = false;
  bool like = false;
  bool agree = true;
  for (const auto& param : Parameters) {
    const int field = param->Variable == &var ? FindField(param->Field) : -1;
    if (field < 0)
      continue;
    Fields[field].Type = Cursor->GetFieldType(Fields[field].name);
    const short fieldType = Fields[field].Type;
    agree = agree && fieldType != 0 && (!typed || fieldType == type);
    type = fieldType;
    typed = true;
    like = like || param->EffectiveRelation() == TSeekParam::kLike;
  }
  if (typed && agree) {
    if (TextType(type))
      return {FieldText, like ? LikeValue(value) : value};
    if (DateType(type) || NumberType(type))
      return {type, value};
    return {FieldText, value};
  }
  return {var.FormatID == 1 ? static_cast<short>(FieldNumber) : static_cast<short>(FieldText), value};
}

int TSeekOperator::afterOpen(int opened) {
  if ((opened == -1 || opened == -2) && dataView() && bUseFilter && !bChecking) {
    // The data view shows the table's first record instead.
  } else if (opened == -2) {
    return kNoSelectionPossible;
  } else if (opened == -1) {
    if (!bUseFilter) {
      // The session's reason (a refused statement among them) says nothing of the lookup.
      queueIdentification();
      return kCannotOpenQuery;
    }
    if (!bChecking)
      queueConditions();
    queueIdentification();
    return kQueryFailed;
  } else if (opened == 1 && !bChecking) {
    return -1;
  }
  if (!bChecking && bKeepOpen) {
    bKeepOpen = false;
    return 0;
  }
  if (!bChecking && dataView() && bUseFilter && !previewing()) {
    if (opened != 0 || (Cursor->IsEmpty() && !bAfterSelection)) {
      Cursor->Close();
      openWholeTable();
    }
  }
  return position();
}

bool TSeekOperator::previewing() const { return Label && Label->GetPreviewFlag(); }

int TSeekOperator::position() {
  if (SeekType != SeekLast) {
    for (int skipped = 0; skipped < SkipRecords; ++skipped) {
      if (!Cursor->GetNextRecord()) {
        if (!bChecking) {
          ExtVoraError.Done();
          queueIdentification();
        }
        ExtVoraError.AddError(kTooFewRecords, TVoraContents());
        return kSeeQueue;
      }
    }
  }
  if (!bChecking)
    nRecordsTaken = 0;
  const bool found = SeekType == SeekLast ? Cursor->GetLastRecord() : Cursor->GetNextRecord();
  if (found)
    return 0;
  if (bChecking) {
    if (!InputVars.IsEmpty())
      ExtVoraError.AddError(kNoRecordForValues, TVoraContents(ParameterText(*InputVars[0], kDetailBufferSize)));
    queueIdentification();
    ExtVoraError.AddError(kNoRecordFound, TVoraContents());
  } else if (bUseFilter) {
    queueIdentification();
    ExtVoraError.AddError(kNoRecordFound, TVoraContents());
  } else {
    queueConditions();
    queueIdentification();
  }
  return kQueryFailed;
}

void TSeekOperator::collect(std::vector<TVoraContents>& collected) {
  const QByteArray separator = bChecking ? CollectSeparator
                                         : EncodeString(CollectSeparator, kLongestSeparator)
                                               .left(EncodedLength(CollectSeparator.constData()));
  collected.assign(static_cast<size_t>(Fields.Get_Count()), TVoraContents());
  int read = 0;
  while (read < CollectLimit) {
    for (int i = 0; i < Fields.Get_Count(); ++i) {
      TVoraContents value;
      Cursor->GetField(Fields[i].name, value);
      collected[i] = read == 0 ? value : TVoraContents(collected[i].GetNarrow() + separator + value.GetNarrow());
    }
    ++read;
    if (read < CollectLimit && !Cursor->GetNextRecord()) {
      if (!bChecking)
        bReopen = true;
      break;
    }
  }
  if (bChecking)
    return;
  nRecordsTaken += read - 1;
  bReopen = false;
  Cursor->GetFirstRecord();
}

int TSeekOperator::fillOutputs(const std::vector<TVoraContents>& collected) {
  for (int i = 0; i < Fields.Get_Count(); ++i) {
    const TVoraField& field = Fields[i];
    TVar* var = field.Variable;
    if (!var || var->InputType == InputOverloaded)
      continue;
    if (bChecking ? !field.bSelected || !var->IsUsed(false) : !dataView() && !var->IsUsed(false))
      continue;
    TVoraContents value;
    if (!Cursor->GetField(field.name, value)) {
      if (bChecking || (var->IsUsed(false) && !dataView())) {
        if (bChecking)
          queueIdentification();
        ExtVoraError.AddError(kUnreadableField,
                              TVoraContents((bChecking ? "FieldName=" : "Fields=") + field.name));
        return kSeeQueue;
      }
      value = TVoraContents(QByteArray());
    }
    if (bCollect)
      value = collected[static_cast<size_t>(i)];
    value = convertedNumber(field, *var, value);
    if (const int refused = var->SetCurrentValue(value)) {
      ExtVoraError.AddError(kValueRefused,
                            TVoraContents(ParameterText(*var, bChecking ? kDetailBufferSize : kLongestParameterText)));
      return refused;
    }
    if (!bChecking) {
      var->bChanged = true;
      var->SetCurrentCount(0);
    }
  }
  return 0;
}

// A number of the source written with the other decimal separator than the user's is rewritten,
// so that a floating-point picture reads it.
TVoraContents TSeekOperator::convertedNumber(const TVoraField& field, TVar& var, const TVoraContents& value) const {
  if (field.Type != FieldNumber || !var.InputPicture || var.InputPicture->Type != PictureFloat)
    return value;
  const std::string text = value.GetNarrow().toStdString();
  if (GetSystemDecimalSeparator(".") == GetDecimalSeparator(var.InputPicture->Picture.toStdString()))
    return value;
  return TVoraContents(QByteArray::fromStdString(ChangeDecimalSeparator(text)));
}

void TSeekOperator::takeQuantity() {
  TVoraContents quantity;
  if (!Label || !Cursor->GetField(TVoraCursor::kQuantityField, quantity))
    return;
  if (TVar* var = FindVar(Label->GetVariables(), kQuantityVariable, -1))
    var->SetCurrentValue(quantity);
}

void TSeekOperator::step() {
  if (bNavigated) {
    bNavigated = false;
    return;
  }
  if (dataView())
    return;
  if (!Cursor->GetNextRecord()) {
    // A read that failed keeps the session's reason for F's report.
    if (!Cursor->ReadFailed())
      ExtVoraError.Done();
    bReopen = true;
  } else if (SeekType == SeekFirst || SeekType == SeekLast) {
    bReopen = true;
  }
}

void TSeekOperator::queueIdentification() const {
  ExtVoraError.AddMessage(TVoraContents(Name + ":\r\n" + Database->Alias + ", " + TableName), TVoraContents(kCaption));
}

void TSeekOperator::QueueRecordValues() const {
  QString listing;
  for (int i = 0; i < Fields.Get_Count(); ++i) {
    const TVoraField& field = Fields[i];
    if (!field.bSelected || !field.Variable)
      continue;
    listing += (listing.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ")) + CodePages::toWide(field.name) +
               QLatin1Char('=') + field.Variable->CurrentValue.GetWide();
  }
  if (!listing.isEmpty())
    ExtVoraError.AddMessage(TVoraContents(ResourceText(kRecordText) + listing), TVoraContents(kCaption));
}

void TSeekOperator::queueConditions() const {
  QByteArray listing;
  for (const auto& param : Parameters) {
    if (!param->Variable)
      continue;
    TVoraContents value;
    param->Variable->GetCurrentValue(value, nullptr, true);
    if (!listing.isEmpty())
      listing += ",\r\n";
    listing += param->Field + RelationText(param->Relation) + value.GetNarrow();
  }
  ExtVoraError.AddMessage(TVoraContents(listing), TVoraContents(kCaption));
}

int TSeekOperator::Close() {
  if (!bInProduction || !Cursor || (bReopen && !bPositionMarked)) {
    Cursor.reset();
    Database->Close();
  } else {
    if (bPositionMarked) {
      if (bUseFilter) {
        // The run's query again, with the values it was opened with; a refusal leaves the cursor closed.
        Cursor->SelectionText = SelectionText;
        Cursor->SetParameters(RunValues);
        Cursor->OpenSQL(RunSQL, TableName, FieldDefs, navigationMode(), Label ? Label->GetParent() : 0,
                        bEnteredForEachRecord, knownFields());
        Cursor->SetParameters({});
        takeFieldTypes();
      }
      if (Cursor->bOpen && !Cursor->IsEmpty()) {
        Cursor->GotoMarkedPosition();
        bPositionMarked = false;
      }
    }
    bInProduction = false;
  }
  bKeepOpen = false;
  return 0;
}

int TSeekOperator::First() {
  if (!Cursor)
    return -1;
  bAtFirst = true;
  bAtLast = !Cursor->GetFirstRecord();
  bNavigated = true;
  F();
  return 0;
}

int TSeekOperator::Next() {
  if (!Cursor)
    return -1;
  if (!Cursor->GetNextRecord()) {
    bAtLast = true;
    Cursor->GetLastRecord();
    return -1;
  }
  bAtLast = bAtFirst = false;
  bNavigated = true;
  F();
  return 0;
}

int TSeekOperator::Prev() {
  if (!Cursor)
    return -1;
  if (!Cursor->GetPriorRecord()) {
    Cursor->GetFirstRecord();
    bAtFirst = true;
    return -1;
  }
  bAtFirst = bAtLast = false;
  bNavigated = true;
  F();
  return 0;
}

int TSeekOperator::Last() {
  if (!Cursor)
    return -1;
  bAtFirst = !Cursor->GetLastRecord();
  bAtLast = bNavigated = true;
  F();
  return 0;
}

int TSeekOperator::DoSelectRecords(HWND window) {
  if (SeekType != SeekSelected)
    return 0;
  // The selection is stored with the label: a new one changes the document.
  const QByteArray selectedBefore = SelectionText;
  const auto reportInit = [](int result) {
    const bool silent = bSilentError;
    bSilentError = true;
    ErrorHandler(result);
    bSilentError = silent;
    return -1;
  };
  QByteArray filterValues;
  for (TVar* var : InputVars) {
    TVoraContents value;
    var->GetCurrentValue(value, nullptr, true);
    filterValues += value.GetNarrow() + ";";
  }
  const bool reuse = Cursor && Cursor->bOpen && Cursor->NavigationMode == SeekSelected && Cursor->RecordCount > 0 &&
                     (!bUseFilter || filterValues.compare(LastFilterValues, Qt::CaseInsensitive) == 0);
  if (reuse) {
    Cursor->SelectionWindow = window;
    Cursor->SelectRecords(Label ? Label->GetParent() : 0, bEnteredForEachRecord);
    SelectionText = Cursor->SelectionText;
    bKeepOpen = bNavigated = true;
    if (Label)
      Label->SetDataViewFlag(true);
    if (const int result = Init(1, false))
      return reportInit(result);
    F();
    bNavigated = false;
  } else {
    bInProduction = false;
    Close();
    if (const int result = Init(1, false))
      return reportInit(result);
    bSelecting = bNavigated = bAfterSelection = true;
    if (Label)
      Label->SetDataViewFlag(true);
    if (Cursor)
      Cursor->SelectionWindow = window;
    F();
    if (bUseFilter)
      LastFilterValues = filterValues;
    bAfterSelection = bSelecting = false;
  }
  if (Label) {
    Label->SetDataViewFlag(false);
    if (SelectionText != selectedBefore)
      Label->SetDirty();
  }
  if (!Cursor)
    return 0;
  const int count = Cursor->RecordCount;
  Cursor->SelectionWindow = 0;
  return count;
}
