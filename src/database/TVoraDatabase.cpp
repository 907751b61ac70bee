/*
 * Keeps the description of one database connection and the session object bound from it.
 * QDDSConnection is the leading text: CheckQDDSProxy binds DBObject from it on demand and
 * DeriveFromConnection refreshes the driver, alias and browsable members, so a changed text has to
 * go through SetQDDSConnection to take effect. Most questions bind first and give a plain negative
 * or empty answer when that fails. Save and Load carry the members in the label's stream and the
 * connection text in a stream of its own, and GetFields also refreshes the delimiter settings.
 */
#include "database/TVoraDatabase.h"

#include "core/DelimitedField.h"
#include "core/TExtVoraError.h"
#include "core/TVoraProfile.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"

#include <QFileInfo>
#include <algorithm>

namespace {

constexpr const char* kDatabaseModule = "Database Module";

// The order of a table crosses in the ANSI code page.
QByteArray AnsiOrder(const QString& wide) { return CodePages::toNarrow(wide); }

QByteArray ReadStreamString(TIO& io) {
  std::string text;
  io.Read(text);
  return QByteArray::fromStdString(text);
}

// The narrow driver types whose table lists name files with their extension.
bool ListsFileTables(const QByteArray& driverType) {
  for (const char* name : {"PARADOX", "DBASE", "FOXPRO", "STANDARD"})
    if (driverType.compare(name, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// The suffix must be given in capitals, because it is compared with an upper-case copy; the item
// keeps its own case, so orders.db with .DB gives orders.
QByteArray WithoutSuffix(QByteArray item, const char* suffix) {
  if (item.toUpper().endsWith(suffix))
    item.chop(qstrlen(suffix));
  return item;
}

} // namespace

// Binding is tried at once, but a failure is not final: later calls to CheckQDDSProxy try again.
TVoraDatabase::TVoraDatabase(TLabel* label) : Label(label) { UpdateIQDDB(); }

TVoraDatabase::~TVoraDatabase() {
  if (bOpened)
    Close();
  ReleaseDBObject(false);
}

TVoraDatabase& TVoraDatabase::operator=(const TVoraDatabase& other) {
  if (this == &other)
    return *this;
  if (bOpened)
    Close();
  SelectFlag = other.SelectFlag;
  Label = other.Label;
  DBPassword = other.DBPassword;
  Name = other.Name;
  QDDSConnection = other.QDDSConnection;
  DriverType = other.DriverType;
  Alias = other.Alias;
  bBrowsable = other.bBrowsable;
  bDelimited = other.bDelimited;
  Delimiter = other.Delimiter;
  Separator = other.Separator;
  FileMask = other.FileMask;
  bBrowseForTables = other.bBrowseForTables;
  // The bound object is not shared with other. Dropping the old one makes the next CheckQDDSProxy
  // bind from the copied connection text.
  ReleaseDBObject(false);
  return *this;
}

// The connection text, password, file mask and browse-for-tables flag take no part in the
// comparison.
bool TVoraDatabase::operator==(const TVoraDatabase& other) const {
  return DriverType.compare(other.DriverType, Qt::CaseInsensitive) == 0 &&
         Name.compare(other.Name, Qt::CaseInsensitive) == 0 && Alias.compare(other.Alias, Qt::CaseInsensitive) == 0 &&
         bBrowsable == other.bBrowsable && bDelimited == other.bDelimited && Delimiter == other.Delimiter &&
         Separator == other.Separator;
}

// The first match wins, whatever its letter case. The list keeps ownership, so the pointer lasts
// only as long as its entry.
TVoraDatabase* TVoraDatabase::FindDatabase(const std::vector<std::unique_ptr<TVoraDatabase>>& list,
                                           const QByteArray& name) {
  for (const std::unique_ptr<TVoraDatabase>& database : list)
    if (database->Name.compare(name, Qt::CaseInsensitive) == 0)
      return database.get();
  return nullptr;
}

void TVoraDatabase::ReleaseDBObject(bool disconnect) {
  if (!DBObject)
    return;
  if (disconnect)
    DBObject->Disconnect(0);
  DBObject->Unbind();
  DBObject.reset();
}

// A key absent from the text gives an empty driver or alias and a false bBrowsable. A non-empty
// ODBCDriver takes the place of Driver.
void TVoraDatabase::DeriveFromConnection() {
  TVoraProfile profile(QDDSConnection.constData());
  DriverType = profile.GetString("Driver", "");
  Alias = profile.GetString("Database", "");
  bBrowsable = profile.GetString("Browsable", "").compare("TRUE", Qt::CaseInsensitive) == 0;
  const QByteArray odbcDriver = profile.GetString("ODBCDriver", "");
  if (!odbcDriver.isEmpty())
    DriverType = odbcDriver;
}

QByteArray TVoraDatabase::ConnectionFromMembers() const {
  // Without the session (a label read outside the program) there is nobody to build the text.
  if (!IQDSession)
    return {};
  QString text;
  // The uchar casts keep a delimiter or separator above 0x7F positive: byte A7 crosses as 167, not
  // -89.
  IQDSession->GetConnectionStringEx(CodePages::toWide(DriverType), CodePages::toWide(Alias),
                                    CodePages::toWide(DBPassword), qint32(bBrowsable), qint32(bDelimited),
                                    qint32(uchar(Delimiter)), qint32(uchar(Separator)), CodePages::toWide(FileMask),
                                    text);
  return CodePages::toNarrow(text);
}

// Binds only when nothing is bound yet, so it is cheap to call before each use. An empty
// connection text is first filled with the session's default, which then stays in QDDSConnection.
// If the binding throws, DBObject is reset, since a leftover proxy would make the next call answer
// true.
bool TVoraDatabase::CheckQDDSProxy() {
  if (DBObject)
    return true;
  if (!IQDSession)
    return false;
  DBObject = std::make_unique<TIQDDatabaseProxy>();
  if (QDDSConnection.isEmpty()) {
    QString text;
    IQDSession->GetDefaultConnectionStringEx(text);
    QDDSConnection = CodePages::toNarrow(text);
    DeriveFromConnection();
  }
  try {
    IQDSession->GetDatabase(CodePages::toWide(QDDSConnection), *DBObject);
    bBrowseForTables = DBObject->GetBrowseForTables() != 0;
    DeriveFromConnection();
  } catch (const AutoError&) {
    DBObject.reset();
    return false;
  }
  return true;
}

// The old object must go first, because CheckQDDSProxy would otherwise keep it and ignore a new
// connection text.
void TVoraDatabase::UpdateIQDDB() {
  ReleaseDBObject(true);
  CheckQDDSProxy();
}

void TVoraDatabase::SetQDDSConnection(const QByteArray& text) {
  QDDSConnection = text;
  DeriveFromConnection();
  UpdateIQDDB();
}

// The order and the version limits must match Load exactly, as the stream is read back by
// position. The browsable flag is stored inverted: a browsable database writes false.
bool TVoraDatabase::Save(TIO& io) {
  const int version = Label->GetVersion();
  io.Write(Name.toStdString(), nullptr, 1);
  io.Write(DriverType.constData(), nullptr, 1);
  io.Write(Alias.constData(), nullptr, 1);
  io.Write(!bBrowsable, nullptr);
  if (version > 13) {
    io.Write(bDelimited, nullptr);
    io.Write(Separator, nullptr);
    io.Write(Delimiter, nullptr);
    io.Write(FileMask.toStdString(), nullptr, 1);
  }
  if (version > 25)
    io.Write(bBrowseForTables, nullptr);
  if (version > 26)
    io.Write(DBPassword.toStdString(), nullptr, 1);
  io.SetCurrentStream(kConnectionStream);
  io.Write(QDDSConnection.toStdString(), nullptr, 1);
  io.ResetCurrentStream();
  return true;
}

bool TVoraDatabase::Load(TIO& io) {
  const int version = Label->GetVersion();
  Name = ReadStreamString(io);
  DriverType = ReadStreamString(io);
  Alias = ReadStreamString(io);
  bool notBrowsable = false;
  io.Read(notBrowsable);
  bBrowsable = !notBrowsable;
  if (version > 13) {
    io.Read(bDelimited);
    io.Read(Separator);
    io.Read(Delimiter);
    FileMask = ReadStreamString(io);
  } else {
    // Labels of version 13 or lower carry no text-file settings, so they get comma-separated,
    // quoted fields.
    bDelimited = true;
    Separator = ',';
    Delimiter = '"';
    FileMask = "*.txt";
  }
  if (version > 25)
    io.Read(bBrowseForTables);
  else
    bBrowseForTables = true;
  if (version > 26)
    DBPassword = ReadStreamString(io);
  io.SetCurrentStream(kConnectionStream);
  try {
    QDDSConnection = ReadStreamString(io);
  } catch (const TIOError&) {
    // Labels before the connection text kept only the members.
    QDDSConnection = ConnectionFromMembers();
  }
  io.ResetCurrentStream();
  if (Label->GetTextForm() && QDDSConnection.isEmpty())
    QDDSConnection = ConnectionFromMembers();
  // When this binding succeeds, the driver, alias and browsable flag just read are replaced by
  // those in the connection text.
  UpdateIQDDB();
  return true;
}

bool TVoraDatabase::Open(HWND parent, bool, const QByteArray* table) {
  if (bOpened) {
    if (DBObject)
      DBObject->Disconnect(parent);
    bOpened = false;
  }
  if (!CheckQDDSProxy())
    return false;
  // With both flags false the connection text is not replaced, and the answer is not used: Connect
  // decides whether the open succeeds, with 0 as success.
  VerifyPaths(parent, table ? *table : QByteArray(), false, false);
  if (!DBObject || DBObject->Connect(parent) != 0)
    return false;
  bOpened = true;
  return true;
}

// The object is released as well as disconnected; the next question binds a new one from the same
// text.
bool TVoraDatabase::Close() {
  if (bOpened)
    ReleaseDBObject(true);
  bOpened = false;
  return true;
}

// These questions go to the bound object, not to members such as bBrowsable, and answer false when
// it cannot be bound. CheckTable differs in polarity: its call answers 0 for success.
bool TVoraDatabase::IsBrowsable() { return CheckQDDSProxy() && DBObject->IsBrowsable() != 0; }
bool TVoraDatabase::IsFileDatabase() { return CheckQDDSProxy() && DBObject->IsFileDatabase() != 0; }
bool TVoraDatabase::SupportsFilter() { return CheckQDDSProxy() && DBObject->SupportsFilter() != 0; }
bool TVoraDatabase::IsText() { return CheckQDDSProxy() && DBObject->IsText() != 0; }
bool TVoraDatabase::CheckTable(const QByteArray& table) { return CheckQDDSProxy() && DBObject->CheckTable(CodePages::toWide(table)) == 0; }

QByteArray TVoraDatabase::GetDatabasePath(const QByteArray& table) {
  if (!CheckQDDSProxy())
    return QByteArray();
  QString path;
  DBObject->GetDatabasePathEx(CodePages::toWide(table), path);
  return CodePages::toNarrow(path);
}

bool TVoraDatabase::VerifyPaths(HWND window, const QByteArray& table, bool flag, bool take) {
  if (!CheckQDDSProxy())
    return false;
  // The label's own folder is passed along with the table; without a label or a document path it
  // is empty.
  const QString folder =
      Label && !Label->GetDocPath().isEmpty() ? QFileInfo(Label->GetDocPath()).absolutePath() : QString();
  QString connection;
  if (DBObject->VerifyPaths(window, CodePages::toWide(table), folder, qint32(flag), connection) == 0)
    return false;
  // Taking the new text rebinds, so DBObject may be another object or null after this call.
  if (flag || take)
    SetQDDSConnection(CodePages::toNarrow(connection));
  return true;
}

bool TVoraDatabase::OverloadDatabase(const char* path) {
  if (!CheckQDDSProxy())
    return true;
  QString connection;
  // Only a nonzero answer brings a new connection text. The method itself answers true in either
  // case, even when nothing could be bound.
  if (DBObject->OverloadDatabase(CodePages::toWide(QByteArray(path)), connection) != 0)
    SetQDDSConnection(CodePages::toNarrow(connection));
  return true;
}

int TVoraDatabase::Define(DefineMember define, HWND parent, const QByteArray& table, QByteArray& text,
                          QByteArray (*narrow)(const QString&)) {
  if (!CheckQDDSProxy())
    return 0;
  QString wide = CodePages::toWide(text);
  // The caller's text changes only on result 1; other results leave it as it was. The narrow
  // function is a parameter because definitions and orders cross in different encodings.
  const int result = (DBObject.get()->*define)(parent, CodePages::toWide(table), wide);
  if (result == 1)
    text = narrow(wide);
  return result;
}

// Field definitions keep the low byte of each unit: their names cross as UTF-8 bytes.
int TVoraDatabase::DefineFieldsForTable(HWND parent, const QByteArray& table, QByteArray& definitions) {
  return Define(&TIQDDatabaseProxy::DefineFieldsForTable, parent, table, definitions, WideStringToAnsi);
}

int TVoraDatabase::DefineOrderForTable(HWND parent, const QByteArray& table, QByteArray& order) {
  return Define(&TIQDDatabaseProxy::DefineOrderForTable, parent, table, order, AnsiOrder);
}

QByteArray TVoraDatabase::GetTables(HWND) {
  QByteArray list;
  // Nothing is bound here: without an object the list is empty, just as after an AutoError.
  if (DBObject) {
    try {
      QString tables;
      DBObject->GetTablesEx(0, tables);
      list = CodePages::toNarrow(tables);
    } catch (const AutoError&) {
      list.clear();
    }
  }
  if (!ListsFileTables(DriverType))
    return list;
  QList<QByteArray> items;
  for (int i = 1;; ++i) {
    QByteArray item = QByteArray::fromStdString(GetDelimitedField(list.toStdString(), i, '"', ','));
    // The first empty item ends the list. Each name loses its extension and is quoted again, so
    // CUSTOMER.DB becomes "CUSTOMER".
    if (item.isEmpty())
      break;
    item = WithoutSuffix(WithoutSuffix(item, ".DB"), ".DBF");
    items << '"' + item + '"';
  }
  return items.join(',');
}

QByteArray TVoraDatabase::GetFields(HWND, const QByteArray& table, TFieldArray* fields, TVoraFieldList* list, bool,
                                    bool* flag) {
  if (!DBObject)
    return QByteArray();
  qint32 flagValue = 0;
  QString text;
  DBObject->GetFieldsForTableEx(CodePages::toWide(table), flagValue, text);
  // Failure shows in the session's error id rather than in the returned text, so it is checked
  // before the text is parsed.
  if (IQDSession->ErrorID() != 0) {
    QueueSessionError();
    return QByteArray();
  }
  if (flag)
    *flag = flagValue != 0;
  const QByteArray section = WideStringToAnsi(text);
  TVoraProfile profile(section.constData());
  QByteArrayList names;
  int running = 0;
  for (int i = 1;; ++i) {
    const std::string value = profile.GetString(QByteArray("Field" + QByteArray::number(i)).constData(), "").toStdString();
    if (value.empty())
      break;
    TVoraField field;
    field.Number = i;
    field.name = QByteArray::fromStdString(GetDelimitedField(value, 1, '"', ','));
    field.Type = short(atoi(GetDelimitedField(value, 2, '"', ',').c_str()));
    int length = short(atoi(GetDelimitedField(value, 3, '"', ',').c_str()));
    const int offset = short(atoi(GetDelimitedField(value, 4, '"', ',').c_str()));
    // A length of 0 counts as 32, and an offset of 0 means right after the previous field: lengths
    // 10 and 0 without offsets give offsets 0 and 10, and the next field starts at 42. Length is
    // capped at 255, but the running offset uses the full length, so a field of 300 still puts the
    // next one 300 further on.
    if (length == 0)
      length = 32;
    if (offset != 0)
      running = offset;
    field.Length = std::min(length, 255);
    field.Offset = running;
    field.bSelected = true;
    names << field.name;
    if (fields)
      fields->Add(field);
    if (list) {
      auto listed = std::make_unique<TVoraField>(field);
      // The copy for the list starts unselected, while the one added to fields is selected.
      listed->bSelected = false;
      list->push_back(std::move(listed));
    }
    running += length;
  }
  // These members are overwritten on each successful call, with a quote and a comma when the
  // section names none.
  bDelimited = profile.GetString("Delimited", "").compare("TRUE", Qt::CaseInsensitive) == 0;
  const QByteArray delimiter = profile.GetString("Delimiter", ""), separator = profile.GetString("Separator", "");
  Delimiter = delimiter.isEmpty() ? '"' : delimiter[0];
  Separator = separator.isEmpty() ? ',' : separator[0];
  return names.join(',');
}

void TVoraDatabase::QueueSessionError() {
  if (!IQDSession)
    return;
  QString message;
  const qint32 id = IQDSession->ErrorID();
  IQDSession->ErrorMessageEx(message);
  ExtVoraError.AddMessage(TVoraContents(message), TVoraContents(kDatabaseModule));
  // The id is written in hexadecimal, so 255 reads as ff.
  ExtVoraError.AddMessage(TVoraContents(QByteArray("Error code: ") + QByteArray::number(id, 16)),
                          TVoraContents(kDatabaseModule));
}

// The reverse of widening byte by byte: U+00C3 U+00A9 gives back the UTF-8 bytes C3 A9. A null
// character ends the text.
QByteArray TVoraDatabase::WideStringToAnsi(const QString& text) {
  QByteArray narrow;
  narrow.reserve(text.size());
  for (const QChar c : text) {
    if (c.unicode() == 0)
      break;
    narrow += char(c.unicode() & 0xff);
  }
  return narrow;
}

// Only the first byte counts, and an empty value keeps the present delimiter; Set_Separator works
// the same way.
void TVoraDatabase::Set_Delimiter(const QByteArray& value) {
  if (!value.isEmpty())
    Delimiter = value[0];
}

void TVoraDatabase::Set_Separator(const QByteArray& value) {
  if (!value.isEmpty())
    Separator = value[0];
}
