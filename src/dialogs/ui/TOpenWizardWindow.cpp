/*
 * Puts one page on the wizard frame and keeps it in step with a TOpenWizard model. List events
 * change the model inside Run. TransferFromControls copies the checked option into the model, and
 * TransferToControls writes the model's lines, selection, enabled state and choice to the
 * controls.
 */
#include "dialogs/ui/TOpenWizardWindow.h"

#include "core/ResourceModule.h"
#include "outside/servers/ui/OutsideServerForms.h"

#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The frame takes ownership of the wizard made here; model is only a typed pointer to it and must
// not be deleted.
TOpenWizardWindow::TOpenWizardWindow(QWidget* parent)
    : TWizzard(parent, std::make_unique<TOpenWizard>(), ResourceModule),
      model(static_cast<TOpenWizard*>(&Flow())) {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  recent = new QListWidget(page);
  const int texts[] = {TOpenWizard::kNewLabelText, TOpenWizard::kRecentLabelText, TOpenWizard::kOtherLabelText};
  // The index serves both as position in texts and as TOpenWizard::Choice value, so texts must
  // keep the order of that enumeration. The list goes directly below the option it belongs to.
  for (int choice = 0; choice < 3; ++choice) {
    choices[choice] = new QRadioButton(Text(texts[choice]), page);
    layout->addWidget(choices[choice]);
    if (choice == TOpenWizard::RecentLabel)
      layout->addWidget(recent);
  }
  AddPage(page);
  setWindowTitle(Text(TOpenWizard::kCaptionText));
  connect(recent, &QListWidget::currentRowChanged, this,
          [this](int row) { Run([this, row] { model->SelectLine(row); }); });
  connect(recent, &QListWidget::itemDoubleClicked, this, [this] { Run([this] { model->LineDoubleClicked(); }); });
  resize(560, 360);
}

void TOpenWizardWindow::TransferFromControls() {
  for (int choice = 0; choice < 3; ++choice)
    if (choices[choice]->isChecked())
      model->SetChoice(TOpenWizard::Choice(choice));
}

void TOpenWizardWindow::TransferToControls() {
  // Refilling the list or setting its row emits currentRowChanged, which would call SelectLine in
  // the middle of the transfer.
  const QSignalBlocker blocker(recent);
  if (recent->count() != model->GetLines().size()) {
    recent->clear();
    recent->addItems(model->GetLines());
  }
  recent->setEnabled(model->IsListEnabled());
  choices[TOpenWizard::RecentLabel]->setEnabled(model->IsListEnabled());
  recent->setCurrentRow(model->GetSelectedLine());
  choices[model->GetChoice()]->setChecked(true);
}

void InstallOpenWizard() {
  TOpenWizard::SetRun([](HWND owner, const std::function<void(const TOpenWizard&)>& finished) {
    TOpenWizardWindow window(OwnerWidget(owner));
    window.exec();
    // The result of exec is not looked at, so finished also runs after a cancel and has to learn
    // the outcome from the model.
    finished(window.Model());
  });
}
