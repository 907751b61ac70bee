#pragma once
// The one page the rectangle and ellipse wizards share, on the wizard frame: a group box (112) of
// unit edits with their captions (806, 807), and below it the print-as-graphic box (805). The
// wizard's model (TShapeWizardModel) decides; this window copies the controls to and from the
// model's program-wide record. An edit's text is rewritten only when the record holds another
// length than it shows, and never while the edit has the focus with a text that is no length yet,
// so that typing is not disturbed by the checks that run on each change.

#include "outside/common/ui/TWizzard.h"
#include "wizards/TShapeWizardModel.h"

#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class TUnitEdit;

class TShapeWizard : public TWizzard {
  Q_OBJECT
public:
  TShapeWizard(QWidget* parent, std::unique_ptr<TShapeWizardModel> model);

  // A control of the page by its id, or null.
  TUnitEdit* Edit(int id) const;
  QCheckBox* GraphicBox() const { return graphic; }
  QGroupBox* ThicknessGroup() const { return group; }
  QLabel* Caption(int which) const { return captions[which == 0 ? 0 : 1]; }

protected:
  // Adds a unit edit in the row (0 or 1) of the group, with its range, and binds it to the record.
  TUnitEdit* AddEdit(int id, int row, TShapeWizardModel::EditRange range, TUnit& value);
  QGridLayout* GroupLayout() const { return grid; }
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  TShapeWizardModel& model;
  QGroupBox* group;
  QGridLayout* grid;
  QLabel* captions[2];
  QCheckBox* graphic;
  std::vector<std::pair<TUnitEdit*, TUnit*>> edits;
};
