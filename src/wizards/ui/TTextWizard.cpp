/*
 * Adds the text object's general and advanced pages around the variable pages of the base window.
 * The constructor hooks the font dialog into the model and then builds the pages; afterwards the
 * base class's transfers call TakeOwnControls and ShowOwnControls for what its bindings do not
 * cover. That is mainly the contents edit, whose text, reading direction and character filter are
 * handled here.
 */
#include "wizards/ui/TTextWizard.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/TVoraEdit.h"
#include "platform/TModule.h"
#include "text/TText.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The character sets whose text reads from right to left.
constexpr int kHebrewCharSet = 177, kArabicCharSet = 178;

}  // namespace

TTextWizard::TTextWizard(QWidget* parent, TText& text, bool editing, bool preset, const TModule* textModule)
    : TVariableWizardWindow(parent, std::make_unique<TTextWizardModel>(text, editing, preset),
                            textModule ? textModule : ResourceModule),
      model(static_cast<TTextWizardModel*>(&Flow())) {
  setObjectName(QStringLiteral("TTextWizard"));
  setWindowTitle(module ? module->LoadString(TTextWizardModel::kCaption) : QString());
  model->SelectFont = [this](TFontChoice& choice) { chooseFont(this, choice); };
  // Pages are numbered in the order they are added and Control looks them up by the flow's page
  // number, so these three calls must keep the flow's order.
  buildGeneralPage();
  buildVariablePages();
  buildAdvancedPage(7359, &model->Xfer.ObjectName, &model->Xfer.NotPrinted);
}

TTextWizard::~TTextWizard() = default;

void TTextWizard::buildGeneralPage() {
  TTextWizardXfer& x = model->Xfer;
  TVariableChoices& choices = model->Choices;
  QWidget* page = addPage(model->GetPageTemplate(TVariableObjectWizard::GeneralPage));
  contents = new TUnicodeVoraEdit(this, page, 115, TTextWizardXfer::kMaxContents);
  // The edit is registered by id but not bound to a text, which is why TakeOwnControls and
  // ShowOwnControls move its contents themselves.
  place(page, 115, contents);
  contents->installEventFilter(this);
  model->ContentsButton = [this] { contents->HandleXButton(); };
  edit(page, 111, &x.FontText, TTextWizardXfer::kMaxName)->setReadOnly(true);
  button(page, 112);
  exclusive(page, {check(page, 325, &choices.Fixed, true), check(page, 317, &choices.Variable, true)});
  check(page, 205, &x.Inverse, false);
  check(page, kBestFit, &x.BestFit, false);
}

// --- Transfer ------------------------------------------------------------------------------------

void TTextWizard::TakeOwnControls() { contents->Transfer(model->Xfer.Contents, true); }

void TTextWizard::ShowOwnControls() {
  TTextWizardXfer& x = model->Xfer;
  // Only a differing text is written back, so contents the model left alone are not replaced.
  if (contents->GetText() != x.Contents.GetWide())
    contents->Transfer(model->Xfer.Contents, false);
  showContentsFormat();
  enable(115, x.ContentsEnabled);
  enable(205, x.InverseEnabled);
  enable(325, x.FixedEnabled);
  enable(317, x.VariableEnabled);
  show(kBestFit, x.BestFitShown);
  // A focus request is served once: zero means none, and clearing it keeps the next transfer from
  // pulling the focus back. The base class has its transferring flag set here, so the focus events
  // run no handler.
  if (x.FocusControl != 0) {
    if (QWidget* focus = Control(x.FocusControl))
      focus->setFocus();
    x.FocusControl = 0;
  }
}

void TTextWizard::showContentsFormat() {
  const int charSet = model->Font.font.lfCharSet;
  contents->setLayoutDirection(charSet == kHebrewCharSet || charSet == kArabicCharSet ? Qt::RightToLeft
                                                                                      : Qt::LeftToRight);
  filterContents(*contents, model->ContentsFormat, true);
}
