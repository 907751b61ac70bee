#pragma once
// A function of a label: it computes its output variables from its input variables. Each kind of
// function is a class derived from TOperator; the base gives the fields every function carries and
// the behaviour a kind does not change. The label's function list owns its functions; the
// variables in the input and output lists belong to the label's variable list.

#include "variables/TVars.h"

#include <QByteArray>

#include <cstdint>

class TLabel;
class TObject;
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

class TOperator {
public:
  static constexpr int kNameLength = 1024;
  // A link that would make a variable depend on itself through functions.
  static constexpr int kCyclicLink = 91084;

  // A new function of the label.
  TOperator(TLabel* label, int id);
  // The blank function a record is read into (ID -1, kind 0).
  explicit TOperator(TLabel* label);
  // Copies every field, the variable lists included (the same variables); not pasting.
  TOperator(const TOperator& source);
  TOperator& operator=(const TOperator&) = delete;
  // Empties both lists and leaves the dependants of its inputs; deletes no variable.
  virtual ~TOperator();

  // Evaluates the function: 0, -1 to end a print run quietly, 102 to end it without a message, or
  // the id of a message.
  virtual int F() { return 0; }
  // Starts the lifetime count of a print run; the flag is the kinds' own.
  virtual int Init(int multiplier, bool flag);
  virtual int Increment(int step);
  virtual int Close() { return 0; }
  // F once per label step: a second call answers 0 until the print run clears IsChecked.
  virtual int Check();
  // Every input keeps its value for the whole run (true without inputs).
  virtual bool IsSetAtStart() const;
  // Makes the output variables fit the inputs again.
  virtual void SetupOutputVars() {}
  // Whether the printer computes the function itself in an exported label.
  virtual bool IsExportedAsOperator() const { return false; }
  virtual bool HasListOfValues(TLabel* label, TObject* object, TVar* var);
  // The detail text of an error report, "FuncName=<name>\r\n", after the buffer's text when
  // appending. 0 when it fitted into size characters, else the length it needs (buffer untouched).
  virtual int PrepareParams(char* buffer, int size, bool append);

  // Some output variable is used (TVar::IsUsed with the same flag).
  bool IsUsed(bool anyFunction) const;
  bool IsConcatenate() const { return Kind == OperatorConcatenate; }
  bool IsLookup() const { return Kind == OperatorLookup; }
  // A GS1-128 function, under either of its kind codes.
  bool IsGS1() const { return Kind == OperatorGS1 || Kind == OperatorGS1Stored; }

  // The links to variables. A link that would let a variable be computed from itself is refused
  // with kCyclicLink and nothing changes; otherwise 0. An input lists the function among its
  // dependent functions.
  int AddInputVar(TVar* var);
  int AddOutputVar(TVar* var);

  int GetLifetime(int multiplier) const { return Lifetime < 0 ? Lifetime : Lifetime * multiplier; }
  void SetLifetime(int lifetime) { Lifetime = lifetime; }
  int GetCurrentLifetime(int /*unused*/) const { return CurrentLifetime; }
  void SetCurrentLifetime(int lifetime) { CurrentLifetime = lifetime; }
  void Set_Name(const QByteArray& name) { Name = name.left(kNameLength); }

  bool operator==(const TOperator& other) const { return ID == other.ID; }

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
};
