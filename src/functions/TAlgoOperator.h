#pragma once
// The check-digit function (kind 6): its output is the input's value followed by the check
// characters of a named algorithm of the check-digit library (the program-wide Algo).

#include "functions/TOperator.h"

class TAlgoOperator : public TOperator {
public:
  static constexpr int kExportNumber = 5;
  // F: the library does not know the algorithm.
  static constexpr int kUnknownAlgorithm = 1164;
  // The room the library gets for its check characters and for rewriting the value.
  static constexpr int kCheckRoom = 10;

  // A new function; with makeOutput also its output variable, added to variables.
  TAlgoOperator(TLabel* label, int id, TVars& variables, bool makeOutput);
  // The function of a record being read.
  explicit TAlgoOperator(const TOperator& blank);

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  TAlgoOperator& operator=(const TOperator& source) override;
  TAlgoOperator& operator=(const TAlgoOperator& source) { return operator=(static_cast<const TOperator&>(source)); }
  void SetupOutputVars() override;
  bool CanBeExported(int exportType) const override { return exportAllowed(exportType); }
  // The base text, then "FuncAlgoName=<name>\r\n".
  int PrepareParams(char* buffer, int size, bool append) override;

  QByteArray AlgoName;

private:
  // The library's number of the algorithm, -1 when it does not know it (or is not there).
  int algorithm() const;
};
