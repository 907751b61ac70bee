#pragma once
// A variable: a named data field of a label. Label objects show its value, functions read it or
// write it, printing steps it label by label. The label's variable list owns its variables; every
// other list only refers to them. A variable without a label takes its formats from GlobFormats.

#include "platform/LiveAnchor.h"
#include "variables/TOperators.h"
#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"
#include "platform/TDib.h"
#include "core/TPrintType.h"
#include "variables/TIncStep.h"
#include "variables/TPicture.h"
#include "variables/TVarValue.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TFormat;
class TIO;
class TLabel;
class TObject;
class TOperator;
struct TLabelPrintState;
class TPromptVar;
class TVarElement;
class TValueEdit;
struct TVarDialogXfer;

// Where a variable's value comes from.
enum TInputType : std::int32_t {
  InputNotSet = 0,
  InputPrompted = 1,
  InputComputerClock = 2,
  InputPrinterClock = 3,
  InputHeldValue = 4,
  InputFunctionOutput = 5,
  InputOverloaded = 6,
  InputDatabaseField = 7,
  InputRichText = 8,
  InputResolvedAtStart = 9,
  InputRestrictedPrintTypes = 10,
};

// Result codes of the value operations (0 is success).
enum TVarError : int {
  // A later label set asks for more values than the first set stored.
  VarNoStoredValue = 102,
  VarOutOfLimits = 1021,
  VarWrongLength = 1022,
  VarBadCharacters = 1023,
  // A value list's value is one of its values.
  VarNotInList = 1152,
  // A date or time picture reads no date or time of day in the value.
  VarNotADateOrTime = 96822,
  VarOutsideLimits = 1024,
  VarValueRequired = 1025,
  // The same message: the run cannot start.
  VarCannotStart = 1025,
  // A prompted variable has no value for the run.
  VarNoValueForRun = 1054,
  // The driver cannot print multi-line values, or prefix and suffix, in printer elements.
  VarNoMultilineElements = 1607,
  VarNoPrefixSuffixElements = 1608,
  // An internal variable cannot go into a label stored in the printer.
  VarInternalNotExported = 1353,
  VarUnknownName = 1140,
  // A value-list variable has no value list.
  VarNoValueList = 1142,
  VarInternal = 1355,
  // A variable that objects, functions or lookups refer to cannot leave the label.
  VarStillReferenced = 96820,
};

// The variable's page slots (TPageValues) hold its value for each label position of the page
// being prepared and the one that carries the run on (see docs/variables.md).
class TVar : public TPageValues, public LiveAnchor {
public:
  // Longest short name (the stored `Name`), without its terminator.
  static constexpr int kShortNameLength = 12;
  // The labels per page that bound the session queue when no print runs.
  static constexpr int kDefaultSessionSize = 9999;
  // The longest value a variable has: its Length is bounded by it where it is set and read, and no
  // value is padded beyond it.
  static constexpr int kLongestValue = 65535;

  explicit TVar(TLabel* label);
  // The rollover state starts at now (the clock's moment for the one above).
  TVar(TLabel* label, const QDateTime& now);
  TVar(TLabel* label, int id);
  TVar(const TVar& source);
  TVar& operator=(const TVar&) = delete;
  virtual ~TVar();

  virtual TVar* Clone() const;

  // The variable record (see docs/variables.md).
  virtual bool Load(TIO& io);
  virtual bool DoSave(TIO& io);
  // DoSave, inside an element "Variable" in the XML form.
  bool Save(TIO& io);

  // Values.
  virtual int OverLoad(TVoraContents& value, TIncStep& step, int& count);
  virtual void GetUnknownValue(TVoraContents& out, bool ignored, bool shownValue);
  virtual int GetCurrentValue(TVoraContents& out, const TVarElement* object, bool asData);
  // The value lies below MinValue, above MaxValue, or either, of the limits the variable has.
  bool BelowMinimum(const TVoraContents& value) const;
  bool AboveMaximum(const TVoraContents& value) const;
  bool OutsideLimits(const TVoraContents& value) const { return BelowMinimum(value) || AboveMaximum(value); }
  // During a terminal export, whether the value is the printer's reference to this variable's
  // field that GetCurrentValue gave: the terminal fills the field in, so no picture describes it.
  bool IsPrinterFieldReference(const TVoraContents& value) const;
  virtual double GetFPValue();
  // The number the shown value writes, read whole through the output picture's separators (the
  // user's number format for other pictures); nothing when the value is not such a number.
  std::optional<double> GetStrictFPValue();
  virtual int SetCurrentValue(TVoraContents& value);
  virtual int SetFPValue(TVoraContents& value);
  virtual int CheckValue(TVoraContents& value);
  virtual int GetInputLength() const;
  virtual void FormatMultiline(TVoraContents& value) const;
  int SetValue(const TVoraContents& value);

  // Run-time life in a print run (see docs/variables.md). InitVariable and Update answer 0 or an
  // error id.
  virtual int InitVariable(TPrintType printType);
  virtual int PreInit() { return 0; }
  virtual int Update(int labels, int copies);
  // The value cannot change during the run (functions/VariableLinks.cpp: a made value asks its
  // function).
  bool IsSetAtStart() const;
  bool HoldValue() const { return false; }
  bool IsKey() const { return false; }
  // Length with the prefix and the suffix.
  int FullLength() const { return Length + Prefix.Length() + Suffix.Length(); }
  // The long name, and the stored short name cut from it.
  void SetNames(const QByteArray& longName) {
    LongName = longName;
    Name = longName.left(kShortNameLength);
  }

  // Page slots; an index outside the slots made changes nothing.
  void SetupPageValues(int n);
  void PutValue(int index);
  void GetValue(int index);
  void GetValue(int index, TVoraContents& out) const;
  // The printable value of slot index; CurrentValue and CurrentCount stay as they are.
  int GetCurrValueOnPage(int index, TVoraContents& out);

  // An empty value list with room for n + 1 values (session printing).
  void SetupJobValues(int n);
  // Values kept label by label for a run that stores them and a later one that prints them again.
  void StoreProductionValue();
  void FetchProductionValue(int index);
  void ClearProductionValues();
  int GetProductionValueCount() const { return static_cast<int>(ProductionValues.size()); }
  // Snapshots of the page slots and pictures, one per page.
  void StorePageVarValues();
  void FetchPageVarValues(int index);
  void ClearPageVarValues();
  int GetPageVarValueCount() const { return static_cast<int>(PageVarValues.size()); }

  // Counting and lifetime; negative settings are codes and are returned unchanged.
  int GetCount(int copies) const { return Count < 0 ? Count : Count * copies; }
  void SetCount(int count) { Count = count; }
  int GetLifetime(int copies) const { return Lifetime < 0 ? Lifetime : Lifetime * copies; }
  void SetLifetime(int lifetime) { Lifetime = lifetime; }
  int GetCurrentCount() const { return CurrentCount; }
  void SetCurrentCount(int count) { CurrentCount = count; }
  bool IsClear() const { return CurrentCount == 0; }
  int GetCurrentLifetime() const { return CurrentLifetime; }
  int GetOverLoadedLifetime() const { return OverLoadedLifetime; }

  // Counting labels and stepping the value (TVarIncrement.cpp). Increment counts labels printed
  // labels of copies identical copies each; when the count is full the value takes one step and
  // rolls over as set. It always answers 0.
  virtual int Increment(int labels, int copies);
  // The offset kind's one step up, applied to the value whatever IncrementType and Count say.
  void ApplyOffsetStep();
  // The period rollover in its parts: whether the clock has entered a new period since the last
  // rollover, the value a counter starts from, and renewing the rollover field of the period kind.
  bool NeedPeriodRollover();
  void TakeStartValue();
  void RenewRolloverField();
  // Week of the year, 0 to 53; weeks begin on Monday.
  static int WeekNumber(const QDate& date);
  virtual bool NeedWeekDayRollover(const QDate& today, const QDate& rolloverDate);
  virtual bool NeedTimeofDayRollover(const QDate& rolloverDate, const QDate& today,
                                     const QTime& rolloverTimeOfDay, const QTime& now);

  // The variable's automation object (IVar); it refers to this variable.
  AutoObjectPtr GetUnknown();

  // Accessors of the automation object.
  bool Get_bVarQuantity() const { return bVarQuantity; }
  void Set_bVarQuantity(bool value) { bVarQuantity = value; }
  int Get_FormatID() const { return FormatID; }
  void Set_FormatID(int id);
  // False, nothing changed, for a length below 0 or above kLongestValue.
  bool Set_Length(long length);
  int Get_PictureType() const { return InputPicture->Type; }
  void Set_PictureType(int type);
  // The pictures a new variable of its kind and format takes: a date or a time picture for the date
  // and time formats, a plain one for any other. A clock reads its value in the clock's input
  // picture (TClockVar::kDateInput, kTimeInput), and a printer clock shows the first of its
  // printer's formats.
  void TakeNewPictures();
  QString Get_InputPicture() const { return InputPicture->Picture; }
  void Set_InputPicture(const QString& text) { InputPicture->Picture = text; }
  QString Get_OutputPicture() const { return OutputPicture->Picture; }
  void Set_OutputPicture(const QString& text) { OutputPicture->Picture = text; }
  // The prompt fields; for a variable that is not prompted the getters give nothing and the
  // setters change nothing.
  QByteArray Get_Prompt() const;
  void Set_Prompt(const QByteArray& prompt);
  TVoraContents Get_DefaultValue() const;
  void Set_DefaultValue(const TVoraContents& value);
  int Get_DefType() const;
  void Set_DefType(int type);
  bool Get_bDynamicValue() const;
  void Set_bDynamicValue(bool on);
  bool Get_bValueRequired() const;
  void Set_bValueRequired(bool on);
  // Whether a trace of the value is due now; start is the answer for a value of unlimited life.
  bool ShouldTraceNow(bool start) const;
  // The formatted value; empty when it cannot be given.
  TVoraContents GetValue();
  TVoraContents Get_Default() { return GetValue(); }
  QString GetPureValue() const { return CurrentValue.GetWide(); }
  QByteArray GetFormatChars() const;
  // A contents variable is described by its plug-in provider (functions/VariableLinks.cpp).
  QByteArray Get_Description() const;
  bool Undefine();

  // A prompted variable: kind 1, or resolved at start or overloaded from kind 1.
  bool IsPrompted() const;
  // The variable's kind as it is stored: an overloaded or resolved variable has its real kind.
  int GetStoredInputType() const;
  // Links to objects, functions and the printer (functions/VariableLinks.cpp). Every walk over
  // functions ends at a function it is inside already, so links that form a circle end the walk.
  //
  // The variable matters for printing: objects show it, it gives the print quantity while that
  // counts, or a dependent function is used (any dependent function with anyFunction).
  bool IsUsed(bool anyFunction) const;
  // No object (other than of the not-showing status) and no used function needs the variable.
  bool IsPhantom() const;
  // Some object shows or carries the variable, or some function or lookup refers to it: taking
  // it out of the label would leave a link to nothing.
  bool IsReferenced() const;
  // Computed, through the functions that produce it, from the other variable.
  bool DependsOn(const TVar& other) const;
  // An output of the function, or of a function fed by its outputs at any depth.
  bool DependsOn(const TOperator& op) const;
  // Some function of the label other than op (any when none) has the variable among its outputs.
  bool IsOutputOfAnotherOperator(const TOperator* op) const;
  // For function outputs, database fields and rich-text contents: the first function of the
  // label that lists the variable as an output.
  TOperator* FindParentOperator() const;
  void UpdateOutputVarsForDependantOperators();
  // Re-runs the dependent functions after a change at design time; 0 or the reported error.
  int DoUpdateDependantOperators();
  virtual void UsedInOperators(TLabel* label, TVarElement* object, int& first, int& second);
  virtual bool IsExportedAsPrompt() const;
  bool IsConnectedToElement(const TLabel& label) const;
  bool IsUsedOnElement(const TLabel& label) const;
  virtual bool IsConnectedToPrinterElements(const TLabel& label) const;
  virtual bool IsNotConnectedToPrinterElements(const TLabel& label) const;
  bool IsPrinterClockConcInputVar() const;
  bool IsConcInputVar() const;
  virtual bool IsConcOutputVar() const;
  virtual bool IsInputVar(const TLabel& label, const TOperator& op) const;
  virtual bool IsInputVar(const TLabel& label) const;
  virtual bool IsInputIntoExportedOperator(const TLabel& label) const;
  // A prompted variable with a fixed value that does not count.
  virtual bool IsFixedElementVariable() const;
  bool IsHWCounter(const TLabel& label) const;
  // The value has to be given again when a label stored in the printer is recalled.
  bool IsStoreVar(const TLabel& label) const;
  // Whether the variable may go into a label stored in the printer: 0, or the message id of the
  // reason (1607 multi-line, 1608 prefix or suffix of a value that is not a clock, 1353 internal).
  virtual int CanBeExported(int exportKind) const;
  bool IsLeVar(const TLabel& label) const;
  int GetOriginalVarIDForLinkedField() const;
  // Walks the inputs of the function: true when each is a printer clock (at most one; count goes
  // up and clock receives it) or a fixed prompted value, through producing functions at any depth.
  bool IsPrnClock(const TOperator& op, int& count, TVar*& clock) const;
  // The variable is printed from the clock of the label's printer: a used printer clock, a computer
  // clock the print run has handed to the printer, or the output of a Concatenate (not computed by
  // the printer) of exactly one printer clock and fixed values, which is then given in clock.
  bool IsPrnClock(TVar*& clock) const;
  // A computer clock that the print run marked to be printed from the printer's clock, while the
  // driver lets the printer clock feed concatenated data and no export is running.
  bool IsPrinterClockVarForPrint() const;
  // The variable is printed around the printer's clock: it feeds, or is made by, a Concatenate
  // (not one the printer computes) with a printer clock among its inputs at any depth; clock
  // receives the clock found.
  bool IsLinkedWithRTC(TVar*& clock) const;
  bool IsFixedAndLinkedWithRTC() const;
  // The text printed around the printer's clock fits the printer: each side at most 31
  // characters, for the variable itself or every output of the Concatenates it feeds. Evaluates
  // the function that makes the variable.
  bool IsLinkedRTCLengthOK();
  // For a fixed prompted value that does not count: whether value, put in place of the fixed
  // value for the test, still fits around the clock (false for every other variable). The
  // variable is given back as it was.
  bool IsFixedLinkedRTCLengthOK(const TVoraContents& value);
  bool IsFixedForRTC() const;
  // DefaultValue, or else the format's design-time sample for the variable's width and lines.
  virtual void GetGeneratedValue(TVoraContents& out, bool noSample) const;
  bool CanBeSetToRTC() const;
  // The printer counts the variable itself: every object showing it has its printer-increment
  // flag, and at least one object shows it.
  bool HWIncrement(const TLabel& label) const;

  // The variable dialog's transfer record, the property texts and the detail text of error
  // reports (TVarDialogXfer.cpp).
  virtual void FillXfer(TVarDialogXfer& xfer);
  // Sets up the edit in which the value is typed: the input picture's validator, else the
  // format's characters (every character without a format), line breaks only when multi-line.
  virtual void SetupEditControl(TValueEdit& edit);
  virtual void UpdateFromXfer(TVarDialogXfer& xfer);
  // Takes the dialog's record back into the variable. When the chosen kind needs another class
  // (prompted, clock, plain), the variable is first replaced in its label by one of that class,
  // every link moved over, and the old one destroyed. Answers the variable that holds the result.
  static TVar* ApplyXfer(TVar* var, TVarDialogXfer& xfer);
  // The property text of the name; "" for a name the variable does not know.
  virtual std::string GetProperty(const std::string& name) const;
  // The detail lines "VarCurrentValue=..." and on; 0 when they fitted into size characters with
  // their terminating zero, else the length needed (the buffer is left as it was).
  virtual int PrepareParams(char* buffer, int size, bool append);
  // The detail text naming the variable that error reports queue first; empty when it is too long.
  TVoraContents ParamsDetail();
  virtual bool IsFixedLength() const { return FixedLength || Justification != 0; }

  // The list-of-values hooks that variables answer like objects and functions.
  virtual bool HasListOfValues() const { return false; }
  virtual bool GetListOfValues(TLabel* label, TObject* object, std::string& out);
  virtual bool IsElementCurrentlyFixed(TLabel* label, TObject* object, bool flag) const;
  virtual int GetFixedData(TLabel* label, TObject* object, TVoraContents& out);
  virtual int SetFixedData(TLabel* /*label*/, TObject* /*object*/, TVoraContents& /*data*/) { return 0; }
  virtual bool HasAdditionalListPropertyPage() const { return false; }
  virtual int ShowAdditionalPropertyPage() { return 0; }
  virtual int GetSelectedListElement() { return 0; }
  virtual bool IsDefaultCPForElement() const { return false; }

  // Binds the format with FormatID from the label's list (GlobFormats without label).
  void ResolveFormat();

  bool operator==(const TVar& other) const { return ID == other.ID; }
  bool operator<(const TVar& other) const { return PromptOrder < other.PromptOrder; }

  // Values now and as set.
  TVoraContents CurrentValue;
  TVoraContents DefaultValue;
  TVoraContents LastSetValue;
  // Values queued for session printing and the labels to print with each (-1: not yet given):
  // the first nJobValues entries. The vectors' size is the room made (SetupJobValues); no room at
  // all means the variable has no value list. The queue grows as values arrive.
  std::vector<TVoraContents> JobValues;
  std::vector<std::int32_t> JobQuantities;
  std::int32_t nJobValues = 0;
  // A picture held as the value.
  std::unique_ptr<TDib> CurrentDib;
  std::vector<TVoraContents> ProductionValues;
  std::vector<std::unique_ptr<TVarValue>> PageVarValues;

  TLabel* Label;
  std::int32_t ID = -1;
  QByteArray Name;
  QByteArray LongName;
  QByteArray DBFunctionName;
  QByteArray Description;
  TVoraContents Prefix;
  TVoraContents Suffix;
  std::int32_t InputType = InputNotSet;
  std::int32_t SavedInputType = InputNotSet;
  std::int32_t StartInputType = InputNotSet;
  std::int32_t SavedClockType = 0;
  std::int32_t Justification = 0;
  std::int32_t DateRolloverType = 1;
  std::int32_t WeekRoloverType = 0;
  char PadCharacter = ' ';
  bool FixedLength = false;
  std::int32_t Length = 10;
  bool bMultiLine = false;
  bool bWordWrap = false;
  bool bBreakLines = true;
  std::int32_t nLineLength = 30;
  std::int32_t nLines = 1;
  bool bVarQuantity = false;
  bool bStrictChecking = false;
  bool bInternal = false;
  bool bDisabled = false;
  // Set by the label's ClearVariableValues; the next OverLoad clears it.
  bool bCleared = false;
  bool HasMinValue = false;
  bool HasMaxValue = false;
  TVoraContents MinValue;
  TVoraContents MaxValue;
  TFormat* Format = nullptr;
  std::int32_t FormatID = 0;
  std::int32_t UseCount = 0;
  // The objects that show the variable in the coming print run (TSVisor::SetupHWIncrement).
  std::int32_t RunUseCount = 0;
  // The functions that take the variable as an input (not owned).
  TOperators DependantOperators;
  bool BasedOnQuantity = false;
  bool bSetAtStart = false;
  bool bChanged = false;
  bool bSkipFormatCheck = false;
  std::int32_t Lifetime = -1;
  std::int32_t CurrentLifetime = 0;
  std::int32_t OverLoadedLifetime = -1;
  std::int32_t Count = 1;
  std::int32_t CurrentCount = 0;
  bool bReplaceLastJobValue = false;
  std::uint32_t SpecialVar = 0;
  TIncStep IncStep;
  std::int32_t IncrementType = 0;
  bool bRollOver = false;
  bool MinMax = true;
  bool DataChange = false;
  bool VariableChange = false;
  QByteArray SelectedVarName;
  TVoraContents OldSelectedVarName;
  QDate RolloverDate;
  // A moment, date included: the hourly and minute rollovers compare whole periods.
  QDateTime RolloverTime;
  QByteArray sCustomSequence;
  QTime RolloverTimeOfDay;
  QDate RolloverStateDate;
  QTime LastRolloverTime;
  // The run was told that the clock is behind the kept period; told again only after it caught up.
  bool bToldClockBehind = false;
  std::int32_t Level = 0;
  bool bTraceOn = true;
  std::unique_ptr<TPicture> InputPicture;
  std::unique_ptr<TPicture> OutputPicture;
  std::int32_t PromptOrder = 1000;
  std::int32_t Tag = 0;
  bool bAutoTrim = false;
  TVoraContents VarScript;
  bool ZeroFill = false;

protected:
  // Takes over every field of another variable; the reader of the XML form uses it to give a
  // record read as a plain variable the class of its kind.
  TVar& operator=(TVar&&) = default;
  friend class TLabel;
  friend struct TLabelPrivate;

  // The label's file version in force (the current one without label).
  int labelVersion() const;
  // The label's update flag: values are only shown, not checked.
  bool labelUpdating() const;
  bool labelPreviewing() const;
  // The prompted variable's required-value rule and fixed default; none in the base class.
  virtual bool requiresValue() const { return false; }
  virtual bool hasFixedDefault() const { return false; }
  // Strips the text's spaces and fills it to width with PadCharacter as Justification says.
  void justify(TVoraContents& text, int width) const { pad(text, width); }

private:
  // The shared part of SetValue and OverLoad's limit and length checks, 0 when they pass.
  int checkLimitsAndLength(const TVoraContents& value) const;
  int compareThroughFormat(const TVoraContents& a, const TVoraContents& b) const;
  bool lengthMayGrow() const;
  // A value longer than the input length lengthens a variable whose length may grow and is refused
  // (VarWrongLength) by any other; 0 otherwise.
  int fitLengthTo(const TVoraContents& value);
  // The result of a value the format refused: what the input picture says of it, when it can.
  int formatRefusal(const TVoraContents& value);
  int takeValue(TVoraContents& value);
  // A refused value's report names the variable ahead of the reason.
  void queueVariableDetail();
  // A run that stores the label in the printer: 1607 or 1608 when the variable feeds printer
  // elements with what the driver cannot print there.
  int checkPrinterElements() const;
  // 1607 or 1608 when the variable feeds printer elements a multi-line value, or (with affixes) a
  // prefix or suffix, that the driver cannot print there; else 0.
  int refusedByPrinterElements(bool affixes) const;
  // Takes the first queued value with its quantity as Lifetime and drops it from the queue.
  int takeNextJobValue();
  // The print run the variable's label has, or none.
  const TLabelPrintState* runningProduction() const;
  // Puts the value into the slot that carries the run on, when a run has made the slots.
  void putIntoCarrySlot();
  void clearPictures();
  void queueJobValue(const TVoraContents& value);
  int sessionSize() const;
  void rememberRealKind();
  void readPicture(TIO& io, std::unique_ptr<TPicture>& picture);
  void writePicture(TIO& io, TPicture& picture, const char* typeKey, const char* textKey,
                    const char* autoFillKey);
  TPromptVar* promptPart() const;
  // A custom sequence format for a stored custom format ID that no list has.
  void makeCustomFormat();
  void pad(TVoraContents& text, int width) const;
  // Increment's parts (TVarIncrement.cpp).
  void stepValue();
  QByteArray stepCharacters(QByteArray value) const;
  void rollOverAtLimits();
  bool needPeriodRollover(const QDateTime& now);
  QDateTime keptRolloverMoment(const QDateTime& now) const;
  qint64 periodOf(const QDate& date, const QTime& time) const;
  void tellClockBehind(const QDateTime& now, const QDateTime& kept);
  void renewRolloverField(const QDateTime& now);
  // During a terminal export the printer fills in the fields of the objects it prints itself.
  bool printedByPrinter(const TVarElement* object) const;
  bool exportsAsReference(const TVarElement* object, bool asData) const;
  // An object shows the variable as a fixed element (for a prompted variable, only with a fixed
  // default), so its value goes into the job as it is.
  bool shownAsFixedElement(const TLabel& label) const;
  TPicture& samplePicture() const;
  QByteArray questionMarks() const;
};

// Reads a number written in the form of a "9.99" floating-point picture.
double GetFPValue(const TVoraContents& text);
