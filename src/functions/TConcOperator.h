#pragma once
// The Concatenate function (kind 1): joins the values of its inputs with a separator into its
// output variable, within the output's length. It keeps the output's length and line layout in
// step with its inputs, lets the object wizards relink its inputs by object name, and gives the
// printer-side form of the join.

#include "functions/ExportText.h"
#include "functions/TOperator.h"

#include <QByteArray>

#include <vector>

class TConcOperator : public TOperator {
public:
  // The entries a function holds.
  static constexpr int kMaxEntries = 512;
  static constexpr int kMaxSeparator = 4;
  // The longest output the layout gives.
  static constexpr int kMaxLength = 4095;
  static constexpr int kExportNumber = 1;

  // A new function; with makeOutput also its output variable, added to variables.
  TConcOperator(TLabel* label, int id, TVars& variables, bool makeOutput);
  // The function of a record being read.
  explicit TConcOperator(const TOperator& blank);

  void GetOperatorHook(TVoraContents& out) override;
  TOperator* CloneForUndo(TVars& undoVariables) override;
  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  TConcOperator& operator=(const TOperator& source) override;
  TConcOperator& operator=(const TConcOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void SetupOutputVars() override;
  void PrepareForPaste() override;
  void AfterPaste() override;
  bool CanBeExported(int exportType) const override;
  void GetVCForExport(TVoraContents& out) override;
  bool IsExportedAsOperator() const override;

  // Appends an entry: its ID to VarIDs, the variable once to the inputs (listing this function
  // as a dependant). kCyclicLink when the variable is made from this function; 1065 when the
  // function holds kMaxEntries already.
  int AppendVar(TVar* var);
  // Before the object wizards change objects: remembers which objects show the inputs and lets
  // the inputs go. After: takes the inputs again from the objects of those names.
  void SaveLinkedData(TVarElement* object);
  void UpdateLinkedData(TVarElement* object, const QByteArray& name);
  // A printer clock, or a counter the printer counts, among the inputs at any depth of
  // Concatenates; found receives it.
  bool HasRTCLinked(TVar** found) const;
  bool HasHWCounterLinked(TVar** found) const;
  // Appends the printer-side form of the Concatenate function to out.
  static void GetOperatorInputVarsHooks(TOperator& function, TVoraContents& out);

  // The separator in its stored form; exactly CR LF makes the output multi-line.
  QByteArray Separator;
  std::vector<std::int32_t> VarIDs;
  std::vector<std::int32_t> PastePositions;
  std::vector<QByteArray> LinkedObjectNames;
  bool bLinkedDataSaved = false;

private:
  bool multiLineSeparator() const { return Separator == "\r\n"; }
  // The value of one input as the join reads it.
  TVoraContents inputValue(TVar& var) const;
  // The definition sent to the printer.
  ExportText exportText() const;
};
