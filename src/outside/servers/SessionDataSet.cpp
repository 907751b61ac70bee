/*
 * Registers the members of a data set as lambdas that work on one cursor, position_. Opening runs
 * the table query or the given statement with the bound parameters, moves test their target with
 * HasRow, which reads rows on demand, and the readers fetch the current record through Value.
 * While a record selection is on, the cursor counts positions in selected_, whose entries in turn
 * index data_.rows. Move, Value and SelectRecords fail with kNotOpen unless Open has succeeded.
 */
#include "outside/servers/SessionDataSet.h"

#include "outside/servers/DatabaseDialogs.h"
#include "outside/servers/SessionParams.h"
#include "platform/FileReplace.h"

using namespace sessionparams;

namespace {

QString ValueText(const QVariant& value) {
  switch (value.typeId()) {
  case QMetaType::LongLong:
    return QString::number(value.toLongLong());
  case QMetaType::Double:
    // Fifteen significant digits keep 0.1 as "0.1"; seventeen would show 0.10000000000000001.
    return QString::number(value.toDouble(), 'g', 15);
  case QMetaType::QByteArray:
    return QString::fromLatin1(value.toByteArray());
  default:
    return value.toString();
  }
}

} // namespace

SessionDataSet::SessionDataSet(DatabaseSessionStatePtr state, std::shared_ptr<DatabaseBackend> backend, QString table,
                               QString sql)
    : DatabaseSessionMembers(std::move(state)), backend_(std::move(backend)), table_(std::move(table)),
      sql_(std::move(sql)) {
  AddMoves();
  AddReaders();
  AddSelection();
}

void SessionDataSet::AddMoves() {
  AddStatus(QStringLiteral("Open"), 12, {kLong, kLong}, [this](AutoArgs&) {
    Open();
    return 0;
  });
  AddStatus(QStringLiteral("Close"), 1, {}, [this](AutoArgs&) {
    // The bound parameters are kept, so a later Open uses them again.
    open_ = false;
    data_ = {};
    selected_.clear();
    quantities_.clear();
    selecting_ = false;
    return 0;
  });
  AddStatus(QStringLiteral("First"), 4, {}, [this](AutoArgs&) { return Move(0); });
  AddStatus(QStringLiteral("Next"), 5, {}, [this](AutoArgs&) { return Move(position_ + 1); });
  AddStatus(QStringLiteral("Prior"), 6, {}, [this](AutoArgs&) { return Move(position_ - 1); });
  AddStatus(QStringLiteral("Last"), 7, {}, [this](AutoArgs&) { return Move(AllRows() - 1); });
  AddStatus(QStringLiteral("IsBOF"), 8, {}, [this](AutoArgs&) { return qint32(!HasRow(0) || position_ < 0); });
  // Position -1 is tested as row 0, so a cursor before the first record of a filled set is not at
  // EOF. With three rows, EOF is true at position 3.
  AddStatus(QStringLiteral("IsEOF"), 9, {},
            [this](AutoArgs&) { return qint32(!HasRow(std::max<qsizetype>(position_, 0))); });
  AddStatus(QStringLiteral("GetBookmark"), 10, {}, [this](AutoArgs&) {
    state_->bookmarks[state_->nextBookmark] = position_;
    return state_->nextBookmark++;
  });
  // A bookmark takes the data set back once; FreeBookmark then has nothing left to free.
  AddStatus(QStringLiteral("GotoBookmark"), 11, {kLong}, [this](AutoArgs& args) {
    const auto mark = state_->bookmarks.find(args[0].ToLong());
    if (mark == state_->bookmarks.end())
      return 1;
    const qsizetype row = mark->second;
    // Erased before the row is checked, so a bookmark whose row cannot be reached is used up as
    // well.
    state_->bookmarks.erase(mark);
    if (!HasRow(row))
      return 1;
    position_ = row;
    return 0;
  });
  AddStatus(QStringLiteral("FreeBookmark"), 13, {kLong}, [this](AutoArgs& args) {
    state_->bookmarks.erase(args[0].ToLong());
    return 0;
  });
  AddPut(QStringLiteral("SilentMode"), 201, AutoType::Bool, [](AutoArgs&) { return AutoVariant(); });
  // Query values are bound to the statement's "?" placeholders, never written into its text.
  AddStatus(QStringLiteral("BindParameter"), 202, {kLong, kLong, kText}, [this](AutoArgs& args) {
    const qint32 index = args[0].ToLong();
    // The index counts from 1, and this check must come before the resize and the index - 1 below.
    // Binding 3 first makes three entries, with 1 and 2 holding defaults until they are bound. The
    // values take effect at the next Open.
    if (index < 1 || index > 999)
      FailDatabase(DatabaseErrors::kBadParameter, {QString::number(index)});
    if (parameters_.size() < size_t(index))
      parameters_.resize(index);
    parameters_[index - 1] = {qint16(args[1].ToLong()), args[2].ToString()};
    return 0;
  });
}

void SessionDataSet::AddReaders() {
  AddStatus(QStringLiteral("GetFieldValueEx"), 24, {kText, kLong, kOutText}, [this](AutoArgs& args) {
    const std::optional<QVariant> value = Value(args[0].ToString());
    args[2] = AutoVariant(value ? ValueText(*value) : QString());
    return value ? 0 : 1;
  });
  AddStatus(QStringLiteral("IsFieldUnicode"), 22, {kText}, [this](AutoArgs& args) {
    const std::optional<QVariant> value = Value(args[0].ToString());
    // Answers 0 for a byte value and also when there is no current record.
    return qint32(value && value->typeId() != QMetaType::QByteArray);
  });
  AddStatus(QStringLiteral("GetFieldUnicodeValue"), 23, {kText, kOutText}, [this](AutoArgs& args) {
    const std::optional<QVariant> value = Value(args[0].ToString());
    args[1] = AutoVariant(value ? ValueText(*value) : QString());
    return value ? 0 : 1;
  });
  AddStatus(QStringLiteral("GetGraphics"), 25, {kText, kText}, [this](AutoArgs& args) {
    const std::optional<QVariant> value = Value(args[0].ToString());
    if (!value)
      return 1;
    // Bytes go to the file unchanged; any other value is written as its text in UTF-8.
    const QByteArray bytes =
        value->typeId() == QMetaType::QByteArray ? value->toByteArray() : ValueText(*value).toUtf8();
    QString error;
    if (!FileReplace::write(args[1].ToString(), bytes, &error))
      FailDatabase(DatabaseErrors::kQueryFailed, {error});
    return 0;
  });
}

void SessionDataSet::AddSelection() {
  AddCall(QStringLiteral("SelectRecords"), 20, {kLong, kLong, kLong, AutoOut(AutoType::String)}, [this](AutoArgs& args) {
    QString selection = args[3].ToString();
    const qint32 count = SelectRecords(args[0].ToLong(), args[1].ToLong() != 0, args[2].ToLong() != 0, selection);
    args[3] = AutoVariant(selection);
    return AutoVariant(count);
  });
  AddCall(QStringLiteral("EndSelectRecords"), 21, {}, [this](AutoArgs&) {
    // Cleared before HasRow is asked, which would otherwise test the emptied selection and leave
    // the cursor at -1. The cursor goes to the first record, not to where it stood before the
    // selection.
    selecting_ = false;
    selected_.clear();
    quantities_.clear();
    position_ = HasRow(0) ? 0 : -1;
    return AutoVariant();
  });
}

void SessionDataSet::Open() {
  // Set again only once the query has answered, so a failing query leaves the data set closed.
  open_ = false;
  // The rows of the last opening are let go first: their query is not read to its end.
  data_ = {};
  const QString sql = table_.isEmpty() ? sql_ : backend_->TableQuery(table_);
  data_ = backend_->Query(sql, parameters_);
  open_ = true;
  selecting_ = false;
  position_ = HasRow(0) ? 0 : -1;
}

// A target outside the rows parks the cursor just beyond that end, so the opposite move comes back
// to the nearest record. With three rows, Next from 2 stores 3 and answers 1, and Prior then goes
// to 2.
qint32 SessionDataSet::Move(qsizetype to) {
  if (!open_)
    FailDatabase(DatabaseErrors::kNotOpen);
  if (to < 0) {
    position_ = -1;
    return 1;
  }
  if (!HasRow(to)) {
    position_ = AllRows();
    return 1;
  }
  position_ = to;
  return 0;
}

bool SessionDataSet::HasRow(qsizetype row) {
  if (row < 0)
    return false;
  return selecting_ ? row < qsizetype(selected_.size()) : data_.Reaches(row);
}

qsizetype SessionDataSet::AllRows() {
  if (selecting_)
    return qsizetype(selected_.size());
  data_.ReadAll();
  return qsizetype(data_.rows.size());
}

const std::vector<QVariant>* SessionDataSet::CurrentRow() const {
  const qsizetype count = selecting_ ? qsizetype(selected_.size()) : qsizetype(data_.rows.size());
  if (!open_ || position_ < 0 || position_ >= count)
    return nullptr;
  return &data_.rows[selecting_ ? selected_[position_] : position_];
}

std::optional<QVariant> SessionDataSet::Value(const QString& clientName) const {
  if (!open_)
    FailDatabase(DatabaseErrors::kNotOpen);
  const QString name = state_->FieldNameFromClient(clientName);
  const std::vector<QVariant>* row = CurrentRow();
  // Tested before the real fields, so during a selection the quantity hides a field of the same
  // name. Without a current record the name goes on to the field search.
  if (selecting_ && row && name.compare(QLatin1String(kQuantityField), Qt::CaseInsensitive) == 0)
    return QVariant(qlonglong(quantities_[position_]));
  // A known field without a current record gives nothing, while an unknown name fails with
  // kNoSuchField.
  for (size_t i = 0; i < data_.fields.size(); ++i)
    if (data_.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return row && i < row->size() ? std::optional<QVariant>((*row)[i]) : std::nullopt;
  FailDatabase(DatabaseErrors::kNoSuchField, {name});
}

qint32 SessionDataSet::SelectRecords(qint32 owner, bool eachRecord, bool select, QString& selection) {
  if (!open_)
    FailDatabase(DatabaseErrors::kNotOpen);
  DatabaseDialogs* dialogs = InstalledDatabaseDialogs();
  RecordSelectionView view;
  // Item numbers count in the full set, so all rows are needed here. For the same reason a second
  // selection replaces the first and does not narrow it.
  data_.ReadAll();
  for (const DatabaseField& field : data_.fields)
    view.fields << field.name;
  for (const std::vector<QVariant>& row : data_.rows) {
    QStringList values;
    for (const QVariant& value : row)
      values << ValueText(value);
    view.records.push_back(values);
  }
  // The dialog works on a copy, so on cancel the caller's text, the cursor and an earlier
  // selection stay as they were.
  QString chosen = selection;
  if (!dialogs || !dialogs->SelectRecords(owner, view, eachRecord, select, chosen))
    return -1;
  selection = chosen;
  ApplySelection(selection, qsizetype(data_.rows.size()), selected_, quantities_);
  selecting_ = true;
  position_ = HasRow(0) ? 0 : -1;
  return qint32(selected_.size());
}

// Both vectors grow together, because Value looks up the quantity by the same position as the row.
// For five rows, "3*2,1,9,2*0" gives rows {2, 0, 1} and quantities {2, 1, 0}: 9 is out of range
// and a missing quantity means 1. A repeated number gives a repeated row, and "2*" is dropped
// because its quantity does not read as a number.
void SessionDataSet::ApplySelection(const QString& selection, qsizetype rowCount, std::vector<qsizetype>& rows,
                                    std::vector<qint32>& quantities) {
  rows.clear();
  quantities.clear();
  for (const QStringView item : QStringView(selection).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const qsizetype star = item.indexOf(QLatin1Char('*'));
    bool numberOk = false, quantityOk = true;
    const qlonglong number = item.left(star < 0 ? item.size() : star).trimmed().toLongLong(&numberOk);
    const qint32 quantity = star < 0 ? 1 : item.mid(star + 1).trimmed().toInt(&quantityOk);
    if (!numberOk || !quantityOk || number < 1 || number > rowCount || quantity < 0)
      continue;
    rows.push_back(qsizetype(number - 1));
    quantities.push_back(quantity);
  }
}
