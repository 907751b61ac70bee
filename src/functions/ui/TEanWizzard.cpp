/*
 * Shows the pages of a bar code wizard and passes what the user does on to TEanWizardModel, which
 * holds the logic. The page builders register their controls by number in one map, and the
 * transfer methods use that map to move values between the controls and the model's record. Clicks
 * and selections reach a model handler through runner and the base class's Run. All pages have to
 * be built before the first transfer, since it looks up controls from every page.
 */
#include "functions/ui/TEanWizzard.h"

#include "core/ResourceModule.h"
#include "variables/TFormat.h"
#include "variables/ui/ValueLineEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The longest texts of the value and the prompt.
constexpr int kLongestText = 255;

// The controls that transfer a text, a check state or a number, and their places in the record.
const std::pair<int, QString TEanWizzardXfer::*> kEdits[] = {
    {405, &TEanWizzardXfer::LeftSeparator}, {406, &TEanWizzardXfer::RightSeparator},
    {413, &TEanWizzardXfer::Value}, {315, &TEanWizzardXfer::Prompt}};
// Each number here must belong to a button that a page builder makes, because the transfers cast
// and use the control without a check. The same holds for the other two tables.
const std::pair<int, TCheckState TEanWizzardXfer::*> kChecks[] = {
    {409, &TEanWizzardXfer::CalcCheckDigit}, {410, &TEanWizzardXfer::EnterCheckDigit},
    {411, &TEanWizzardXfer::FixedValue},     {412, &TEanWizzardXfer::PromptedValue},
    {312, &TEanWizzardXfer::NumericChars},   {330, &TEanWizzardXfer::AllChars},
    {304, &TEanWizzardXfer::NoIncrement},    {306, &TEanWizzardXfer::IncrementUp},
    {307, &TEanWizzardXfer::IncrementDown}, {417, &TEanWizzardXfer::DynamicValue}};
const std::pair<int, std::int32_t TEanWizzardXfer::*> kNumbers[] = {{318, &TEanWizzardXfer::Step},
                                                                    {319, &TEanWizzardXfer::Count}};

// Signals are blocked so that filling the list does not call the model's selection handler while
// the model is being shown. The rows are rebuilt only when a text or number differs, which spares
// an unchanged list from being emptied and filled again.
void ShowComboList(QListWidget& list, const TComboBoxData& data) {
  const QSignalBlocker blocker(&list);
  // The counts are compared first, so the loop below never reads past the end of the data.
  bool same = list.count() == data.GetCount();
  for (int i = 0; same && i < list.count(); ++i)
    same = list.item(i)->text() == data.Strings[size_t(i)] &&
           list.item(i)->data(Qt::UserRole).toInt() == data.ItemDatas[size_t(i)];
  if (!same) {
    list.clear();
    for (int i = 0; i < data.GetCount(); ++i) {
      auto* item = new QListWidgetItem(data.Strings[size_t(i)], &list);
      item->setData(Qt::UserRole, data.ItemDatas[size_t(i)]);
    }
  }
  list.setCurrentRow(data.HasSelection() ? data.Selection : -1);
}

// A row of -1 stands for no selection, the same value ShowComboList uses in the other direction.
void TakeSelection(const QListWidget& list, TComboBoxData& data) {
  const QList<QListWidgetItem*> selected = list.selectedItems();
  data.Selection = selected.isEmpty() ? -1 : list.row(selected.first());
}

// Setting a line edit's text moves the cursor to the end, so an unchanged text is left alone.
void ShowText(QLineEdit& edit, const QString& text) {
  if (edit.text() == text)
    return;
  const QSignalBlocker blocker(&edit);
  edit.setText(text);
}

void ShowCheck(QAbstractButton& button, TCheckState state) {
  const QSignalBlocker blocker(&button);
  button.setChecked(state != 0);
}

}  // namespace

// The base class takes the model over; the model member is only a typed pointer to it and must not
// be deleted here.
TEanWizzard::TEanWizzard(QWidget* parent, TLabel* label, TEanWizData& data)
    : TWizzard(parent, std::make_unique<TEanWizardModel>(label, data), ResourceModule),
      model(static_cast<TEanWizardModel*>(&Flow())) {
  for (QWidget* page : {elementsPage(), appIDPage(), checkDigitPage(), sourcePage(), valuePage(), promptPage(),
                        multiplierPage()})
    AddPage(page);
  // Asking for winId makes Qt create the native window if there is none yet, so the model has a
  // real window handle from here on.
  model->Owner = HWND(winId());
  resize(620, 420);
}

TEanWizzard::~TEanWizzard() = default;

// Uses find rather than the index operator, so an unknown number gives null and adds no empty
// entry to the map.
QWidget* TEanWizzard::Control(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

// Every numbered control has to be made here: this is what puts it into the map that the transfers
// and showHints read. The page owns the widget as its Qt parent.
template <class Widget>
Widget* TEanWizzard::make(int id, QWidget* page) {
  auto* widget = new Widget(page);
  widget->setObjectName(QString::number(id));
  controls[id] = widget;
  return widget;
}

QLabel* TEanWizzard::text(int id, QWidget* page) {
  auto* label = make<QLabel>(id, page);
  label->setWordWrap(true);
  return label;
}

// Wraps a model handler in Run, so that handlers for clicks, selections and shortcuts take the
// same way into the model.
std::function<void()> TEanWizzard::runner(void (TEanWizardModel::*handler)()) {
  return [this, handler] { Run([this, handler] { (model->*handler)(); }); };
}

// The clicked signal comes from the user and not from setChecked, so showing a state does not
// start the handler.
void TEanWizzard::onClick(QAbstractButton* control, void (TEanWizardModel::*handler)()) {
  connect(control, &QAbstractButton::clicked, this, runner(handler));
}

QListWidget* TEanWizzard::listBox(int id, QWidget* page, void (TEanWizardModel::*onSelect)(),
                                  void (TEanWizardModel::*onDoubleClick)()) {
  auto* list = make<QListWidget>(id, page);
  // The selection, not the current row: a mouse press makes the item current before it selects it,
  // and the model would read the list with nothing selected.
  connect(list, &QListWidget::itemSelectionChanged, this, runner(onSelect));
  // The multiplier list passes no double-click handler and reacts to selection alone.
  if (onDoubleClick)
    connect(list, &QListWidget::itemDoubleClicked, this, runner(onDoubleClick));
  return list;
}

QPushButton* TEanWizzard::button(int id, const QString& caption, QWidget* page, void (TEanWizardModel::*handler)()) {
  auto* control = make<QPushButton>(id, page);
  control->setText(caption);
  // In a dialog, push buttons are auto-default, and the Enter key could press one of these instead
  // of the dialog's own default button.
  control->setAutoDefault(false);
  onClick(control, handler);
  return control;
}

// The group makes the buttons exclude each other. The prompt page has two independent sets under
// one parent, which only separate groups keep apart.
QAbstractButton* TEanWizzard::radio(int id, const QString& caption, QWidget* page, QButtonGroup* group) {
  auto* control = make<QRadioButton>(id, page);
  control->setText(caption);
  group->addButton(control);
  return control;
}

QWidget* TEanWizzard::elementsPage() {
  auto* page = new QWidget;
  auto* list = listBox(401, page, &TEanWizardModel::LBAppIDsSelChange, &TEanWizardModel::EditClicked);
  // The Insert and Delete keys in the list add and delete a row as the buttons do.
  for (const auto& [key, handler] : {std::pair{Qt::Key_Insert, &TEanWizardModel::AddClicked},
                                     {Qt::Key_Delete, &TEanWizardModel::DeleteClicked}}) {
    // The widget context limits the key to the time when the list has the focus, so Delete in a
    // separator field still edits text.
    auto* shortcut = new QShortcut(QKeySequence(key), list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, runner(handler));
  }
  auto* side = new QVBoxLayout;
  side->addWidget(button(402, tr("&Add..."), page, &TEanWizardModel::AddClicked));
  side->addWidget(button(403, tr("&Edit..."), page, &TEanWizardModel::EditClicked));
  side->addWidget(button(404, tr("&Delete"), page, &TEanWizardModel::DeleteClicked));
  side->addWidget(button(415, QString(QChar(0x25B2)), page, &TEanWizardModel::UpClicked));
  side->addWidget(button(416, QString(QChar(0x25BC)), page, &TEanWizardModel::DownClicked));
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(list, 1);
  top->addLayout(side);
  auto* form = new QFormLayout;
  for (int id : {405, 406}) {
    auto* separator = make<QLineEdit>(id, page);
    separator->setMaxLength(1);
    separator->setMaximumWidth(40);
    // Comes when the field loses the focus or Enter is pressed, not at each typed character.
    connect(separator, &QLineEdit::editingFinished, this, runner(&TEanWizardModel::SepKillFocus));
    form->addRow(id == 405 ? tr("Left separator:") : tr("Right separator:"), separator);
  }
  auto* sample = make<QLineEdit>(407, page);
  sample->setReadOnly(true);
  form->addRow(tr("Sample:"), sample);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top, 1);
  layout->addLayout(form);
  return page;
}

QWidget* TEanWizzard::appIDPage() {
  auto* page = new QWidget;
  (new QVBoxLayout(page))
      ->addWidget(listBox(408, page, &TEanWizardModel::LBAppIDListSelChange, &TEanWizardModel::NextClicked));
  return page;
}

QWidget* TEanWizzard::checkDigitPage() {
  auto* page = new QWidget;
  auto* group = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(radio(409, tr("The check digit is computed"), page, group));
  layout->addWidget(radio(410, tr("The check digit is entered with the value"), page, group));
  layout->addStretch();
  // The sample value depends on this choice, so both buttons call the same handler, which reads
  // the new state from the record.
  for (int id : {409, 410})
    onClick(static_cast<QAbstractButton*>(controls[id]), &TEanWizardModel::UpdateSValue);
  return page;
}

QWidget* TEanWizzard::sourcePage() {
  auto* page = new QWidget;
  auto* group = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(text(1466, page));
  layout->addWidget(text(1467, page));
  layout->addWidget(radio(411, tr("A fixed value"), page, group));
  layout->addWidget(radio(412, tr("A value asked for when printing"), page, group));
  layout->addStretch();
  return page;
}

QWidget* TEanWizzard::valuePage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(text(1494, page));
  layout->addWidget(text(1495, page));
  auto* value = make<QLineEdit>(413, page);
  value->setMaxLength(kLongestText);
  layout->addWidget(value);
  layout->addWidget(text(414, page));
  layout->addWidget(text(419, page));
  layout->addStretch();
  return page;
}

QWidget* TEanWizzard::promptPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  auto* prompt = make<QLineEdit>(315, page);
  prompt->setMaxLength(kLongestText);
  form->addRow(tr("Prompt:"), prompt);
  auto* characters = new QButtonGroup(page);
  form->addRow(radio(312, tr("Digits"), page, characters));
  form->addRow(radio(330, tr("All characters"), page, characters));
  auto* increments = new QButtonGroup(page);
  for (const auto& [id, caption] : {std::pair{304, tr("No increment")}, std::pair{306, tr("Count up")},
                                    std::pair{307, tr("Count down")}}) {
    form->addRow(radio(id, caption, page, increments));
    onClick(static_cast<QAbstractButton*>(controls[id]), &TEanWizardModel::RBIncClicked);
  }
  for (int id : {318, 319}) {
    auto* number = make<QSpinBox>(id, page);
    // A spin box pulls values into its range: a record holding 0 is shown as 1, and 1 is what the
    // next transfer reads back.
    number->setRange(1, 999999);
    form->addRow(id == 318 ? tr("Step:") : tr("Count:"), number);
  }
  auto* kept = make<QCheckBox>(417, page);
  kept->setText(tr("Keep the last value for the next run (dynamic value)"));
  form->addRow(kept);
  return page;
}

QWidget* TEanWizzard::multiplierPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(text(421, page));
  layout->addWidget(listBox(420, page, &TEanWizardModel::LBMultiplierSelChange));
  return page;
}

// Copies what the user can change into the model's record. Of the lists only the selected row is
// taken, since their rows belong to the model, and the read-only sample is left out altogether.
void TEanWizzard::TransferFromControls() {
  TEanWizzardXfer& x = model->Controls;
  TakeSelection(*static_cast<QListWidget*>(controls[401]), x.Elements);
  TakeSelection(*static_cast<QListWidget*>(controls[408]), x.AppIDs);
  TakeSelection(*static_cast<QListWidget*>(controls[420]), x.Multipliers);
  for (const auto& [id, text] : kEdits)
    x.*text = static_cast<QLineEdit*>(controls[id])->text();
  for (const auto& [id, state] : kChecks)
    x.*state = TCheckState(static_cast<QAbstractButton*>(controls[id])->isChecked());
  for (const auto& [id, value] : kNumbers)
    x.*value = std::int32_t(static_cast<QSpinBox*>(controls[id])->value());
}

// The way back: fills the controls from the record with their signals blocked, so that showing
// values does not look like user input, then lets showHints set texts, limits and enabled states.
void TEanWizzard::TransferToControls() {
  const TEanWizzardXfer& x = model->Controls;
  ShowComboList(*static_cast<QListWidget*>(controls[401]), x.Elements);
  ShowComboList(*static_cast<QListWidget*>(controls[408]), x.AppIDs);
  ShowComboList(*static_cast<QListWidget*>(controls[420]), x.Multipliers);
  for (const auto& [id, text] : kEdits)
    ShowText(*static_cast<QLineEdit*>(controls[id]), x.*text);
  // Not in kEdits because it is only shown; listing it there would also read it back.
  ShowText(*static_cast<QLineEdit*>(controls[407]), x.Sample);
  for (const auto& [id, state] : kChecks)
    ShowCheck(*static_cast<QAbstractButton*>(controls[id]), x.*state);
  for (const auto& [id, value] : kNumbers) {
    auto* box = static_cast<QSpinBox*>(controls[id]);
    const QSignalBlocker blocker(box);
    box->setValue(x.*value);
  }
  showHints();
}

void TEanWizzard::showHints() {
  const TEanWizardView& view = model->View;
  setWindowTitle(view.Caption);
  // The identifier's name and format appear on both the source page and the value page, so each of
  // these texts fills two labels.
  for (const auto& [id, shown] : {std::pair{414, &view.ValueShape}, std::pair{419, &view.ValueChars},
                                  std::pair{421, &view.MultiplierLabel}, std::pair{1466, &view.AppIDName},
                                  std::pair{1494, &view.AppIDName}, std::pair{1467, &view.AppIDFormat},
                                  std::pair{1495, &view.AppIDFormat}})
    static_cast<QLabel*>(controls[id])->setText(*shown);
  auto* value = static_cast<QLineEdit*>(controls[413]);
  // Kept between 1 and 255: a limit of 0 from the model becomes 1, and 400 becomes 255.
  value->setMaxLength(std::clamp(view.ValueMaxLength, 1, kLongestText));
  // The edit control is set up again only when the format changes. Without a format the old
  // validator has to go, or it would keep restricting what can be typed.
  if (view.ValueFormat != shownFormat) {
    shownFormat = view.ValueFormat;
    TValueLineEdit valueEdit(*value);
    if (shownFormat)
      shownFormat->SetupEditControl(valueEdit, 1, false);
    else
      value->setValidator(nullptr);
  }
  controls[330]->setEnabled(view.AllCharsEnabled);
  controls[402]->setEnabled(view.AddEnabled);
  controls[403]->setEnabled(view.EditEnabled);
  controls[404]->setEnabled(view.DeleteEnabled);
  controls[318]->setEnabled(view.IncrementEnabled);
  controls[319]->setEnabled(view.IncrementEnabled);
  // Zero means that no control has asked for the focus.
  if (view.FocusControl) {
    QWidget* target = controls[view.FocusControl];
    // Cleared before the focus moves, because leaving a separator field emits editingFinished and
    // runs a model handler, which should not find the same request still waiting.
    model->View.FocusControl = 0;
    FocusControl(target);
  }
}
