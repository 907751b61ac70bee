#pragma once
// The guide-line dialog's window on TGuideLineDlgModel: the separators 101 and 105, the position
// edit 102, the options 103 (vertical) and 104 (horizontal), the remove button 106, OK and Cancel.
// Every control carries its id as its object name. It ends with 1 after OK, 106 after Remove and
// 2 on Cancel; a position that is not a number keeps it open and the line unchanged.

#include "dialogs/TGuideLineDlgModel.h"
#include "outside/common/ui/THelpDialog.h"

class QRadioButton;
class QPushButton;
class TModule;
class TUnitEdit;

class TGuideLineDlg : public THelpDialog {
  Q_OBJECT
public:
  // The line must outlive the dialog; module null: the program's language module.
  TGuideLineDlg(QWidget* parent, int resId, TGuideLine& line, const TModule* module = nullptr);

  TUnitEdit* PositionEdit() const { return position; }
  QRadioButton* VerticalOption() const { return vertical; }
  QRadioButton* HorizontalOption() const { return horizontal; }
  QPushButton* RemoveButton() const { return remove; }

protected:
  void SetupWindow() override;
  bool CanClose() override;

private:
  void BRemoveClicked();

  TGuideLineDlgModel model;
  TUnitEdit* position;
  QRadioButton* vertical;
  QRadioButton* horizontal;
  QPushButton* remove;
};
