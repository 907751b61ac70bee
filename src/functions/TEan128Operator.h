#pragma once
// The GS1-128 function (kind 5; kind 10 in older files): builds barcode data out of application
// identifiers. Each entry pairs an input variable with an identifier of the program-wide table and a
// multiplier; every evaluation fills the data variable (codes and data, FNC1 placeholders where
// GS1-128 needs them) and the human-readable variable (each code between its separators).

#include "functions/TOperator.h"

#include <vector>

class ExportText;
class TAppID;

// One entry of the function.
struct TEan128Entry {
  std::int32_t VariableID = -1;  // -1: the variable was lost (a paste without it)
  std::int32_t AppID = 0;
  std::int32_t Multiplier = 0;
  bool AutoCalcs = false;  // kept and stored; the evaluation does not read it
  std::int32_t InputPos = 0;  // from PrepareForPaste to AfterPaste
};

class TEan128Operator : public TOperator {
public:
  static constexpr int kMaxEntries = 512;
  static constexpr int kExportNumber = 3;
  // The character the barcode engine takes for the GS1-128 function character FNC1.
  static constexpr char kFnc1 = char(188);
  static constexpr int kDataFormatID = 2006;
  // The printer takes a definition of at most this many characters.
  static constexpr int kLongestExport = 255;
  // F: a check digit did not match.
  static constexpr int kWrongCheckDigit = 1100;
  // Queued when an entry's identifier is missing from the table.
  static constexpr int kAppIDMissing = 1332;
  static constexpr int kAppIDMissingHint = 1331;

  // A new function with its two output variables, added to variables.
  TEan128Operator(TLabel* label, int id, TVars& variables);
  // The function of a record being read.
  explicit TEan128Operator(const TOperator& blank);

  TOperator* CloneForUndo(TVars& undoVariables) override;
  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int GetFunctionIDForExport() const override { return kExportNumber; }
  int F() override;
  // The design-time text of OutGen or OutHuman; other IDs leave out as it is. Always 1.
  int GetUnknownValue(int variableID, TVoraContents& out) override;
  TEan128Operator& operator=(const TOperator& source) override;
  TEan128Operator& operator=(const TEan128Operator& source) {
    return operator=(static_cast<const TOperator&>(source));
  }
  void SetupOutputVars() override;
  void PrepareForPaste() override;
  void AfterPaste() override;
  bool CanBeExported(int exportType) const override;

  // Appends one element (code, multiplier, check digit, data) to out; false when the value ends in
  // a wrong check digit.
  bool AddAppIDToValue(TVoraContents& out, const TAppID& app, TVoraContents value, int multiplier, bool human) const;
  // Every input variable is fixed now (true without inputs).
  bool IsEanFixed() const;
  // The text a label printer needs for one output variable: its fixed value, or the definition.
  void AdvancedGetVCForExport(TVar* var, TVoraContents& text);
  // Adds an entry; its variable joins the inputs. kMissingVariable when the function is full.
  int AppendEntry(TVar* var, int appID, int multiplier = 0);

  char LeftSeparator = '(';
  char RightSeparator = ')';
  std::vector<TEan128Entry> Entries;
  TVar* OutGen = nullptr;
  TVar* OutHuman = nullptr;
  QByteArray OutGenName;
  QByteArray OutHumanName;

private:
  class Builder;
  ExportText exportText(TVar& var, bool& complete) const;
};
