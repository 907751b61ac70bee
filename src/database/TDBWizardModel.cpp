/*
 * Runs the database wizard's logic without a window: the handlers read and change Controls and
 * move the results into the record behind Data. The centre is UpdateFields, which turns the typed
 * path into a connection, opens the database, lists its tables and reads the chosen table's fields
 * into Data->Fields. The flags bError, bOpenFailed and bDefinitionPending carry its outcome back
 * to the callers. The bSelected marks link the field list to the quantity page. CanClose makes the
 * final checks and writes the page choices into the record.
 */
#include "database/TDBWizardModel.h"

#include "core/DelimitedField.h"
#include "core/ErrorHandler.h"
#include "core/SessionProxies.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "outside/database/ConnectionText.h"
#include "outside/database/DatabaseBackend.h"
#include "outside/database/OdbcDatabase.h"
#include "platform/CodePages.h"
#include "variables/TVar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

constexpr int kCategoryText = 7519;
constexpr int kMaxQuantityName = 255;

// Field names come from the session as UTF-8 bytes.
QString FieldName(const QByteArray& utf8) { return QString::fromUtf8(utf8); }

// Gives a group of check states radio-button behaviour. The state switched on must not be in the
// list as well, since the list is cleared last.
void CheckOne(TCheckState& on, std::initializer_list<TCheckState*> off) {
  on = 1;
  for (TCheckState* other : off)
    *other = 0;
}

// A browsed table of a dBASE-like database is named without its file extension.
QByteArray WithoutFileSuffix(const QByteArray& driverType, QByteArray table) {
  const QByteArray driver = driverType.toUpper();
  if (driver != "PARADOX" && driver != "DBASE" && driver != "FOXPRO" && driver != "STANDARD")
    return table;
  // The comparison is done on an upper-case copy, so the name keeps its own case: "Items.db"
  // becomes "Items". A name that is nothing but ".DBF" has 4 characters and is kept.
  if (table.toUpper().endsWith(".DB"))
    table.chop(3);
  if (table.size() > 4 && table.toUpper().endsWith(".DBF"))
    table.chop(4);
  return table;
}

// What a typed file holds, whatever the kind of database chosen before: a SQLite database (known
// by its header) or a table of text (known by its extension).
enum class TypedFile { Sqlite, Text, Other };

TypedFile KindOf(const QFileInfo& typed) {
  if (!typed.isFile())
    return TypedFile::Other;
  QFile file(typed.filePath());
  // The header is 15 characters and a closing zero; the explicit length of 16 keeps that zero in
  // the comparison.
  static const QByteArray sqliteHeader("SQLite format 3\0", 16);
  // Content goes before extension, so a SQLite database named "data.txt" is still taken as SQLite.
  if (file.open(QIODevice::ReadOnly) && file.read(sqliteHeader.size()) == sqliteHeader)
    return TypedFile::Sqlite;
  const QString suffix = typed.suffix().toLower();
  return suffix == QLatin1String("csv") || suffix == QLatin1String("txt") || suffix == QLatin1String("tsv")
             ? TypedFile::Text
             : TypedFile::Other;
}

std::optional<QByteArray> TextOf(const ConnectionText& connection) {
  try {
    return CodePages::toNarrow(connection.Text());
  } catch (const DatabaseFailure&) {
    return std::nullopt;  // a name no connection can hold: the database as it was is told so
  }
}

// The connection text of the typed file: a SQLite file itself, or the folder of text files that
// holds a table of text, its mask that file's extension (a ".tsv" file's fields separated by tabs).
std::optional<QByteArray> ConnectionOf(const QByteArray& current, const QFileInfo& typed, TypedFile kind) {
  // Starting from the current connection keeps the settings that are not replaced below.
  ConnectionText connection = ConnectionText::Parse(CodePages::toWide(current));
  if (kind == TypedFile::Sqlite) {
    connection.driver = QLatin1String(ConnectionText::kSqlite);
    connection.database = typed.absoluteFilePath();
  } else {
    connection.driver = QLatin1String(ConnectionText::kText);
    connection.database = typed.absolutePath();
    connection.fileMask = QStringLiteral("*.") + typed.suffix();
    if (typed.suffix().compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
      connection.separator = QLatin1Char('\t');
  }
  return TextOf(connection);
}

// The connection text of the ODBC data source a name typed for the file names, none when no data
// source has that name.
std::optional<QByteArray> DataSourceConnection(const QByteArray& current, const QString& name) {
  // The driver's name does double duty: it goes into the connection text, and an empty one means
  // that the name is no data source.
  const QString driver = OdbcDatabase::DriverOf(name);
  if (driver.isEmpty())
    return std::nullopt;
  ConnectionText connection = ConnectionText::Parse(CodePages::toWide(current));
  connection.driver = QLatin1String(ConnectionText::kOdbc);
  connection.odbcDriver = driver;
  connection.database = name;
  return TextOf(connection);
}

}  // namespace

// An existing lookup starts on the fields page, a new one on the table page. The flag is read
// here, before SetupWindow clears it.
TDBWizardModel::TDBWizardModel(TDBWizData& data, TOperator* op)
    : TWizzardFlow(CategoryTable(), SectionTable(), kPageCount, FrameIdTable(), data.bExisting ? FieldsPage : TablePage),
      Data(&data),
      Operator(op) {
  SetHelpTopic(kHelpTopic);
}

std::vector<tagCATEGORYDEF> TDBWizardModel::CategoryTable() {
  return {{0, "IDSEC_DBWIZ_TABLE_LIMITED", kCategoryText},
          {1, "IDSEC_DBWIZ_FIELDS", kCategoryText},
          {2, "IDSEC_DBWIZ_NAVIG", kCategoryText},
          {3, "IDSEC_DBWIZ_VARQ", kCategoryText},
          {4, "IDSEC_DBWIZ_TEXT", kCategoryText}};
}

std::vector<tagV3WIZSECTION> TDBWizardModel::SectionTable() {
  return {{1430, 1431}, {1434, 1435}, {1436, 1437}, {1438, 1439}, {1440, 1441}};
}

std::vector<std::int32_t> TDBWizardModel::FrameIdTable() { return {1502, 1503, 1508, 1509, 1519, 1507, 1504, 1505}; }

// --- Set-up and pages -------------------------------------------------------------------------

void TDBWizardModel::SetupWindow() {
  TDBWizardControls& c = Controls;
  if (Data->bExisting) {
    c.TablePath = CodePages::toWide(Data->DatabasePath);
    const QString table = CodePages::toWide(Data->TableName);
    if (Data->Database.IsFileDatabase())
      c.Tables.AddString(table, 0, true);
    Data->Fields.Flush();
    for (const TVoraField& old : Data->OldFields) {
      c.Fields.AddString(FieldName(old.name), old.bSelected);
      Data->AddField(old);
      c.Quantities.AddString(FieldName(old.name), 0, old.name == Data->QuantityFieldName);
    }
    // A database that cannot be opened gives no message here; the saved table and fields stay
    // listed. The current table may already be in the list, hence the call that skips listed
    // names.
    if (Data->Database.Open(Owner, false, nullptr)) {
      fillTables(true, table);
      Data->Database.Close();
    }
  } else {
    c.TablePath.clear();  // Finish stays disabled until there is a path
  }
  if (Data->bNoTextsPage)
    CheckOne(c.NoTexts, {&c.PlaceTexts});
  else
    CheckOne(c.PlaceTexts, {&c.NoTexts});
  if (Data->bSelectedRecords)
    CheckOne(c.SelectedRecords, {&c.NextRecord});
  else
    CheckOne(c.NextRecord, {&c.SelectedRecords});
  // When both flags are set, the quantity for each record wins over the quantity from a field.
  if (Data->bQuantityEachRecord)
    CheckOne(c.QuantityEachRecord, {&c.QuantityNone, &c.QuantityFromField});
  else if (Data->bQuantityFromField)
    CheckOne(c.QuantityFromField, {&c.QuantityNone, &c.QuantityEachRecord});
  else
    CheckOne(c.QuantityNone, {&c.QuantityFromField, &c.QuantityEachRecord});
  c.TablesShown = false;
  Data->bExisting = false;
  // Comes last because it derives the table list's visibility and the enabled states from the
  // values set above.
  ChangeProperty();
}

void TDBWizardModel::fillTables(bool skipListed, const QString& selected) {
  TComboBoxData& tables = Controls.Tables;
  const QString list = CodePages::toWide(Data->Database.GetTables(Owner));
  // The list carries no count, so entries are taken from number 1 on until an empty one comes
  // back.
  for (int i = 1;; ++i) {
    const QString table = GetDelimitedField(list, i, QLatin1Char('"'), QLatin1Char(','));
    if (table.isEmpty())
      break;
    if (!skipListed || std::find(tables.Strings.begin(), tables.Strings.end(), table) == tables.Strings.end())
      tables.AddString(table);
  }
  if (!tables.SelectString(selected))
    tables.Selection = tables.GetCount() > 0 ? 0 : -1;
}

// The quantity page is visited only when the quantity comes from a field. With that choice off and
// no texts page, navigation is the last page and kNoPage is returned.
int TDBWizardModel::GetNextPage(int page) const {
  switch (page) {
  case TablePage: return FieldsPage;
  case FieldsPage: return NavigationPage;
  case NavigationPage:
    if (Controls.QuantityFromField)
      return QuantityPage;
    return Data->bNoTextsPage ? kNoPage : TextsPage;
  case QuantityPage: return Data->bNoTextsPage ? kNoPage : TextsPage;
  case TextsPage:
  case 6: return kNoPage;
  default: return TablePage;
  }
}

// Has to agree with GetNextPage: Next is disabled on the pages for which that returns kNoPage. The
// table page also needs a path or a selected table.
bool TDBWizardModel::IsNextEnabled() const {
  switch (GetCurrentPage()) {
  case TablePage: return !Controls.TablePath.isEmpty() || Controls.Tables.HasSelection();
  case NavigationPage: return !Data->bNoTextsPage || Controls.QuantityFromField;
  case QuantityPage: return !Data->bNoTextsPage;
  case TextsPage: return false;
  default: return true;
  }
}

// Only the path is tested here; CanClose checks the fields and the quantity once Finish is
// pressed.
bool TDBWizardModel::IsFinishEnabled() const { return !Controls.TablePath.isEmpty(); }

// Brings the controls in line with the current page. The table list shows only on the table page,
// and the quantity list is rebuilt on its page from the fields marked by then.
void TDBWizardModel::ChangeProperty() {
  switch (GetCurrentPage()) {
  case TablePage: Controls.TablesShown = Data->Database.IsFileDatabase(); break;
  case FieldsPage: Controls.TablesShown = false; break;
  case NavigationPage:
    Controls.TablesShown = false;
    NavigClicked();
    break;
  case QuantityPage: UpdateVarQFields(); break;
  default: break;
  }
}

void TDBWizardModel::CBShowModeClicked(bool checked) {
  if (checked)
    DeskTop.nWizardUsage &= ~kShowModeBit;
  else
    DeskTop.nWizardUsage |= kShowModeBit;
  DeskTop.Save(false);
}

// --- Handlers ---------------------------------------------------------------------------------

void TDBWizardModel::NavigClicked() {
  TDBWizardControls& c = Controls;
  if (c.NextRecord) {
    c.QuantityEachRecordEnabled = false;
    // A quantity for each record goes only with selected records, so taking the next record turns
    // it into no quantity. A quantity from a field is left alone.
    if (c.QuantityEachRecord)
      CheckOne(c.QuantityNone, {&c.QuantityEachRecord, &c.QuantityFromField});
  } else if (c.SelectedRecords) {
    c.QuantityEachRecordEnabled = true;
  }
}

void TDBWizardModel::TablePathKillFocus() {
  // Access files are read at once; other paths when Next or Finish is pressed.
  if (Controls.TablePathModified && Controls.TablePath.toUpper().contains(QLatin1String(".MDB"))) {
    // Cleared before the reading, so that TableExists does not read the same path again on Next.
    Controls.TablePathModified = false;
    UpdateFields();
  }
  ChangeProperty();
}

void TDBWizardModel::TableSelChange() {
  if (Data->Database.IsBrowsable() && !Data->Database.IsFileDatabase())
    return;
  // Tells UpdateFields to leave the table list alone, since the user has just chosen from it.
  bTableSelChange = true;
  bError = bOpenFailed = false;
  UpdateFields();
  // A failed opening has already been reported by reportOpenFailure; the second flag prevents
  // another message for the same failure.
  if (bError && !bOpenFailed)
    ErrorHandler(kNoFields, Owner);
  bTableSelChange = false;
  ChangeProperty();
}

bool TDBWizardModel::TableExists() {
  // A path not edited since its last reading is not read again, which also keeps the user's field
  // selection, as a reading selects all fields.
  if (!Controls.TablePathModified)
    return true;
  Controls.TablePathModified = false;
  // UpdateFields raises this flag but does not lower it after a good reading, so it is reset for
  // the result to describe this one.
  bError = false;
  UpdateFields();
  return !bError;
}

void TDBWizardModel::NextClicked() {
  // Taken before TableExists, which may set the flag. For a table without definitions the first
  // Next sees false here and stops; the second sees true and goes on to define the fields.
  const bool pendingBefore = bDefinitionPending;
  if (!TableExists())
    return;
  if (bDefinitionPending) {
    // The Next that found the table without definitions only notes it; the next one asks.
    if (!pendingBefore)
      return;
    bDefinitionPending = false;
    // Lets the next UpdateFields ask for the definitions. If there are still no fields afterwards,
    // the wizard stays on its page.
    bDefineNow = true;
    UpdateFields();
    if (Data->Fields.Get_Count() == 0)
      return;
  }
  if (GetCurrentPage() == QuantityPage && !quantitySelected()) {
    refuse(kQuantityListControl, kNoQuantityField);
    return;
  }
  TWizzardFlow::NextClicked();
}

// The quantity list is built from the marks in Data->Fields and not from this list's selection, so
// the marks are renewed when the focus leaves.
void TDBWizardModel::FieldsKillFocus() { markChosenFields(); }

void TDBWizardModel::SelectAllFields() {
  Controls.Fields.SelIndices.clear();
  for (int i = 0; i < int(Controls.Fields.Strings.size()); ++i)
    Controls.Fields.SelIndices.push_back(i);
}

// Clears the old marks, then finds each selected row's field by name; the first field of that name
// is marked.
void TDBWizardModel::markChosenFields() {
  for (int i = 0; i < Data->Fields.Get_Count(); ++i)
    Data->Fields[i].bSelected = false;
  int marked = 0;
  for (const int index : Controls.Fields.SelIndices) {
    // The counter is raised in the last condition, so indices out of range are skipped without
    // counting towards the limit.
    if (index < 0 || index >= int(Controls.Fields.Strings.size()) || ++marked > TDBWizData::kMaxFields)
      continue;
    const QByteArray name = Controls.Fields.Strings[size_t(index)].toUtf8();
    for (int i = 0; i < Data->Fields.Get_Count(); ++i)
      if (Data->Fields[i].name == name) {
        Data->Fields[i].bSelected = true;
        break;
      }
  }
}

// --- Reading the table ------------------------------------------------------------------------

TDBWizardModel::FieldsRead TDBWizardModel::readFields() {
  TFieldArray read(TDBWizData::kMaxFields);
  const QByteArray names = Data->Database.GetFields(Owner, Data->TableName, &read, nullptr, true, nullptr);
  if (names.isEmpty() && IQDSession && IQDSession->ErrorID() == DatabaseErrors::kNeedsDefinitions) {
    ExtVoraError.Done();
    return FieldsRead::NeedsDefinitions;
  }
  Data->TakeFields(read);
  return names.isEmpty() ? FieldsRead::Failed : FieldsRead::Read;
}

// Both lists get all the fields at first; UpdateVarQFields later narrows the quantities to the
// chosen ones.
void TDBWizardModel::listFields(bool selectAll) {
  Controls.Fields.Clear();
  Controls.Quantities.Clear();
  for (const TVoraField& field : Data->Fields) {
    Controls.Fields.AddString(FieldName(field.name), selectAll);
    Controls.Quantities.AddString(FieldName(field.name));
  }
}

void TDBWizardModel::takeTypedPath(const QString& path) {
  const QFileInfo typed(path);
  // When no connection text can be made for the file, the description keeps the one it has.
  if (const TypedFile kind = KindOf(typed); kind != TypedFile::Other)
    if (const std::optional<QByteArray> connection = ConnectionOf(Data->Database.GetQDDSConnection(), typed, kind))
      Data->Database.SetQDDSConnection(*connection);
  // For text files the folder is the database and the file is the table: "/data/items.csv" gives
  // database "/data" and table "items.csv".
  if (Data->Database.IsText() && typed.isFile()) {
    Data->Database.OverloadDatabase(CodePages::toNarrow(typed.absolutePath()).constData());
    Data->TableName = CodePages::toNarrow(typed.fileName());
    Controls.Tables.Clear();
    Controls.Tables.AddString(typed.fileName(), 0, true);
  } else {
    Data->Database.OverloadDatabase(CodePages::toNarrow(path).constData());
  }
}

// Rebuilds tables and fields from the path in the box. Old fields are dropped first, so after an
// early return neither the lists nor the record show fields of another table. Callers that test
// bError reset it beforehand.
void TDBWizardModel::UpdateFields() {
  TDBWizardControls& c = Controls;
  TVoraDatabase& database = Data->Database;
  c.Fields.Clear();
  c.Quantities.Clear();
  Data->Fields.Flush();
  const QString path = c.TablePath.left(kMaxPath);
  Data->DatabasePath = CodePages::toNarrow(path);
  if (path.isEmpty())
    return;
  // The box names a file, a folder of files or a data source, whose tables the wizard lists. Only
  // files and folders are on the file system; a data source is chosen by its name.
  const bool typedDatabase = database.IsFileDatabase();
  bool dataSourceTyped = false;
  if (typedDatabase && !QFileInfo::exists(path)) {
    const std::optional<QByteArray> source = DataSourceConnection(database.GetQDDSConnection(), path);
    if (!source) {
      ErrorHandler(kNoSuchPath, Owner);
      return;
    }
    database.SetQDDSConnection(*source);
    database.OverloadDatabase(CodePages::toNarrow(path).constData());
    dataSourceTyped = true;
  }
  bool opened = false;
  if (typedDatabase) {
    // An unchanged path is not taken again, which would replace the connection and, for text
    // files, the table. A data source has been set above and is no file path.
    if (!dataSourceTyped && Data->DatabasePath != database.GetDatabasePath(Data->TableName))
      takeTypedPath(path);
    c.TablesShown = true;
    // The list is refilled only when the call does not come from a selection in it.
    if (!bTableSelChange) {
      if (!database.Open(Owner, false, nullptr)) {
        c.Tables.Clear();
        reportOpenFailure();
        return;
      }
      opened = true;
      // Read before the list is cleared. The earlier selection is preferred, then the record's
      // table, and failing both the first entry.
      const QString selected = c.Tables.GetSelString().left(kMaxTable);
      c.Tables.Clear();
      fillTables(false, selected.isEmpty() ? CodePages::toWide(Data->TableName) : selected);
    }
    Data->TableName = CodePages::toNarrow(c.Tables.GetSelString().left(kMaxTable));
  } else {
    c.TablesShown = false;
  }
  // The table listing may have opened the database already; this opens it for the remaining cases.
  if (!opened && !database.Open(Owner, false, nullptr)) {
    reportOpenFailure();
    return;
  }
  FieldsRead read = readFields();
  if (read == FieldsRead::NeedsDefinitions) {
    if (!bDefineNow) {
      // Missing definitions are no error: TableExists then returns true, and NextClicked goes on
      // to look at the pending flag.
      bError = false;
      bDefinitionPending = true;
      return;
    }
    // Good for one reading only, so a later table without definitions is noted first again.
    bDefineNow = false;
    QByteArray definitions;
    // Stands unless the definition returns 1 and the fields can then be read.
    read = FieldsRead::Failed;
    if (database.DefineFieldsForTable(Owner, Data->TableName, definitions) == 1)
      read = readFields();
  }
  if (read != FieldsRead::Read)
    bError = true;
  database.Close();
  // Works on the copy in Data->Fields, so the database can be closed before. After a reading all
  // fields are selected.
  listFields(true);
  ChangeProperty();
}

void TDBWizardModel::reportOpenFailure() {
  bError = true;
  bOpenFailed = true;
  // Queued before the message is raised, so that the message can give the session's reason.
  if (IQDSession)
    TVoraDatabase::QueueSessionError();
  ErrorHandler(kCannotOpen, Owner);
}

void TDBWizardModel::UpdateVarQFields() {
  TComboBoxData& quantities = Controls.Quantities;
  // Read before the list is cleared, so that an earlier choice can be selected again in the new
  // list. Without one the first entry is taken, or -1 when no field is marked.
  const QString remembered = quantities.GetSelString().left(kMaxQuantityName);
  quantities.Clear();
  for (const TVoraField& field : Data->Fields)
    if (field.bSelected)
      quantities.AddString(FieldName(field.name));
  if (remembered.isEmpty())
    quantities.Selection = quantities.GetCount() > 0 ? 0 : -1;
  else
    quantities.SelectString(remembered);
}

void TDBWizardModel::BrowseClicked() {
  if (!IQDSession)
    return;
  TVoraDatabase& database = Data->Database;
  QString connection = CodePages::toWide(database.GetQDDSConnection()), table = CodePages::toWide(Data->TableName);
  if (IQDSession->BrowseDB(Owner, connection, table) == 0) {
    database.SetQDDSConnection(CodePages::toNarrow(connection));
    // The driver type is asked after the new connection is set, so the extension is judged by the
    // database just chosen.
    Data->TableName = WithoutFileSuffix(database.Get_DriverType(), CodePages::toNarrow(table));
    Controls.TablePath = CodePages::toWide(database.GetDatabasePath(Data->TableName));
    // The path comes from the browsed connection and is read below, so Next need not read it
    // again.
    Controls.TablePathModified = false;
    Controls.Tables.Clear();
    // UpdateFields takes the selected entry as the table to keep, so the browsed table has to be
    // selected before the call.
    Controls.Tables.AddString(CodePages::toWide(Data->TableName), 0, true);
    bError = bOpenFailed = false;
    UpdateFields();
    if (bError && !bOpenFailed)
      ErrorHandler(kNoFields, Owner);
  }
  ChangeProperty();
}

void TDBWizardModel::DefineFieldsClicked() {
  TVoraDatabase& database = Data->Database;
  // Only a database opened here is closed at the end; one that was open already stays open.
  const bool openedHere = !database.Opened();
  if (openedHere && !database.Open(Owner, false, nullptr)) {
    reportOpenFailure();
    return;
  }
  // The definition starts from the saved definitions, and the changed copy is kept only when the
  // result is 1.
  QByteArray definitions = Data->FieldDefs;
  if (database.DefineFieldsForTable(Owner, Data->TableName, definitions) == 1) {
    Data->FieldDefs = definitions;
    if (readFields() != FieldsRead::Read)
      bError = true;
    // Unlike after UpdateFields, no field is selected, so the user has to choose again.
    listFields(false);
  }
  if (openedHere)
    database.Close();
}

// --- Closing ----------------------------------------------------------------------------------

void TDBWizardModel::refuse(int control, int message) {
  Controls.FocusControl = control;
  // A control other than the path and the field list leads to the quantity page.
  SelectPage(control == kTablePathControl ? TablePage : control == kFieldListControl ? FieldsPage : QuantityPage);
  ErrorHandler(message, Owner);
}

// Compares the old selection with the new marks, so markChosenFields has to run before it. Old
// fields that were not selected, or whose variable is missing or unused, do not count.
bool TDBWizardModel::dropsUsedField() const {
  for (const TVoraField& old : Data->OldFields) {
    if (!old.bSelected || !old.Variable || !old.Variable->IsUsed(false))
      continue;
    bool stillChosen = false;
    for (const TVoraField& field : Data->Fields)
      stillChosen = stillChosen || (field == old && field.bSelected);
    if (!stillChosen)
      return true;
  }
  return false;
}

bool TDBWizardModel::CanClose() {
  TDBWizardControls& c = Controls;
  // Finish on the table page does the work of Next first, so a path just typed is read before the
  // checks below.
  if (GetCurrentPage() == TablePage)
    NextClicked();
  UpdateVarQFields();
  if (c.TablePath.isEmpty()) {
    ExtVoraError.Done();
    refuse(kTablePathControl, kNoPath);
    return false;
  }
  Data->DatabasePath = CodePages::toNarrow(c.TablePath.left(kMaxPath));
  // Without fields, a text database leads to the fields page and any other kind back to the path.
  if (c.Fields.Strings.empty()) {
    if (Data->Database.IsText())
      refuse(kFieldListControl, kNoTextFields);
    else
      refuse(kTablePathControl, kNoFields);
    return false;
  }
  if (c.Fields.SelIndices.empty()) {
    refuse(kFieldListControl, kNoFieldChosen);
    return false;
  }
  markChosenFields();
  if (dropsUsedField()) {
    // Starts at 0, which is not kGoOn, so closing goes on only when that answer has been set.
    long answer = 0;
    ErrorHandler(kDropUsedField, Owner, &answer);
    if (answer != kGoOn)
      return false;
  }
  Data->bPlaceTexts = c.PlaceTexts;
  Data->bSelectedRecords = c.SelectedRecords;
  Data->bQuantityFromField = c.QuantityFromField;
  Data->bQuantityEachRecord = c.QuantityEachRecord;
  // Cleared first, so the name stays empty unless the quantity comes from a field.
  Data->QuantityFieldName.clear();
  if (Data->bQuantityFromField) {
    if (!quantitySelected()) {
      refuse(kQuantityListControl, kNoQuantityField);
      return false;
    }
    Data->QuantityFieldName = c.Quantities.GetSelString().left(kMaxQuantityName).toUtf8();
  }
  // The flag is the reverse of the check state: selected records give false, the next record gives
  // true.
  Data->Database.SelectFlag = !c.SelectedRecords;
  return true;
}
