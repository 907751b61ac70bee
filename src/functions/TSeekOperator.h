#pragma once
// The database lookup (kind 4): its output variables receive the field values of a record that a
// query on one table returns; the conditions compare table fields with the current values of the
// input variables. The lookup owns a private copy of its database description and, while it runs,
// one record cursor.
//
// The statement keeps parameter marks ":" + variable name. When it is the one the lookup's settings
// make, the query runs that statement's form with "?" placeholders, made at the same time; a
// statement written by hand has its marks replaced by placeholders. Either way the variables' values
// are bound (never written into the statement), and the statement runs only as the session's one
// read-only SELECT.

#include "database/TVoraField.h"
#include "functions/TOperator.h"
#include "functions/TSeekParam.h"
#include "platform/WindowHandle.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TVoraCursor;
class TVoraDatabase;
struct LookupSqlInputs;

class TSeekOperator : public TOperator {
public:
  // Navigation (SeekType): the first record each time, the next record for each evaluation, the
  // records the user selected, the last record.
  enum Navigation { SeekFirst = 0, SeekNext = 1, SeekSelected = 2, SeekLast = 3 };
  static constexpr int kNoCursor = 1085;
  static constexpr int kCannotOpenDatabase = 1086;
  static constexpr int kCannotOpenQuery = 1087;
  static constexpr int kUnreadableField = 1167;
  static constexpr int kQueryFailed = 1271;
  static constexpr int kNoRecordForValues = 1368;
  static constexpr int kSeeQueue = 5500;
  static constexpr int kRecordsUsedUp = 15012;
  static constexpr int kTooFewRecords = 15013;
  static constexpr int kNoRecordFound = 15014;
  static constexpr int kNoSelectionPossible = 160003;
  // The field that gives a selected record's quantity, and the label variable that takes it.
  static constexpr const char* kQuantityVariable = "!Quantity";

  TSeekOperator(TLabel* label, int id);
  explicit TSeekOperator(const TOperator& blank);
  ~TSeekOperator() override;

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int F() override;
  int Init(int multiplier, bool markPosition) override;
  int Close() override;
  void ChangeVar(TVar* old, TVar* now) override;
  bool RefersTo(const TVar& var) const override;
  bool IsSetAtStart() const override;
  TSeekOperator& operator=(const TOperator& source) override;
  void PrepareForPaste() override;
  void AfterPaste() override;
  void GetVCForExport(TVoraContents& /*out*/) override {}
  int PrepareParams(char* buffer, int size, bool append) override;
  // The printer's reference to an output variable; empty for any other variable.
  virtual void AdvancedGetVCForExport(TVar* variable, TVoraContents& out);

  // The statement built from the lookup's settings (LookupSql); a refused one leaves SQL empty.
  void CreateSQLStatement();
  // The first field of that name (letter case ignored), or -1.
  int FindField(const QByteArray& name) const;
  // Every mark ":" + old name in the statement becomes ":" + new name (exact letter case).
  void RenameParameter(const QByteArray& oldName, const QByteArray& newName);
  bool CanCheckAtStart(int multiplier) const;
  // Queues the record the label holds from the lookup, its chosen fields as name=value after text
  // 15047 (a line of the database module), for a message about the label printed from it.
  void QueueRecordValues() const;
  // Record selection (navigation 2): the number of picked records, 0, or -1 after a failed Init.
  int DoSelectRecords(HWND window);
  int GetSelectedRecordCount() const;

  // Explicit moves: each evaluates after a move; -1 without a cursor or when the move failed.
  int First();
  int Next();
  int Prev();
  int Last();

  // An IDatabase object: the function, its database and its own members.
  AutoObjectPtr GetUnknown() override;

  // Automation accessors.
  const QByteArray& Get_Table() const { return TableName; }
  void Set_Table(const QByteArray& table) { TableName = table; }
  const QByteArray& Get_Order() const { return Index; }
  void Set_Order(const QByteArray& order) { Index = order; }
  int Get_Navigation() const { return SeekType; }
  void Set_Navigation(int type) { SeekType = type; }
  const QByteArray& Get_SQL() const { return SQL; }
  void Set_SQL(const QByteArray& sql);
  QByteArray Get_QDDSConnection() const;
  bool Get_bUseFilter() const { return bUseFilter; }
  void Set_bUseFilter(int on) { bUseFilter = on != 0; }
  TSeekParams& Get_Parameters() { return Parameters; }
  TFieldArray& Get_Fields() { return Fields; }

  std::unique_ptr<TVoraDatabase> Database;
  QByteArray TableName;
  TFieldArray Fields{512, 0, 10};
  QByteArray FieldDefs;
  int nFields = 0;
  QByteArray Index;
  QByteArray AdvancedOrder;
  QByteArray SQL;
  QByteArray RunSQL;
  bool CustomSQL = false;
  TSeekParams Parameters;
  int SkipRecords = 0;
  bool bUseFilter = false;
  int SeekType = SeekNext;
  std::unique_ptr<TVoraCursor> Cursor;
  bool bReopen = false;
  int nRecordsTaken = 0;
  bool bNavigated = false;
  bool bAtFirst = false;
  bool bAtLast = false;
  bool bKeepOpen = false;
  bool bInProduction = false;
  bool bPositionMarked = false;
  bool bSelecting = false;
  bool bAfterSelection = false;
  QByteArray LastFilterValues;
  QByteArray SelectionText;
  bool bFieldTypesUnknown = true;
  // The values bound to RunSQL's placeholders: RunSQL and RunValues are the query that was open
  // when a run marked the cursor's position, which Close opens again before it returns there.
  std::vector<std::pair<short, QByteArray>> RunValues;

private:
  void resetRunState();
  // The record's parts (TSeekOperatorRecord.cpp).
  void readDatabase(TIO& io);
  void readFields(TIO& io, TVars& variables, int version);
  void readOlderFields(TIO& io, TVars& variables);
  void readOlderTextFields(TIO& io);
  void readConditions(TIO& io, TVars& variables);
  void takeConditionLifetimes();
  void makeSchemaFile();
  void readLaterValues(TIO& io);
  // The evaluation's parts (TSeekOperatorRun.cpp).
  bool anyOutputUsed() const;
  int openQuery();
  int openWithStatement();
  int openWholeTable();
  int navigationMode() const;
  TFieldArray* knownFields();
  void takeFieldTypes();
  LookupSqlInputs sqlInputs() const;
  // The statement with a placeholder for every parameter mark, and the values to bind.
  std::pair<QByteArray, std::vector<std::pair<short, QByteArray>>> boundStatement();
  // The same for a statement written by hand: every mark found in its text.
  std::pair<QByteArray, std::vector<std::pair<short, QByteArray>>> markedStatement();
  std::pair<short, QByteArray> boundValue(TVar& var);
  int afterOpen(int opened);
  int position();
  void collect(std::vector<TVoraContents>& collected);
  int fillOutputs(const std::vector<TVoraContents>& collected);
  TVoraContents convertedNumber(const TVoraField& field, TVar& var, const TVoraContents& value) const;
  void takeQuantity();
  void step();
  void queueIdentification() const;
  void queueConditions() const;
  bool dataView() const;
  bool previewing() const;
};
