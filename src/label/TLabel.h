#pragma once
// The label document: its objects, variables, functions and formats and the state that its records
// and values read while it is loaded, saved, shown or printed. It owns the objects, the variables of
// its own list and its functions.

#include "functions/TOperators.h"
#include "variables/TVars.h"

#include <QByteArray>

#include <memory>
#include <vector>

class TExportDef;
class TFormat;
class TIO;
class TObject;
class TOperator;
class TProduction;
class TSVisor;
class TXmlIO;

class TLabel {
public:
  // The label file version this program writes, and the program generation it stores.
  static constexpr int kCurrentVersion = 29;
  static constexpr int kWriterGeneration = 19;
  // LoadVars: variables were renamed.
  static constexpr int kVariablesRenamed = 9034;
  // The detail of each renamed variable.
  static constexpr int kVariableRenamed = 9035;

  // The label's own print type that stores it in the printer, and the print mode of a recall.
  static constexpr int kStorePrintType = 1;
  static constexpr int kRecallPrintMode = 2;

  TLabel();
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;
  ~TLabel();

  TVars& GetVariables() { return Variables; }
  TOperators& GetOperators() { return Operators; }
  const TOperators& GetOperators() const { return Operators; }

  // The label's objects in drawing order.
  const std::vector<TObject*>& GetObjects() const { return Objects; }
  // Adds an object; the label owns it from then on.
  void AttachObject(TObject* object);
  // Removes the object from the label; deleteIt destroys it, otherwise the caller owns it.
  void DetachObject(TObject* object, bool deleteIt);

  // The label's formats, sorted by ID; the formats belong to GlobFormats.
  std::vector<TFormat*>& GetFormats() { return Formats; }
  // Fills the list from GlobFormats when it is empty and binds every variable's format again.
  void UpdateFormats();
  TFormat* FindFormat(int id) const;

  // A stock keeps neither currency nor plug-in functions.
  bool IsStock() const { return bStock; }
  void SetStock(bool stock) { bStock = stock; }
  // The file version in force while the label is read or written (the current one otherwise).
  int GetVersion() const { return Version; }
  void SetVersion(int version) { Version = version; }
  // The generation of the program that wrote the label.
  int GetWriterGeneration() const { return WriterGeneration; }
  void SetWriterGeneration(int generation) { WriterGeneration = generation; }

  // The variable section (see docs/variables.md). SaveVars gives long names their short names and
  // turns overloaded variables back into their real kind first. LoadVars appends the records to the
  // label's list, renaming a variable whose name is already taken; it returns 9034 when it renamed
  // any (reported with a detail for each), else 0.
  void SaveVars(TIO& io, bool withDatabaseVars = true);
  int LoadVars(TIO& io, bool withDatabaseVars = true);
  // Short names of at most 12 characters, unique in the list.
  void MakeShortNames();

  // Refreshes the tool and side bars after variables were added or removed; the label has no bars
  // while it is not shown.
  void UpdateBars() {}

  // Set while the label recomputes values for display.
  bool GetUpdateFlag() const { return bUpdate; }
  void SetUpdateFlag(bool on) { bUpdate = on; }
  // Set while the label re-evaluates functions for its data view (UpdateUnknownValues).
  bool GetDataViewFlag() const { return bDataView; }
  void SetDataViewFlag(bool on) { bDataView = on; }
  // Set while the label draws a preview picture of itself.
  bool GetPreviewFlag() const { return bPreview; }
  void SetPreviewFlag(bool on) { bPreview = on; }
  // Set while the label's quick-print dialog runs.
  bool GetQuickPrintFlag() const { return bQuickPrint; }
  void SetQuickPrintFlag(bool on) { bQuickPrint = on; }
  bool Get_LocalActiveX() const { return bLocalActiveX; }
  void Set_LocalActiveX(bool on) { bLocalActiveX = on; }
  // Whether the label's printer is inside a session print (start, print one, end).
  bool IsSessionPrint() const { return bSessionPrint; }
  void SetSessionPrint(bool on) { bSessionPrint = on; }

  // The print run in progress, registered by the print-run engine for its lifetime; none while the
  // label is not printing.
  TProduction* GetProduction() const { return Production; }
  void SetProduction(TProduction* production) { Production = production; }
  // The label's current print type and print mode (kStorePrintType stores the label in the
  // printer; with kRecallPrintMode the run recalls it).
  int GetCurrentPrintType() const { return CurrentPrintType; }
  void SetCurrentPrintType(int type) { CurrentPrintType = type; }
  int GetPrintMode() const { return PrintMode; }
  void SetPrintMode(int mode) { PrintMode = mode; }
  // The driver supervisor of the label's printer.
  TSVisor& GetSupervisor() const { return *Supervisor; }
  // Whether the label is drawn on the screen (its current transform is the screen transform); the
  // device that draws the label sets it.
  bool IsScreenTransformCurrent() const { return bScreenTransform; }
  void SetScreenTransformCurrent(bool on) { bScreenTransform = on; }

  // The label's export definition, made on first use from Export.def of the system folder; without
  // that file every function may be exported.
  TExportDef* GetExportDef();

  // The function section (docs/functions.md): the functions in blocks by kind. The clipboard flag
  // leaves out the sections of the text form and resolves variable IDs against the pasted
  // variables. Loading appends to list; a circle among the loaded functions is reported with
  // TOperator::kCyclicLink, which LoadOperators then returns (else 0); nothing is dropped.
  void SaveOperators(const TOperators& list, TIO& io, bool clipboard);
  int LoadOperators(TOperators& list, TIO& io, bool clipboard, TVars* pasted = nullptr);

  // At design time in the data view: evaluates the function again, then the functions fed by its
  // outputs depth first, and shows the outputs on the objects. With run the function is evaluated
  // even outside the data view.
  void UpdateUnknownValues(TOperator* op, bool run, bool flag);

  // Names of the variables renamed by the last LoadVars, as "VarName=old\r\nNewVarName=new".
  const std::vector<QByteArray>& RenamedVariables() const { return Renamed; }

private:
  void saveGroup(TIO& io, const std::vector<TVar*>& group, const char* section, const char* topic);
  int loadGroup(TIO& io, int group, const char* section, const char* topic);
  void loadXmlVars(TXmlIO& io);
  int reportCircles(const std::vector<TOperator*>& loaded);
  // Appends a variable read from the section, renaming it when its name is taken.
  void takeLoadedVariable(TVar* var, int startKind);

  std::vector<TObject*> Objects;
  TVars Variables;
  TOperators Operators;
  std::vector<TFormat*> Formats;
  int Version = kCurrentVersion;
  int WriterGeneration = kWriterGeneration;
  bool bUpdate = false;
  bool bPreview = false;
  bool bDataView = false;
  bool bStock = false;
  bool bQuickPrint = false;
  bool bLocalActiveX = false;
  bool bSessionPrint = false;
  std::vector<QByteArray> Renamed;
  TProduction* Production = nullptr;
  int CurrentPrintType = 0;
  int PrintMode = 0;
  std::unique_ptr<TSVisor> Supervisor;
  std::unique_ptr<TExportDef> ExportDef;
  bool bScreenTransform = true;
};
