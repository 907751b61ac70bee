#pragma once
// TVoraCursor reads the records of one table or read-only query through a data set of the database
// session: it opens the data set through a connection description, keeps the descriptions of its
// fields, moves between records, returns field values as label text (the notation of control
// characters decoded, except that nothing decodes to ESC), runs the session's record selection and
// remembers one position. SaveSchemaFile writes the schema file of a text table.
//
// A data set the session refuses gives -1 with the session's message and "Error code: %x" queued
// under "Database Module". Moves and reads on a closed cursor answer false and change nothing. The
// session reads a query's rows as the moves reach them: a move whose read fails answers false, as
// at the end, queues the session's message the same way and leaves ReadFailed() true until the
// next open, so that a failed read is never taken for the last record.

#include "database/TVoraField.h"
#include "outside/common/TVoraContents.h"
#include "platform/WindowHandle.h"

#include <QByteArray>

#include <memory>

class TIQDDataSetProxy;
class TVoraDatabase;

class TVoraCursor {
public:
  // Navigation modes: the first record, every record (9999), selected records, one record.
  static constexpr int kRecordCountAll = 9999;
  // The field that gives each selected record's quantity.
  static constexpr const char* kQuantityField = "AZ_N_INT_QUANTITY";

  explicit TVoraCursor(TVoraDatabase* database);
  TVoraCursor(const TVoraCursor&) = delete;
  TVoraCursor& operator=(const TVoraCursor&) = delete;
  ~TVoraCursor();

  // 0 when open, -1 when refused; mode 2 answers SelectRecords' result.
  int OpenTable(const QByteArray& table, const QByteArray& definitions, int mode, HWND parent, bool eachRecord,
                TFieldArray* fields);
  // As OpenTable over a statement; the field list is the table's. Errors of the session reach the
  // caller. The parameters set before are bound to the statement's placeholders ("?") in order.
  int OpenSQL(const QByteArray& sql, const QByteArray& table, const QByteArray& definitions, int mode, HWND parent,
              bool eachRecord, TFieldArray* fields);
  // 1 when no record was selected, 0 otherwise, -2 when no dialog may be shown.
  int SelectRecords(HWND parent, bool eachRecord);
  bool Close();

  bool IsEmpty() const;
  bool GetNextRecord();
  bool GetPriorRecord();
  bool GetFirstRecord();
  bool GetLastRecord();
  bool ReadFailed() const { return bReadFailed; }

  bool GetField(const QByteArray& name, TVoraContents& value);
  bool GetGraphics(const QByteArray& field, const TVoraContents& fileName);
  short GetFieldType(const QByteArray& name) const;
  void UpdateFieldsData(const TFieldArray& source);

  void MarkPosition();
  void GotoMarkedPosition();

  // Writes the table's schema file in the description's alias folder when always is set or the file
  // does not exist; false when it was not written (nothing to write, a name that is not a bare file
  // name, or a failed write).
  bool SaveSchemaFile(const QByteArray& table, const TFieldArray* fields, bool always);

  // Parameters bound to the next OpenSQL's placeholders, by the session's field type codes.
  void SetParameters(std::vector<std::pair<short, QByteArray>> parameters) { Parameters = std::move(parameters); }

  bool bOpen = false;
  TVoraDatabase* Database;
  std::unique_ptr<TIQDDataSetProxy> DataSet;
  int NavigationMode = 0;
  int RecordCount = 0;
  HWND SelectionWindow = 0;
  TFieldArray Fields{10, 0, 10};
  QByteArray SelectionText;
  std::unique_ptr<qint32> Bookmark;
  bool bFirstFetch = false;

private:
  // Steps 1 to 3 of an open: closes, takes the mode, makes a new data-set client.
  void StartOpen(int mode);
  // The rest of an open once the session opened the data set.
  int FinishOpen(const QByteArray& table, int mode, HWND parent, bool eachRecord, TFieldArray* fields);
  int Refused();
  void ReleaseDataSet();
  bool Move(qint32 (TIQDDataSetProxy::*move)() const);
  // The session's answer to a move or a question of position (0 or 1), a failure noted and queued.
  qint32 Checked(qint32 answer) const;

  mutable bool bReadFailed = false;

  std::vector<std::pair<short, QByteArray>> Parameters;
};
