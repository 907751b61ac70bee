#pragma once
// The align dialog's window on TAlignDialogModel: the check box 112 and the radio buttons 104 to
// 111, 113 and 114 (each carries its id as its object name), with OK and Cancel. Its texts are those
// of the dialog template in the language module (outside/common/ui/TemplateTexts.h).

#include "outside/common/ui/THelpDialog.h"
#include "wizards/TAlignDialogModel.h"

#include <map>

class QAbstractButton;
class TModule;

class TAlignDialog : public THelpDialog {
  Q_OBJECT
public:
  // flags takes the chosen word on OK; it must outlive the dialog.
  TAlignDialog(QWidget* parent, unsigned& flags, int resId = TAlignDialogModel::kTemplate,
               const TModule* module = nullptr);

  TAlignDialogModel& Model() { return model; }
  QAbstractButton* Control(int id) const;

protected:
  void SetupWindow() override;
  bool CanClose() override;

private:
  void TransferToControls();
  void TransferFromControls();

  TAlignDialogModel model;
  std::map<int, QAbstractButton*> controls;
};
