/*
 * Builds the page of two captioned rows and a graphic box, and copies its edits to and from the
 * model's record. Derived windows call AddEdit to fill the rows; each edit is kept with a pointer
 * to its length, and both transfers walk that list. The model also supplies the window title and
 * whether the graphic box is enabled.
 */
#include "wizards/ui/TShapeWizard.h"

#include "core/ResourceModule.h"
#include "outside/common/ui/TUnitEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
constexpr int kGraphicText = 97003;
}  // namespace

TShapeWizard::TShapeWizard(QWidget* parent, std::unique_ptr<TShapeWizardModel> owned)
    : TWizzard(parent, std::move(owned), ResourceModule), model(static_cast<TShapeWizardModel&>(Flow())) {
  using M = TShapeWizardModel;
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  group = new QGroupBox(page);
  group->setObjectName(QString::number(M::kThicknessGroup));
  grid = new QGridLayout(group);
  for (int row = 0; row < 2; ++row) {
    captions[row] = new QLabel(group);
    captions[row]->setObjectName(QString::number(row == 0 ? M::kFirstCaption : M::kSecondCaption));
    grid->addWidget(captions[row], row, 0);
  }
  layout->addWidget(group);
  graphic = new QCheckBox(Text(kGraphicText), page);
  graphic->setObjectName(QString::number(M::kGraphicBox));
  layout->addWidget(graphic);
  layout->addStretch(1);
  AddPage(page);
  // Only a user's click emits clicked, so setChecked during a transfer does not run the handler.
  connect(graphic, &QCheckBox::clicked, this, [this](bool checked) { Run([this, checked] { model.PGclicked(checked); }); });
  resize(560, 360);
}

TUnitEdit* TShapeWizard::AddEdit(int id, int row, TShapeWizardModel::EditRange range, TUnit& value) {
  auto* edit = new TUnitEdit(group, id, true, range.minCm, range.maxCm, 0);
  grid->addWidget(edit, row, 1);
  // The address of the length is kept, so the value passed in must outlive the window.
  edits.emplace_back(edit, &value);
  return edit;
}

TUnitEdit* TShapeWizard::Edit(int id) const {
  for (const auto& [edit, value] : edits)
    if (edit->objectName() == QString::number(id))
      return edit;
  return nullptr;
}

void TShapeWizard::TransferFromControls() {
  for (const auto& [edit, value] : edits)
    edit->GetUnit(*value);
  model.PrintAsGraphic() = graphic->isChecked() ? 1 : 0;
}

void TShapeWizard::TransferToControls() {
  for (const auto& [edit, value] : edits) {
    TUnit shown;
    const bool valid = edit->GetUnit(shown);
    // Once the focus has left, a text that is no length is replaced by the record's value.
    if (!valid && edit->hasFocus())
      continue;
    if (valid && shown.GetIntValue() == value->GetIntValue())
      continue;
    // Without the blocker, SetUnit could emit Changed and start another check in the middle of the
    // transfer.
    const QSignalBlocker blocker(edit);
    edit->SetUnit(*value);
  }
  graphic->setChecked(model.PrintAsGraphic() != 0);
  graphic->setEnabled(model.IsGraphicEnabled());
  setWindowTitle(Text(model.GetCaptionText()));
}
