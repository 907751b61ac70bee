/*
 * Puts the barcode's pages into the shared variable wizard window and connects its model to the
 * parts that need a real window. The constructor hands a new model to the base class, sets the
 * model's callbacks and then builds the general, variable and advanced pages. After that the
 * model's transfer record drives the display: ShowOwnControls applies its limits, enabled states
 * and focus request to the controls.
 */
#include "wizards/ui/TBarcodeWizard.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/TVoraEdit.h"
#include "functions/ui/TEanWizzard.h"
#include "objects/TBarcode.h"
#include "platform/TModule.h"

#include <QLineEdit>

#include <utility>

TBarcodeWizard::TBarcodeWizard(QWidget* parent, TBarcode& barcode, bool editing, bool preset, bool defineAtOnce,
                               const TModule* textModule)
    : TVariableWizardWindow(parent, std::make_unique<TBarcodeWizardModel>(barcode, editing, preset, defineAtOnce),
                            textModule ? textModule : ResourceModule),
      model(static_cast<TBarcodeWizardModel*>(&Flow())) {
  setObjectName(QStringLiteral("TBarcodeWizard"));
  setWindowTitle(module ? module->LoadString(TBarcodeWizardModel::kCaption) : QString());
  // The model opens no windows itself; it calls back through these three functions. They use this
  // window and its contents edit, so they may run only once the pages are built.
  model->FontDialog = [this](TFontChoice& choice) { chooseFont(this, choice); };
  model->RunGs1Wizard = [this](TEanWizData& data) { return runGs1Wizard(data); };
  model->ContentsButton = [this] { contents->HandleXButton(); };
  buildGeneralPage();
  buildVariablePages();
  buildAdvancedPage(7360, &model->Xfer.ObjectName, &model->Xfer.NotPrintable);
}

TBarcodeWizard::~TBarcodeWizard() = default;

// Runs the GS1 wizard modally on the caller's data and returns its dialog result.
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
  // Replaces the caption with the module's text for the barcode type; without a module it is left
  // blank.
  setCaption(112, module ? module->LoadString(kTypeCaption) : QString());
  button(page, 110);
  contents = unicodeEdit(page, 115, &x.Contents, x.ContentsLimit);
  exclusive(page, {check(page, 325, &choices.Fixed, true), check(page, 317, &choices.Variable, true)});
}

// --- Transfer ------------------------------------------------------------------------------------

void TBarcodeWizard::TakeOwnControls() {}

void TBarcodeWizard::ShowOwnControls() {
  TBarcodeWizardXfer& x = model->Xfer;
  contents->SetTextLimit(x.ContentsLimit);
  filterContents(*contents, x.ContentsFormat, x.ContentsLineBreaks);
  show(kNoComputerFormat, x.NoComputerFormatShown);
  for (const auto& [id, on] : {std::pair{115, x.ContentsEnabled}, {325, x.ChoicesEnabled}, {317, x.ChoicesEnabled},
                                {321, x.PromptLengthEnabled}, {320, x.CounterLengthEnabled},
                                {310, x.FormatChoicesEnabled}, {330, x.FormatChoicesEnabled}})
    enable(id, on);
  // A focus request counts once. It is reset even if no such control exists, so a later refresh
  // doesn't pull the focus back.
  if (x.FocusControl != 0) {
    if (QWidget* focus = Control(x.FocusControl))
      focus->setFocus();
    x.FocusControl = 0;
  }
}
