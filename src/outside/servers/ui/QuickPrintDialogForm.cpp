#include "outside/servers/ui/QuickPrintDialogForm.h"

#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/ServerTexts.h"
#include "outside/servers/ui/OutsideServerForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

using ServerTexts::Text;

const QString kQuantity = QStringLiteral("Quantity"), kPages = QStringLiteral("PagesSet"),
              kSkip = QStringLiteral("SkipLabels"), kCopies = QStringLiteral("nCopies"),
              kLabelSets = QStringLiteral("NumberOfLabelSets"), kPrintToFile = QStringLiteral("PrintToFile"),
              kKind = QStringLiteral("ProdKind"), kClearValues = QStringLiteral("ClearValuesAfterPrint");

// The job kinds the dialog offers by name.
constexpr int kFixedQuantity = 0, kUntilStopped = 1, kFromData = 2;
// The job's setup flags that say the label's data gives the quantity: a lookup per label or one
// that collects, a quantity prompted for, a quantity from a database field.
const QString kSetupFlags = QStringLiteral("SetupFlags");
constexpr int kDataQuantityFlags = 0x01 | 0x04 | 0x08 | 0x10;
// The flag of a value that is the print quantity, asked of the operator.
constexpr int kQuantityPromptedFlag = 0x08;
// Set once the job was printed from the dialog: its kind is the one the user chose.
const QString kUsedBefore = QStringLiteral("UseCurrProdInfo");

} // namespace

QuickPrintDialogForm::QuickPrintDialogForm(QuickPrintRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), kind_(new QComboBox),
      variables_(new QTableWidget(int(request.variables.size()), 2)), quantity_(numberBox(kQuantity, 1)),
      pages_(flagBox(Text(96181, "In pa&ges"), kPages)), skip_(numberBox(kSkip, 0)), copies_(numberBox(kCopies, 1)),
      labelSets_(numberBox(kLabelSets, 1)), printToFile_(flagBox(Text(96185, "Print to &file"), kPrintToFile)),
      clearValues_(flagBox(Text(96191, "C&lear the values after printing"), kClearValues)),
      print_(new QPushButton(Text(96186, "&Print"))), preview_(new QPushButton(Text(96187, "Pre&view"))),
      accept_(new QPushButton(Text(96193, "&Accept and close"))) {
  setWindowTitle(Text(96101, "Quick Print"));
  variables_->setHorizontalHeaderLabels({Text(96102, "Variable"), Text(96103, "Value")});
  variables_->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < request.variables.size(); ++row) {
    const QuickPrintRequest::Variable& variable = request.variables[row];
    auto* caption = new QTableWidgetItem(variable.Asked());
    caption->setFlags(caption->flags() & ~Qt::ItemIsEditable);
    variables_->setItem(row, 0, caption);
    variables_->setItem(row, 1, new QTableWidgetItem(variable.value));
    if (!variable.choices.isEmpty())
      offerChoices(row, variable.choices);
  }
  // Checked once the edit is committed: marking the row inside the commit would close the editor twice.
  connect(
      variables_, &QTableWidget::itemChanged, this,
      [this](QTableWidgetItem* item) {
        if (item->column() == 1)
          checkRow(item->row());
      },
      Qt::QueuedConnection);
  const int setupFlags = QuickPrintJobText::Value(request.jobText, kSetupFlags).toInt();
  kind_->addItem(Text(96189, "A quantity of labels"), kFixedQuantity);
  kind_->addItem(Text(96190, "Until stopped"), kUntilStopped);
  if (setupFlags & kDataQuantityFlags)
    kind_->addItem(Text(96194, "The quantity from the label's data"), kFromData);
  int kind = QuickPrintJobText::Value(request.jobText, kKind).toInt();
  // A label whose value is the print quantity prints that many labels unless the user chose
  // otherwise, where a new job printed the one label of a fixed quantity.
  const bool chosenBefore = QuickPrintJobText::Value(request.jobText, kUsedBefore).toInt() != 0;
  if (kind == kFixedQuantity && (setupFlags & kQuantityPromptedFlag) && !chosenBefore)
    kind = kFromData;
  if (kind_->findData(kind) < 0)
    kind_->addItem(QString::number(kind), kind);
  kind_->setCurrentIndex(kind_->findData(kind));
  const auto quantityShown = [this] { quantity_->setEnabled(kind_->currentData().toInt() == kFixedQuantity); };
  connect(kind_, &QComboBox::currentIndexChanged, this, quantityShown);
  quantityShown();
  auto* form = new QFormLayout;
  form->addRow(Text(96192, "What to prin&t:"), kind_);
  form->addRow(Text(96180, "&Quantity:"), quantity_);
  form->addRow(QString(), pages_);
  form->addRow(Text(96182, "&Skip labels:"), skip_);
  form->addRow(Text(96183, "&Copies:"), copies_);
  form->addRow(Text(96184, "La&bel sets:"), labelSets_);
  form->addRow(QString(), printToFile_);
  form->addRow(QString(), clearValues_);
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(print_, QDialogButtonBox::AcceptRole);
  buttons->addButton(preview_, QDialogButtonBox::ActionRole);
  buttons->addButton(accept_, QDialogButtonBox::ActionRole);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setText(Text(96188, "Cl&ose"));
  connect(print_, &QPushButton::clicked, this, [this] { finish(QuickPrintDialogServer::kConfirmed); });
  connect(preview_, &QPushButton::clicked, this, [this] { finish(QuickPrintDialogServer::kPreview); });
  connect(accept_, &QPushButton::clicked, this, [this] { finish(QuickPrintDialogServer::kAccepted); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(variables_);
  layout->addWidget(buttons);
  // Once the buttons are the dialog's: set before, the dialog would not know of it and would make
  // the first button of its focus chain the default as it opens.
  (request.mode == QuickPrintDialogServer::kModePreview ? preview_ : print_)->setDefault(true);
}

QSpinBox* QuickPrintDialogForm::numberBox(const QString& key, int minimum) {
  auto* box = new QSpinBox;
  box->setRange(minimum, std::numeric_limits<int>::max());
  box->setValue(QuickPrintJobText::Value(request_.jobText, key).toInt());
  return box;
}

QCheckBox* QuickPrintDialogForm::flagBox(const QString& text, const QString& key) {
  auto* box = new QCheckBox(text);
  box->setChecked(QuickPrintJobText::Value(request_.jobText, key).toInt() != 0);
  return box;
}

void QuickPrintDialogForm::offerChoices(int row, const QStringList& choices) {
  QTableWidgetItem* cell = variables_->item(row, 1);
  cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
  auto* box = new QComboBox;
  box->setObjectName(QStringLiteral("Choices%1").arg(row));
  box->addItems(choices);
  // A value the list lacks is no choice: the user picks one.
  box->setCurrentIndex(choices.indexOf(cell->text()));
  connect(box, &QComboBox::currentTextChanged, this, [cell](const QString& chosen) { cell->setText(chosen); });
  variables_->setCellWidget(row, 1, box);
}

QComboBox* QuickPrintDialogForm::ChoicesOf(int row) const {
  return qobject_cast<QComboBox*>(variables_->cellWidget(row, 1));
}

void QuickPrintDialogForm::accept() { finish(QuickPrintDialogServer::kConfirmed); }

QString QuickPrintDialogForm::checkRow(int row) {
  QTableWidgetItem* cell = variables_->item(row, 1);
  const QString refusal = request_.refusal ? request_.refusal(row, cell->text()) : QString();
  const QSignalBlocker quiet(variables_);
  cell->setForeground(refusal.isEmpty() ? palette().text() : QBrush(Qt::red));
  cell->setToolTip(refusal);
  return refusal;
}

void QuickPrintDialogForm::finish(int answer) {
  for (int row = 0; row < request_.variables.size(); ++row) {
    if (const QString refusal = checkRow(row); !refusal.isEmpty()) {
      variables_->setCurrentCell(row, 1);
      ShowErrorReport(ErrorReport{.message = refusal});
      return;
    }
  }
  QString job = QuickPrintJobText::WithValue(request_.jobText, kKind, kind_->currentData().toString());
  for (const auto& [key, box] : {std::pair{kQuantity, quantity_}, {kSkip, skip_}, {kCopies, copies_},
                                 {kLabelSets, labelSets_}})
    job = QuickPrintJobText::WithValue(job, key, QString::number(box->value()));
  for (const auto& [key, box] : {std::pair{kPages, pages_}, {kPrintToFile, printToFile_}, {kClearValues, clearValues_}})
    job = QuickPrintJobText::WithValue(job, key, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
  request_.jobText = job;
  for (int row = 0; row < request_.variables.size(); ++row)
    request_.variables[row].value = variables_->item(row, 1)->text();
  done(answer);
}
