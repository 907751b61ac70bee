#pragma once
// One element of a GS1-128 barcode while the wizard puts it together: the application identifier,
// its multiplier or length index, the check-digit choice and a temporary prompted variable that
// holds where the data comes from. The row owns its variable, which is also listed in the
// wizard record's variable list (and nowhere in the label).

#include <cstdint>
#include <memory>

class TAppID;
class TLabel;
class TPromptVar;
class TVars;

class TAppIDData {
public:
  // With makeVariable a new variable (a fixed value) with the lowest ID that neither the list
  // nor the label uses is made and listed in variables.
  TAppIDData(TLabel* label, TVars& variables, bool makeVariable);
  ~TAppIDData();
  TAppIDData(const TAppIDData&) = delete;
  // Takes the source's identifier, multiplier and check-digit choice and a copy of its variable
  // (a prompted variable, under a new free ID); its own variable is deleted first.
  TAppIDData& operator=(const TAppIDData& source);

  // Fits the variable to the identifier: length within a minimum length, the fixed-length flag,
  // the numeric or alphanumeric format.
  void UpdateVar(const TAppID* app);
  // The row's identifier in the table; none when it is missing.
  TAppID* GetAppID() const;
  // The data length the identifier asks for: the chosen length or MaxLen (a check digit included).
  int DataLength() const;

  TPromptVar* Var = nullptr;
  std::int32_t AppID = 0;
  bool bCalcCheckDigit = true;
  TLabel* Label;
  TVars* Variables;
  // The multiplier (0 to 9), or for an identifier with a length the length index (2 x index + 1).
  std::int32_t Multiplier = 0;

private:
  void adopt(std::unique_ptr<TPromptVar> var);
  void dropVar();
};
