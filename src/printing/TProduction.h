#pragma once
// The print-run engine of one job. It draws nothing: page by page it decides which position holds
// a data label, a header label, a tail label or nothing, steps the label's variables, functions,
// counters and clocks in steps of identical labels and in update blocks, keeps every variable's
// value per page position (page slots, plus the carry slot that takes the run to the next page),
// and chooses the driver print parameter (cut, batch, header or tail) the page carries in the
// shared page header block. While it exists it is registered with its label, so that objects and
// variables can ask whether a run is in progress and of which print type.
//
// A printout or a simulation drives it: BeginPrinting once (a failure is reported and marks the
// printer's job failed), PrepareNextPage before every page, PrepareElements before each position it
// draws, EndPrinting once. Position statuses: 0 nothing, 1 data label, 2 header, 3 tail.
//
// Values a job record or the label settings give that no run can use are read safely: a skip of a
// negative count or of a whole page skips none, fewer than one copy is one, a batch or cut every N
// labels with N below 1 is every label. A simulation puts back exactly the values it found; a real
// print that clears its values leaves the prompted variables empty; a test print puts back the
// values its samples replaced. The labels per page (across x down) come from the caller.

#include "platform/WindowHandle.h"
#include "outside/common/TVoraContents.h"
#include "core/TPrintType.h"
#include "core/TProdInfo.h"
#include "printing/PrintoutPackets.h"
#include "printing/TLabelStatusValue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TAutoPreviewData;
class TLabel;
class TObject;
class TOperator;
class TPromptVar;
class TVar;
class TVoraContents;

class TProduction {
public:
  // PrepareNextPage: the run ended with nothing placed on the page; initialisation or a function
  // failed (reported); a variable update failed (reported); a function update failed.
  static constexpr int kRunEndedEmpty = -10;
  static constexpr int kInitFailed = -1;
  static constexpr int kUpdateFailed = -2;
  static constexpr int kOperatorFailed = -3;
  // Labels per update block when no lifetime bounds it.
  static constexpr int kUnboundedBlock = 9999;
  // What a position of the page holds.
  static constexpr int kEmptyPosition = 0;
  static constexpr int kDataLabel = 1;
  static constexpr int kHeaderLabel = 2;
  static constexpr int kTailLabel = 3;
  // The driver's cut parameter; error ids of the set-up and of a label's preparation.
  static constexpr int kCutParameter = 306;
  static constexpr int kIncompatibleVariable = 1051;
  static constexpr int kValueRefused = 1053;
  static constexpr int kValueNotPrepared = 1095;
  // A function's answer: no more data.
  static constexpr int kNoMoreData = 5500;

  TProduction(TLabel& label, TPrintType printType, TProdInfo& job, int labelsPerPage, HWND parent = 0);
  // A label never bound to its printer (one opened without a window, by "-p" or a drop) is bound
  // quietly, as a job binds it, before a run is made for it: its printer's formats are then known
  // when the run steps its counters. A binding that fails leaves the label as it was, and the run
  // reports the printer's failure.
  static void BindToPrinterOnce(TLabel& label);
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
  // Positions the run is expected to fill (labels, headers, tails, empty fillers) and filled so far.
  int GetPositionsTotal() const { return nPositionsTotal; }
  int GetPositionsPlaced() const { return nPositionsPlaced; }
  bool IsEndReached() const { return bEndReached; }
  void ClearEndReached() { bEndReached = false; }
  // A tail label still has to be placed.
  bool IsTailPending() const { return bTailPending; }
  bool HasLayoutChanged() const { return bLayoutChanged; }
  // The page header block the printout sends with each page: the engine writes the labels of the
  // current step and the print parameter with its value.
  PrintoutPackets::PageHeader& GetLabelData() { return LabelData; }

  // --- Set-up and end ------------------------------------------------------------------------
  // The set-up chain; the first failure is reported and marks the printer's job failed. Answers
  // that failure (0 when the run can print).
  int BeginPrinting();
  // Puts values back as the run asks, ends the functions, keeps the dynamic values, writes the
  // pending auto-preview record and puts clocks and rollover states back. A job that failed or
  // was aborted (the printer says so) moves no counter on and keeps no dynamic values.
  void EndPrinting();

  // --- Pages and positions -------------------------------------------------------------------
  // Prepares the next page; first is true for the first page of the run. 0 the page is ready;
  // kInitFailed, kUpdateFailed, kOperatorFailed; kRunEndedEmpty; n > 0 the run ended (no more
  // values) with n labels on this page.
  int PrepareNextPage(bool first);
  // Loads the values of position n into the variables and objects; 0 or an error id.
  int PrepareElements(int n);
  // Room for n positions (and the carry entry), each holding a data label.
  void SetupLabelsOnPage(int n);
  void SetStatusOfLabelOnPage(int index, int status);
  // The status of a position of the page prepared last; kEmptyPosition outside the page.
  int GetStatusOfLabelOnPage(int index) const;
  // n for simulations, pages of one position, a label without header and tail, or n <= 1;
  // otherwise n less the header and tail positions of the page.
  int GetNumOfLabelsLeftToPrint(int n) const;
  // Arms the printer counters that count towards the next cut and batch.
  void SetupCutter();
  // A cut every N labels falls on this label with header or tail labels in the run.
  bool bCheckForCutterWithHT() const;

  // --- Stepping ------------------------------------------------------------------------------
  // Every object showing a variable can show it (1051 for the first that cannot).
  int TestVariables();
  // The printer decides which counters it counts; the first queued detail when one falls back.
  int SetupHWIncrement();
  // Objects' and variables' run data around the run.
  void SaveVarData();
  void RestoreVarData();
  // At the start of a run: every used variable that is not a function output, database field or
  // rich-text contents is initialised; the first failure is reported and returned. A prompted
  // variable left without a value is reported (1054) and the walk goes on; it then ends with 1054.
  int InitVariables();
  // The prompted variables' values before the run (empty with clear), and putting them back: with
  // step a counting one goes one label on from the last printed value instead.
  void SaveInitValues(bool clear);
  void RestoreInitValues(bool step);
  // Lifetimes that follow the job's quantity; find looks for the quantity variable first.
  void SetupVariableQuantity(bool find = true);
  // Clears every variable's changed mark.
  void PrepareOperators();
  // At the end of an update block of labels: renews the variables whose lifetime ended; then, in a
  // first label set, stores the values, in a later one prints the stored ones again (102 when
  // they run out).
  int UpdateVariables(int labels);
  // Steps the cut and batch counters and every used variable by the labels for the job's copies;
  // a positive failure is reported and returned. Nothing steps in a placeholder run or a test print.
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
  // Simulations keep every variable's rollover state as it was.
  void SaveRolloverVariblesStates();
  void RestoreRolloverVariblesStates();
  void StoreProductionValues();
  // False when a variable has no stored value for this update.
  bool FetchProductionValues();
  // The functions of the run (ProductionOperators.cpp). InitOperators starts every used function's
  // lifetime and reports the first failure. UpdateOperators runs the due functions level by level
  // and answers the first F result that is not 0, unreported but for data that could not be read
  // (TOperator::kDataUnreadable), which is reported at once with the source's reasons and which
  // every page fails with (kUpdateFailed), never taken for the end of the data. IncrementOperators counts the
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
  // The block, cut to what the printer can repeat at once.
  int GetNLabelsPerUpdate(bool unlimited) const;
  // Labels that can go as one step of identical labels, of n; -1 for no limit.
  int GetMaxIncrement(int n);

  // --- Simulation ----------------------------------------------------------------------------
  // Page snapshots of every variable of the label and of the page statuses.
  void StorePageVarValues();
  void FetchPageVarValues(int index);
  void ClearPageVarValues();
  void StoreLabelStatusValues();
  void FetchLabelStatusValues(int index);
  void ClearLabelStatusValues();
  int GetLabelStatusValueCount() const { return static_cast<int>(StatusStack.size()); }
  // Where the run stood after a page, so that a simulation can show that page again.
  int GetStackPos() const { return nStackPos; }
  void RestoreRunPosition(int stackPos, int positionsPlaced, int positionsTotal) {
    nStackPos = stackPos;
    nPositionsPlaced = positionsPlaced;
    nPositionsTotal = positionsTotal;
  }
  void SetPositionsTotal(int total) { nPositionsTotal = total; }

  // --- Side files (ProductionSideFiles.cpp) --------------------------------------------------
  // Keeps the dynamic values at the end of a printing run and, after the last label set, writes
  // the label's dynamic-value file; nothing for a job that failed or was aborted. Always 0.
  int SaveDynamicVariables();
  void SaveDynamicVariablesToFile();
  // A printing run holds the label's dynamic values from its start to the end of the job's last
  // label set (or of a set that failed), so that no other program's run gives out its values
  // meanwhile. holdDynamicValues answers (and reports) kLabelPrintingElsewhere when another run
  // still holds them after the wait, with the lock and its holder (reported as
  // kStoppedWaitingForCounters when the program was asked to stop meanwhile), and
  // kCountersCannotBeKept when the label's folder or file cannot keep them, with the system's
  // reason: nothing is printed.
  static constexpr int kLabelPrintingElsewhere = 96713;
  static constexpr int kStoppedWaitingForCounters = 96727;
  static constexpr int kCountersCannotBeKept = 96720;
  int holdDynamicValues();
  void releaseDynamicValues();
  // Reports kCountersCannotBeKept: the label, the folder of its dynamic values and the reason.
  void reportUnkept(const QString& reason) const;
  // Before the labels of a page are handed to the printer, the counters' positions a block of
  // kReservedLabels labels beyond them are written (once a block runs out), so that a run that dies
  // leaves a gap and never a value the next run gives out again; the end of the run writes the
  // position it reached, and a job that failed puts back the file as it was. A file that cannot be
  // written is reported (kCountersCannotBeKept) and fails the job before the page: kInitFailed.
  static constexpr int kReservedLabels = 500;
  int reserveDynamicValues();
  // The first page of a print whose counters start where the job's print before it stopped goes on
  // in the block that print wrote ahead, while it covers the labels placed so far (the job keeps the
  // hold, LabelDynamicValues::KeepHoldForJob): true, and nothing is written.
  bool goOnInJobsBlock();
  // The dynamic counters' states (name, value and count, each taken by state) and the copies, as a
  // text that is equal for equal states.
  QByteArray counterStates(const std::function<std::pair<TVoraContents, int>(const TPromptVar&)>& state) const;
  // A counter the run steps whose format is not known here or does not count would carry one value
  // on every label: the run is refused before anything is printed, naming the counter, its label
  // and its format (kCounterCannotStep). A preview shows it as it is.
  static constexpr int kCounterCannotStep = 96721;
  int testCountersStep() const;
  // Records a step of labels in the auto-preview data file, when the run writes one.
  void StoreAutoPreviewData(int labels);

private:
  // The label settings of batches, cuts, headers and tails as the run reads them.
  struct RunSettings;
  RunSettings settings() const;
  // A variable the run initialises and updates: used, and not filled by a function, a database
  // or a rich text.
  bool isSteppedVariable(const TVar& var) const;
  bool isUsedInRun(const TVar& var) const;
  // Queues the records the label's used lookups hold for the label at hand.
  void queueRecordValues() const;
  // Whether the label's data can end a run: a used lookup that runs out of records, or a list of
  // values that runs out.
  bool dataCanEnd() const;
  // A run whose quantity comes from the label's data with nothing to end it gives the quantity
  // variable's value once, as a fixed quantity.
  void boundVariableQuantity();
  static bool keepsProductionValues(const TVar& var);
  static bool isPromptedForRun(const TVar& var);
  bool isSimulation() const { return PrintType == PrintSimulationStep || PrintType == PrintSimulation; }
  // The run keeps dynamic values: it prints, and not into the printer's store.
  bool keepsDynamicValues() const;
  bool lacksValueForRun(const TVar& var) const;
  int incrementVariable(TVar& var, int labels) const;
  bool isDue(const TOperator& op) const;
  // Runs UpdateOperators and answers operatorFailure of its result.
  int runOperators();
  // A function's failure as PrepareNextPage answers it: 0, kInitFailed (the run ends quietly),
  // kUpdateFailed (data that could not be read) or kOperatorFailed (reported when the print type
  // reports errors, unless it ends the run without a message).
  int operatorFailure(int result) const;
  bool reportsUpdateErrors() const;
  bool isFixedQuantity() const { return Job.ProdKind == TProdInfo::kFixedQuantity; }
  bool isFinished() const { return isFixedQuantity() && nDone >= nRequested; }
  void report(int id, const char* text = nullptr) const;
  // For texts of the system and the file system, which keep characters the code page lacks.
  void report(int id, const QString& text) const;
  int quantityFromVariable() const;
  // Variables that roll over when another one changes, with the variable they watch.
  template <class Visit>
  void forEachRolloverTrigger(Visit visit);
  // Every variable that rolls over when another one changes notes the watched value as seen.
  void noteWatchedValues();
  void storeIntoSlot(int slot);
  void loadFromSlot(int slot);
  void markPrinterClocks();
  void restorePrinterClocks();
  void failPrinter() const;
  // The printer's job failed or was aborted: it counts as not printed, and the values stand where
  // they stood before it.
  bool hasJobFailed() const;

  // Page preparation (ProductionPages.cpp): placePage is PrepareNextPage before the page's values
  // are kept.
  int placePage(bool first);
  int prepareFirstPage(int& n);
  void offerQuantityVariables();
  bool quantityVariablesOnHeaderOrTail() const;
  int updateBeforeLabel(int n, bool& updated);
  void evaluateBatchBeforeLabel(int n, const RunSettings& s);
  // The run ends: a fixed job is finished, the functions have no more data, a variable quantity's
  // values ran out.
  bool runEnds() const;
  // The last update ran out of values or data.
  bool endsQuietly() const;
  void sizeBlock();
  int stepSize(int n, bool header, const RunSettings& s);
  int placeStep(int& n, int& state, bool updated, const RunSettings& s);
  void placeHeld(int& n, int& state, const std::vector<int>& previous, const RunSettings& s);
  void checkBoundaries(int n, int state, const RunSettings& s);
  void choosePageParameter(const RunSettings& s);
  // The cut or batch parameter of the page: the labels it stands for when it is pending (counted
  // by the printer's counter of N labels when counted), else 0.
  void setPageParameter(int id, bool& pending, bool counted, int n, const TVar& counter);
  void adjustQuantityVariables(bool setBack);
  bool conditionCancels(bool on, const QByteArray& name, const TVoraContents& value) const;
  bool variableChangedSinceSlot(const QByteArray& name) const;
  void rereadQuantity();
  // The counter of a cut or batch parameter: how many labels it counts and has counted.
  int applyCounterRules(int r, int n, int id, const TVar& counter);

  TLabel& Label;
  TPrintType PrintType;
  TProdInfo& Job;
  int nPerPage;
  HWND Parent;
  PrintoutPackets::PageHeader LabelData;
  std::vector<int> StatusArray;
  std::vector<TLabelStatusValue> StatusStack;
  std::unique_ptr<TAutoPreviewData> AutoPreview;
  std::unique_ptr<TVar> CutterCounter;
  std::unique_ptr<TVar> BatchCounter;
  TVar* QuantityVar = nullptr;
  bool SavedPrintInvalid = true;
  bool bValuesSaved = false;
  int nRequested = 0;
  int nDone = 0;
  int nOnPage = 0;
  int nBlock = 0;
  int nLeftInBlock = 0;
  int nStep = 0;
  int nLevels = 0;
  int nPrinterCount = 0;
  int nStackPos = 0;
  int VarResult = 0;
  int OpResult = 0;
  int nSlot = -1;
  bool bHeaderPending = false;
  bool bTailPending = false;
  bool bHold = false;
  bool bBatchEndSeen = false;
  bool bFillAfterHeader = false;
  bool bFillPage = false;
  bool bLayoutChanged = false;
  bool bEndReached = false;
  bool bEndWithTail = false;
  bool bBatchParamPending = false;
  bool bQtyVarsOnHeaderTail = false;
  bool bCutPending = false;
  bool bCutAfterTail = false;
  bool bCutAfterHeader = false;
  bool bFirstPreparation = false;
  bool bFirstLabel = false;
  bool bOperatorsStarted = false;
  // Values are written ahead through this many labels of the run.
  bool bReserved = false;
  int nReservedThrough = 0;
  int nPositionsTotal = 0;
  int nPositionsPlaced = 0;
  int nInBatch = 0;
  int nQtyValue = 0;
  int nQtySum = 0;
  int nSinceCut = 0;
  int nCutCount = 0;
  // What the run keeps to put back: the prompted variables' values before it, and its lengths, the
  // rollover states and the printer clocks it turned into computer clocks, by variable ID.
  struct SavedValue {
    int id;
    QByteArray value;
    bool set;
  };
  std::vector<SavedValue> InitValues;
  std::vector<std::pair<int, int>> SavedLengths;
  struct SavedRollover {
    int id;
    QDate date;
    QDateTime time;
    QDate stateDate;
    QTime lastTime;
  };
  std::vector<SavedRollover> RolloverStates;
  std::vector<int> MarkedPrinterClocks;
};
