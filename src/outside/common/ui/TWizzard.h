#pragma once
// The frame of a multi-page wizard: the category list on the left (one entry per page, the current
// one marked), the heading with the page's title and description, the pages, the show-mode and
// open-dialog check boxes, the page number and the Prev, Next, Finish, Cancel and Help buttons.
// Help and F1 ask for the flow's help topic (outside/common/DialogHelp.h). A flat button that
// takes the focus when every control of a page is disabled (a locked label) sits beside them. The logic is a TWizzardFlow; the frame
// runs every button through it and shows the result. A wizard derives from the frame, adds its
// pages in page order and copies its controls to and from its flow's record in the two transfer
// hooks. Texts come from the module by the ids the flow's tables give.

#include "outside/common/TWizzardFlow.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TModule;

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
  // Shows the page that holds the focused control.
  void SelectCatWithFocus();
  // The controls whose text is wide; every edit is, here, the list is kept for the wizards.
  void AddUnicodeID(int id) { unicodeIds.push_back(id); }
  const std::vector<int>& GetUnicodeIDs() const { return unicodeIds; }
  // Runs a handler of the flow: the controls go to the flow first, the flow's state is shown after.
  void Run(const std::function<void()>& handler);

  QPushButton* PrevButton() const { return prev; }
  QPushButton* NextButton() const { return next; }
  QPushButton* FinishButton() const { return finish; }
  QPushButton* CancelButton() const { return cancel; }
  QPushButton* HelpButton() const { return help; }
  QPushButton* FocusButton() const { return focusKeeper; }
  QCheckBox* ShowModeBox() const { return showMode; }
  QCheckBox* OpenDialogBox() const { return openDialog; }
  QWidget* HeadingControl() const { return heading; }
  QListWidget* CategoryList() const { return categories; }
  QLabel* TitleLabel() const { return title; }
  int CurrentPageShown() const;

  // Sets the flow up first: a flow that ends while it sets up (a wizard that opens its dialog at
  // once and closes with that dialog's answer) gives its result without the window ever showing.
  int exec() override;
  // Cancel, Escape and closing the window go through the flow's Cancel.
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // The controls into the flow's record, and the record back onto the controls.
  virtual void TransferFromControls() {}
  virtual void TransferToControls() {}
  QString Text(int id) const;

private:
  void Refresh();
  void Help();
  void showCheckBox(QCheckBox* box, TWizzardFlow::CheckBox which, bool checked);

  std::unique_ptr<TWizzardFlow> flow;
  const TModule* module;
  bool setUp = false;
  QLabel* categoriesHeading;
  QListWidget* categories;
  QWidget* heading;
  QLabel* title;
  QLabel* description;
  QStackedWidget* pages;
  QCheckBox* showMode;
  QCheckBox* openDialog;
  QLabel* pageNumber;
  QPushButton* prev;
  QPushButton* next;
  QPushButton* finish;
  QPushButton* cancel;
  QPushButton* help;
  QPushButton* focusKeeper;
  std::vector<int> unicodeIds;
};
