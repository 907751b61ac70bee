/*
 * Opens a data set over a table or statement and walks its records. Both opens run StartOpen, have
 * the database object bind DataSet, open it and end in FinishOpen, which fills Fields and sets the
 * record count or lets the user select records. Moves and reads then depend on bOpen and DataSet
 * together, and answers to moves pass through Checked, which turns a failure into an end of
 * records. Names and values are converted on their way to and from the session.
 */
#include "database/TVoraCursor.h"

#include "core/ControlCharNotation.h"
#include "core/ProgramMode.h"
#include "core/SessionProxies.h"
#include "database/TVoraDatabase.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"

namespace {

// The length of a notation of ESC ("<ESC>", "<#1B>") at i, else 0.
qsizetype EscNotationAt(const QString& text, qsizetype i) {
  // <ESC> must be in capitals, while <#1B> matches in either case. Near the end of the text mid()
  // gives a shorter view, which matches neither.
  if (QStringView(text).mid(i, 5) == QLatin1String("<ESC>"))
    return 5;
  if (QStringView(text).mid(i, 5).compare(QLatin1String("<#1B>"), Qt::CaseInsensitive) == 0)
    return 5;
  return 0;
}

// The notation of control characters in a database value decoded, except that a notation of ESC
// stays text: printer command texts begin with ESC, and a value must not start one.
TVoraContents DecodeDatabaseValue(const TVoraContents& value) {
  const QString text = value.GetWide();
  QString decoded, pending;
  // Text between ESC notations is decoded piece by piece: for ab<ESC>cd only ab and cd go through
  // EncodeContents, and <ESC> is copied as it stands.
  for (qsizetype i = 0; i < text.size();) {
    if (const qsizetype length = EscNotationAt(text, i)) {
      decoded += EncodeContents(TVoraContents(pending), false).GetWide() + text.mid(i, length);
      pending.clear();
      i += length;
    } else {
      pending += text[i++];
    }
  }
  decoded += EncodeContents(TVoraContents(pending), false).GetWide();
  return value.IsWide() ? TVoraContents(decoded) : TVoraContents(CodePages::toNarrow(decoded));
}

// Each character becomes the UTF-16 unit of the same value, so UTF-8 names cross byte by byte.
QString WidenedName(const QByteArray& name) {
  QString wide;
  wide.reserve(name.size());
  // The uchar cast prevents sign extension: the UTF-8 bytes C3 A9 become U+00C3 U+00A9.
  for (const char c : name)
    wide += QChar(uchar(c));
  return wide;
}

} // namespace

TVoraCursor::TVoraCursor(TVoraDatabase* database) : Database(database) {}

TVoraCursor::~TVoraCursor() {
  if (DataSet) {
    if (bOpen)
      DataSet->Close();
    ReleaseDataSet();
  }
}

void TVoraCursor::ReleaseDataSet() {
  if (!DataSet)
    return;
  DataSet->Unbind();
  DataSet.reset();
}

void TVoraCursor::StartOpen(int mode) {
  if (bOpen)
    Close();
  bOpen = false;
  bReadFailed = false;
  NavigationMode = mode;
  ReleaseDataSet();
  DataSet = std::make_unique<TIQDDataSetProxy>();
}

int TVoraCursor::Refused() {
  TVoraDatabase::QueueSessionError();
  ReleaseDataSet();
  return -1;
}

int TVoraCursor::OpenTable(const QByteArray& table, const QByteArray& definitions, int mode, HWND parent,
                           bool eachRecord, TFieldArray* fields) {
  StartOpen(mode);
  // A description whose object cannot be bound leaves the reason in the session.
  if (!Database->CheckQDDSProxy())
    return Refused();
  // A thrown AutoError and a nonzero answer from Open end the same way, in Refused.
  qint32 result = -1;
  try {
    Database->GetDBObject()->GetTableDS(*DataSet, parent, CodePages::toWide(table), CodePages::toWide(definitions));
    result = DataSet->Open(parent, 0);
  } catch (const AutoError&) {
    result = -1;
  }
  if (result != 0)
    return Refused();
  return FinishOpen(table, mode, parent, eachRecord, fields);
}

int TVoraCursor::OpenSQL(const QByteArray& sql, const QByteArray& table, const QByteArray& definitions, int mode,
                         HWND parent, bool eachRecord, TFieldArray* fields) {
  StartOpen(mode);
  if (!Database->CheckQDDSProxy())
    return Refused();
  Database->GetDBObject()->GetQueryDS(*DataSet, parent, CodePages::toWide(sql), CodePages::toWide(definitions));
  // Parameters are numbered from 1, so Parameters[0] goes to the first placeholder, and they are
  // bound before Open runs the statement. They stay set until SetParameters replaces them.
  for (size_t i = 0; i < Parameters.size(); ++i)
    DataSet->BindParameter(qint32(i + 1), Parameters[i].first, CodePages::toWide(Parameters[i].second));
  if (DataSet->Open(parent, 0) != 0)
    return Refused();
  return FinishOpen(table, mode, parent, eachRecord, fields);
}

int TVoraCursor::FinishOpen(const QByteArray& table, int mode, HWND parent, bool eachRecord, TFieldArray* fields) {
  if (fields) {
    UpdateFieldsData(*fields);
  } else {
    Fields.Flush();
    try {
      TLabel* label = Database->GetLabel();
      Database->GetFields(label ? label->GetParent() : 0, table, &Fields, nullptr, true, nullptr);
    } catch (const AutoError&) {
      // The cursor stays open with the fields read so far.
    }
  }
  // The cursor counts as open before any selection, so it stays open even when SelectRecords
  // answers 1 or -2, and the caller still has to close it.
  bOpen = bFirstFetch = true;
  if (mode == 0 || mode == 3)
    RecordCount = 1;
  else if (mode == 1)
    RecordCount = kRecordCountAll;
  else if (mode == 2)
    return SelectRecords(parent, eachRecord);
  return 0;
}

int TVoraCursor::SelectRecords(HWND parent, bool eachRecord) {
  if (bRealAutomation && !bShowDialogsDuringAutomation)
    return -2;
  if (!DataSet)
    return 0;
  QString selection = CodePages::toWide(SelectionText);
  const qint32 count = DataSet->SelectRecords(SelectionWindow ? SelectionWindow : parent, eachRecord ? 1 : 0,
                                              Database->SelectFlag ? 1 : 0, selection);
  // A negative count leaves SelectionText alone and answers 0 with RecordCount 0; a count of 0
  // answers 1, and a count of 3 answers 0 with RecordCount 3. The label becomes dirty only when
  // the selection text really changed.
  if (count < 0) {
    RecordCount = 0;
    return 0;
  }
  const QByteArray chosen = CodePages::toNarrow(selection);
  if (chosen != SelectionText) {
    TLabel* label = Database->GetLabel();
    if (label)
      label->SetDirty();
  }
  SelectionText = chosen;
  RecordCount = count;
  return count == 0 ? 1 : 0;
}

bool TVoraCursor::Close() {
  if (!bOpen)
    return false;
  if (DataSet) {
    // A record selection is ended while the data set is still open and bound.
    if (NavigationMode == 2)
      DataSet->EndSelectRecords();
    DataSet->Close();
    ReleaseDataSet();
  }
  bOpen = false;
  return true;
}

// Any answer but 0 or 1, such as -1, is a failure and becomes 1, which callers read as no record.
// Only the first failure after an open is queued, so repeated moves do not fill the error list.
qint32 TVoraCursor::Checked(qint32 answer) const {
  if (answer == 0 || answer == 1)
    return answer;
  if (!bReadFailed)
    TVoraDatabase::QueueSessionError();
  bReadFailed = true;
  return 1;
}

bool TVoraCursor::IsEmpty() const {
  return bOpen && DataSet && Checked(DataSet->IsBOF()) != 0 && Checked(DataSet->IsEOF()) != 0;
}

bool TVoraCursor::GetNextRecord() {
  if (!bOpen || !DataSet)
    return false;
  if (bFirstFetch) {
    bFirstFetch = false;
    // The first fetch stays on the record where the open left the data set. The bReadFailed test
    // matters when only one question fails: IsBOF failing (1) with IsEOF at 0 would otherwise look
    // like a record.
    return !(Checked(DataSet->IsBOF()) != 0 && Checked(DataSet->IsEOF()) != 0) && !bReadFailed;
  }
  return Checked(DataSet->Next()) == 0;
}

bool TVoraCursor::Move(qint32 (TIQDDataSetProxy::*move)() const) {
  if (!bOpen || !DataSet)
    return false;
  return Checked((DataSet.get()->*move)()) == 0;
}

bool TVoraCursor::GetPriorRecord() { return Move(&TIQDDataSetProxy::Prior); }
bool TVoraCursor::GetFirstRecord() { return Move(&TIQDDataSetProxy::First); }
bool TVoraCursor::GetLastRecord() { return Move(&TIQDDataSetProxy::Last); }

bool TVoraCursor::GetField(const QByteArray& name, TVoraContents& value) {
  if (!bOpen)
    return false;
  short status = 0;
  const bool known = Fields.FindByName(name) != nullptr;
  // A name missing from Fields gives an empty value and still answers true, as status stays 0. The
  // quantity field is asked for even though it is not in the list.
  if (!known && name.compare(kQuantityField, Qt::CaseInsensitive) != 0) {
    value = TVoraContents(QByteArray());
  } else if (DataSet) {
    const QString wideName = WidenedName(name);
    value = TVoraContents(DataSet->GetFieldValueAsString(wideName, 0, status));
    if (DataSet->IsFieldUnicode(wideName) != 0) {
      QString wide;
      DataSet->GetFieldUnicodeValue(wideName, wide);
      value = TVoraContents(wide);
    }
  }
  value = DecodeDatabaseValue(value);
  return status == 0;
}

bool TVoraCursor::GetGraphics(const QByteArray& field, const TVoraContents& fileName) {
  if (!bOpen || !DataSet)
    return false;
  return DataSet->GetGraphics(WidenedName(field), CodePages::toWide(fileName.GetNarrow())) == 0;
}

short TVoraCursor::GetFieldType(const QByteArray& name) const {
  const std::unique_ptr<TVoraField> field = Fields.FindByName(name);
  return field ? field->Type : 0;
}

void TVoraCursor::UpdateFieldsData(const TFieldArray& source) {
  // The list is emptied before the copy, so source must not be this cursor's own Fields.
  Fields.Flush();
  for (const TVoraField& field : source)
    Fields.Add(field);
}

void TVoraCursor::MarkPosition() {
  if (!bOpen)
    return;
  // A bookmark replaced before it was used goes back to the session.
  if (Bookmark && DataSet)
    DataSet->FreeBookmark(*Bookmark);
  Bookmark.reset();
  if (DataSet)
    Bookmark = std::make_unique<qint32>(DataSet->GetBookmark());
}

// A mark serves once: the bookmark is freed after the jump, and a second call does nothing until
// MarkPosition runs again.
void TVoraCursor::GotoMarkedPosition() {
  if (!bOpen || !Bookmark || !DataSet)
    return;
  DataSet->GotoBookmark(*Bookmark);
  DataSet->FreeBookmark(*Bookmark);
  Bookmark.reset();
}
