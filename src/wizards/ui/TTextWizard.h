#pragma once
// The text-object wizard's window on TTextWizardModel: the shared frame of the variable pages
// (TVariableWizardWindow) with the text's general page (contents, font, fixed or variable, inverse)
// and its advanced page.

#include "wizards/TTextWizardModel.h"
#include "wizards/ui/TVariableWizardWindow.h"

class TModule;
class TUnicodeVoraEdit;

class TTextWizard : public TVariableWizardWindow {
  Q_OBJECT
public:
  // preset: started for the variable kind in CurrentVariableType.
  TTextWizard(QWidget* parent, TText& text, bool editing, bool preset, const TModule* module = nullptr);
  ~TTextWizard() override;

  TTextWizardModel& Model() const { return *model; }
  // The general page's box that fits a paragraph's text to its box; shown for paragraphs only.
  static constexpr int kBestFit = 7367;

protected:
  void TakeOwnControls() override;
  void ShowOwnControls() override;

private:
  void buildGeneralPage();
  // The contents edit takes the characters of the model's format, and its reading direction.
  void showContentsFormat();

  TTextWizardModel* model;
  TUnicodeVoraEdit* contents = nullptr;
};
