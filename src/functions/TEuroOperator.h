#pragma once
// The currency conversion (kind 8): converts the amount of its first input from a source currency
// into any number of target currencies through the euro, rounds each by a chosen step and writes
// it into the target's output variable. The currencies come from the program-wide table.

#include "functions/ExportText.h"
#include "functions/TEuroCurrency.h"
#include "functions/TOperator.h"

#include <vector>

// One target of a conversion.
struct TEuroVar {
  QByteArray CurrencyName;
  QByteArray Symbol;
  TVar* Var = nullptr;
  std::int32_t VarID = -1;
  // The variable's long name, kept across a paste.
  QByteArray VarName;

  TEuroVar() = default;
  TEuroVar(const TEuroVar& source) = default;
  // Copies all but the variable's name.
  TEuroVar& operator=(const TEuroVar& source);
};

class TEuroOperator : public TOperator {
public:
  static constexpr int kExportNumber = 7;
  // Rounding codes run from 0 to this; any other code rounds as 0.
  static constexpr int kLastRounding = 9;

  // A new function without variables or targets; its creator adds them.
  TEuroOperator(TLabel* label, int id);
  // The function of a record being read.
  explicit TEuroOperator(const TOperator& blank);

  TOperator* CloneForUndo(TVars& undoVariables) override;
  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  TEuroOperator& operator=(const TOperator& source) override;
  TEuroOperator& operator=(const TEuroOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void PrepareForPaste() override;
  void AfterPaste() override;
  bool CanBeExported(int exportType) const override;
  void GetVCForExport(TVoraContents& out) override;
  // The definition for one target variable: the function's, then the currencies, the rounding
  // step and the factor of each target that writes the variable.
  virtual void AdvancedGetVCForExport(TVar* variable, TVoraContents& out);

  // The first currency of the table with that name, or none.
  static const TEuroCurrency* FindCurrency(const QByteArray& name);
  // The first target of that currency, or none.
  TEuroVar* FindEuroVar(const QByteArray& name);
  // The rounding step as text ("0.01", "0.05", ... "100").
  void GimmeRoundingString(QByteArray& out) const;
  // The amount rounded by the code and written as the code says (half away from zero).
  static QByteArray RoundedText(double amount, int rounding);

  QByteArray InCurrency;
  std::vector<TEuroVar> Targets;
  std::int32_t Rounding = 0;

private:
  ExportText exportText() const;
};
