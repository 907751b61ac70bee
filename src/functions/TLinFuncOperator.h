#pragma once
// The linear function (kind 3): y = A·x + B, or x / A + B, from the number of its input x; A and
// B are constants or the values of further inputs.

#include "functions/ExportText.h"
#include "functions/NamedVarRef.h"
#include "functions/TOperator.h"

#include <optional>

class TLinFuncOperator : public TOperator {
public:
  static constexpr int kExportNumber = 2;
  // F: x / A with A = 0. A text of x, A or B that is not a number gives kNotANumber.
  static constexpr int kDivisionByZero = 1262;

  // A new function; with makeOutput also its output variable, added to variables.
  TLinFuncOperator(TLabel* label, int id, TVars& variables, bool makeOutput);
  // The function of a record being read.
  explicit TLinFuncOperator(const TOperator& blank);

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  void ChangeVar(TVar* old, TVar* now) override;
  TLinFuncOperator& operator=(const TOperator& source) override;
  TLinFuncOperator& operator=(const TLinFuncOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void PrepareForPaste() override;
  void AfterPaste() override;
  bool CanBeExported(int exportType) const override;
  void GetVCForExport(TVoraContents& out) override;

  QByteArray AConst;
  QByteArray BConst;
  bool bVarA = false;
  bool bVarB = false;
  bool bDivide = false;
  NamedVarRef InVar;
  NamedVarRef VarA;
  NamedVarRef VarB;

private:
  // The number of a constant (an empty one is 0) or, when chosen and present, of its variable's
  // value; nothing when that text is not a number as a whole.
  static std::optional<double> Operand(bool fromVar, const NamedVarRef& var, const QByteArray& constant);
  ExportText exportText() const;
};
