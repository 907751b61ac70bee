#pragma once
// The start-up open wizard (TOpenWizard) as a window: the three choices as option buttons and the
// list of recent labels, on the wizard frame. The finished wizard's command and path are read from
// Model() before the window goes.

#include "dialogs/TOpenWizard.h"
#include "outside/common/ui/TWizzard.h"

class QListWidget;
class QRadioButton;

class TOpenWizardWindow : public TWizzard {
  Q_OBJECT
public:
  explicit TOpenWizardWindow(QWidget* parent);

  TOpenWizard& Model() const { return *model; }
  QRadioButton* ChoiceButton(TOpenWizard::Choice choice) const { return choices[choice]; }
  QListWidget* RecentList() const { return recent; }

protected:
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  TOpenWizard* model;
  QRadioButton* choices[3];
  QListWidget* recent;
};

// The start-up open wizard runs this window from now on.
void InstallOpenWizard();
