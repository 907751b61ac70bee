/*
 * Adds two alternative pairs of edits to the shared shape page and shows one pair at a time. The
 * constructor ties each edit to a field of the model's record and sends its signals through Run to
 * the model's check for that edit. The base class moves the lengths both ways; the overrides here
 * add the rounded flag, the visible pair and its captions.
 */
#include "wizards/ui/TRectWizard.h"

#include "outside/common/ui/TUnitEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace {
constexpr int kRoundedText = 97002;
}  // namespace

TRectWizard::TRectWizard(QWidget* parent, TRectangle& box, bool editing)
    : TShapeWizard(parent, std::make_unique<TRectWizardModel>(box, editing)),
      model(static_cast<TRectWizardModel*>(&Flow())) {
  using M = TRectWizardModel;
  setObjectName(QStringLiteral("TRectWizard"));
  TRectWizardXfer& record = M::Record();
  const auto bind = [this](int id, int row, TUnit& value, void (M::*check)(), bool whileTyping) {
    TUnitEdit* edit = AddEdit(id, row, model->GetEditRange(id), value);
    connect(edit, &QLineEdit::editingFinished, this, [this, check] { Run([this, check] { (model->*check)(); }); });
    // The square corners' thicknesses are also checked on each change, the rounded pair only when
    // editing ends.
    if (whileTyping)
      connect(edit, &TUnitEdit::Changed, this, [this, check] { Run([this, check] { (model->*check)(); }); });
  };
  bind(M::kThickXEdit, 0, record.ThickX, &M::ThickXKillFocus, true);
  bind(M::kThickYEdit, 1, record.ThickY, &M::ThickYKillFocus, true);
  // This pair takes the same grid cells as the square pair, so TransferToControls must keep
  // exactly one pair visible.
  bind(M::kThicknessEdit, 0, record.RoundThickness, &M::ThicknessKillFocus, false);
  bind(M::kRadiusEdit, 1, record.Radius, &M::RadiusKillFocus, false);
  rounded = new QCheckBox(Text(kRoundedText), ThicknessGroup());
  rounded->setObjectName(QString::number(M::kRoundedBox));
  GroupLayout()->addWidget(rounded, 2, 0, 1, 2);
  connect(rounded, &QCheckBox::clicked, this, [this] { Run([this] { model->RoundedRectChanged(); }); });
}

void TRectWizard::TransferFromControls() {
  TShapeWizard::TransferFromControls();
  TRectWizardModel::Record().Rounded = rounded->isChecked() ? 1 : 0;
}

void TRectWizard::TransferToControls() {
  using M = TRectWizardModel;
  TShapeWizard::TransferToControls();
  // The model decides which pair is shown, and the box follows that answer.
  const bool round = model->ShowsRoundedEdits();
  rounded->setChecked(round);
  Edit(M::kThickXEdit)->setVisible(!round);
  Edit(M::kThickYEdit)->setVisible(!round);
  Edit(M::kThicknessEdit)->setVisible(round);
  Edit(M::kRadiusEdit)->setVisible(round);
  ThicknessGroup()->setTitle(Text(model->GetGroupCaption()));
  Caption(0)->setText(Text(model->GetEditCaption(0)));
  Caption(1)->setText(Text(model->GetEditCaption(1)));
}
