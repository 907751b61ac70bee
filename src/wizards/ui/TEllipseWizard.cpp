/*
 * Fits the shared shape window to an ellipse: one thickness edit, wired to the model, with the
 * group and captions named to match.
 */
#include "wizards/ui/TEllipseWizard.h"

#include "outside/common/ui/TUnitEdit.h"

#include <QGroupBox>
#include <QLabel>

namespace {
// The group's caption and the thickness edit's, as the square rectangle shows them.
constexpr int kGroupText = 9048, kThicknessText = 9190;
}  // namespace

TEllipseWizard::TEllipseWizard(QWidget* parent, TRectangle& ellipse, bool editing)
    : TShapeWizard(parent, std::make_unique<TEllipseWizardModel>(ellipse, editing)),
      model(static_cast<TEllipseWizardModel*>(&Flow())) {
  using M = TEllipseWizardModel;
  setObjectName(QStringLiteral("TEllipseWizard"));
  TUnitEdit* edit = AddEdit(M::kThicknessEdit, 0, model->GetEditRange(), M::Record().Thickness);
  // The thickness reaches the model when editing ends, not at each keystroke, and goes through Run
  // like the window's other actions.
  connect(edit, &QLineEdit::editingFinished, this, [this] { Run([this] { model->ThicknessKillFocus(); }); });
  ThicknessGroup()->setTitle(Text(kGroupText));
  Caption(0)->setText(Text(kThicknessText));
  Caption(1)->hide();
}
