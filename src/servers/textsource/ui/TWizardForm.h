#pragma once
// A wizard dialog: a header (title, text and a small picture), a side picture, the page area and the
// buttons Cancel, Back, Next and Finish. Each page is shown by a frame that the dialog makes when the
// page is shown and frees when another one is; a frame rebuilds its controls from the wizard's state
// on every visit. Next follows the page's next page when one is set, else the following page, and
// records where it came from so that Back returns there. Cancel and Escape close without leaving the
// page; Finish leaves it and closes with the OK result.

#include "servers/common/ui/TMultiLangForm.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

// One page shown in the dialog: its controls over the wizard state.
class TWizardFrame : public QWidget {
public:
  using QWidget::QWidget;
  // Before the dialog moves away from the page (Back, Next, Finish).
  virtual void LeavePage() {}
  // Once the frame is placed and visible.
  virtual void EnterPage() {}
  // Next is enabled only while this holds.
  virtual bool CanAdvance() { return true; }
};

struct TWizardPage {
  static constexpr int kFollowing = -1;
  bool showHeader = false;
  bool showSide = false;
  QString title;
  QString text;
  int nextPage = kFollowing;
  int previousPage = kFollowing;
  QPixmap smallPicture;
  QPixmap largePicture;
  std::function<TWizardFrame*(QWidget* parent)> frameClass;
};

struct TWizardProps {
  QString caption;
  int currentPage = 0;
  std::vector<TWizardPage> pages;
};

class TWizardForm : public TMultiLangForm {
public:
  static constexpr QSize kClientSize{492, 361};

  TWizardForm(QWidget* owner, TDictionary* dictionary);

  TWizardProps& Props() { return props_; }
  TWizardFrame* CurrentFrame() const { return frame_; }
  // Refreshes the buttons' states, as a page does when its answers change.
  void UpdateButtons();

  virtual bool CanCancel() { return true; }
  virtual bool CanGoBack() { return props_.currentPage > 0; }
  virtual bool CanGoNext();
  virtual bool CanFinish() { return true; }

protected:
  void showEvent(QShowEvent* event) override;
  virtual void btnNextClick();
  void btnBackClick();
  void btnFinishClick();
  void ShowPage();

private:
  TWizardProps props_;
  TWizardFrame* frame_ = nullptr;
  QWidget* pnlTop_;
  QLabel* imgSmall_;
  QLabel* lblTitle_;
  QLabel* lblText_;
  QLabel* imgLarge_;
  QWidget* pnlMain_;
  QPushButton* btnCancel_;
  QPushButton* btnBack_;
  QPushButton* btnNext_;
  QPushButton* btnFinish_;
  bool shown_ = false;
};
