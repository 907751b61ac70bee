#pragma once
// A data-set object of the database session: the rows of one table or one read-only query, held in
// memory as they are read: a move reads the rows up to where it goes, Last and a record selection
// all of them. Moves answer 0 when they moved; on an empty set BOF and EOF are both
// true. A bookmark is a row position of the session, good for one GotoBookmark on this data set or
// on one that opened the same query again. Record selection narrows the rows to the selected
// records (each with its quantity, read as the field "AZ_N_INT_QUANTITY") until EndSelectRecords.
// Data sets only read: there are no members that change records.

#include "outside/servers/DatabaseSessionState.h"

#include <map>
#include <memory>

class SessionDataSet : public DatabaseSessionMembers {
public:
  static constexpr const char* kQuantityField = "AZ_N_INT_QUANTITY";

  // A data set of a whole table, or of a query when table is empty.
  SessionDataSet(DatabaseSessionStatePtr state, std::shared_ptr<DatabaseBackend> backend, QString table,
                 QString sql);

  // Applies a selection text: the selected rows (indexes below rowCount) in the text's order and
  // their quantities. Items are "N" or "N*Q" joined by ","; N counts records from 1, Q is a
  // quantity; items that name no record are left out.
  static void ApplySelection(const QString& selection, qsizetype rowCount, std::vector<qsizetype>& rows,
                             std::vector<qint32>& quantities);

private:
  void AddMoves();
  void AddReaders();
  void AddSelection();
  void Open();
  qint32 Move(qsizetype to);
  // Whether the data set has the row (counted from 0), reading rows up to it.
  bool HasRow(qsizetype row);
  // The count of rows, all of them read.
  qsizetype AllRows();
  const std::vector<QVariant>* CurrentRow() const;
  // The current record's value of a field; nothing when there is no such field or no record.
  std::optional<QVariant> Value(const QString& clientName) const;
  qint32 SelectRecords(qint32 owner, bool eachRecord, bool select, QString& selection);

  std::shared_ptr<DatabaseBackend> backend_;
  QString table_;
  QString sql_;
  std::vector<QueryParameter> parameters_;
  bool open_ = false;
  DataRows data_;
  qsizetype position_ = -1;          // -1 before the first record, the count of rows after the last
  std::vector<qsizetype> selected_;  // the rows of a record selection, into data_.rows
  std::vector<qint32> quantities_;
  bool selecting_ = false;
};
