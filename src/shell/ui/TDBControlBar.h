#pragma once
// TDBControlBar: the design window's database bar (id 11105). It shows the label's first database
// lookup, makes a new one with the database wizard and deletes the one shown with its output
// variables unless one of them is in use. It binds itself to the active view in CeButton.

#include "shell/ui/TVoraControlBar.h"

#include <array>

class TOperator;

class TDBControlBar : public TVoraControlBar {
  Q_OBJECT
public:
  static constexpr int kId = 11105;
  static constexpr int CmNewDatabase = 506, CmDeleteDatabase = 503;
  static constexpr std::array<int, 13> kCommandIds{507, 506, 512, 502, 513, 504, 503, 184, 717, 180, 181, 182, 183};
  // Preference WizardUsage: define-database runs the new-database wizard.
  static constexpr uint32_t kWizardForDatabase = 0x20;

  explicit TDBControlBar(TVoraFrame& frame);

  // The frame's commands whose enabling is the database bar's binding run (CeButton): the design
  // view's commands that make variables, database texts and barcodes.
  static bool IsForwardedCommand(int id);

  bool WorkOnObject(int) const override { return false; }
  void ClearCurrentView() override;
  TOperator* GetCurrentDatabase() const { return CurrentDatabase; }

  // Lists the label's first database lookup, selected.
  void Setup();
  void CeButton(TCommandEnabler& enabler);
  void CeOp(TCommandEnabler& enabler);
  void NewWizClicked();
  void DeleteClicked();
  void DefineDatabase(HWND parent, TLabel& label);

  bool EvCommand(int id) override;
  bool EvCommandEnable(TCommandEnabler& enabler) override;

private:
  // Bound to a view whose label has no in-place editor open.
  bool CanChange() const;
  TOperator* FirstLookup() const;

  TOperator* CurrentDatabase = nullptr;
};
