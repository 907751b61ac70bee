#pragma once
// The window frame the text and barcode wizards share: the pages of a TVariableObjectWizard on the
// wizard frame, each control carrying its id as its object name. The frame builds the variable
// pages (1 to 7), binds every control to a field of the model's record and routes every
// notification through the model's response table (clicks, selection changes, an edit or list
// losing or taking the focus, a number edit's change). Before a handler the frame copies the
// controls into the model, afterwards it shows them again with what the model enables and shows.
// The control texts are those of the page templates in the language module
// (outside/common/ui/TemplateTexts.h), the headings come from the page table.

#include "outside/common/ui/TWizzard.h"
#include "platform/TransferData.h"
#include "wizards/TVariableObjectWizard.h"

#include <map>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TModule;
class TFormat;
class TNumEdit;
class TUnicodeVoraEdit;
class TVoraEdit;
struct TFontChoice;

class TVariableWizardWindow : public TWizzard {
  Q_OBJECT
public:
  // The control with the id on the page shown (1590 is on two pages), else on any page.
  QWidget* Control(int id) const;

protected:
  static constexpr int kPrinterCounts = 1590;
  // The clock page's note that the computer's clock offers no format for the object.
  static constexpr int kNoComputerFormat = 1491;

  TVariableWizardWindow(QWidget* parent, std::unique_ptr<TVariableObjectWizard> wizard, const TModule* module);
  ~TVariableWizardWindow() override;

  // The wizard's own controls, copied before and shown after the frame's.
  virtual void TakeOwnControls() = 0;
  virtual void ShowOwnControls() = 0;

  QWidget* addPage(int templateId);
  // Controls of a page, bound to the model's record and routed through its response table.
  QAbstractButton* check(QWidget* page, int id, TCheckState* state, bool radio);
  QLineEdit* edit(QWidget* page, int id, QString* text, int limit);
  // A Unicode edit of label contents, with its X button.
  TUnicodeVoraEdit* unicodeEdit(QWidget* page, int id, QString* text, int limit);
  // A static text of the page's template, shown or hidden by the wizard.
  QLabel* note(QWidget* page, int id);
  TNumEdit* number(QWidget* page, int id, int* value, int min, int max);
  QComboBox* combo(QWidget* page, int id, TComboBoxData* data, QString* text);
  QPushButton* button(QWidget* page, int id);
  void place(QWidget* page, int id, QWidget* control);
  void respond(int id, int notification);
  static void exclusive(QWidget* owner, const std::vector<QAbstractButton*>& buttons);
  // The font dialog of the platform on a wizard's font record.
  static void chooseFont(QWidget* parent, TFontChoice& choice);

  // Pages 1 to 7, between the wizard's general page and its advanced page.
  void buildVariablePages();
  // Page 8: prefix, suffix, the object's name (in the edit of that id) and whether it is printed.
  void buildAdvancedPage(int nameId, QString* name, TCheckState* notPrinted);
  void enable(int id, bool on);
  void show(int id, bool on);
  // The caption beside a control, where the template's text does not suit the wizard.
  void setCaption(int id, const QString& caption);
  // The contents edit takes only the format's characters, line breaks only with lineBreaks, and
  // every character without a format; its filter is made anew only when they or the edit's text
  // limit change.
  void filterContents(TVoraEdit& edit, const TFormat* format, bool lineBreaks);

  bool eventFilter(QObject* watched, QEvent* event) override;

  const TModule* module;
  // True while a handler runs or the controls are shown: focus moving then is no user's notification.
  bool transferring = false;

private:
  struct CheckBinding {
    QAbstractButton* button;
    TCheckState* state;
  };
  struct TextBinding {
    QLineEdit* edit;
    QString* text;
  };
  struct UnicodeBinding {
    TVoraEdit* edit;
    QString* text;
  };
  struct NumberBinding {
    TNumEdit* edit;
    int* value;
  };
  struct ComboBinding {
    QComboBox* box;
    TComboBoxData* data;
    QString* text;  // the typed text of an editable list, or none
  };

  void TransferFromControls() final;
  void TransferToControls() final;
  QLineEdit* preview(QWidget* page, int id);
  void showVariableStates();

  TVariableObjectWizard* flow;
  std::vector<QWidget*> pageWidgets;
  std::map<int, std::vector<QWidget*>> controls;
  std::vector<CheckBinding> checks;
  std::vector<TextBinding> texts;
  std::vector<UnicodeBinding> unicodeTexts;
  std::vector<NumberBinding> numbers;
  std::vector<ComboBinding> combos;
  QListWidget* joined = nullptr;
  const TFormat* filteredBy = nullptr;
  bool filteredBreaks = false;
  int filteredLimit = 0;
};
