#pragma once
// A function of a label: it computes its output variables from its input variables. Each kind of
// function is a class derived from TOperator; the base gives the fields every function carries and
// the behaviour a kind does not change. The label's function list owns its functions; the
// variables in the input and output lists belong to the label's variable list.

#include "platform/LiveAnchor.h"
#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"
#include "variables/TVars.h"

#include <QByteArray>

#include <cstdint>
#include <string>

class ExportText;
class TIO;
class TLabel;
class TVarElement;
class TVar;

// The kind code, stored with every function; it decides the class.
enum TOperatorKind : std::int32_t {
  OperatorBlank = 0,
  OperatorConcatenate = 1,
  OperatorSubset = 2,
  OperatorLinear = 3,
  OperatorLookup = 4,
  OperatorGS1 = 5,
  OperatorCheckDigit = 6,
  OperatorDateAddition = 7,
  OperatorCurrency = 8,
  OperatorExternal = 9,
  // A GS1-128 function of an older file keeps this kind; it behaves as kind 5.
  OperatorGS1Stored = 10,
};

class TOperator : public LiveAnchor {
public:
  static constexpr int kNameLength = 1024;
  // A link that would make a variable depend on itself through functions.
  static constexpr int kCyclicLink = 91084;
  // F: the function lacks its output variable or an input it needs.
  static constexpr int kMissingVariable = 1065;
  // The detail queued when an output variable refuses a result.
  static constexpr int kValueRefused = 1095;
  // The size of the buffer the detail text of a refusing variable is built in.
  static constexpr int kDetailBufferSize = 10240;
  // F: a value the function computes with is not a number, or its result is none; the text
  // that is no number is queued under kNotANumberDetail.
  static constexpr int kNotANumber = 96303;
  static constexpr int kNotANumberDetail = 96304;
  // The detail of an input whose value the printer asks for in an export.
  static constexpr int kAskedAtPrinterDetail = 96307;
  // F: the function's data could not be read on (a lookup whose next record failed to read, the
  // source's reason queued): a run fails with it, and never ends as if its data had run out.
  static constexpr int kDataUnreadable = 96308;

  // A new function of the label.
  TOperator(TLabel* label, int id);
  // The blank function a record is read into (ID -1, kind 0).
  explicit TOperator(TLabel* label);
  // Copies every field, the variable lists included (the same variables); not pasting. The
  // input variables do not list the copy among their dependants.
  TOperator(const TOperator& source);
  // Empties both lists and leaves the dependants of its inputs; deletes no variable.
  virtual ~TOperator();

  // The operations a kind may change, in their fixed order.
  //
  // The printer-side form of the function (a Concatenate's only).
  virtual void GetOperatorHook(TVoraContents& /*out*/) {}
  // The copy the undo history keeps: same ID and settings; a kind clones its output variables
  // into undoVariables.
  virtual TOperator* CloneForUndo(TVars& undoVariables);
  // The record (docs/functions.md); the IDs are resolved against variables. False when the
  // record cannot be used. It reads the base values (LoadBase), the kind's own (LoadOwnValues),
  // and lists the function among its inputs' dependants; a kind overrides LoadOwnValues.
  virtual bool Load(TIO& io, TVars& variables);
  // DoSave as one delimited record of the stream (BeginRecord ... EndRecord), inside an element
  // "Operator" in the XML form.
  virtual bool Save(TIO& io);
  virtual bool DoSave(TIO& io);
  // The number that names the kind on the printer side; 0 for a kind that is not exported.
  virtual int GetFunctionIDForExport() const { return 0; }
  // Evaluates the function: 0, -1 to end a print run quietly, 102 to end it without a message, or
  // the id of a message.
  virtual int F() { return 0; }
  // Starts the lifetime count of a print run; the flag is the kinds' own.
  virtual int Init(int multiplier, bool flag);
  virtual int Increment(int step);
  virtual int Close() { return 0; }
  // F once per label step: a second call answers 0 until the print run clears IsChecked.
  virtual int Check();
  // Points the function's own references from one variable to another.
  virtual void ChangeVar(TVar* /*old*/, TVar* /*now*/) {}
  // The function refers to the variable: an input or output (and a lookup's condition or field).
  virtual bool RefersTo(const TVar& var) const;
  // Every input keeps its value for the whole run (true without inputs).
  virtual bool IsSetAtStart() const;
  virtual int GetUnknownValue(int /*index*/, TVoraContents& /*out*/) { return 0; }
  bool operator==(const TOperator& other) const { return ID == other.ID; }
  // Takes the source's settings and exactly its inputs (each listing this function); the outputs
  // stay. A kind adds its own values.
  virtual TOperator& operator=(const TOperator& source);
  // Makes the output variables fit the inputs again.
  virtual void SetupOutputVars() {}
  // Around a paste: a kind notes its variables by position or name and binds them again after.
  virtual void PrepareForPaste() {}
  virtual void AfterPaste() {}
  // Export to the printer (docs/functions.md).
  virtual bool CanBeExported(int /*exportType*/) const { return false; }
  // Writes the definition into out; a kind without one leaves out as it is.
  virtual void GetVCForExport(TVoraContents& /*out*/) {}
  // Whether the printer computes the function itself in an exported label.
  virtual bool IsExportedAsOperator() const { return false; }
  // The contents-provider operations; plug-in functions answer them.
  virtual bool IsDefaultCPForElement(TLabel* label, TVarElement* object, TVar* var, long* out);
  virtual bool HasListOfValues(TLabel* label, TVarElement* object, TVar* var);
  virtual int GetOrder() const { return -1; }
  virtual int GetSelectedListElement(TLabel* label, TVarElement* object, TVar* var, std::string* out);
  virtual bool IsElementCurrentlyFixed(TLabel* label, TVarElement* object, TVar* var, bool flag);
  virtual bool GetListOfValues(TLabel* label, TVarElement* object, TVar* var, std::string* out);
  virtual bool HasAdditionalListPropertyPage(TLabel* label, TVarElement* object, TVar* var);
  virtual int GetFixedData(TLabel* label, TVarElement* object, TVar* var, TVoraContents* out);
  virtual int SetFixedData(TLabel* label, TVarElement* object, TVar* var, TVoraContents* data);
  virtual int ShowAdditionalPropertyPage(TLabel* label, TVarElement* object, TVar* var, long flags);
  // The detail text of an error report, "FuncName=<name>\r\n", after the buffer's text when
  // appending. 0 when it fitted into size characters with its terminating zero, else the length
  // it needs (buffer untouched).
  virtual int PrepareParams(char* buffer, int size, bool append);
  // The function's automation object (IFunction), made anew on each call; it refers to this
  // function, which the label keeps owning.
  virtual AutoObjectPtr GetUnknown();

  // The parts of Load, for the reader of the XML form, which learns the kind from the record.
  bool LoadBase(TIO& io, TVars& variables);
  virtual bool LoadOwnValues(TIO& /*io*/, TVars& /*variables*/) { return true; }
  void ListAsDependant();

  // Some output variable is used (TVar::IsUsed with the same flag).
  bool IsUsed(bool anyFunction) const;
  // Some output variable holds its value.
  bool HoldValue() const;
  // Shows the variable's design-time text on every object of the label that shows it; nothing
  // while the label prints.
  void UpdateObjectsOfOutputVar(TVar* var);
  bool BasedOnSelect() const { return false; }
  bool IsConcatenate() const { return Kind == OperatorConcatenate; }
  bool IsLookup() const { return Kind == OperatorLookup; }
  // A GS1-128 function, under either of its kind codes.
  bool IsGS1() const { return Kind == OperatorGS1 || Kind == OperatorGS1Stored; }

  // The links to variables. A link that would let a variable be computed from itself is refused
  // with kCyclicLink and nothing changes; otherwise 0. An input lists the function among its
  // dependent functions.
  int AddInputVar(TVar* var);
  int AddOutputVar(TVar* var);
  // Leaves every input's dependants and empties the input list.
  void ClearInputVars();

  int GetLifetime(int multiplier) const { return Lifetime < 0 ? Lifetime : Lifetime * multiplier; }
  void SetLifetime(int lifetime) { Lifetime = lifetime; }
  int GetCurrentLifetime(int /*unused*/) const { return CurrentLifetime; }
  void SetCurrentLifetime(int lifetime) { CurrentLifetime = lifetime; }

  // Accessors of the automation object.
  int Get_ID() const { return ID; }
  QByteArray Get_Name() const { return Name; }
  void Set_Name(const QByteArray& name) { Name = name.left(kNameLength); }
  QByteArray Get_Description() const { return Description; }
  void Set_Description(const QByteArray& text) { Description = text; }
  int Get_Kind() const { return Kind; }
  bool Get_ReviewBeforePrint() const { return Review; }
  void Set_ReviewBeforePrint(int on) { Review = on != 0; }
  TVars& Get_InputVars() { return InputVars; }
  TVars& Get_OutputVars() { return OutputVars; }
  int Get_Level() const { return Level; }
  bool Get_IsChecked() const { return IsChecked; }
  void Set_IsChecked(int on) { IsChecked = on != 0; }
  bool Get_IsUsed() const { return IsUsed(false); }
  int PerformCheck() { return Check(); }

  std::int32_t ID = -1;
  std::int32_t Kind = OperatorBlank;
  QByteArray Name;
  QByteArray Description;
  TLabel* Label;
  TVars InputVars;
  TVars OutputVars;
  std::int32_t Level = -1;
  bool IsChecked = false;
  bool bChecking = false;
  std::int32_t Lifetime = -1;
  std::int32_t CurrentLifetime = 0;
  bool BasedOnQuantity = false;
  bool bEnteredForEachRecord = false;
  bool bCollect = false;
  std::int32_t CollectLimit = 10;
  QByteArray CollectSeparator;
  bool Review = false;
  bool bPasting = false;

private:
  // Automation's links through the lists go through AddInputVar and AddOutputVar.
  void bindLists();
protected:
  // The label's file version in force (the current one without label).
  int labelVersion() const;
  // The label evaluates for its data view.
  bool labelInDataView() const;
  // The first output variable, or none.
  TVar* firstOutput() const;
  TVar* firstInput() const;
  // The opening of F for a function from its first input to its first output: sets up the
  // outputs and reads the input's value. kMissingVariable without either variable, else 0.
  int readSingleInput(TVar*& output, TVoraContents& value);
  // Sets the result into the output variable: 0 and the output marked changed, or the variable's
  // refusal with its detail text queued (kValueRefused).
  int takeResult(TVar& output, int refusal) const;
  // kNotANumber, with the text that is no number queued as "Value='text'".
  static int notANumber(const TVoraContents& text);
  // The same for a variable's value; a value the printer asks for while the label is exported is
  // none yet, and the variable is named in place of the text that stands for it.
  static int notANumber(const TVar& var);
  // The label's export definition lets the printer compute functions of this kind for the export
  // type.
  bool exportAllowed(int exportType) const;
  // Starts a definition for the printer: the short form (the output's ID) when shortForm, else
  // "996", the level, the kind's letters and the output's ID. False when the short form is all.
  bool startExport(ExportText& text, const char* letters, bool shortForm) const;
  // The ID of the first output or input, 0 without one.
  int firstOutputID() const;
  int firstInputID() const;
  // The settings the base copies and assigns (not the lists, not the ID).
  void copySettings(const TOperator& source);
  // Makes the first output variable of a new function, added to variables and to the outputs:
  // InputType 5, length 10, lifetime -1, named after base.
  TVar* makeOutputVar(TVars& variables, const QByteArray& base);
  // A variable of the list by ID, none for an ID it lacks.
  static TVar* findIn(const TVars& list, int id);
};
