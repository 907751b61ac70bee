#pragma once
// The ellipse wizard's window (TEllipseWizardModel): the line thickness (801) and the
// print-as-graphic box (805).

#include "wizards/TEllipseWizardModel.h"
#include "wizards/ui/TShapeWizard.h"

class TEllipseWizard : public TShapeWizard {
  Q_OBJECT
public:
  TEllipseWizard(QWidget* parent, TRectangle& ellipse, bool editing);

  TEllipseWizardModel& Model() const { return *model; }

private:
  TEllipseWizardModel* model;
};
