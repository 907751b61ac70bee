#pragma once
// The rectangle wizard's window (TRectWizardModel): thickness X and Y (110, 111) of square
// corners, or the thickness and corner radius (801, 802) of a rounded rectangle, switched by the
// rounded box (800), with the captions of the shown pair; the print-as-graphic box (805).

#include "wizards/TRectWizardModel.h"
#include "wizards/ui/TShapeWizard.h"

class TRectWizard : public TShapeWizard {
  Q_OBJECT
public:
  TRectWizard(QWidget* parent, TRectangle& box, bool editing);

  TRectWizardModel& Model() const { return *model; }
  QCheckBox* RoundedBox() const { return rounded; }

protected:
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  TRectWizardModel* model;
  QCheckBox* rounded;
};
