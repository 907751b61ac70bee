#pragma once
// The variable-label-size dialog's window on TVarLabelSizeDlg (template 314): the box 1555, the
// length edit 1556, the description 1560, the separator 1557 and the preview button 228, which
// shows the picture of the orientation (1596 landscape, 1597 portrait) on a white strip along the
// feed. Every control carries its id as its object name.

#include "dialogs/TVarLabelSizeDlg.h"
#include "outside/common/ui/THelpDialog.h"

class QCheckBox;
class QLabel;
class TLabelButton;
class TUnitEdit;

class TVarLabelSizeDlgWindow : public THelpDialog, private TSizeDlgHost {
  Q_OBJECT
public:
  // The settings and the host's record must outlive the window.
  TVarLabelSizeDlgWindow(QWidget* parent, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer);

  TVarLabelSizeDlg& Model() { return model; }
  QCheckBox* VarLabelSizeBox() const { return varSize; }
  TUnitEdit* LengthEdit() const { return length; }
  QLabel* Description() const { return description; }
  TLabelButton* PreviewButton() const { return preview; }
  // The picture the preview button shows.
  const QImage& PreviewImage() const { return picture; }

protected:
  void SetupWindow() override;
  bool CanClose() override;

private:
  void TransferData(bool get) override;
  void ViewChanged() override;
  void UpdatePreview();

  TVarLabelSizeDlg model;
  QCheckBox* varSize;
  TUnitEdit* length;
  QLabel* description;
  TLabelButton* preview;
  QImage picture;
};
