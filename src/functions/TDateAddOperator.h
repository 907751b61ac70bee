#pragma once
// The date-addition function (kind 7): its output is the input date moved by days, months and
// years, each a constant or the number at the start of a further input's value.

#include "functions/ExportText.h"
#include "functions/NamedVarRef.h"
#include "functions/TOperator.h"

class TDateAddOperator : public TOperator {
public:
  static constexpr int kExportNumber = 6;
  // The format of date variables; the input must have it.
  static constexpr int kDateFormat = 6;
  // F: the moved date lies before the year 1 or after the year 9999; the output keeps its value.
  static constexpr int kDateOutOfRange = 96305;
  // F: an amount (a constant of the file or automation, or a variable's number) is below 0; the
  // function only moves dates forward.
  static constexpr int kNegativeAmount = 96306;

  // A new function; with makeOutput also its output variable (a date of format 6), added to
  // variables.
  TDateAddOperator(TLabel* label, int id, TVars& variables, bool makeOutput);
  // The function of a record being read.
  explicit TDateAddOperator(const TOperator& blank);

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  void ChangeVar(TVar* old, TVar* now) override;
  TDateAddOperator& operator=(const TOperator& source) override;
  TDateAddOperator& operator=(const TDateAddOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void SetupOutputVars() override;
  void PrepareForPaste() override;
  void AfterPaste() override;
  // Never while the date comes from the printer's clock.
  bool CanBeExported(int exportType) const override;
  void GetVCForExport(TVoraContents& out) override;

  // One amount: a constant, or the variable's number when the flag is set.
  struct Amount {
    std::int32_t Constant = 0;
    bool FromVar = false;
    NamedVarRef Var;
  };
  Amount Days;
  Amount Months;
  Amount Years;
  NamedVarRef InVar;

private:
  // The text of a variable as the evaluation reads it: its value, or in the data view the value
  // shown there.
  TVoraContents textOf(const TVar& var) const;
  // The amount, or false for a variable amount without its variable.
  bool amountOf(const Amount& amount, int& value) const;
  ExportText exportText() const;
};
