/*
 * Shows two columns of exclusive radio buttons and a check box, and keeps them in step with the
 * state fields of TAlignDialogModel. The constructor files each button in a map under its control
 * id. SetupWindow lets the model prepare its state and then copies it to the buttons; CanClose
 * copies the buttons back and leaves the decision to the model. Both transfers walk the model's
 * control table and expect a button for each id in it.
 */
#include "wizards/ui/TAlignDialog.h"

#include "core/ResourceModule.h"
#include "outside/common/ui/TemplateTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TAlignDialog::TAlignDialog(QWidget* parent, unsigned& flags, int resId, const TModule* module)
    : THelpDialog(parent), model(flags) {
  const TemplateTexts texts(module ? module : ResourceModule, resId);
  setWindowTitle(texts.Caption());
  auto* columns = new QHBoxLayout;
  // Builds one column: a titled box whose own button group lets one of its radios be checked,
  // independently of the other column.
  const auto group = [&](int heading, const auto& radios) {
    auto* box = new QGroupBox(texts.Item(heading), this);
    auto* exclusive = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (const TAlignDialogModel::Control& control : radios) {
      auto* radio = new QRadioButton(texts.Item(control.id), box);
      radio->setObjectName(QString::number(control.id));
      exclusive->addButton(radio);
      layout->addWidget(radio);
      controls[control.id] = radio;
    }
    columns->addWidget(box);
  };
  group(TemplateTexts::kFirstHeading, TAlignDialogModel::kHorizontal);
  group(TemplateTexts::kFirstHeading + 1, TAlignDialogModel::kVertical);
  auto* relative = new QCheckBox(texts.Item(112), this);
  relative->setObjectName(QStringLiteral("112"));
  controls[112] = relative;

  auto* buttons = new QDialogButtonBox(this);
  texts.AddOkCancel(*buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &TAlignDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TAlignDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(relative);
  layout->addWidget(buttons);
}

// Uses find, since the map's index operator would insert a null entry for an unknown id.
QAbstractButton* TAlignDialog::Control(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

void TAlignDialog::SetupWindow() {
  // The model goes first, as the transfer shows the state it prepares.
  model.SetupWindow();
  TransferToControls();
}

bool TAlignDialog::CanClose() {
  // The model judges its own fields, so the buttons must be read before it is asked.
  TransferFromControls();
  return model.CanClose();
}

void TAlignDialog::TransferToControls() {
  for (const TAlignDialogModel::Control& control : TAlignDialogModel::kControls)
    controls[control.id]->setChecked(model.Controls.*control.state != 0);
}

void TAlignDialog::TransferFromControls() {
  for (const TAlignDialogModel::Control& control : TAlignDialogModel::kControls)
    model.Controls.*control.state = controls[control.id]->isChecked() ? 1 : 0;
}
