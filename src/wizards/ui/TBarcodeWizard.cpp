#include "wizards/ui/TBarcodeWizard.h"

#include "core/ResourceModule.h"
#include "functions/ui/TEanWizzard.h"
#include "objects/TBarcode.h"
#include "platform/TModule.h"

#include <QLineEdit>

#include <utility>

namespace {

// The contents edit's clear button.
constexpr int kClearContents = 28115;

}  // namespace

TBarcodeWizard::TBarcodeWizard(QWidget* parent, TBarcode& barcode, bool editing, bool preset, bool defineAtOnce,
                               const TModule* textModule)
    : TVariableWizardWindow(parent, std::make_unique<TBarcodeWizardModel>(barcode, editing, preset, defineAtOnce),
                            textModule ? textModule : ResourceModule),
      model(static_cast<TBarcodeWizardModel*>(&Flow())) {
  setObjectName(QStringLiteral("TBarcodeWizard"));
  setWindowTitle(module ? module->LoadString(TBarcodeWizardModel::kCaption) : QString());
  model->FontDialog = [this](TFontChoice& choice) { chooseFont(this, choice); };
  model->RunGs1Wizard = [this](TEanWizData& data) { return runGs1Wizard(data); };
  buildGeneralPage();
  buildVariablePages();
  buildAdvancedPage(7360, &model->Xfer.ObjectName, &model->Xfer.NotPrintable);
}

TBarcodeWizard::~TBarcodeWizard() = default;

int TBarcodeWizard::runGs1Wizard(TEanWizData& data) {
  TEanWizzard wizard(this, model->GetBarcode().GetLabel(), data);
  wizard.setObjectName(QStringLiteral("TEanWizzard"));
  return wizard.exec();
}

void TBarcodeWizard::buildGeneralPage() {
  TBarcodeWizardXfer& x = model->Xfer;
  TVariableChoices& choices = model->Choices;
  QWidget* page = addPage(model->GetPageTemplate(TVariableObjectWizard::GeneralPage));
  edit(page, 112, &x.TypeName, x.ContentsLimit)->setReadOnly(true);
  button(page, 110);
  contents = edit(page, 115, &x.Contents, x.ContentsLimit);
  button(page, kClearContents);
  exclusive(page, {check(page, 325, &choices.Fixed, true), check(page, 317, &choices.Variable, true)});
}

// --- Transfer ------------------------------------------------------------------------------------

void TBarcodeWizard::TakeOwnControls() {}

void TBarcodeWizard::ShowOwnControls() {
  TBarcodeWizardXfer& x = model->Xfer;
  contents->setMaxLength(x.ContentsLimit);
  for (const auto& [id, on] : {std::pair{115, x.ContentsEnabled}, {kClearContents, x.ContentsEnabled},
                                {325, x.ChoicesEnabled}, {317, x.ChoicesEnabled}, {321, x.PromptLengthEnabled},
                                {320, x.CounterLengthEnabled}, {310, x.FormatChoicesEnabled},
                                {330, x.FormatChoicesEnabled}})
    enable(id, on);
  if (x.FocusControl != 0) {
    if (QWidget* focus = Control(x.FocusControl))
      focus->setFocus();
    x.FocusControl = 0;
  }
}
