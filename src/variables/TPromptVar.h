#pragma once
// A variable whose value the operator enters when printing starts.

#include "variables/TVar.h"

class TPromptVar : public TVar {
public:
  explicit TPromptVar(TLabel* label);
  TPromptVar(TLabel* label, int id);
  // Copies the prompt fields and the default value; the copy is of kind 1.
  TPromptVar(const TPromptVar& source);

  TVar* Clone() const override;
  bool Load(TIO& io) override;
  bool DoSave(TIO& io) override;
  // The values that follow the plain variable's record.
  void LoadPromptValues(TIO& io);

  // The prompt part of the dialog's record, the property texts and the detail text.
  void FillXfer(TVarDialogXfer& xfer) override;
  void UpdateFromXfer(TVarDialogXfer& xfer) override;
  std::string GetProperty(const std::string& name) const override;
  int PrepareParams(char* buffer, int size, bool append) override;
  // A fixed value is never asked, so it is no prompt in an exported label.
  bool IsExportedAsPrompt() const override;

  QByteArray Prompt;
  std::int32_t PromptType = 0;
  TVoraContents EnteredValue;
  std::int32_t DefaultType = 0;
  bool bDynamicValue = false;
  bool bValueRequired = true;
  std::int32_t DynamicCount = 0;

  // DefaultType of a fixed default value.
  static constexpr int kFixedDefault = 2;

protected:
  bool requiresValue() const override { return bValueRequired; }
  bool hasFixedDefault() const override { return DefaultType == kFixedDefault; }
};
