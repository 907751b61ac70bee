/*
 * Builds the five pages of the database wizard and moves values between their widgets and the
 * model's Controls record. The page builders register widgets by id in the controls map, where
 * both transfer methods look them up, so all pages must exist before the first transfer. A user's
 * action enters through Run, usually by way of runner, and the model's handler then works on the
 * record, not on widgets. Showing the record again blocks the signals of the widgets it writes, so
 * a refresh does not start another handler.
 */
#include "database/ui/TDBWizzard.h"

#include "core/ResourceModule.h"
#include "dialogs/TDBSelDialog.h"
#include "dialogs/ui/TUtf8ListBox.h"
#include "outside/servers/ui/OutsideServerForms.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The radio buttons and their places in the controls record.
const std::pair<int, TCheckState TDBWizardControls::*> kRadios[] = {
    {112, &TDBWizardControls::PlaceTexts},       {111, &TDBWizardControls::NoTexts},
    {116, &TDBWizardControls::NextRecord},       {117, &TDBWizardControls::SelectedRecords},
    {1001, &TDBWizardControls::QuantityNone},    {1002, &TDBWizardControls::QuantityFromField},
    {1003, &TDBWizardControls::QuantityEachRecord}};

// The texts are compared first and the list is rebuilt only on a difference, so an unchanged list
// keeps its items and its scroll position through the refresh after each handler.
void ShowList(TUtf8ListBox& list, const std::vector<QString>& strings) {
  bool same = list.GetCount() == int(strings.size());
  for (int i = 0; same && i < list.GetCount(); ++i)
    same = list.ItemText(i) == strings[size_t(i)].toUtf8();
  if (same)
    return;
  list.ClearList();
  for (const QString& text : strings)
    list.AddString(text.toUtf8());
}

}  // namespace

// The base class takes ownership of the model and is initialised before the member, so Flow() can
// already supply the pointer kept here. The cast holds because the flow is the TDBWizardModel
// passed one line earlier.
TDBWizzard::TDBWizzard(QWidget* parent, TDBWizData& data, TOperator* op)
    : TWizzard(parent, std::make_unique<TDBWizardModel>(data, op), ResourceModule),
      model(static_cast<TDBWizardModel*>(&Flow())) {
  for (QWidget* page : {tablePage(), fieldsPage(), navigationPage(), quantityPage(), textsPage()})
    AddPage(page);
  // winId() creates the native window if there is none yet, so the model has a valid owner handle
  // before the wizard is shown.
  model->Owner = HWND(winId());
  setWindowTitle(Text(7519));
  resize(640, 420);
}

TDBWizzard::~TDBWizzard() = default;

QWidget* TDBWizzard::Control(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

// The map entry is what the transfer methods rely on. An id used twice would replace the earlier
// entry and leave that widget out of every transfer.
template <class Widget>
Widget* TDBWizzard::make(int id, QWidget* page) {
  auto* widget = new Widget(page);
  widget->setObjectName(QString::number(id));
  controls[id] = widget;
  return widget;
}

TUtf8ListBox* TDBWizzard::utf8List(int id, QWidget* page) {
  auto* list = new TUtf8ListBox(page, id);
  controls[id] = list;
  return list;
}

// Binds a model handler to a signal without arguments. The call goes through Run, not straight to
// the model, because Run is where the controls are copied before the handler and shown after it.
std::function<void()> TDBWizzard::runner(void (TDBWizardModel::*handler)()) {
  return [this, handler] { Run([this, handler] { (model->*handler)(); }); };
}

QAbstractButton* TDBWizzard::radio(int id, const QString& caption, QWidget* page, QButtonGroup* group) {
  auto* control = make<QRadioButton>(id, page);
  control->setText(caption);
  group->addButton(control);
  // clicked comes from the user and not from setChecked, so showing the record does not run
  // NavigClicked.
  connect(control, &QAbstractButton::clicked, this, runner(&TDBWizardModel::NavigClicked));
  return control;
}

QWidget* TDBWizzard::tablePage() {
  auto* page = new QWidget;
  auto* path = make<QLineEdit>(TDBWizardModel::kTablePathControl, page);
  path->setMaxLength(TDBWizardModel::kMaxPath);
  // editingFinished comes on Enter as well as when the field loses the focus.
  connect(path, &QLineEdit::editingFinished, this, runner(&TDBWizardModel::TablePathKillFocus));
  // Next follows the text: the frame asks the model again after any handler.
  connect(path, &QLineEdit::textEdited, this, [this] { Run([] {}); });
  auto* browse = make<QPushButton>(104, page);
  browse->setText(tr("&Browse..."));
  // Without this, Qt makes a push button in a dialog an auto-default one, and Enter could open the
  // browse dialog.
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, runner(&TDBWizardModel::BrowseClicked));
  auto* tables = make<QComboBox>(136, page);
  // activated reports only a user's choice, while currentIndexChanged would also fire when the
  // combo box is refilled.
  connect(tables, &QComboBox::activated, this, runner(&TDBWizardModel::TableSelChange));
  auto* caption = make<QLabel>(137, page);
  caption->setText(tr("&Table:"));
  caption->setBuddy(tables);
  auto* row = new QHBoxLayout;
  row->addWidget(path, 1);
  row->addWidget(browse);
  auto* layout = new QVBoxLayout(page);
  auto* pathCaption = new QLabel(tr("&Database or table file:"), page);
  pathCaption->setBuddy(path);
  layout->addWidget(pathCaption);
  layout->addLayout(row);
  layout->addWidget(caption);
  layout->addWidget(tables);
  layout->addStretch();
  return page;
}

QWidget* TDBWizzard::fieldsPage() {
  auto* page = new QWidget;
  auto* fields = utf8List(TDBWizardModel::kFieldListControl, page);
  fields->setSelectionMode(QAbstractItemView::MultiSelection);
  // This signal also fires for selections made by code, which is why TransferToControls blocks the
  // list while it restores them.
  connect(fields, &QListWidget::itemSelectionChanged, this, runner(&TDBWizardModel::FieldsKillFocus));
  auto* selectAll = new QAction(tr("Select &all"), fields);
  selectAll->setShortcut(QKeySequence::SelectAll);
  // The shortcut works only while the list has the focus, so Ctrl+A in the path field still
  // selects its text.
  selectAll->setShortcutContext(Qt::WidgetShortcut);
  connect(selectAll, &QAction::triggered, this, runner(&TDBWizardModel::SelectAllFields));
  fields->addAction(selectAll);
  fields->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* define = make<QPushButton>(146, page);
  define->setText(tr("&Define fields..."));
  define->setAutoDefault(false);
  connect(define, &QPushButton::clicked, this, runner(&TDBWizardModel::DefineFieldsClicked));
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(fields, 1);
  layout->addWidget(define, 0, Qt::AlignLeft);
  return page;
}

QWidget* TDBWizzard::navigationPage() {
  auto* page = new QWidget;
  // Two groups are needed because the buttons share one parent: Qt would otherwise treat all five
  // as one exclusive set, and choosing a quantity would clear the navigation choice.
  auto* navigation = new QButtonGroup(page);
  auto* quantity = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(radio(116, tr("Take the &next record for each label"), page, navigation));
  layout->addWidget(radio(117, tr("Print the records &selected when printing"), page, navigation));
  layout->addSpacing(12);
  layout->addWidget(radio(1001, tr("The print quantity is entered when printing"), page, quantity));
  layout->addWidget(radio(1002, tr("The print quantity comes from a &field"), page, quantity));
  layout->addWidget(radio(1003, tr("The print quantity is entered for &each record"), page, quantity));
  layout->addStretch();
  return page;
}

QWidget* TDBWizzard::quantityPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // No handler is connected here; the chosen row reaches the model with the next transfer.
  layout->addWidget(utf8List(TDBWizardModel::kQuantityListControl, page), 1);
  return page;
}

QWidget* TDBWizzard::textsPage() {
  auto* page = new QWidget;
  auto* texts = new QButtonGroup(page);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(radio(112, tr("&Place a text object for each field"), page, texts));
  layout->addWidget(radio(111, tr("Place &no text objects"), page, texts));
  layout->addStretch();
  return page;
}

void TDBWizzard::TransferFromControls() {
  TDBWizardControls& c = model->Controls;
  auto* path = static_cast<QLineEdit*>(controls[TDBWizardModel::kTablePathControl]);
  c.TablePath = path->text();
  // The flag is only ever raised here. The widget's own mark is cleared after reading, so an edit
  // is noted once and still survives later transfers.
  c.TablePathModified = c.TablePathModified || path->isModified();
  path->setModified(false);
  c.Tables.Selection = static_cast<QComboBox*>(controls[136])->currentIndex();
  const auto* fields = static_cast<QListWidget*>(controls[TDBWizardModel::kFieldListControl]);
  c.Fields.SelIndices.clear();
  for (int i = 0; i < fields->count(); ++i)
    if (fields->item(i)->isSelected())
      c.Fields.SelIndices.push_back(i);
  const auto* quantities = static_cast<QListWidget*>(controls[TDBWizardModel::kQuantityListControl]);
  const int row = quantities->currentRow();
  // A list can have a current row that is not selected, so the row counts only when its item is
  // selected; otherwise -1 stands for no choice.
  c.Quantities.Selection = row >= 0 && quantities->item(row)->isSelected() ? row : -1;
  for (const auto& [id, state] : kRadios)
    c.*state = TCheckState(static_cast<QAbstractButton*>(controls[id])->isChecked());
}

void TDBWizzard::TransferToControls() {
  const TDBWizardControls& c = model->Controls;
  auto* path = static_cast<QLineEdit*>(controls[TDBWizardModel::kTablePathControl]);
  // Setting an equal text would still move the cursor to the end, which would disturb typing
  // because every edit leads to a refresh.
  if (path->text() != c.TablePath) {
    const QSignalBlocker blocker(path);
    path->setText(c.TablePath);
  }
  auto* tables = static_cast<QComboBox*>(controls[136]);
  {
    const QSignalBlocker blocker(tables);
    tables->clear();
    for (const QString& table : c.Tables.Strings)
      tables->addItem(table);
    // Filling an empty combo box makes Qt select its first entry, so the index is set after the
    // items; -1 leaves nothing chosen.
    tables->setCurrentIndex(c.Tables.Selection);
  }
  tables->setVisible(c.TablesShown);
  controls[137]->setVisible(c.TablesShown);
  auto* fields = static_cast<TUtf8ListBox*>(controls[TDBWizardModel::kFieldListControl]);
  {
    const QSignalBlocker blocker(fields);
    ShowList(*fields, c.Fields.Strings);
    for (int i = 0; i < fields->count(); ++i)
      fields->item(i)->setSelected(std::find(c.Fields.SelIndices.begin(), c.Fields.SelIndices.end(), i) !=
                                   c.Fields.SelIndices.end());
  }
  auto* quantities = static_cast<TUtf8ListBox*>(controls[TDBWizardModel::kQuantityListControl]);
  {
    const QSignalBlocker blocker(quantities);
    ShowList(*quantities, c.Quantities.Strings);
    quantities->setCurrentRow(c.Quantities.HasSelection() ? c.Quantities.Selection : -1);
  }
  for (const auto& [id, state] : kRadios) {
    auto* button = static_cast<QAbstractButton*>(controls[id]);
    const QSignalBlocker blocker(button);
    // In an exclusive group Qt ignores setChecked(false) on the checked button, and checking
    // another one releases it. The order of kRadios therefore does not matter.
    button->setChecked(c.*state != 0);
  }
  controls[1003]->setEnabled(c.QuantityEachRecordEnabled);
  if (c.FocusControl) {
    QWidget* target = controls[c.FocusControl];
    // The request is cleared before the focus moves, since leaving the path field emits
    // editingFinished and can bring control back here. The target is read first because c refers
    // to the same record.
    model->Controls.FocusControl = 0;
    FocusControl(target);
  }
}

void InstallDBWizard() {
  // The wizard lives only for this call, so the model's references to data and op need to last no
  // longer than exec.
  TDBSelDialog::SetWizard([](HWND parent, TDBWizData& data, TOperator* op) {
    TDBWizzard wizard(OwnerWidget(parent), data, op);
    return wizard.exec();
  });
}
