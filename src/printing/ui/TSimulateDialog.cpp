/*
 * Shows one simulated page in a modal dialog and reports how the user, or the running delay, wants
 * to go on. Install registers a runner that builds a new dialog for each page. The constructor
 * creates and connects the widgets, SetupWindow fills them from DescribeSimulatePage, and
 * closeWith ends the dialog with an action for the job and a result for the caller. The delay
 * switch and the window's place outlive the dialog, which is how the next page takes them up
 * again.
 */
#include "printing/ui/TSimulateDialog.h"

#include "core/ResourceModule.h"
#include "outside/common/ui/TemplateTexts.h"
#include "platform/ui/WidgetHandles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCaptionLength = 32;

// An empty result stands for a text that could not be loaded, which lets callers keep a fallback.
QString ModuleText(const TModule* module, int id) {
  QString text;
  return StringFromResource(module, id, text) > 0 ? text : QString();
}

class SimulateDialogRunner : public ISimulateDialog {
public:
  int Execute(HWND parent, const TSimulateStep& step, bool& delay, TRect& place) override {
    TSimulateDialog dialog(FindWidget(parent), step, delay, place);
    return dialog.exec();
  }
};

}  // namespace

TSimulateDialog::TSimulateDialog(QWidget* parent, const TSimulateStep& step, bool& delay, TRect& place,
                                 const TModule* module)
    : THelpDialog(parent, kHelpTopic), Step(step), bDelay(delay), Place(place),
      Module(module ? module : ResourceModule), Labels(new QLabel(this)), Quantity(new QLabel(this)),
      QuantityCaption(new QLabel(this)), Timer(new QTimer(this)) {
  // Open holds until closeWith replaces it, so a job whose dialog was not closed through closeWith
  // does not carry an action from an earlier page.
  Step.job->SimulateAction = TSimulateStep::kActionOpen;
  const TemplateTexts texts(Module, TSimulateStep::kTemplate);
  setWindowTitle(texts.Caption());
  Labels->setObjectName(QString::number(kLabelsStatic));
  Quantity->setObjectName(QString::number(kQuantityStatic));
  QuantityCaption->setObjectName(QString::number(kQuantityCaption));
  QuantityCaption->setText(texts.Item(kQuantityCaption));
  Timer->setObjectName("delay");
  // One shot per page: the timeout closes this dialog, and the next page's dialog starts its own
  // timer if the delay is still on.
  Timer->setSingleShot(true);
  Timer->setInterval(TSimulateStep::kDelayMs);
  connect(Timer, &QTimer::timeout, this, &TSimulateDialog::EvTimer);

  auto* grid = new QGridLayout;
  grid->addWidget(Labels, 0, 0, 1, 2);
  grid->addWidget(QuantityCaption, 1, 0);
  grid->addWidget(Quantity, 1, 1);
  auto* buttons = new QHBoxLayout;
  const auto add = [&](int id, const QString& text) { buttons->addWidget(addButton(id, text)); };
  add(TSimulateStep::kPrevious, texts.Item(TSimulateStep::kPrevious));
  add(TSimulateStep::kNext, texts.Item(TSimulateStep::kNext));
  add(TSimulateStep::kDelay, texts.Item(TSimulateStep::kDelay));
  add(TSimulateStep::kInit, texts.Item(TSimulateStep::kInit));
  add(TSimulateStep::kPrint, texts.Item(TSimulateStep::kPrint));
  add(TSimulateStep::kCancel, texts.Item(TemplateTexts::kCancel));
  // Help has no result of its own, so its button goes under id 0, the id by which Button finds it
  // below.
  add(0, texts.Item(TemplateTexts::kHelp));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(Button(TSimulateStep::kDelay), &QPushButton::clicked, this, &TSimulateDialog::DelayClicked);
  // The lambda captures action and result by value because it runs long after this constructor has
  // returned.
  const auto closer = [this](int action, int result) { return [this, action, result] { closeWith(action, result); }; };
  connect(Button(TSimulateStep::kNext), &QPushButton::clicked, this,
          closer(TSimulateStep::kActionMove, TSimulateStep::kNext));
  connect(Button(TSimulateStep::kPrevious), &QPushButton::clicked, this,
          closer(TSimulateStep::kActionMove, TSimulateStep::kPrevious));
  connect(Button(TSimulateStep::kInit), &QPushButton::clicked, this,
          closer(TSimulateStep::kActionInit, TSimulateStep::kInit));
  connect(Button(TSimulateStep::kPrint), &QPushButton::clicked, this,
          closer(TSimulateStep::kActionPrint, TSimulateStep::kPrint));
  connect(Button(TSimulateStep::kCancel), &QPushButton::clicked, this, &TSimulateDialog::reject);
  connect(Button(0), &QPushButton::clicked, this, &TSimulateDialog::Help);
  Setup();
}

QPushButton* TSimulateDialog::addButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(QString::number(id));
  // Otherwise Qt would make push buttons in a dialog auto-default, and Enter could press one the
  // user did not choose.
  button->setAutoDefault(false);
  return button;
}

// Finds a button by the object name addButton gave it. The labels carry numbers as names too, but
// the search is limited to push buttons. An id that was not added gives null, and callers use the
// result directly.
QPushButton* TSimulateDialog::Button(int id) const { return findChild<QPushButton*>(QString::number(id)); }

// Needs the buttons to exist with their template texts, since it looks them up by id and reads the
// delay button's caption.
void TSimulateDialog::SetupWindow() {
  // The size has to be settled first, as the position is counted back from the right and bottom
  // edges: edges 900 and 700 with a size of 300 by 120 put the client area at 600, 580. Both edges
  // at 0 mean no place has been stored yet.
  adjustSize();
  // The place is kept by the client area's edges: the frame is not known before the window shows.
  if (Place.right != 0 || Place.bottom != 0)
    setGeometry(Place.right - width(), Place.bottom - height(), width(), height());
  const TSimulatePageText page = DescribeSimulatePage(Step);
  Labels->setText(page.labels);
  Quantity->setVisible(page.showQuantity);
  QuantityCaption->setVisible(page.showQuantity);
  Quantity->setText(page.quantity);
  if (page.atEnd) {
    // Without a language text the button keeps its template caption.
    if (const QString cancel = ModuleText(Module, TSimulateStep::kLastPageCancelText); !cancel.isEmpty())
      Button(TSimulateStep::kCancel)->setText(cancel);
    Button(TSimulateStep::kNext)->setEnabled(false);
    Button(TSimulateStep::kDelay)->setEnabled(false);
  }
  Button(TSimulateStep::kPrevious)->setEnabled(!page.first);
  // Read before startDelay can overwrite it; DelayClicked puts this caption back when the delay is
  // switched off.
  CaptionOff = Button(TSimulateStep::kDelay)->text().left(kCaptionLength);
  CaptionOn = ModuleText(Module, TSimulateStep::kDelayRunningText).left(kCaptionLength);
  if (CaptionOn.isEmpty())
    CaptionOn = CaptionOff;
  // A delay switched on at an earlier page goes on here without another click.
  if (bDelay) {
    startDelay();
    Button(TSimulateStep::kDelay)->setFocus();
  }
}

void TSimulateDialog::startDelay() {
  Timer->start();
  Button(TSimulateStep::kDelay)->setText(CaptionOn);
}

// Running out counts as pressing Next, with the same action and result.
void TSimulateDialog::EvTimer() {
  Timer->stop();
  closeWith(TSimulateStep::kActionMove, TSimulateStep::kNext);
}

// Flips the simulation's own switch, so the choice also holds for the following pages. Switching
// on gives the page a full interval from the click.
void TSimulateDialog::DelayClicked() {
  bDelay = !bDelay;
  if (bDelay) {
    startDelay();
  } else {
    Timer->stop();
    Button(TSimulateStep::kDelay)->setText(CaptionOff);
  }
}

// Stores place and action before done, which ends exec and hands the result back to the runner.
void TSimulateDialog::closeWith(int action, int result) {
  const QRect area = geometry();
  // Position plus size, not QRect::right, which lies one pixel less; this matches the subtraction
  // in SetupWindow, so the window does not creep from page to page.
  Place.right = area.x() + area.width();
  Place.bottom = area.y() + area.height();
  Step.job->SimulateAction = action;
  done(result);
}

void TSimulateDialog::Install() {
  // Static because SetSimulateDialog keeps only the pointer; calling Install again sets the same
  // runner.
  static SimulateDialogRunner runner;
  SetSimulateDialog(&runner);
}
