#pragma once
// The text-object wizard's frame without its window: its nine pages (help topic 63, "WizardUsage"
// bit 2) and where it opens for a text whose variable is a function's output. Such a text opens on
// the prompted page when it shows a currency conversion (an input picture of type 3 or 4), on the
// linked page when a Concatenate makes its variable, and otherwise on page 0, where its contents
// are shown as the function's result. Its rebuilt history holds page 1 only when it was started
// for a preset variable kind. Finish is allowed on every page; CanClose checks the pages.

#include "wizards/TVariableObjectWizard.h"

class TTextWizardModel : public TVariableObjectWizard {
public:
  static constexpr int kHelpTopic = 63;
  static constexpr std::uint32_t kUsageBit = 2;

  TTextWizardModel(TObject& text, bool editing, bool preset);

  static std::vector<TObjectWizardPage> PageTable();
  // The text shows a function's result on page 0.
  bool ShowsFunctionResult() const { return bFunctionResult; }

  void SetupWindow() override;

protected:
  int FunctionOutputPage(const TVar& var) const override;
  bool HistoryHoldsVarsPage() const override { return IsPreset(); }

private:
  bool bFunctionResult = false;
};
