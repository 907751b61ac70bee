#pragma once
// The Subset function (kind 2): puts a part of its input's value into its output variable: a range
// of characters, or one field of a delimited text.

#include "functions/ExportText.h"
#include "functions/TOperator.h"

class TSubsetOperator : public TOperator {
public:
  static constexpr int kExportNumber = 4;

  // A new function; with makeOutput also its output variable, added to variables.
  TSubsetOperator(TLabel* label, int id, TVars& variables, bool makeOutput);
  // The function of a record being read.
  explicit TSubsetOperator(const TOperator& blank);

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  TSubsetOperator& operator=(const TOperator& source) override;
  TSubsetOperator& operator=(const TSubsetOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void SetupOutputVars() override;
  bool CanBeExported(int exportType) const override;
  void GetVCForExport(TVoraContents& out) override;

  std::int32_t Offset = 0;
  std::int32_t Length = 10;
  bool Delimited = false;
  char Delimiter = '"';
  char Separator = ',';
  std::int32_t FieldNumber = 1;

private:
  void setDelimitedDefaults();
  ExportText exportText() const;
};
