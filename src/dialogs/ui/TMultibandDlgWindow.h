#pragma once
// The multiband dialog's window on TMultibandDlg (template 300): the multiband box 867, the label
// width and height edits 218 and 219, the bands 870, the band width 250 and overlap 871, the
// preview button 228 and the separators 985 and 1004. Every control carries its id as its object
// name. The edits run their handlers when they lose the focus; OK writes the dialog's values into
// the host's record.

#include "dialogs/TMultibandDlg.h"
#include "outside/common/ui/THelpDialog.h"

#include <map>

class QCheckBox;
class TLabelButton;
class TNumEdit;
class TUnitEdit;

class TMultibandDlgWindow : public THelpDialog, private TSizeDlgHost {
  Q_OBJECT
public:
  // The settings, the host's record and the printer must outlive the window.
  TMultibandDlgWindow(QWidget* parent, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer,
                      const TVoraPrinter& printer);

  TMultibandDlg& Model() { return model; }
  QCheckBox* MultibandBox() const { return multiband; }
  TUnitEdit* Edit(int id) const { return units.at(id); }
  TNumEdit* BandsEdit() const { return bands; }
  TLabelButton* PreviewButton() const { return preview; }

protected:
  void SetupWindow() override;
  bool CanClose() override;

private:
  void TransferData(bool get) override;
  void ViewChanged() override;

  TMultibandDlg model;
  QCheckBox* multiband;
  TNumEdit* bands;
  std::map<int, TUnitEdit*> units;
  TLabelButton* preview;
};
