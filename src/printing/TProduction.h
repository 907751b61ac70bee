#pragma once
// The print-run engine of one job: it decides page by page which values every label position
// shows, initialises the label's variables when the run starts, renews them when their lifetime
// ends and keeps their values per page position. It draws nothing. While it exists it is
// registered with its label, so that variables can ask whether a run is in progress.
//
// The labels per page (labels across x labels down) come from the caller until the label keeps
// its page layout.

#include "platform/WindowHandle.h"
#include "core/TPrintType.h"
#include "printing/TProdInfo.h"

#include <vector>

class TLabel;
class TOperator;
class TVar;

class TProduction {
public:
  // PrepareNextPage: the run ended with nothing placed on the page; initialisation failed; a
  // variable update failed.
  static constexpr int kRunEndedEmpty = -10;
  static constexpr int kInitFailed = -1;
  static constexpr int kUpdateFailed = -2;
  static constexpr int kOperatorFailed = -3;
  // Labels per update block when no lifetime bounds it.
  static constexpr int kUnboundedBlock = 9999;
  // What a position of the page holds: nothing (skipped, or past the end of the run), a label.
  static constexpr int kEmptyPosition = 0;
  static constexpr int kDataLabel = 1;

  TProduction(TLabel& label, TPrintType printType, TProdInfo& job, int labelsPerPage, HWND parent = 0);
  ~TProduction();
  TProduction(const TProduction&) = delete;
  TProduction& operator=(const TProduction&) = delete;

  TProdInfo& GetProdInfo() { return Job; }
  const TProdInfo& GetProdInfo() const { return Job; }
  TPrintType GetPrintType() const { return PrintType; }
  // The page positions; the slot with this index carries the run on from page to page.
  int GetLabelsPerPage() const { return nPerPage; }
  // The labels the run is asked for; a session raises it request by request.
  void SetRequested(int labels) { nRequested = labels; }
  // Labels of the job stepped so far.
  int GetLabelsDone() const { return nDone; }
  // The status of a position of the page prepared last; kEmptyPosition outside the page.
  int GetStatusOfLabelOnPage(int index) const;

  // Prepares the next page; first is true for the first page of the run. 0 the page is ready;
  // kInitFailed, kUpdateFailed (already reported); kRunEndedEmpty; n > 0 the run ended (no more
  // values) with n labels on this page.
  int PrepareNextPage(bool first);

  // At the start of a run: every used variable that is not a function output, database field or
  // rich-text contents is initialised; the first failure is reported and returned. A prompted
  // variable left without a value is reported (1054) and the walk goes on; it then ends with 1054.
  int InitVariables();
  // Lifetimes that follow the job's quantity.
  void SetupVariableQuantity();
  // Clears every variable's changed mark.
  void PrepareOperators();
  // At the end of an update block of labels: renews the variables whose lifetime ended; then, in a
  // first label set, stores the values, in a later one prints the stored ones again (102 when
  // they run out).
  int UpdateVariables(int labels);
  // Steps every used variable by the labels for the job's copies; a positive failure is reported
  // and returned. Nothing steps in a placeholder run or a test print.
  int IncrementVariables(int labels);
  // A recall print starts every used counter of the offset kind, other than computer clocks, one
  // step on.
  void IncrementVariablesWithOffset();
  // Computer clocks that do not count read the clock again; those of the offset kind then go one
  // step on.
  void UpdateSystemTimeVariables();
  // A variable that rolls over when another one changes takes its start value when the watched
  // variable's value differs from the one it saw last; then every such variable notes the value.
  // Answers the first failure of the functions run again for a reset variable.
  int UpdateRolloverVariables();
  void StoreProductionValues();
  // False when a variable has no stored value for this update.
  bool FetchProductionValues();
  // The functions of the run (ProductionOperators.cpp). InitOperators starts every used function's
  // lifetime and reports the first failure. UpdateOperators runs the due functions level by level
  // and answers the first F result that is not 0 (unreported). IncrementOperators counts the
  // labels of a step for every function; CloseOperators ends every used function.
  int InitOperators();
  int UpdateOperators();
  void IncrementOperators(int step);
  int CloseOperators();
  // After a variable changed outside the level order: runs the functions it feeds (not database
  // lookups), depth first through their outputs; the first failure.
  int UpdateDependantOperators(TVar& var);

  // At the start of a run every print-once object is due once more.
  void InitObjects();
  // Labels until the next variable update; -1 when none is due, 1 while a print-once object is due.
  int GetMaxUpdate() const;

  // Page snapshots of every variable of the label.
  void StorePageVarValues();
  void FetchPageVarValues(int index);
  void ClearPageVarValues();

private:
  // A variable the run initialises and updates: used, and not filled by a function, a database
  // or a rich text.
  static bool isSteppedVariable(const TVar& var);
  // Prompted, computer-clock and value-list variables keep production values.
  static bool keepsProductionValues(const TVar& var);
  bool lacksValueForRun(const TVar& var) const;
  int incrementVariable(TVar& var, int labels) const;
  bool isDue(const TOperator& op) const;
  // Runs UpdateOperators and answers operatorFailure of its result.
  int runOperators();
  // A function's failure as PrepareNextPage answers it: 0, kInitFailed (the run ends quietly) or
  // kOperatorFailed (reported when the print type reports errors, unless it ends the run without
  // a message).
  int operatorFailure(int result) const;
  bool reportsUpdateErrors() const;
  bool isFixedQuantity() const { return Job.ProdKind == TProdInfo::kFixedQuantity; }
  void report(int id, const char* text = nullptr) const;
  int nextBlockSize() const;
  int quantityFromVariable() const;
  // Variables that roll over when another one changes, with the variable they watch.
  template <class Visit>
  void forEachRolloverTrigger(Visit visit);
  void storeIntoSlot(int slot);
  void loadFromSlot(int slot);

  TLabel& Label;
  TPrintType PrintType;
  TProdInfo& Job;
  int nPerPage;
  HWND Parent;
  std::vector<int> StatusArray;
  TVar* QuantityVar = nullptr;
  int nRequested = 0;
  int nDone = 0;
  int nBlock = 0;
  int nLeftInBlock = 0;
  int nStackPos = 0;
  int VarResult = 0;
  int nLevels = 0;
  bool bFirstLabel = false;
  // The variables and functions were updated at the end of the last step, for the next label.
  bool bUpdatedForLabel = false;
  bool bOperatorsStarted = false;
};
