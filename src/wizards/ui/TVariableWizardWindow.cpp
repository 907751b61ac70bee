/*
 * Builds the pages for variable objects and keeps their controls in step with the wizard's
 * records. The building helpers create a control, register it under its id and, where it has a
 * value, store a binding to the field that holds it. User actions and focus changes reach the flow
 * through respond, while TransferFromControls and TransferToControls walk the bindings in either
 * direction. The transferring flag is shared by all of these and drops the signals that the
 * window's own updates raise. Derived windows must build the variable pages before the first
 * transfer, since the list of joined objects is created there.
 */
#include "wizards/ui/TVariableWizardWindow.h"

#include "dialogs/ui/TVoraEdit.h"
#include "outside/common/ui/TNumEdit.h"
#include "outside/common/ui/TemplateTexts.h"
#include "platform/TModule.h"
#include "variables/TFormat.h"
#include "variables/TVarValidator.h"
#include "wizards/TTextWizardModel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

// Buttons and boxes carry their caption themselves; other controls get a caption beside them.
bool isButton(QWidget* control) { return qobject_cast<QAbstractButton*>(control) != nullptr; }

}  // namespace

TVariableWizardWindow::TVariableWizardWindow(QWidget* parent, std::unique_ptr<TVariableObjectWizard> wizard,
                                             const TModule* textModule)
    : TWizzard(parent, std::move(wizard), textModule),
      module(textModule),
      flow(static_cast<TVariableObjectWizard*>(&Flow())) {
  flow->Owner = HWND(this);
}

TVariableWizardWindow::~TVariableWizardWindow() = default;

// A button group is exclusive by default, so checking one button unchecks the others in it. The
// owner deletes the group.
void TVariableWizardWindow::exclusive(QWidget* owner, const std::vector<QAbstractButton*>& buttons) {
  auto* group = new QButtonGroup(owner);
  for (QAbstractButton* button : buttons)
    group->addButton(button);
}

// The size is held in tenths of a point and the weight is reduced to two values: a weight of 600
// is offered as bold and comes back as 700. Cancelling leaves the choice untouched.
void TVariableWizardWindow::chooseFont(QWidget* parent, TFontChoice& choice) {
  QFont font(choice.font.FaceName());
  font.setPointSizeF(choice.size / 10.0);
  font.setBold(choice.font.lfWeight > 400);
  font.setItalic(choice.font.lfItalic != 0);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  if (!ok)
    return;
  choice.font.SetFaceName(chosen.family());
  choice.font.lfWeight = chosen.bold() ? 700 : 400;
  choice.font.lfItalic = chosen.italic() ? 1 : 0;
  // Adding a half rounds to the nearest tenth: 10.5 points give 105.5, which is cut to 105.
  choice.size = int(chosen.pointSizeF() * 10 + 0.5);
}

// --- Building the pages --------------------------------------------------------------------------

QWidget* TVariableWizardWindow::addPage(int templateId) {
  auto* page = new QWidget(this);
  // The template id stays on the page so that place and note can find the captions of their
  // controls later.
  page->setProperty("template", templateId);
  new QFormLayout(page);
  // The position in this list is the page number that Control compares with the flow's current
  // page.
  pageWidgets.push_back(page);
  AddPage(page);
  return page;
}

void TVariableWizardWindow::place(QWidget* page, int id, QWidget* control) {
  control->setObjectName(QString::number(id));
  // An id may occur on several pages, as kPrinterCounts does, so each id has a list of controls.
  controls[id].push_back(control);
  // The cast relies on the form layout that addPage gave the page.
  auto* layout = static_cast<QFormLayout*>(page->layout());
  const TemplateTexts captions(module, page->property("template").toInt());
  if (isButton(control)) {
    static_cast<QAbstractButton*>(control)->setText(captions.Item(id));
    layout->addRow(control);
  } else {
    layout->addRow(captions.Item(id), control);
  }
}

void TVariableWizardWindow::respond(int id, int notification) {
  // Signals and focus events that arrive while a handler or a transfer runs are dropped, not
  // queued. Without this, a handler that changes a control could start another handler inside
  // itself.
  if (transferring)
    return;
  transferring = true;
  Run([this, id, notification] { flow->Respond(id, notification); });
  transferring = false;
}

QAbstractButton* TVariableWizardWindow::check(QWidget* page, int id, TCheckState* state, bool radio) {
  QAbstractButton* button = radio ? static_cast<QAbstractButton*>(new QRadioButton(page))
                                  : static_cast<QAbstractButton*>(new QCheckBox(page));
  place(page, id, button);
  // A null state leaves the button unbound: it still reports clicks, but its value must be moved
  // by other code, as for kPrinterCounts.
  if (state)
    checks.push_back({button, state});
  connect(button, &QAbstractButton::clicked, this, [this, id] { respond(id, kNotifyClicked); });
  return button;
}

QLineEdit* TVariableWizardWindow::edit(QWidget* page, int id, QString* text, int limit) {
  auto* line = new QLineEdit(page);
  line->setMaxLength(limit);
  place(page, id, line);
  if (text)
    texts.push_back({line, text});
  // Focus events of the edit reach eventFilter this way, which turns them into notifications for
  // the flow.
  line->installEventFilter(this);
  return line;
}

TUnicodeVoraEdit* TVariableWizardWindow::unicodeEdit(QWidget* page, int id, QString* text, int limit) {
  auto* unicode = new TUnicodeVoraEdit(this, page, id, limit);
  place(page, id, unicode);
  if (text)
    unicodeTexts.push_back({unicode, text});
  unicode->installEventFilter(this);
  return unicode;
}

QLabel* TVariableWizardWindow::note(QWidget* page, int id) {
  auto* label = new QLabel(TemplateTexts(module, page->property("template").toInt()).Item(id), page);
  label->setObjectName(QString::number(id));
  label->setWordWrap(true);
  label->hide();
  controls[id].push_back(label);
  static_cast<QFormLayout*>(page->layout())->addRow(label);
  return label;
}

QLineEdit* TVariableWizardWindow::preview(QWidget* page, int id) {
  // No text is bound here; the caller adds the binding. Because the line is read-only,
  // TransferFromControls skips it and the value flows only from the record to the window.
  QLineEdit* line = edit(page, id, nullptr, TVariablePageControls::kMaxValue * 4);
  line->setReadOnly(true);
  return line;
}

TNumEdit* TVariableWizardWindow::number(QWidget* page, int id, int* value, int min, int max) {
  auto* line = new TNumEdit(page, id, min, max);
  place(page, id, line);
  numbers.push_back({line, value});
  line->installEventFilter(this);
  connect(line, &TNumEdit::Changed, this, [this, id](int notification) { respond(id, notification); });
  return line;
}

QComboBox* TVariableWizardWindow::combo(QWidget* page, int id, TComboBoxData* data, QString* text) {
  auto* box = new QComboBox(page);
  // A bound text makes the box editable; without one the user can only pick from the list.
  box->setEditable(text != nullptr);
  place(page, id, box);
  combos.push_back({box, data, text});
  box->installEventFilter(this);
  // The activated signal comes from a user's choice only, not from setCurrentIndex during a
  // transfer.
  connect(box, &QComboBox::activated, this, [this, id] { respond(id, kNotifySelChange); });
  return box;
}

QPushButton* TVariableWizardWindow::button(QWidget* page, int id) {
  auto* push = new QPushButton(page);
  place(page, id, push);
  connect(push, &QPushButton::clicked, this, [this, id] { respond(id, kNotifyClicked); });
  return push;
}

// The order of the pages fixes their numbers. In TTextWizard the general page is 0, so the kinds
// page is 1, the prompt page 2 and the date and time page 5.
void TVariableWizardWindow::buildVariablePages() {
  using W = TVariableObjectWizard;
  TVariableChoices& k = flow->Choices;
  TVariablePageControls& c = flow->Controls;

  QWidget* kinds = addPage(flow->GetPageTemplate(W::VarsPage));
  exclusive(kinds, {check(kinds, 313, &k.Counter, true), check(kinds, 311, &k.Prompted, true),
                    check(kinds, 305, &k.Date, true), check(kinds, 301, &k.Time, true),
                    check(kinds, 344, &k.Database, true), check(kinds, 7350, &k.Linked, true)});

  QWidget* prompt = addPage(flow->GetPageTemplate(W::PromptPage));
  edit(prompt, 315, &c.PromptText, TVariablePageControls::kMaxValue);
  number(prompt, 321, &c.PromptLength, 1, TVariablePageControls::kMaxPromptLength);
  exclusive(prompt, {check(prompt, 310, &c.FormatAny, true), check(prompt, 312, &c.FormatNumeric, true),
                     check(prompt, 330, &c.FormatAlpha, true), check(prompt, 337, &c.Currency, true)});
  combo(prompt, 338, &c.SourceCurrency, nullptr);
  combo(prompt, 339, &c.TargetCurrency, nullptr);
  combo(prompt, 340, &c.Rounding, nullptr);

  QWidget* counter = addPage(flow->GetPageTemplate(W::CounterPage));
  edit(counter, 314, &c.StartValue, TVariablePageControls::kMaxValue);
  number(counter, 320, &c.CounterLength, 1, TVariablePageControls::kMaxCounterLength);
  check(counter, 302, &c.AskAtPrint, false);
  edit(counter, 303, &c.CounterPrompt, TVariablePageControls::kMaxValue);
  exclusive(counter, {check(counter, 306, &c.Up, true), check(counter, 307, &c.Down, true)});
  texts.push_back({preview(counter, 326), &c.CounterPreview});

  QWidget* advanced = addPage(flow->GetPageTemplate(W::CounterAdvancedPage));
  number(advanced, 308, &c.Step, 1, 999);
  number(advanced, 309, &c.LabelsPerValue, 1, 999);
  check(advanced, 335, &c.RollOver, false);
  edit(advanced, 336, &c.RollOverValue, TVariablePageControls::kMaxValue);
  // This second preview shows the same text as the one on the counter page, so both change
  // together.
  texts.push_back({preview(advanced, 1476), &c.CounterPreview});
  check(advanced, kPrinterCounts, nullptr, false);

  QWidget* clock = addPage(flow->GetPageTemplate(W::DateTimePage));
  combo(clock, 316, &c.ComputerClockFormats, &c.ComputerClockText);
  combo(clock, 1485, &c.PrinterClockFormats, &c.PrinterClockText);
  // Ids and steps are paired by index: i = 1 binds edit 331 to DateSteps[1].
  for (int i = 0; i < 3; ++i)
    number(clock, std::array{322, 331, 332}[size_t(i)], &c.DateSteps[size_t(i)], 0, W::kMaxDateStep);
  for (int i = 0; i < 3; ++i)
    number(clock, 1600 + i, &c.TimeSteps[size_t(i)], 0, W::kMaxTimeStep);
  texts.push_back({preview(clock, 327), &c.ClockPreview});
  texts.push_back({preview(clock, 328), &c.DateSample});
  texts.push_back({preview(clock, 329), &c.TimeSample});
  note(clock, kNoComputerFormat);
  check(clock, kPrinterCounts, nullptr, false);

  QWidget* database = addPage(flow->GetPageTemplate(W::DatabasePage));
  combo(database, 346, &c.Fields, nullptr);
  number(database, 348, &c.FieldLength, 1, TVariablePageControls::kMaxCounterLength);
  button(database, 347);

  QWidget* linked = addPage(flow->GetPageTemplate(W::LinkedPage));
  combo(linked, 7352, &c.Objects, nullptr);
  joined = new QListWidget(linked);
  place(linked, 7353, joined);
  // This signal also fires when the transfer clears and refills the list; the transferring flag
  // keeps those changes from the flow.
  connect(joined, &QListWidget::currentRowChanged, this, [this] { respond(7353, kNotifySelChange); });
  for (const int id : {7354, 7355, 7356, 7357})
    button(linked, id);
  exclusive(linked, {check(linked, 101, &c.SeparatorNone, true), check(linked, 7362, &c.SeparatorLineBreak, true),
                     check(linked, 7363, &c.SeparatorCustom, true)});
  edit(linked, 7358, &c.CustomSeparator, TVariablePageControls::kMaxSeparator);
}

void TVariableWizardWindow::buildAdvancedPage(int nameId, QString* name, TCheckState* notPrinted) {
  TVariablePageControls& c = flow->Controls;
  QWidget* page = addPage(flow->GetPageTemplate(TVariableObjectWizard::AdvancedPage));
  for (const auto& [id, text] : {std::pair{354, &c.Prefix}, {355, &c.Suffix}})
    unicodeEdit(page, id, text, TVariablePageControls::kMaxValue)->HideSpecialChar();
  edit(page, nameId, name, TTextWizardXfer::kMaxName);
  check(page, 7366, notPrinted, false);
}

QWidget* TVariableWizardWindow::Control(int id) const {
  const auto found = controls.find(id);
  if (found == controls.end())
    return nullptr;
  // Where an id is on several pages, the control on the current page wins. With page 5 current in
  // TTextWizard, kPrinterCounts gives the date and time page's box; on a page without one, it
  // gives the first box built. An unknown id gives null.
  const int page = flow->GetCurrentPage();
  for (QWidget* control : found->second)
    if (page >= 0 && page < int(pageWidgets.size()) && pageWidgets[size_t(page)]->isAncestorOf(control))
      return control;
  return found->second.front();
}

// --- Transfer ------------------------------------------------------------------------------------

void TVariableWizardWindow::TransferFromControls() {
  for (const CheckBinding& binding : checks)
    *binding.state = binding.button->isChecked() ? 1 : 0;
  for (const TextBinding& binding : texts)
    if (!binding.edit->isReadOnly())
      *binding.text = binding.edit->text();
  for (const UnicodeBinding& binding : unicodeTexts)
    *binding.text = binding.edit->GetText();
  for (const NumberBinding& binding : numbers) {
    double value = 0;
    // A text that is no readable number leaves the old value in the record.
    if (binding.edit->GetValue(value))
      *binding.value = int(value);
  }
  for (const ComboBinding& binding : combos) {
    // An editable box is matched by its typed text, because its current index may still be that of
    // an earlier choice. A text that is not in the list gives -1.
    binding.data->Selection = binding.text ? binding.box->findText(binding.box->currentText(), Qt::MatchExactly)
                                           : binding.box->currentIndex();
    if (binding.text)
      *binding.text = binding.box->currentText();
  }
  flow->Controls.Joined.Selection = joined->currentRow();
  // The boxes with this id share one flag. The one on the current page is read, since the user may
  // just have changed it while the other still shows the older state.
  if (QWidget* printerCounts = Control(kPrinterCounts))
    flow->Controls.HWIncrement = static_cast<QAbstractButton*>(printerCounts)->isChecked();
  // Derived controls are read last, after the shared records are filled.
  TakeOwnControls();
}

void TVariableWizardWindow::TransferToControls() {
  // Set for the whole update, so the signals and focus events it causes do not reach the flow.
  transferring = true;
  for (const CheckBinding& binding : checks)
    binding.button->setChecked(*binding.state != 0);
  // Setting an equal text would still move the cursor to the end and drop the selection, so only
  // differences are written.
  for (const TextBinding& binding : texts)
    if (binding.edit->text() != *binding.text)
      binding.edit->setText(*binding.text);
  for (const UnicodeBinding& binding : unicodeTexts)
    if (binding.edit->GetText() != *binding.text)
      binding.edit->SetText(*binding.text);
  for (const NumberBinding& binding : numbers) {
    double shown = 0;
    // Unreadable text is replaced too, so after the transfer the edit shows the record's number.
    if (!binding.edit->GetValue(shown) || int(shown) != *binding.value)
      binding.edit->SetValue(*binding.value);
  }
  for (const ComboBinding& binding : combos) {
    QStringList items;
    for (const QString& item : binding.data->Strings)
      items.push_back(item);
    QStringList shown;
    for (int i = 0; i < binding.box->count(); ++i)
      shown.push_back(binding.box->itemText(i));
    // The items are refilled only when they differ, since clearing the box also discards its
    // current choice and text.
    if (items != shown) {
      binding.box->clear();
      binding.box->addItems(items);
    }
    binding.box->setCurrentIndex(binding.data->Selection);
    // This must come after setCurrentIndex, which can change the text of an editable box. It puts
    // back a typed text that matches no item.
    if (binding.text && !binding.data->HasSelection())
      binding.box->setEditText(*binding.text);
  }
  const TComboBoxData& list = flow->Controls.Joined;
  joined->clear();
  for (const QString& item : list.Strings)
    joined->addItem(item);
  joined->setCurrentRow(list.Selection);
  ShowOwnControls();
  showVariableStates();
  transferring = false;
}

void TVariableWizardWindow::enable(int id, bool on) {
  // An id without controls has an empty list, so the call does nothing.
  for (QWidget* control : controls[id])
    control->setEnabled(on);
}

void TVariableWizardWindow::show(int id, bool on) {
  for (QWidget* control : controls[id]) {
    control->setVisible(on);
    // The caption beside a control is hidden with it, or it would stay alone in its row. Buttons
    // and notes span the row and have no such caption.
    if (auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout()))
      if (QWidget* caption = form->labelForField(control))
        caption->setVisible(on);
  }
}

void TVariableWizardWindow::setCaption(int id, const QString& caption) {
  // Only controls with a caption beside them are changed; a button carries its own text and is
  // passed over.
  for (QWidget* control : controls[id])
    if (auto* form = qobject_cast<QFormLayout*>(control->parentWidget()->layout()))
      if (auto* label = qobject_cast<QLabel*>(form->labelForField(control)))
        label->setText(caption);
}

void TVariableWizardWindow::filterContents(TVoraEdit& edit, const TFormat* format, bool lineBreaks) {
  // The filter wraps lines at the edit's limit: a new symbology of the same characters may have
  // another length.
  if (format == filteredBy && lineBreaks == filteredBreaks && edit.GetTextLimit() == filteredLimit)
    return;
  // One format, break setting and limit are remembered for the whole window, so this shortcut
  // serves a single edit.
  filteredBy = format;
  filteredBreaks = lineBreaks;
  filteredLimit = edit.GetTextLimit();
  // Without a format the edit loses its validator, so the previous format's filter does not
  // linger.
  if (!format) {
    edit.SetValidator(nullptr);
    return;
  }
  TVoraValueEdit filter(edit);
  format->SetupEditControl(filter, false, lineBreaks, false);
}

void TVariableWizardWindow::showVariableStates() {
  const TVariablePageControls& c = flow->Controls;
  enable(303, c.CounterPromptEnabled);
  enable(336, c.RollOverValueEnabled);
  for (const int id : {338, 339, 340})
    enable(id, c.CurrencyListsEnabled);
  // The two clock format lists take turns: exactly one of them is shown.
  show(316, !c.PrinterClockListShown);
  show(1485, c.PrinterClockListShown);
  for (const int id : {322, 331, 332}) {
    show(id, c.DateStepsShown);
    enable(id, c.DateStepsEnabled);
  }
  for (const int id : {1600, 1601, 1602}) {
    show(id, c.TimeStepsShown);
    enable(id, c.TimeStepsEnabled);
  }
  enable(7354, c.AddEnabled);
  enable(7355, c.RemoveEnabled);
  enable(7356, c.UpEnabled);
  enable(7357, c.DownEnabled);
  enable(7358, c.CustomSeparatorEnabled);
  // Every box with this id is set from the one shared flag, so the pages agree even though only
  // one box was clicked. A hint id of 0 clears the tool tip.
  for (QWidget* control : controls[kPrinterCounts]) {
    auto* box = static_cast<QAbstractButton*>(control);
    box->setChecked(c.HWIncrement != 0);
    box->setVisible(c.HWIncrementShown);
    box->setEnabled(c.HWIncrementEnabled);
    box->setText(module ? module->LoadString(c.HWIncrementCaption) : QString());
    box->setToolTip(module && c.HWIncrementHint ? module->LoadString(c.HWIncrementHint) : QString());
  }
}

bool TVariableWizardWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool focusIn = event->type() == QEvent::FocusIn;
  const bool focusOut = event->type() == QEvent::FocusOut;
  if ((focusIn || focusOut) && !transferring) {
    bool numbered = false;
    // The object name given in place is the control's id; a watched object whose name is not a
    // number is ignored.
    const int id = watched->objectName().toInt(&numbered);
    if (numbered) {
      const bool list = qobject_cast<QComboBox*>(watched) != nullptr;
      // Edits report both gaining and losing the focus, lists only losing it. Leaving edit 314,
      // for example, sends kNotifyKillFocus for 314.
      if (!list)
        respond(id, focusOut ? kNotifyKillFocus : kNotifySetFocus);
      else if (focusOut)
        respond(id, kNotifyComboKillFocus);
    }
  }
  // The event is passed on in every case, so the control still handles its own focus change.
  return TWizzard::eventFilter(watched, event);
}
