/*
 * Puts a fixed frame of widgets around a TWizzardFlow, which holds the state. The buttons and
 * check boxes, apart from Help, go through Run: it copies the controls to the flow, calls one
 * handler and redraws the frame from the flow unless the flow has closed. Set-up happens once, at
 * whichever comes first of SetupWindow, exec, showing the window or Run. The flow ends the dialog
 * through its OnClosed callback.
 */
#include "outside/common/ui/TWizzard.h"

#include "outside/common/DialogHelp.h"
#include "platform/TModule.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

// Members are initialised in the order of their declaration, so heading must stay declared before
// title and description, which take it as their parent.
TWizzard::TWizzard(QWidget* parent, std::unique_ptr<TWizzardFlow> wizardFlow, const TModule* textModule)
    : QDialog(parent),
      flow(std::move(wizardFlow)),
      module(textModule),
      categoriesHeading(new QLabel(this)),
      categories(new QListWidget(this)),
      heading(new QWidget(this)),
      title(new QLabel(heading)),
      description(new QLabel(heading)),
      pages(new QStackedWidget(this)),
      showMode(new QCheckBox(this)),
      openDialog(new QCheckBox(this)),
      pageNumber(new QLabel(this)),
      prev(new QPushButton(this)),
      next(new QPushButton(this)),
      finish(new QPushButton(this)),
      cancel(new QPushButton(this)),
      help(new QPushButton(this)),
      focusKeeper(new QPushButton(this)) {
  // The list only displays the position: it takes neither focus nor clicks, and Refresh alone
  // marks its rows.
  categories->setFocusPolicy(Qt::NoFocus);
  categories->setSelectionMode(QAbstractItemView::SingleSelection);
  categories->setEnabled(false);
  categories->setMaximumWidth(180);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  description->setWordWrap(true);

  auto* buttons = new QHBoxLayout;
  focusKeeper->setFlat(true);
  focusKeeper->setFixedSize(1, 1);
  buttons->addWidget(focusKeeper);
  buttons->addWidget(showMode);
  buttons->addWidget(openDialog);
  buttons->addWidget(pageNumber);
  buttons->addStretch();
  for (QPushButton* button : {prev, next, finish, cancel, help}) {
    // Otherwise Qt could make one of these the default button, and Enter in an edit would press
    // it.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  auto* headingLayout = new QVBoxLayout(heading);
  headingLayout->setContentsMargins(0, 0, 0, 0);
  headingLayout->addWidget(title);
  headingLayout->addWidget(description);
  auto* right = new QVBoxLayout;
  right->addWidget(heading);
  right->addWidget(pages, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(categoriesHeading);
  left->addWidget(categories, 1);
  auto* body = new QHBoxLayout;
  body->addLayout(left);
  body->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);

  connect(prev, &QPushButton::clicked, this, [this] { Run([this] { flow->PrevClicked(); }); });
  connect(next, &QPushButton::clicked, this, [this] { Run([this] { flow->NextClicked(); }); });
  connect(finish, &QPushButton::clicked, this, [this] { Run([this] { flow->FinishClicked(); }); });
  // Bound to the virtual reject, so this button shares one path with Escape and the window's close
  // button.
  connect(cancel, &QPushButton::clicked, this, &TWizzard::reject);
  connect(help, &QPushButton::clicked, this, &TWizzard::Help);
  // Uses clicked rather than toggled: Refresh calls setChecked, which emits toggled but not
  // clicked, so redrawing the boxes does not run the handlers again.
  connect(openDialog, &QCheckBox::clicked, this,
          [this](bool checked) { Run([this, checked] { flow->CBOpenDialogClicked(checked); }); });
  connect(showMode, &QCheckBox::clicked, this,
          [this](bool checked) {
            Run([this, checked] {
              // The mode is set first, so that the click handler runs with the new one in place.
              flow->SetShowMode(checked);
              flow->CBShowModeClicked(checked);
            });
          });
}

TWizzard::~TWizzard() = default;

// A page's index in the stack serves as the flow's page number, in Refresh and in FocusControl.
void TWizzard::AddPage(QWidget* page) { pages->addWidget(page); }

// Id 0 stands for no text; it gives an empty string, as does a missing module.
QString TWizzard::Text(int id) const { return module && id ? module->LoadString(id) : QString(); }

// Not called from the constructor: it ends in TransferToControls, and a derived class's override
// and controls are not there until its own constructor has run.
void TWizzard::SetupWindow() {
  if (setUp)
    return;
  // Set before the work starts, so that a call coming back in while the flow sets up returns at
  // once.
  setUp = true;
  // Connected before the flow's own set-up, which may already close the wizard.
  flow->OnClosed = [this](int result) { done(result); };
  categoriesHeading->setText(Text(flow->GetFrameTextId(TWizzardFlow::CategoriesText)));
  // Categories that all carry one text carry the wizard's caption: each is named by its page's title.
  const std::vector<tagCATEGORYDEF>& list = flow->GetCategories();
  // Three categories sharing one text id would give three equal rows, so their page titles are
  // used instead. A single category keeps its own text.
  const bool captionOnly = list.size() > 1 && std::all_of(list.begin(), list.end(), [&list](const tagCATEGORYDEF& c) {
                             return c.textId == list.front().textId;
                           });
  for (const tagCATEGORYDEF& category : list)
    categories->addItem(Text(captionOnly ? flow->GetV3Controls(category.page).title : category.textId));
  prev->setText(Text(flow->GetFrameTextId(TWizzardFlow::PrevText)));
  next->setText(Text(flow->GetFrameTextId(TWizzardFlow::NextText)));
  finish->setText(Text(flow->GetFrameTextId(TWizzardFlow::FinishText)));
  cancel->setText(Text(flow->GetFrameTextId(TWizzardFlow::CancelText)));
  help->setText(Text(flow->GetFrameTextId(TWizzardFlow::HelpText)));
  showMode->setText(Text(flow->GetFrameTextId(TWizzardFlow::ShowModeText)));
  openDialog->setText(Text(flow->GetFrameTextId(TWizzardFlow::OpenDialogText)));
  flow->SetupWindow();
  Refresh();
}

int TWizzard::exec() {
  SetupWindow();
  // The flow has ended, so QDialog::exec would open a window and wait for a second closing.
  if (flow->IsClosed())
    return flow->GetResult();
  return QDialog::exec();
}

void TWizzard::showEvent(QShowEvent* event) {
  SetupWindow();
  QDialog::showEvent(event);
}

// The order matters: the handler must see what was typed, and Refresh ends by writing the flow's
// record back onto the controls, which would undo typing not yet copied. After closing there is
// nothing left to show.
void TWizzard::Run(const std::function<void()>& handler) {
  SetupWindow();
  TransferFromControls();
  handler();
  if (!flow->IsClosed())
    Refresh();
}

// QDialog::reject is not called here. The window closes only when the flow answers through
// OnClosed; until then it stays open.
void TWizzard::reject() {
  Run([this] { flow->CmCancel(); });
}

int TWizzard::CurrentPageShown() const { return pages->currentIndex(); }

// A control outside the pages, such as a button of the frame, just takes the focus and leaves the
// page as it is.
void TWizzard::FocusControl(QWidget* control) {
  control->setFocus();
  for (int i = 0; i < pages->count(); ++i) {
    if (pages->widget(i)->isAncestorOf(control)) {
      flow->SelectPage(i);
      Refresh();
      break;
    }
  }
  // A control on a hidden page takes the focus once its page shows.
  control->setFocus();
}

void TWizzard::SelectCatWithFocus() {
  if (QWidget* focused = focusWidget())
    FocusControl(focused);
}

void TWizzard::Help() { RequestDialogHelp(quintptr(winId()), flow->GetHelpTopic()); }

void TWizzard::keyPressEvent(QKeyEvent* event) {
  // Only F1 without modifiers is taken; combinations such as Shift+F1 go on to QDialog.
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    Help();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TWizzard::showCheckBox(QCheckBox* box, TWizzardFlow::CheckBox which, bool checked) {
  box->setChecked(checked);
  box->setHidden(flow->IsCheckBoxHidden(which));
  box->setEnabled(!flow->IsCheckBoxDisabled(which));
}

void TWizzard::Refresh() {
  const int page = flow->GetCurrentPage();
  pages->setCurrentIndex(page);
  for (int i = 0; i < categories->count(); ++i) {
    const auto& list = flow->GetCategories();
    // Matched by the category's page, not by its row, so the two may differ. The size test covers
    // a flow whose list is now shorter than the rows made at set-up.
    categories->item(i)->setSelected(i < int(list.size()) && list[size_t(i)].page == page);
  }
  const tagV3WIZSECTION section = flow->GetV3Controls(page);
  title->setText(Text(section.title));
  description->setText(Text(section.description));
  const QString pattern = Text(flow->GetFrameTextId(TWizzardFlow::PageNumberText));
  // Pages count from 0 inside and from 1 on screen: "Page %1 of %2" on page 0 of 5 reads "Page 1
  // of 5". A text without %2 is shown as it stands.
  pageNumber->setText(pattern.contains("%2") ? pattern.arg(page + 1).arg(flow->GetPageCount()) : pattern);
  prev->setEnabled(flow->IsPrevEnabled());
  next->setEnabled(flow->IsNextEnabled());
  finish->setEnabled(flow->IsFinishEnabled());
  showCheckBox(showMode, TWizzardFlow::ShowModeBox, flow->IsShowModeChecked());
  showCheckBox(openDialog, TWizzardFlow::OpenDialogBox, flow->ShouldOpenDialog());
  TransferToControls();
}
