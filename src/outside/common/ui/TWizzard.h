#pragma once
// The frame of a multi-page wizard: the category list on the left (one entry per page, the current
// one marked), the page's title and description, the pages, the show-mode check box, the page
// number and the Prev, Next, Finish and Cancel buttons. The logic is a TWizzardFlow; the frame
// runs every button through it and shows the result. A wizard derives from the frame, adds its
// pages in page order and copies its controls to and from its flow's record in the two transfer
// hooks. Texts come from the module by the ids the flow's tables give.

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TModule;
class TWizzardFlow;

class TWizzard : public QDialog {
  Q_OBJECT
public:
  // The frame owns the flow; it does not use it before SetupWindow.
  TWizzard(QWidget* parent, std::unique_ptr<TWizzardFlow> flow, const TModule* module);
  ~TWizzard() override;

  TWizzardFlow& Flow() const { return *flow; }

  // Adds the next page; pages are numbered from 0 in the order they are added.
  void AddPage(QWidget* page);
  // Sets up the flow and the frame once; showing the frame does it when it was not done.
  void SetupWindow();
  // Makes the page that holds the control current and puts the focus on the control.
  void FocusControl(QWidget* control);
  // Runs a handler of the flow: the controls go to the flow first, the flow's state is shown after.
  void Run(const std::function<void()>& handler);

  QPushButton* PrevButton() const { return prev; }
  QPushButton* NextButton() const { return next; }
  QPushButton* FinishButton() const { return finish; }
  QPushButton* CancelButton() const { return cancel; }
  QCheckBox* ShowModeBox() const { return showMode; }
  QListWidget* CategoryList() const { return categories; }
  QLabel* TitleLabel() const { return title; }
  int CurrentPageShown() const;

  // Cancel, Escape and closing the window go through the flow's Cancel.
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  // The controls into the flow's record, and the record back onto the controls.
  virtual void TransferFromControls() {}
  virtual void TransferToControls() {}
  QString Text(int id) const;

private:
  void Refresh();

  std::unique_ptr<TWizzardFlow> flow;
  const TModule* module;
  bool setUp = false;
  QLabel* categoriesHeading;
  QListWidget* categories;
  QLabel* title;
  QLabel* description;
  QStackedWidget* pages;
  QCheckBox* showMode;
  QLabel* pageNumber;
  QPushButton* prev;
  QPushButton* next;
  QPushButton* finish;
  QPushButton* cancel;
};
