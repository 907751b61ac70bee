#pragma once
// The GS1-128 wizard's window: the seven pages of TEanWizardModel on the wizard frame. Every
// control carries its id as its object name ("401", "413", ...); the window copies the controls
// into the model's transfer record before each handler and shows the record and the model's hints
// afterwards. It closes with the model's result: 6 after Finish, 1 after Prev on the list, 2 on
// Cancel.

#include "functions/TEanWizardModel.h"
#include "outside/common/ui/TWizzard.h"

#include <map>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TEanWizData;
class TLabel;

class TEanWizzard : public TWizzard {
  Q_OBJECT
public:
  TEanWizzard(QWidget* parent, TLabel* label, TEanWizData& data);
  ~TEanWizzard() override;

  TEanWizardModel& Model() const { return *model; }
  // The control with that id; none for an id the wizard does not have.
  QWidget* Control(int id) const;

protected:
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  QWidget* elementsPage();
  QWidget* appIDPage();
  QWidget* checkDigitPage();
  QWidget* sourcePage();
  QWidget* valuePage();
  QWidget* promptPage();
  QWidget* multiplierPage();
  template <class Widget>
  Widget* make(int id, QWidget* page);
  QLabel* text(int id, QWidget* page);
  QAbstractButton* radio(int id, const QString& text, QWidget* page, QButtonGroup* group);
  QPushButton* button(int id, const QString& text, QWidget* page, void (TEanWizardModel::*handler)());
  // A slot that runs the model's handler through the frame.
  std::function<void()> runner(void (TEanWizardModel::*handler)());
  void onClick(QAbstractButton* button, void (TEanWizardModel::*handler)());
  QListWidget* listBox(int id, QWidget* page, void (TEanWizardModel::*onSelect)(),
                       void (TEanWizardModel::*onDoubleClick)() = nullptr);
  void showHints();

  TEanWizardModel* model;  // the frame's flow
  std::map<int, QWidget*> controls;
  const TFormat* shownFormat = nullptr;
};
