/*
 * Edits one guide line through a TGuideLineDlgModel. SetupWindow copies the model's position and
 * direction into the controls, and CanClose reads them and hands them back to the model. The
 * Remove button only ends the dialog with a result code of its own.
 */
#include "dialogs/ui/TGuideLineDlg.h"

#include "core/ResourceModule.h"
#include "outside/common/ui/TSeparator.h"
#include "outside/common/ui/TUnitEdit.h"
#include "outside/common/ui/TemplateTexts.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TGuideLineDlg::TGuideLineDlg(QWidget* parent, int resId, TGuideLine& line, const TModule* module)
    : THelpDialog(parent), model(line) {
  using M = TGuideLineDlgModel;
  const TemplateTexts texts(module ? module : ResourceModule, resId);
  setWindowTitle(texts.Caption());
  position = new TUnitEdit(this, M::kPositionEdit, true, TUnitEdit::kNoLimit, TUnitEdit::kNoLimit, 0);
  const auto option = [&](int id) {
    auto* button = new QRadioButton(texts.Item(id), this);
    button->setObjectName(QString::number(id));
    return button;
  };
  vertical = option(M::kVerticalOption);
  horizontal = option(M::kHorizontalOption);
  // The group lets only one of the two options be checked, which is why CanClose can read the
  // horizontal one alone.
  auto* direction = new QButtonGroup(this);
  direction->addButton(vertical);
  direction->addButton(horizontal);
  remove = new QPushButton(texts.Item(M::kRemoveButton), this);
  remove->setObjectName(QString::number(M::kRemoveButton));
  // Push buttons in a dialog are auto-default. Without this line, Enter pressed while Remove has
  // the focus would trigger it.
  remove->setAutoDefault(false);
  connect(remove, &QPushButton::clicked, this, &TGuideLineDlg::BRemoveClicked);

  auto* buttons = new QDialogButtonBox(this);
  texts.AddOkCancel(*buttons);
  // A button with the action role emits neither accepted nor rejected, so a click on it reaches
  // BRemoveClicked and not accept or reject.
  buttons->addButton(remove, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &TGuideLineDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TGuideLineDlg::reject);

  auto* form = new QFormLayout;
  form->addRow(texts.Item(2), position);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new TSeparator(this, M::kSeparators[0], texts.Item(1)));
  layout->addWidget(vertical);
  layout->addWidget(horizontal);
  layout->addWidget(new TSeparator(this, M::kSeparators[1]));
  layout->addLayout(form);
  layout->addWidget(buttons);
}

void TGuideLineDlg::SetupWindow() {
  position->SetUnit(model.GetPosition());
  vertical->setChecked(!model.IsHorizontal());
  horizontal->setChecked(model.IsHorizontal());
}

bool TGuideLineDlg::CanClose() {
  TUnit typed;
  // The edit is read only if the base check passes. If either fails, the focus goes to the
  // position edit and the model is not called.
  if (!THelpDialog::CanClose() || !position->GetUnit(typed)) {
    position->setFocus();
    return false;
  }
  // Hands the typed position and the direction to the model; this must stay behind the checks
  // above.
  model.CanClose(typed, horizontal->isChecked());
  return true;
}

void TGuideLineDlg::BRemoveClicked() { CloseWindow(TGuideLineDlgModel::kResultRemove); }
