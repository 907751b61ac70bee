#pragma once
// The text-object wizard's window on TTextWizardModel: the frame with its nine pages, each control
// carrying its id as its object name. Every notification of a control goes through the model's
// response table (clicks, selection changes, an edit or list losing or taking the focus, a number
// edit's change); the frame copies the controls into the model before and back after. The
// control texts are those of the page templates in the language module
// (outside/common/ui/TemplateTexts.h), the headings come from the page table.

#include "outside/common/ui/TWizzard.h"
#include "platform/TransferData.h"
#include "wizards/TTextWizardModel.h"

#include <map>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QListWidget;
class QVBoxLayout;
class TModule;
class TNumEdit;
class TUnicodeVoraEdit;

class TTextWizard : public TWizzard {
  Q_OBJECT
public:
  // preset: started for the variable kind in CurrentVariableType.
  TTextWizard(QWidget* parent, TText& text, bool editing, bool preset, const TModule* module = nullptr);
  ~TTextWizard() override;

  TTextWizardModel& Model() const { return *model; }
  // The control with the id on the page shown (1590 is on two pages), else on any page.
  QWidget* Control(int id) const;

protected:
  void TransferFromControls() override;
  void TransferToControls() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct CheckBinding {
    QAbstractButton* button;
    TCheckState* state;
  };
  struct TextBinding {
    QLineEdit* edit;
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

  QWidget* addPage(int templateId);
  // Controls of a page, bound to the model's record and routed through its response table.
  QAbstractButton* check(QWidget* page, int id, TCheckState* state, bool radio);
  QLineEdit* edit(QWidget* page, int id, QString* text, int limit);
  TNumEdit* number(QWidget* page, int id, int* value, int min, int max);
  QComboBox* combo(QWidget* page, int id, TComboBoxData* data, QString* text);
  QLineEdit* preview(QWidget* page, int id);
  void place(QWidget* page, int id, QWidget* control);
  void respond(int id, int notification);

  void buildGeneralPage();
  void buildVariablePages();
  void buildAdvancedPage();
  void showStates();
  // The contents edit takes the characters of the model's format, and its reading direction.
  void filterContents();

  TTextWizardModel* model;
  const TModule* module;
  std::vector<QWidget*> pageWidgets;
  std::map<int, std::vector<QWidget*>> controls;
  std::vector<CheckBinding> checks;
  std::vector<TextBinding> texts;
  std::vector<NumberBinding> numbers;
  std::vector<ComboBinding> combos;
  TUnicodeVoraEdit* contents = nullptr;
  TFormat* filteredBy = nullptr;
  QListWidget* joined = nullptr;
  bool transferring = false;
};
