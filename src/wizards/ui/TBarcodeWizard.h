#pragma once
// The barcode wizard's window on TBarcodeWizardModel: the shared frame of the variable pages
// (TVariableWizardWindow) with the barcode's general page (the type and Define, the contents, fixed
// or variable) and its advanced page. The engine's Define dialog opens through the barcode engine;
// the GS1-128 wizard the model asks for is its window (TEanWizzard) over the model's GS1 data.

#include "wizards/TBarcodeWizardModel.h"
#include "wizards/ui/TVariableWizardWindow.h"

class TBarcode;
class TModule;
class TUnicodeVoraEdit;

class TBarcodeWizard : public TVariableWizardWindow {
  Q_OBJECT
public:
  // preset: started for the variable kind in CurrentVariableType; defineAtOnce: the engine's
  // Define dialog opens as soon as the wizard shows.
  TBarcodeWizard(QWidget* parent, TBarcode& barcode, bool editing, bool preset, bool defineAtOnce,
                 const TModule* module = nullptr);
  ~TBarcodeWizard() override;

  TBarcodeWizardModel& Model() const { return *model; }

protected:
  void TakeOwnControls() override;
  void ShowOwnControls() override;

private:
  // The caption of the barcode type's name: the template's text of that id names the text
  // wizard's font button.
  static constexpr int kTypeCaption = 97100;

  void buildGeneralPage();
  int runGs1Wizard(TEanWizData& data);

  TBarcodeWizardModel* model;
  TUnicodeVoraEdit* contents = nullptr;
};
