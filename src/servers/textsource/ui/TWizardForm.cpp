/*
 * Runs a dialog through a list of pages that a derived class fills in before the first show. The
 * constructor lays out the fixed parts, the first showEvent opens page 0, and ShowPage then swaps
 * the frame each time Back or Next picks another page. Both handlers and Finish call the frame's
 * LeavePage before anything else, so its answers are stored before the frame is freed. The button
 * states are worked out anew after each page change.
 */
#include "servers/textsource/ui/TWizardForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

TWizardForm::TWizardForm(QWidget* owner, TDictionary* dictionary) : TMultiLangForm(owner, dictionary) {
  setFixedSize(kClientSize);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  constexpr int kTop = 62, kLeft = 145, kBottom = 49;
  pnlTop_ = new QWidget(this);
  pnlTop_->setObjectName("pnlTop");
  pnlTop_->setGeometry(0, 0, kClientSize.width(), kTop);
  pnlTop_->setAutoFillBackground(true);
  pnlTop_->setBackgroundRole(QPalette::Base);
  imgSmall_ = new QLabel(pnlTop_);
  imgSmall_->setObjectName("imgSmall");
  imgSmall_->setGeometry(416, 6, 50, 50);
  lblTitle_ = new QLabel(pnlTop_);
  lblTitle_->setObjectName("lblTitle");
  lblTitle_->setGeometry(19, 13, 390, 18);
  QFont bold = lblTitle_->font();
  bold.setBold(true);
  lblTitle_->setFont(bold);
  lblText_ = new QLabel(pnlTop_);
  lblText_->setObjectName("lblText");
  lblText_->setGeometry(32, 31, 353, 28);
  lblText_->setWordWrap(true);
  imgLarge_ = new QLabel(this);
  imgLarge_->setObjectName("imgLarge");
  imgLarge_->setScaledContents(true);
  imgLarge_->setGeometry(0, 0, kLeft, kClientSize.height() - kBottom);
  pnlMain_ = new QWidget(this);
  pnlMain_->setObjectName("pnlMain");
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setGeometry(0, kClientSize.height() - kBottom, kClientSize.width(), 2);
  const auto button = [this](const char* name, const char* text, int x) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, kClientSize.height() - kBottom + 14, 75, 24);
    // Keeps Enter pressed in a page's edit box from clicking one of these buttons.
    b->setAutoDefault(false);
    return b;
  };
  btnCancel_ = button("btnCancel", "Cancel", 170);
  btnBack_ = button("btnBack", "< &Back", 250);
  btnNext_ = button("btnNext", "&Next >", 330);
  btnFinish_ = button("btnFinish", "&Finish", 410);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnBack_, &QPushButton::clicked, this, [this] { btnBackClick(); });
  connect(btnNext_, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(btnFinish_, &QPushButton::clicked, this, [this] { btnFinishClick(); });
  TranslateForm();
}

bool TWizardForm::CanGoNext() {
  // The cast to int matters for an empty list: the size less one is then -1, where an unsigned
  // size would wrap round and enable Next.
  return props_.currentPage < int(props_.pages.size()) - 1 && (!frame_ || frame_->CanAdvance());
}

void TWizardForm::UpdateButtons() {
  btnCancel_->setEnabled(CanCancel());
  btnBack_->setEnabled(CanGoBack());
  btnNext_->setEnabled(CanGoNext());
  btnFinish_->setEnabled(CanFinish());
}

void TWizardForm::showEvent(QShowEvent* event) {
  TMultiLangForm::showEvent(event);
  // A dialog hidden and shown again keeps its page instead of starting over.
  if (shown_)
    return;
  shown_ = true;
  setWindowTitle(props_.caption);
  if (!props_.pages.empty()) {
    props_.currentPage = 0;
    btnNext_->setFocus();
    ShowPage();
  }
  UpdateButtons();
}

void TWizardForm::ShowPage() {
  const TWizardPage& page = props_.pages[size_t(props_.currentPage)];
  const int top = page.showHeader ? pnlTop_->height() : 0;
  const int left = page.showSide ? imgLarge_->width() : 0;
  imgLarge_->setVisible(page.showSide);
  imgLarge_->setPixmap(page.largePicture);
  pnlTop_->setVisible(page.showHeader);
  imgSmall_->setPixmap(page.smallPicture);
  lblTitle_->setText(page.title);
  lblText_->setText(page.text);
  // The 49 is the constructor's kBottom, so change both together. A header page gets 492 by 250
  // pixels at (0, 62), a side-picture page 347 by 312 at (145, 0).
  pnlMain_->setGeometry(left, top, kClientSize.width() - left, kClientSize.height() - 49 - top);
  delete frame_;
  frame_ = page.frameClass(pnlMain_);
  frame_->setGeometry(pnlMain_->rect());
  frame_->show();
  frame_->EnterPage();
  // Comes after EnterPage, because CanAdvance and CanFinish may depend on state that the page has
  // just loaded.
  UpdateButtons();
}

void TWizardForm::btnNextClick() {
  if (frame_)
    frame_->LeavePage();
  const int count = int(props_.pages.size());
  const int current = props_.currentPage;
  const int next = props_.pages[size_t(current)].nextPage;
  // A next page outside the list counts as unset. On the last page the target is -1 and the dialog
  // stays where it is, although LeavePage has run.
  const int target = next != TWizardPage::kFollowing && next >= 0 && next < count ? next
                     : current < count - 1                                          ? current + 1
                                                                                    : -1;
  if (target >= 0) {
    // Written on each move forward: going from page 2 to 4 makes Back on 4 return to 2, not 3.
    props_.pages[size_t(target)].previousPage = current;
    props_.currentPage = target;
    ShowPage();
  }
  if (props_.currentPage == count - 1)
    btnFinish_->setFocus();
}

void TWizardForm::btnBackClick() {
  if (frame_)
    frame_->LeavePage();
  const int previous = props_.pages[size_t(props_.currentPage)].previousPage;
  if (previous >= 0 || props_.currentPage >= 1) {
    props_.currentPage = previous >= 0 ? previous : props_.currentPage - 1;
    ShowPage();
  }
}

void TWizardForm::btnFinishClick() {
  if (frame_)
    frame_->LeavePage();
  accept();
}
