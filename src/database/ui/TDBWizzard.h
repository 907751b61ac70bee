#pragma once
// The database wizard's window: the five pages of TDBWizardModel on the wizard frame. Every control
// carries its id as its object name ("103", "105", ...); the window copies the controls into the
// model's Controls before each handler and shows them afterwards. It closes with 1 after Finish and
// 2 on Cancel. InstallDBWizard lets the database functions dialog run it.

#include "database/TDBWizardModel.h"
#include "outside/common/ui/TWizzard.h"

#include <map>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TUtf8ListBox;

class TDBWizzard : public TWizzard {
  Q_OBJECT
public:
  TDBWizzard(QWidget* parent, TDBWizData& data, TOperator* op);
  ~TDBWizzard() override;

  TDBWizardModel& Model() const { return *model; }
  // The control with that id; none for an id the wizard does not have.
  QWidget* Control(int id) const;

protected:
  void TransferFromControls() override;
  void TransferToControls() override;

private:
  QWidget* tablePage();
  QWidget* fieldsPage();
  QWidget* navigationPage();
  QWidget* quantityPage();
  QWidget* textsPage();
  template <class Widget>
  Widget* make(int id, QWidget* page);
  QAbstractButton* radio(int id, const QString& text, QWidget* page, QButtonGroup* group);
  // The field and quantity lists: their texts are UTF-8.
  TUtf8ListBox* utf8List(int id, QWidget* page);
  std::function<void()> runner(void (TDBWizardModel::*handler)());

  TDBWizardModel* model;  // the frame's flow
  std::map<int, QWidget*> controls;
};

// Lets TDBSelDialog run the wizard window modally over the window of a handle.
void InstallDBWizard();
